#include "editor/FieldEdit.h"

#include "documents/spelling/SpellChecker.h"
#include "editor/SpellMenu.h"
#include "editor/WaveLine.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <memory>

FieldEdit::FieldEdit(QWidget* parent) : QLineEdit(parent) {
    // A caret that scrolls a long value is followed as the field paints.
    connect(this, &QLineEdit::textChanged, this, &FieldEdit::findMisspelt);
}

void FieldEdit::setSpellChecker(SpellChecker* checker) {
    if (m_spelling)
        disconnect(m_spelling, nullptr, this, nullptr);
    m_spelling = checker;
    if (checker)
        connect(checker, &SpellChecker::changed, this, &FieldEdit::findMisspelt);
    findMisspelt();
}

qreal FieldEdit::xOf(int position) const {
    // Measured from the caret, which always shows (the field scrolls to keep it in view), so
    // only the characters that show are measured, however long the value. The caret's
    // rectangle is centred on its x.
    const QRect caret = cursorRect();
    const qreal caretX = caret.left() + caret.width() / 2.0;
    const QFontMetricsF metrics(font());
    const int at = cursorPosition();
    return position >= at ? caretX + metrics.horizontalAdvance(text().mid(at, position - at))
                          : caretX - metrics.horizontalAdvance(text().mid(position, at - position));
}

std::pair<int, int> FieldEdit::shownRange() {
    const QRect inside = contentsRect();
    const int y = inside.center().y();
    return {cursorPositionAt(QPoint(inside.left(), y)),
            cursorPositionAt(QPoint(inside.right(), y)) + 1};
}

void FieldEdit::findMisspelt() {
    if (markShown())
        update();
}

bool FieldEdit::markShown() {
    QList<WordSpan> found;
    if (m_spelling && m_spelling->isActive() && echoMode() == QLineEdit::Normal) {
        // Only the part that shows.
        std::tie(m_shownFrom, m_shownTo) = shownRange();
        found = m_spelling->misspelt(text(), m_shownFrom, m_shownTo);
    }
    if (found == m_misspelt)
        return false;
    m_misspelt = found;
    return true;
}

void FieldEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    // The field scrolls its text as it paints: after a paste or a jump the part that shows
    // is known only now.
    if (m_spelling && m_spelling->isActive() && shownRange() != std::pair(m_shownFrom, m_shownTo))
        markShown();
    if (m_misspelt.isEmpty())
        return;
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    const qreal baseline = cursorRect().top() + QFontMetricsF(font()).ascent() + 1.5;
    // A word longer than the field is drawn as far as it shows.
    for (const WordSpan& word : m_misspelt)
        WaveLine::draw(painter, xOf(qMax(word.start, m_shownFrom)),
                       xOf(qMin(word.end(), m_shownTo)), baseline);
}

void FieldEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    findMisspelt();
}

void FieldEdit::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    const int position = cursorPositionAt(event->pos());
    for (const WordSpan& word : m_misspelt) {
        if (position < word.start || position > word.end())
            continue;
        SpellMenu::addChoices(*menu, *m_spelling, text().mid(word.start, word.length),
                              [this, word](const QString& replacement) {
                                  setSelection(word.start, word.length);
                                  insert(replacement);
                              });
        break;
    }
    menu->exec(event->globalPos());
}
