// Stand-in marks for the carriers: our own drawings made of the carrier's name and colours.
// Each panel of the program shows only the middle of the picture, so everything that matters
// stays inside that middle area. The welcome pictures lay the same marks out on a square, and
// show the telegram as a telegraph key that speaks.
#include "Marks.h"
#include "Paint.h"
#include "Pictures.h"

#include <QPainter>

#include <algorithm>
#include <utility>

using namespace paint;

namespace {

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
    fill(p, marks::correoChevron(c, 1), postYellow);
    twoLines(p, Face::SansBold, "CORREO", "ARGENTINO", 116, 112, 84, 15, 7, postBlue);
}

// The word "OCA" over a rule, as one block `cap` pixels high in its capitals centred on the
// 128 x 128 square.
void ocaWordAndRule(QPainter& p, qreal cap) {
    const QPainterPath word = text(Face::RobotoBlack, "OCA", cap, 0.06);
    const qreal gap = cap * 5 / 27;
    const qreal rule = cap * 3 / 27;
    const qreal baseline = 64 + (cap - gap - rule) / 2;
    fill(p, onBaseline(word, 64, baseline), Qt::white);
    const qreal w = word.boundingRect().width();
    p.fillRect(QRectF(64 - w / 2, baseline + gap, w, rule), Qt::white);
}

// 128 x 128. The panel shows its middle band of 52 pixels (y 38..90), the printed form only a
// middle strip of 122 x 35 (x 3..125, y 46..82): the block stands inside that strip, 5 pixels
// clear of its edges (y 51..77).
void oca(QPainter& p) {
    p.fillRect(QRectF(0, 0, 128, 128), ocaPurple);
    ocaWordAndRule(p, 20);
}

// 229 x 57.
void andreani(QPainter& p) {
    p.fillRect(QRectF(0, 0, 229, 57), andreaniRed);
    // Emblem: a white diamond ring around a small square.
    const QPointF c(30, 28.5);
    fill(p, marks::andreaniEmblem(c, 19), Qt::white);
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

// --- welcome pictures, 128 x 128 -------------------------------------------------------------

constexpr QRectF square(0, 0, 128, 128);

void welcomeAndreani(QPainter& p) {
    p.fillRect(square, andreaniRed);
    fill(p, marks::andreaniEmblem({64, 50}, 32), Qt::white);
    const qreal cap = capHeightForWidth(Face::SansBold, "ANDREANI", 100, 16, 0.04);
    fill(p, onBaseline(text(Face::SansBold, "ANDREANI", cap, 0.04), 64, 108), Qt::white);
}

void welcomeCorreoArgentino(QPainter& p) {
    p.fillRect(square, postYellow);
    const QPointF c(64, 46);
    QPainterPath disc;
    disc.addEllipse(c, 30, 30);
    fill(p, disc, postBlue);
    fill(p, marks::correoChevron(c, 30.0 / 18), postYellow);
    const qreal cap = std::min(capHeightForWidth(Face::SansBold, "CORREO", 100, 13),
                               capHeightForWidth(Face::SansBold, "ARGENTINO", 100, 13));
    fill(p, onBaseline(text(Face::SansBold, "CORREO", cap), 64, 95), postBlue);
    fill(p, onBaseline(text(Face::SansBold, "ARGENTINO", cap), 64, 101 + cap), postBlue);
}

void welcomeOca(QPainter& p) {
    p.fillRect(square, ocaPurple);
    ocaWordAndRule(p, capHeightForWidth(Face::RobotoBlack, "OCA", 100, 44, 0.06));
}

void welcomeTelegram(QPainter& p) {
    p.fillRect(square, tint);
    // The key, three times its icon size, at the bottom left.
    p.save();
    p.translate(8, 30);
    p.scale(3, 3);
    marks::telegraphKey(p);
    p.restore();
    // A speech bubble coming out of the knob, with dots and dashes in it.
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(46, 8, 74, 40), 12, 12);
    fill(p, bubble.united(polygon({{56, 44}, {40, 58}, {70, 46}})), accent);
    for (const auto& [x, w] : {std::pair{58.0, 8.0}, {72.0, 20.0}, {98.0, 8.0}})
        p.fillRect(QRectF(x, 24, w, 8), paper);
}

const Logo table[] = {
    {"logos/correo-argentino.png", {300, 168}, correoArgentino, Backdrop::Opaque},
    {"logos/oca.png", {128, 128}, oca, Backdrop::Opaque},
    {"logos/andreani.png", {229, 57}, andreani, Backdrop::Opaque},
    {"logos/telegrama.jpg", {191, 69}, telegrama, Backdrop::Opaque},
    {"pictures/00-andreani.png", {128, 128}, welcomeAndreani, Backdrop::Opaque},
    {"pictures/01-correo-argentino.png", {128, 128}, welcomeCorreoArgentino, Backdrop::Opaque},
    {"pictures/02-oca.png", {128, 128}, welcomeOca, Backdrop::Opaque},
    {"pictures/03-telegram.png", {128, 128}, welcomeTelegram, Backdrop::Opaque},
};

} // namespace

std::span<const Logo> logos() {
    return table;
}
