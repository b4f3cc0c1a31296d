#pragma once

#include "documents/spelling/SpellWords.h"

#include <QPointer>
#include <QTextEdit>

class QTimer;
class SpellChecker;

// The letter body's editor: keeps its selection visible without the focus, takes Tab as
// text, and accepts no embedded objects: pasted or dropped pictures and objects are left out,
// their text and formatting kept. It leaves the mouse wheel to the panel around it.
//
// Copy, cut and drag offer the selection as RTF (text/rtf and application/rtf, written by
// rtf::write) besides Qt's HTML and plain text, so word processors take its formatting. Paste
// and drop take RTF first, then HTML, then plain text; RTF that cannot be read gives way to
// the next format offered.
//
// With a spelling checker, the misspelt words of the lines that show get a red wavy underline
// (an extra selection of the editor: never part of the document, so never printed), checked
// again a moment after the text, the view or the checker changes; a right-click on one
// offers the spelling choices.
class BodyEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit BodyEditor(QWidget* parent = nullptr);

    void setSpellChecker(SpellChecker* checker);
    // Checks the lines that show again, once the events queued now are handled.
    void checkSpellingSoon();
    // The flagged words, as positions in the document.
    const QList<WordSpan>& misspeltWords() const { return m_misspelt; }

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Inserts the content of a scratch document at the cursor, its objects left out.
    void insertScratch(QTextDocument& scratch);
    void underlineMisspelt();

    QPointer<SpellChecker> m_spelling;
    QTimer* m_spellTimer;
    QList<WordSpan> m_misspelt;
};
