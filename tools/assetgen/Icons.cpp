// Flat icons in one style: dark ink, one blue accent, light sheets. In the 24-pixel editing set
// lines and outlines are 2 pixels thick and sit on whole pixels, so nothing looks blurred; the
// glyphs keep 3 pixels clear on every side.
#include "Paint.h"
#include "Pictures.h"

#include <QPainter>

using namespace paint;

namespace {

void bar(QPainter& p, qreal x0, qreal x1, qreal y, const QColor& colour, qreal thickness = 2) {
    p.fillRect(QRectF(x0, y, x1 - x0, thickness), colour);
}

QPen strokePen(const QColor& colour, qreal width) {
    return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

// A sheet of paper: outline of `rect`, filled with `inside`.
void sheet(QPainter& p, const QRectF& rect, const QColor& inside) {
    p.setPen(strokePen(ink, 2));
    p.setBrush(inside);
    p.drawRoundedRect(rect, 1.5, 1.5);
}

// --- editing, 24 x 24 ------------------------------------------------------------------------

void bold(QPainter& p) {
    fill(p, onBaseline(text(Face::SansBold, "B", 16), 12, 20), ink);
}

void italic(QPainter& p) {
    bar(p, 10, 19, 4, ink);
    bar(p, 5, 14, 18, ink);
    fill(p, polygon({{12.5, 6}, {16, 6}, {11.5, 18}, {8, 18}}), ink);
}

void underline(QPainter& p) {
    fill(p, onBaseline(text(Face::SansBold, "U", 13), 12, 16), ink);
    bar(p, 5, 19, 19, accent);
}

// Four text lines, 2 pixels thick, 18 pixels at most; `shortX` gives where the short ones
// start (a negative value means every line is full).
void textLines(QPainter& p, qreal shortX) {
    const qreal rows[] = {4, 9, 14, 19};
    for (int i = 0; i < 4; ++i) {
        if (i % 2 == 1 && shortX >= 0)
            bar(p, shortX, shortX + 12, rows[i], ink);
        else
            bar(p, 3, 21, rows[i], ink);
    }
}

void alignCenter(QPainter& p) {
    textLines(p, 6);
}
void alignJustify(QPainter& p) {
    textLines(p, -1);
}
void alignLeft(QPainter& p) {
    textLines(p, 3);
}
void alignRight(QPainter& p) {
    textLines(p, 9);
}

void copy(QPainter& p) {
    sheet(p, QRectF(4, 3, 11, 13), tint);
    sheet(p, QRectF(9, 8, 11, 13), paper);
    bar(p, 12, 17, 12, accent);
    bar(p, 12, 16, 16, accent);
}

void paste(QPainter& p) {
    // Board, then the sheet on it, then the clip over the top edge.
    sheet(p, QRectF(4, 4, 16, 18), tint);
    p.fillRect(QRectF(7, 8, 10, 11), paper);
    bar(p, 9, 15, 11, accent);
    bar(p, 9, 13, 15, accent);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(8, 2, 8, 4), 1, 1);
}

// --- menus, 16 x 16 --------------------------------------------------------------------------

void postalCode(QPainter& p) {
    // Envelope with its flap.
    p.setPen(QPen(ink, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(paper);
    p.drawRect(QRectF(0.5, 2.5, 12, 9));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{{QPointF(0.5, 2.5), QPointF(6.5, 7.5), QPointF(12.5, 2.5)}});
    // Magnifier over the bottom-right corner.
    p.setPen(QPen(accent, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13.5, 13.5), QPointF(15, 15));
    p.setPen(QPen(accent, 1.5));
    p.setBrush(paper);
    p.drawEllipse(QPointF(11, 11), 3.25, 3.25);
}

const Icon edit24[] = {
    {"00-bold", bold},
    {"01-italic", italic},
    {"02-underline", underline},
    {"03-align-center", alignCenter},
    {"04-align-justify", alignJustify},
    {"05-align-left", alignLeft},
    {"06-align-right", alignRight},
    {"07-copy", copy},
    {"08-paste", paste},
};

const Icon menu16[] = {
    {"16-postal-code", postalCode},
};

const IconSet sets[] = {
    {"edit24", 24, edit24},
    {"menu16", 16, menu16},
};

} // namespace

std::span<const IconSet> iconSets() {
    return sets;
}
