#pragma once

#include <QPushButton>

class QLabel;

// A large picture button with its name in words under it: the welcome tab's forms and the
// company dialog's carriers. The words follow the button wherever it is moved. The button takes
// the focus from the keyboard (Tab), shows it with a ring in the highlight colour, and Space or
// Enter presses it, in a dialog or in the main window alike.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    PictureButton(const QString& words, QWidget* parent);

    QLabel* words() const { return m_words; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeWords();

    QLabel* m_words;
};
