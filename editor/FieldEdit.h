#pragma once

#include "documents/spelling/SpellWords.h"

#include <QLineEdit>
#include <QPointer>
#include <utility>

class SpellChecker;

// A single-line entry field of a panel. With a spelling checker, the misspelt words of the
// part that shows get a red wavy underline (drawn on the field only, never part of its text),
// and a right-click on one offers the spelling choices.
class FieldEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FieldEdit(QWidget* parent = nullptr);

    void setSpellChecker(SpellChecker* checker);
    // The flagged words, as positions in text().
    const QList<WordSpan>& misspeltWords() const { return m_misspelt; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Checks the part that shows again, and repaints when the marks changed.
    void findMisspelt();
    // Checks the part that shows again; whether the marks changed.
    bool markShown();
    // The characters that show, [first, last).
    std::pair<int, int> shownRange();
    // The x of the left edge of the character at `position`, in the field's coordinates.
    qreal xOf(int position) const;

    QPointer<SpellChecker> m_spelling;
    QList<WordSpan> m_misspelt;
    // The characters that show, where the waves are drawn.
    int m_shownFrom = 0;
    int m_shownTo = 0;
};
