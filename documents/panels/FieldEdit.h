#pragma once

#include "SpellWords.h"

#include <QLineEdit>
#include <QPointer>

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
    void findMisspelt();
    // The x of the left edge of the character at `position`, in the field's coordinates.
    qreal xOf(int position) const;

    QPointer<SpellChecker> m_spelling;
    QList<WordSpan> m_misspelt;
};
