// Security paper for the forms printed "con fondo": the background printed behind the letter
// body. Each is our own drawing in two colours, paper and one pale ink, so that black text
// over it reads as well as on plain paper. Every pattern is computed, never random, so the
// files come out the same on every run.
#include "Paint.h"
#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>
#include <numbers>

using namespace paint;

namespace {

constexpr qreal tau = 2 * std::numbers::pi;

// An ink at `strength` (0 to 1): its colour, let through in that proportion.
QColor faded(const QColor& ink, qreal strength) {
    QColor c = ink;
    c.setAlphaF(static_cast<float>(strength));
    return c;
}

QPainterPath disc(QPointF centre, qreal radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath rounded(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The outline of a line `width` pixels thick along `path`, with round ends.
QPainterPath stroked(const QPainterPath& path, qreal width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(path);
}

// A wave across the picture from x = 0 to `width`, drawn as short straight steps.
template <typename Fn> QPainterPath wave(qreal width, Fn yAt) {
    QPainterPath path;
    path.moveTo(0, yAt(0));
    for (qreal x = 2; x <= width + 2; x += 2)
        path.lineTo(x, yAt(x));
    return path;
}

// --- Correo Argentino: 900 x 578, JPEG, printed whole, 182 mm wide ---------------------------

const QColor correoPaper{0xff, 0xff, 0xff};
const QColor correoInk{0xf5, 0xb8, 0x78}; // a pale orange

// Ropes of interlaced waves every 72 pixels, between them small dots set in a staggered grid.
void correoArgentino(QPainter& p) {
    constexpr qreal width = 900;
    constexpr qreal height = 578;
    p.fillRect(QRectF(0, 0, width, height), correoPaper);

    constexpr qreal dotPitch = 12;
    QPainterPath dots;
    for (int row = 0; row * dotPitch / 2 < height + dotPitch; ++row) {
        const qreal y = row * dotPitch / 2;
        for (qreal x = (row % 2) * dotPitch / 2; x < width + dotPitch; x += dotPitch)
            dots.addEllipse(QPointF(x, y), 1.1, 1.1);
    }
    fill(p, dots, faded(correoInk, 0.5));

    constexpr qreal ropePitch = 72;
    constexpr int strands = 4;
    p.setBrush(Qt::NoBrush);
    const QPen strand(faded(correoInk, 0.75), 1.1);
    const QPen thread(faded(correoInk, 0.45), 1);
    for (qreal middle = ropePitch / 2 - 4; middle < height + ropePitch; middle += ropePitch) {
        // Each rope drifts gently up and down across the sheet, and swells and narrows.
        const auto centre = [&](qreal x) { return middle + 5 * std::sin(tau * x / 450 + middle); };
        const auto amplitude = [](qreal x) { return 11 + 4 * std::cos(tau * x / width); };
        // Fill the rope's core with paper so the dots stop short of it.
        QPainterPath core = wave(width, [&](qreal x) { return centre(x) - amplitude(x) - 3; });
        core.connectPath(
            wave(width, [&](qreal x) { return centre(x) + amplitude(x) + 3; }).toReversed());
        core.closeSubpath();
        fill(p, core, correoPaper);
        p.setPen(strand);
        for (int s = 0; s < strands; ++s) {
            const qreal phase = tau * s / strands;
            p.drawPath(wave(width, [&](qreal x) {
                return centre(x) + amplitude(x) * std::sin(tau * x / 150 + phase);
            }));
        }
        // A fine thread through the middle of the rope.
        p.setPen(thread);
        p.drawPath(wave(width, centre));
    }
}

// --- OCA: 793 x 727, PNG, shown unscaled as its middle 763 x 510 (x 15..778, y 108.5..618.5) --

const QColor ocaPaper{0xf4, 0xef, 0xf8}; // a pale lilac
const QColor ocaInk{0xd3, 0xc2, 0xe1};

// A large scale of justice in the middle, about 500 x 400 pixels, on paper lined with fine
// waves.
void oca(QPainter& p) {
    constexpr qreal width = 793;
    constexpr qreal height = 727;
    p.fillRect(QRectF(0, 0, width, height), ocaPaper);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(faded(ocaInk, 0.45), 1));
    for (qreal y = 4; y < height + 8; y += 9)
        p.drawPath(wave(width, [&](qreal x) { return y + 2 * std::sin(tau * (x + 3 * y) / 97); }));

    constexpr qreal cx = 396.5;
    // The stand: a stepped base, a tapering pillar and a ball on top.
    QPainterPath figure = rounded(QRectF(cx - 100, 548, 200, 18), 4)
                              .united(rounded(QRectF(cx - 64, 530, 128, 20), 4));
    figure = figure.united(polygon({{cx - 13, 532}, {cx - 8, 214}, {cx + 8, 214}, {cx + 13, 532}}));
    figure = figure.united(disc(QPointF(cx, 192), 15));
    // The beam, resting on the pillar on a small diamond, with a ring at each end.
    figure = figure.united(rounded(QRectF(cx - 196, 218, 392, 11), 5.5));
    figure = figure.united(polygon({{cx, 204}, {cx + 16, 223.5}, {cx, 243}, {cx - 16, 223.5}}));
    for (const qreal side : {-1.0, 1.0}) {
        const qreal hx = cx + side * 186;
        figure = figure.united(disc(QPointF(hx, 236), 7)).subtracted(disc(QPointF(hx, 236), 3.5));
        // Three cords from the ring down to the pan's rim.
        for (const qreal end : {-68.0, 0.0, 68.0}) {
            QPainterPath cord;
            cord.moveTo(hx, 243);
            cord.lineTo(hx + end, 392);
            figure = figure.united(stroked(cord, 3));
        }
        // The pan: a shallow bowl under a flat rim.
        QPainterPath bowl;
        bowl.moveTo(hx - 78, 390);
        bowl.lineTo(hx + 78, 390);
        bowl.cubicTo(hx + 70, 430, hx - 70, 430, hx - 78, 390);
        bowl.closeSubpath();
        figure = figure.united(bowl).united(rounded(QRectF(hx - 84, 386, 168, 8), 4));
    }
    fill(p, figure, faded(ocaInk, 0.85));
}

// --- Andreani: 807 x 600, PNG, shown unscaled from its top-left corner -----------------------

const QColor andreaniPaper{0xff, 0xff, 0xff};
const QColor andreaniInk{0xf7, 0xd5, 0xd9}; // a pale pink

// The name in rows 25 pixels apart, every other row shifted by half a word; the rows repeat
// evenly, so any part of the picture can be shown.
void andreani(QPainter& p) {
    constexpr int width = 807;
    constexpr int height = 600;
    constexpr int rowPitch = 25;
    p.fillRect(QRect(0, 0, width, height), andreaniPaper);
    const QPainterPath word = text(Face::SansRegular, "Andreani", 10, 0.06);
    const int pitch = static_cast<int>(std::ceil(word.boundingRect().width())) + 26;
    for (int row = 0; row * rowPitch < height + rowPitch; ++row) {
        const int baseline = 17 + row * rowPitch;
        for (int x = (row % 2 == 0 ? 8 : 8 - pitch / 2); x < width; x += pitch)
            fill(p, word.translated(x, baseline), andreaniInk);
    }
}

const Background table[] = {
    {"backgrounds/correo-argentino.jpg", {900, 578}, correoArgentino, correoPaper, correoInk},
    {"backgrounds/oca.png", {793, 727}, oca, ocaPaper, ocaInk},
    {"backgrounds/andreani.png", {807, 600}, andreani, andreaniPaper, andreaniInk},
};

} // namespace

std::span<const Background> backgrounds() {
    return table;
}
