#include "app/PictureButton.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int kWordsGap = 3; // pixels between the picture and its words
constexpr qreal kRingWidth = 3;

} // namespace

PictureButton::PictureButton(const QString& words, QWidget* parent)
    : QPushButton(parent), m_words(new QLabel(words, parent)) {
    setAccessibleName(words);
    setFocusPolicy(Qt::StrongFocus);
    // Enter presses the button with the focus also outside a dialog.
    setAutoDefault(true);
    m_words->setBuddy(this);
    m_words->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_words->setWordWrap(true);
}

void PictureButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    // The style's own focus mark is a hairline on a picture this large.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), kRingWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = kRingWidth / 2 + 1;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 3, 3);
}

void PictureButton::moveEvent(QMoveEvent* event) {
    QPushButton::moveEvent(event);
    placeWords();
}

void PictureButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    placeWords();
}

void PictureButton::placeWords() {
    m_words->setGeometry(x(), y() + height() + kWordsGap, width(),
                         m_words->heightForWidth(width()));
}
