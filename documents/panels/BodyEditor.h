#pragma once

#include <QTextEdit>

// The letter body's editor: keeps its selection visible without the focus, takes Tab as
// text, and accepts no embedded objects: pasted or dropped pictures and objects are left out,
// their text and formatting kept. It leaves the mouse wheel to the panel around it.
//
// Copy, cut and drag offer the selection as RTF (text/rtf and application/rtf, written by
// rtf::write) besides Qt's HTML and plain text, so word processors take its formatting. Paste
// and drop take RTF first, then HTML, then plain text; RTF that cannot be read gives way to
// the next format offered.
class BodyEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit BodyEditor(QWidget* parent = nullptr);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Inserts the content of a scratch document at the cursor, its objects left out.
    void insertScratch(QTextDocument& scratch);
};
