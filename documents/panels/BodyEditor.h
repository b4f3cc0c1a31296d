#pragma once

#include <QTextEdit>

// The letter body's editor: keeps its selection visible without the focus, takes Tab as
// text, and accepts no embedded objects: pasted or dropped pictures and objects are left out,
// their text and formatting kept. It leaves the mouse wheel to the panel around it.
class BodyEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit BodyEditor(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void wheelEvent(QWheelEvent* event) override;
};
