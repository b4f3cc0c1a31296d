#include "Marks.h"

#include "Paint.h"

#include <QPainter>

using namespace paint;

namespace marks {

QPainterPath correoChevron(QPointF c, qreal scale) {
    const auto at = [&](qreal x, qreal y) { return c + QPointF(x, y) * scale; };
    return polygon({at(-9, -11), at(-2, -11), at(9, 0), at(-2, 11), at(-9, 11), at(2, 0)});
}

QPainterPath andreaniEmblem(QPointF c, qreal r) {
    const qreal inner = r * 13 / 19;
    const qreal core = r * 4.5 / 19;
    QPainterPath emblem =
        polygon({c + QPointF(0, -r), c + QPointF(r, 0), c + QPointF(0, r), c + QPointF(-r, 0)});
    emblem.addPath(polygon({c + QPointF(0, -inner), c + QPointF(inner, 0), c + QPointF(0, inner),
                            c + QPointF(-inner, 0)}));
    emblem.addRect(QRectF(c - QPointF(core, core), QSizeF(2 * core, 2 * core)));
    emblem.setFillRule(Qt::OddEvenFill);
    return emblem;
}

void telegraphKey(QPainter& p) {
    // Base board with an ink edge.
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(wood);
    p.drawRoundedRect(QRectF(3, 23, 26, 6), 1.5, 1.5);
    // Trunnion under the pivot, the contact under the lever and the rear terminal.
    fill(p, polygon({{16, 22}, {26, 22}, {21, 14}}), ink);
    p.fillRect(QRectF(10, 17, 2, 5), ink);
    p.fillRect(QRectF(26, 17, 2, 5), ink);
    // The lever, then the knob on its front end.
    p.fillRect(QRectF(6, 12, 24, 4), brass);
    QPainterPath knob;
    knob.addRoundedRect(QRectF(2, 4, 12, 4), 2, 2);
    knob.addRect(QRectF(6, 8, 4, 4));
    fill(p, knob.simplified(), ink);
    // Pivot pin.
    QPainterPath pin;
    pin.addEllipse(QPointF(21, 14), 1.5, 1.5);
    fill(p, pin, ink);
}

} // namespace marks
