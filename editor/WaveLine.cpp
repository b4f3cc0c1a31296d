/*
 * Draws a red, antialiased zigzag from left to right that swings between top and two units below
 * it, and leaves the painter's state as it found it.
 */
#include "editor/WaveLine.h"

#include <QPainter>
#include <QPainterPath>

void WaveLine::draw(QPainter& painter, qreal left, qreal right, qreal top) {
    constexpr qreal kHalfWave = 2.0;
    constexpr qreal kHeight = 2.0;
    QPainterPath path(QPointF(left, top + kHeight));
    bool up = true;
    // Points fall every two units, and the last is clamped to right: left 0 and right 5 give
    // points at x 2, 4 and 5.
    for (qreal x = left + kHalfWave; x < right + kHalfWave; x += kHalfWave, up = !up)
        path.lineTo(qMin(x, right), up ? top : top + kHeight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(220, 0, 0), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}
