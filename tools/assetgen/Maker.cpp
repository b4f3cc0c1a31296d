// The maker's pictures: the VELDORAN logo and the application icon, both built on one emblem,
// an envelope whose flap is held shut by a round seal bearing a V. The icon also exists as an
// SVG, written from the same measurements.
#include "Ico.h"
#include "Paint.h"
#include "Pictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <iterator>
#include <numbers>

using namespace paint;

namespace {

// Where the emblem's parts lie. The 256-pixel grid is the master, also used for the SVG and
// scaled down for the logo; the 48-pixel icon has measurements of its own so that its outline
// falls on whole pixels.
struct Geometry {
    QRectF body; // centre line of the outline
    qreal bodyRadius;
    qreal line;          // outline of the body and the flap
    qreal foldLine;      // the folds at the bottom corners
    QPointF flapTip;     // also the centre of the seal
    QPointF folds[2][2]; // from the bottom corners inwards
    qreal sealRadius;    // the seal: a disc with `bumps` small discs round its edge
    qreal bumpRadius;
    QPointF vMark[7]; // the V on the seal
};

constexpr int bumps = 16;

// 256 x 256: covers x 18..238, y 50..206.
constexpr Geometry master{
    {24, 56, 208, 144},
    14,
    12,
    8,
    {128, 134},
    {{{24, 200}, {98, 146}}, {{232, 200}, {158, 146}}},
    36,
    9,
    {{109, 118}, {120, 118}, {128, 140}, {136, 118}, {147, 118}, {133, 154}, {123, 154}},
};

// 48 x 48: covers x 3..45, y 9..39.
constexpr Geometry small{
    {4, 10, 40, 28},
    3,
    2,
    1.5,
    {24, 25},
    {{{4, 38}, {18, 28}}, {{44, 38}, {30, 28}}},
    7,
    1.75,
    {{19.5, 21}, {22, 21}, {24, 26.5}, {26, 21}, {28.5, 21}, {25.5, 29}, {22.5, 29}},
};

QPointF bumpCentre(const Geometry& g, int i) {
    const qreal angle = 2 * std::numbers::pi * i / bumps;
    return g.flapTip + g.sealRadius * QPointF(std::cos(angle), std::sin(angle));
}

struct Colours {
    QColor outline;
    QColor body;
    QColor flap;
    QColor seal;
    QColor mark;
};

const Colours iconColours{makerBlue, paper, makerTint, makerBlue, paper};
const Colours logoColours{makerBlue, paper, paper, makerBlue, paper};
// In paper on the maker's blue.
const Colours reversedColours{paper, makerBlue, makerBlue, paper, makerBlue};

QPainterPath stroked(const QPainterPath& path, qreal width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

void emblem(QPainter& p, const Geometry& g, const Colours& c) {
    // The flap and the folds are cut to the inside of the envelope, so that nothing sticks out
    // past its rounded corners; the outline goes over them.
    QPainterPath inside;
    inside.addRoundedRect(g.body, g.bodyRadius, g.bodyRadius);
    fill(p, inside, c.body);
    QPainterPath flapEdges;
    flapEdges.moveTo(g.body.topLeft());
    flapEdges.lineTo(g.flapTip);
    flapEdges.lineTo(g.body.topRight());
    QPainterPath flap = flapEdges;
    flap.closeSubpath();
    fill(p, flap.intersected(inside), c.flap);
    QPainterPath lines = stroked(flapEdges, g.line);
    for (const auto& fold : g.folds) {
        QPainterPath foldPath;
        foldPath.moveTo(fold[0]);
        foldPath.lineTo(fold[1]);
        lines = lines.united(stroked(foldPath, g.foldLine));
    }
    fill(p, lines.intersected(inside), c.outline);
    p.setPen(QPen(c.outline, g.line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(g.body, g.bodyRadius, g.bodyRadius);
    QPainterPath seal;
    seal.addEllipse(g.flapTip, g.sealRadius, g.sealRadius);
    for (int i = 0; i < bumps; ++i)
        seal.addEllipse(bumpCentre(g, i), g.bumpRadius, g.bumpRadius);
    seal.setFillRule(Qt::WindingFill);
    fill(p, seal, c.seal);
    QPainterPath v;
    v.addPolygon(QPolygonF(QList<QPointF>(std::begin(g.vMark), std::end(g.vMark))));
    v.closeSubpath();
    fill(p, v, c.mark);
}

void appIcon256(QPainter& p) {
    emblem(p, master, iconColours);
}

void appIcon48(QPainter& p) {
    emblem(p, small, iconColours);
}

// The master emblem drawn `scale` times its size, its point `anchor` (on the master grid) at
// `at`.
void scaledEmblem(QPainter& p, QPointF anchor, QPointF at, qreal scale, const Colours& c) {
    p.save();
    p.translate(at - anchor * scale);
    p.scale(scale, scale);
    emblem(p, master, c);
    p.restore();
}

// 250 x 95: the emblem at the left, the name at the right, on white.
void makerLogo(QPainter& p) {
    p.fillRect(QRectF(0, 0, 250, 95), paper);
    // The emblem, a third of its master size, 8 pixels from the left edge (its ink starts at
    // x = 18 on the master grid).
    scaledEmblem(p, {18, 128}, {8, 47.5}, 0.34, logoColours);
    const qreal cap = capHeightForWidth(Face::SansBold, "VELDORAN", 146, 26, 0.06);
    fill(p, text(Face::SansBold, "VELDORAN", cap, 0.06).translated(96, 47.5 + cap / 2), makerBlue);
}

// 164 x 314, the Windows installer's welcome and finish pages' side picture: the emblem over
// the name, in paper on the maker's blue.
void installerSide(QPainter& p) {
    p.fillRect(QRectF(0, 0, 164, 314), makerBlue);
    scaledEmblem(p, {128, 128}, {82, 96}, 0.5, reversedColours);
    const qreal cap = capHeightForWidth(Face::SansBold, "VELDORAN", 124, 16, 0.06);
    fill(p, centredOn(text(Face::SansBold, "VELDORAN", cap, 0.06), {82, 182}), paper);
    const qreal small = capHeightForWidth(Face::SansBold, "CORREO", 80, 10, 0.1);
    fill(p, centredOn(text(Face::SansBold, "CORREO", small, 0.1), {82, 158}), makerTint);
}

QString number(qreal x) {
    return QString::number(x, 'f', 3).remove(QRegularExpression("\\.?0+$"));
}

QString colour(const QColor& c) {
    return c.name(QColor::HexRgb);
}

// The 256-pixel icon as SVG: the same shapes in the same order, the flap and folds clipped to
// the inside of the envelope.
QByteArray appIconSvg() {
    const Geometry& g = master;
    const Colours& c = iconColours;
    const QString rect = QString("x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\"")
                             .arg(number(g.body.x()), number(g.body.y()), number(g.body.width()),
                                  number(g.body.height()), number(g.bodyRadius));
    const QString top =
        QString("M%1 %2 L%3 %4 L%5 %6")
            .arg(number(g.body.left()), number(g.body.top()), number(g.flapTip.x()),
                 number(g.flapTip.y()), number(g.body.right()), number(g.body.top()));
    QString svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                  "viewBox=\"0 0 256 256\">\n"
                  "  <!-- Written by tools/make-assets; do not edit. -->\n";
    svg += QString("  <clipPath id=\"inside\"><rect %1/></clipPath>\n").arg(rect);
    svg += QString("  <rect %1 fill=\"%2\"/>\n").arg(rect, colour(c.body));
    svg += QString("  <g clip-path=\"url(#inside)\" stroke=\"%1\" stroke-linecap=\"round\" "
                   "stroke-linejoin=\"round\">\n")
               .arg(colour(c.outline));
    svg += QString("    <path d=\"%1 Z\" fill=\"%2\" stroke=\"none\"/>\n").arg(top, colour(c.flap));
    svg += QString("    <path d=\"%1\" fill=\"none\" stroke-width=\"%2\"/>\n")
               .arg(top, number(g.line));
    for (const auto& fold : g.folds)
        svg += QString("    <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke-width=\"%5\"/>\n")
                   .arg(number(fold[0].x()), number(fold[0].y()), number(fold[1].x()),
                        number(fold[1].y()), number(g.foldLine));
    svg += "  </g>\n";
    svg += QString("  <rect %1 fill=\"none\" stroke=\"%2\" stroke-width=\"%3\"/>\n")
               .arg(rect, colour(c.outline), number(g.line));
    svg += QString("  <g fill=\"%1\">\n").arg(colour(c.seal));
    svg += QString("    <circle cx=\"%1\" cy=\"%2\" r=\"%3\"/>\n")
               .arg(number(g.flapTip.x()), number(g.flapTip.y()), number(g.sealRadius));
    for (int i = 0; i < bumps; ++i)
        svg += QString("    <circle cx=\"%1\" cy=\"%2\" r=\"%3\"/>\n")
                   .arg(number(bumpCentre(g, i).x()), number(bumpCentre(g, i).y()),
                        number(g.bumpRadius));
    svg += "  </g>\n";
    QStringList points;
    for (const QPointF& pt : g.vMark)
        points << number(pt.x()) + ',' + number(pt.y());
    svg +=
        QString("  <polygon points=\"%1\" fill=\"%2\"/>\n").arg(points.join(' '), colour(c.mark));
    svg += "</svg>\n";
    return svg.toUtf8();
}

const Logo table[] = {
    {"pictures/maker-logo.png", {250, 95}, makerLogo, Backdrop::Opaque},
    {"icons/app/correo-veldoran.png", {256, 256}, appIcon256, Backdrop::Clear},
    {"icons/app/correo-veldoran-48.png", {48, 48}, appIcon48, Backdrop::Clear},
    {"installer/welcome.bmp", {164, 314}, installerSide, Backdrop::Opaque},
};

// The Windows icon, for the program, its files and its installer: the 48-pixel drawing, made for
// small sizes, scaled down to 32, 24 and 16, and the master at 256.
QByteArray appIconIco() {
    QList<QImage> images;
    for (int side : {16, 24, 32, 48, 256}) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        if (side == 256) {
            emblem(p, master, iconColours);
        } else {
            p.scale(side / 48.0, side / 48.0);
            emblem(p, small, iconColours);
        }
        p.end();
        images << image;
    }
    return icoFile(images);
}

const GeneratedFile generated[] = {
    {"icons/app/correo-veldoran.svg", appIconSvg, true},
    {"icons/app/correo-veldoran.ico", appIconIco, false},
};

} // namespace

std::span<const Logo> makerPictures() {
    return table;
}

std::span<const GeneratedFile> generatedFiles() {
    return generated;
}
