/*
 * A rich-text body editor that keeps its selection colours when unfocused, copies selections as
 * RTF besides Qt's own formats, and pastes RTF, then HTML, then plain text. Rich pasted content
 * first goes into a scratch QTextDocument, where embedded objects are stripped before it reaches
 * the body's cursor. Every spell-check trigger (text edits, scrolling, resizing, showing, a
 * checker change) goes through checkSpellingSoon. That call restarts one zero-interval single-shot
 * timer, so a burst of triggers ends in a single underlineMisspelt run once the event loop is
 * idle. That run stores the spans in m_misspelt, which the context menu reads to find the word
 * under the click.
 */
#include "editor/BodyEditor.h"

#include "documents/Rtf.h"
#include "documents/spelling/SpellChecker.h"
#include "editor/SpellMenu.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QWheelEvent>

#include <memory>

namespace {

// The names under which RTF travels, in the order paste asks for them.
const QString kRtfFormats[] = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};

// True when either RTF name is present, which lets canInsertFromMimeData accept a source that
// offers RTF and nothing else.
bool offersRtf(const QMimeData* source) {
    for (const QString& format : kRtfFormats)
        if (source->hasFormat(format))
            return true;
    return false;
}

// Reads the first RTF offered that reads; false when none does.
bool readRtf(const QMimeData* source, QTextDocument& scratch) {
    for (const QString& format : kRtfFormats) {
        if (!source->hasFormat(format))
            continue;
        // An RtfError from rtf::read is swallowed so the loop moves on to the next name. A final
        // false sends the caller on to HTML or plain text.
        try {
            rtf::read(source->data(format), scratch);
            return true;
        } catch (const rtf::RtfError&) {
        }
    }
    return false;
}

} // namespace

// The timer is a child of the editor, so Qt deletes it with the editor.
BodyEditor::BodyEditor(QWidget* parent) : QTextEdit(parent), m_spellTimer(new QTimer(this)) {
    // Tab inserts a tab character instead of moving the focus to the next control.
    setTabChangesFocus(false);
    setAcceptRichText(true);
    // Breaks lines at word boundaries, and inside a word only when that word alone is wider than
    // the line.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The selection stays visible while the toolbar or a field has the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);

    // start() on a running single-shot timer restarts it, so any number of triggers during one
    // pass of the event loop yield one timeout.
    m_spellTimer->setSingleShot(true);
    m_spellTimer->setInterval(0);
    connect(m_spellTimer, &QTimer::timeout, this, &BodyEditor::underlineMisspelt);
    connect(this, &QTextEdit::textChanged, this, &BodyEditor::checkSpellingSoon);
    // Scrolling changes which lines show, so the visible range has to be checked again.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &BodyEditor::checkSpellingSoon);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &BodyEditor::checkSpellingSoon);
}

void BodyEditor::setSpellChecker(SpellChecker* checker) {
    // The old checker's signals are cut so its changed signal no longer reaches this editor.
    // m_spelling is a QPointer and becomes null if the checker is destroyed.
    if (m_spelling)
        disconnect(m_spelling, nullptr, this, nullptr);
    m_spelling = checker;
    if (checker)
        connect(checker, &SpellChecker::changed, this, &BodyEditor::checkSpellingSoon);
    // Runs even with a null checker: underlineMisspelt then finds nothing and replaces the old
    // marks with an empty list.
    checkSpellingSoon();
}

void BodyEditor::checkSpellingSoon() {
    m_spellTimer->start();
}

void BodyEditor::underlineMisspelt() {
    QList<WordSpan> found;
    // No checker, an inactive checker or a hidden editor all leave found empty, which clears the
    // marks.
    if (m_spelling && m_spelling->isActive() && isVisible()) {
        // From the first character that shows to the last, block by block.
        const QRect view = viewport()->rect();
        // The document positions under the viewport's top-left and bottom-right corners bound the
        // check.
        const int first = cursorForPosition(view.topLeft()).position();
        const int last = cursorForPosition(view.bottomRight()).position();
        for (QTextBlock block = document()->findBlock(first);
             block.isValid() && block.position() <= last; block = block.next()) {
            const int offset = block.position();
            // misspelt takes a range relative to the block. With first = 120 and a block starting
            // at 100, it gets 20 up to last - 99. For blocks after the first the start is
            // negative, and for blocks before the last the end lies past the block's text.
            // Returned starts are shifted back by offset into document positions.
            for (const WordSpan& word :
                 m_spelling->misspelt(block.text(), first - offset, last - offset + 1))
                found.append({offset + word.start, word.length});
        }
    }
    // When the same words are found again, the extra selections are left untouched.
    if (found == m_misspelt)
        return;
    m_misspelt = found;
    QTextCharFormat wavy;
    wavy.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    wavy.setUnderlineColor(QColor(220, 0, 0));
    // setExtraSelections replaces the whole list, so the list must hold every current mark.
    QList<ExtraSelection> marks;
    for (const WordSpan& word : found) {
        QTextCursor cursor(document());
        cursor.setPosition(word.start);
        cursor.setPosition(word.end(), QTextCursor::KeepAnchor);
        marks.append({cursor, wavy});
    }
    setExtraSelections(marks);
}

void BodyEditor::contextMenuEvent(QContextMenuEvent* event) {
    // The unique_ptr owns the menu and deletes it after exec returns.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    const int position = cursorForPosition(event->pos()).position();
    // A click just after a word's last character still counts, since position may equal
    // word.end(). Only the first word that holds the position gets spelling choices.
    for (const WordSpan& word : m_misspelt) {
        if (position < word.start || position > word.end())
            continue;
        QTextCursor target(document());
        target.setPosition(word.start);
        target.setPosition(word.end(), QTextCursor::KeepAnchor);
        // target is captured by value and the lambda is mutable, so insertText runs on the
        // lambda's own copy and replaces the selected word with the chosen replacement.
        SpellMenu::addChoices(
            *menu, *m_spelling, target.selectedText(),
            [target](const QString& replacement) mutable { target.insertText(replacement); });
        break;
    }
    menu->exec(event->globalPos());
}

void BodyEditor::resizeEvent(QResizeEvent* event) {
    // The base class lays out the viewport first, so the check sees the new visible range.
    QTextEdit::resizeEvent(event);
    checkSpellingSoon();
}

void BodyEditor::showEvent(QShowEvent* event) {
    QTextEdit::showEvent(event);
    checkSpellingSoon();
}

QMimeData* BodyEditor::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return QTextEdit::createMimeDataFromSelection();

    // Qt's own data lists only the formats it makes itself, so its formats are copied into
    // plain mime data that can carry RTF too.
    const std::unique_ptr<QMimeData> qtData(QTextEdit::createMimeDataFromSelection());
    // The new object goes to the caller; qtData is deleted on return, after its formats are
    // copied.
    auto* data = new QMimeData;
    for (const QString& format : qtData->formats())
        data->setData(format, qtData->data(format));

    // The selection as a document of its own, runs without a font of their own taking the
    // body's default font.
    QTextDocument scratch;
    scratch.setDefaultFont(document()->defaultFont());
    QTextCursor(&scratch).insertFragment(cursor.selection());
    // One RTF byte array serves both format names.
    const QByteArray rtfBytes = rtf::write(scratch);
    for (const QString& format : kRtfFormats)
        data->setData(format, rtfBytes);
    return data;
}

bool BodyEditor::canInsertFromMimeData(const QMimeData* source) const {
    // Accepts exactly the sources insertFromMimeData can use.
    return offersRtf(source) || source->hasText() || source->hasHtml();
}

// Plain text is inserted with the cursor's current character format, whereas RTF and HTML bring
// their own formatting.
void BodyEditor::insertFromMimeData(const QMimeData* source) {
    QTextDocument scratch;
    if (readRtf(source, scratch)) {
        insertScratch(scratch);
        return;
    }
    if (source->hasHtml()) {
        scratch.setHtml(source->html());
        insertScratch(scratch);
        return;
    }
    if (source->hasText())
        textCursor().insertText(source->text());
}

void BodyEditor::insertScratch(QTextDocument& scratch) {
    // Every object (pictures included) is dropped; what remains keeps its formatting.
    QTextCursor finder(&scratch);
    // find returns a null cursor once no object replacement character is left. Each match is
    // removed, and the next search starts from the collapsed cursor at the removal point.
    while (!(finder = scratch.find(QString(QChar::ObjectReplacementCharacter), finder)).isNull())
        finder.removeSelectedText();
    textCursor().insertFragment(QTextDocumentFragment(&scratch));
    ensureCursorVisible();
}

// An ignored wheel event goes on to the parent widget, so the editor itself does not scroll on the
// wheel.
void BodyEditor::wheelEvent(QWheelEvent* event) {
    // The panel scrolls as a whole, also while the body has the focus.
    event->ignore();
}
