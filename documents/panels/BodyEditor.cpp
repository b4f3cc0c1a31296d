#include "BodyEditor.h"

#include "Rtf.h"

#include <QMimeData>
#include <QPalette>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QWheelEvent>

#include <memory>

namespace {

// The names under which RTF travels, in the order paste asks for them.
const QString kRtfFormats[] = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};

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
        try {
            rtf::read(source->data(format), scratch);
            return true;
        } catch (const rtf::RtfError&) {
        }
    }
    return false;
}

} // namespace

BodyEditor::BodyEditor(QWidget* parent) : QTextEdit(parent) {
    setTabChangesFocus(false);
    setAcceptRichText(true);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The selection stays visible while the toolbar or a field has the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
}

QMimeData* BodyEditor::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return QTextEdit::createMimeDataFromSelection();

    // Qt's own data lists only the formats it makes itself, so its formats are copied into
    // plain mime data that can carry RTF too.
    const std::unique_ptr<QMimeData> qtData(QTextEdit::createMimeDataFromSelection());
    auto* data = new QMimeData;
    for (const QString& format : qtData->formats())
        data->setData(format, qtData->data(format));

    // The selection as a document of its own, runs without a font of their own taking the
    // body's default font.
    QTextDocument scratch;
    scratch.setDefaultFont(document()->defaultFont());
    QTextCursor(&scratch).insertFragment(cursor.selection());
    const QByteArray rtfBytes = rtf::write(scratch);
    for (const QString& format : kRtfFormats)
        data->setData(format, rtfBytes);
    return data;
}

bool BodyEditor::canInsertFromMimeData(const QMimeData* source) const {
    return offersRtf(source) || source->hasText() || source->hasHtml();
}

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
    while (!(finder = scratch.find(QString(QChar::ObjectReplacementCharacter), finder)).isNull())
        finder.removeSelectedText();
    textCursor().insertFragment(QTextDocumentFragment(&scratch));
    ensureCursorVisible();
}

void BodyEditor::wheelEvent(QWheelEvent* event) {
    // The panel scrolls as a whole, also while the body has the focus.
    event->ignore();
}
