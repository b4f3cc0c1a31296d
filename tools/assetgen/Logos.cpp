// Stand-in marks for the carriers: our own drawings made of the carrier's name and colours.
// Each panel of the program shows only the middle of the picture, so everything that matters
// stays inside that middle area.
#include "Paint.h"
#include "Pictures.h"

#include <QPainter>

#include <algorithm>

using namespace paint;

namespace {

const QColor postYellow{255, 221, 0};
const QColor postBlue{16, 50, 130};
const QColor ocaPurple{128, 60, 133};
const QColor andreaniRed{218, 37, 44};

// Two lines of capitals of the same size, the longer one `width` pixels wide, left-aligned at
// `left` and centred as a block on `centreY`.
void twoLines(QPainter& p, Face face, const QString& first, const QString& second, qreal left,
              qreal width, qreal centreY, qreal maxCap, qreal gap, const QColor& colour) {
    const qreal cap = std::min(capHeightForWidth(face, first, width, maxCap),
                               capHeightForWidth(face, second, width, maxCap));
    const qreal top = centreY - (2 * cap + gap) / 2;
    fill(p, text(face, first, cap).translated(left, top + cap), colour);
    fill(p, text(face, second, cap).translated(left, top + 2 * cap + gap), colour);
}

// 300 x 168, shown through a 172 x 81 window in the middle (x 64..236, y 43.5..124.5).
void correoArgentino(QPainter& p) {
    p.fillRect(QRectF(0, 0, 300, 168), postYellow);
    // Mark: a blue disc crossed by a forward chevron, at the left of the window.
    const QPointF c(90, 84);
    QPainterPath disc;
    disc.addEllipse(c, 18, 18);
    fill(p, disc, postBlue);
    fill(p,
         polygon({c + QPointF(-9, -11), c + QPointF(-2, -11), c + QPointF(9, 0),
                  c + QPointF(-2, 11), c + QPointF(-9, 11), c + QPointF(2, 0)}),
         postYellow);
    twoLines(p, Face::SansBold, "CORREO", "ARGENTINO", 116, 112, 84, 15, 7, postBlue);
}

// 128 x 128, shown as its middle band of 52 pixels (y 38..90).
void oca(QPainter& p) {
    p.fillRect(QRectF(0, 0, 128, 128), ocaPurple);
    const QPainterPath word = text(Face::RobotoBlack, "OCA", 27, 0.06);
    fill(p, onBaseline(word, 64, 74), Qt::white);
    const qreal w = word.boundingRect().width();
    p.fillRect(QRectF(64 - w / 2, 79, w, 3), Qt::white);
}

// 229 x 57.
void andreani(QPainter& p) {
    p.fillRect(QRectF(0, 0, 229, 57), andreaniRed);
    // Emblem: a white diamond ring around a small square.
    const QPointF c(30, 28.5);
    QPainterPath ring =
        polygon({c + QPointF(0, -19), c + QPointF(19, 0), c + QPointF(0, 19), c + QPointF(-19, 0)});
    ring.addPath(polygon(
        {c + QPointF(0, -13), c + QPointF(13, 0), c + QPointF(0, 13), c + QPointF(-13, 0)}));
    ring.setFillRule(Qt::OddEvenFill);
    fill(p, ring, Qt::white);
    QPainterPath core;
    core.addRect(QRectF(c - QPointF(4.5, 4.5), QSizeF(9, 9)));
    fill(p, core, Qt::white);
    const qreal cap = capHeightForWidth(Face::SansBold, "ANDREANI", 152, 21, 0.04);
    fill(p, text(Face::SansBold, "ANDREANI", cap, 0.04).translated(62, c.y() + cap / 2), Qt::white);
}

// 191 x 69, JPEG.
void telegrama(QPainter& p) {
    p.fillRect(QRectF(0, 0, 191, 69), Qt::white);
    p.fillRect(QRectF(0, 0, 191, 22), postBlue);
    p.fillRect(QRectF(0, 22, 191, 3), postYellow);
    fill(p, onBaseline(text(Face::SansBold, "CORREO ARGENTINO", 9, 0.18), 95.5, 15.5), Qt::white);
    const qreal cap = capHeightForWidth(Face::SansBold, "TELEGRAMA", 171, 24, 0.04);
    fill(p, onBaseline(text(Face::SansBold, "TELEGRAMA", cap, 0.04), 95.5, 47 + cap / 2), postBlue);
}

const Logo table[] = {
    {"logos/correo-argentino.png", {300, 168}, correoArgentino},
    {"logos/oca.png", {128, 128}, oca},
    {"logos/andreani.png", {229, 57}, andreani},
    {"logos/telegrama.jpg", {191, 69}, telegrama},
};

} // namespace

std::span<const Logo> logos() {
    return table;
}
