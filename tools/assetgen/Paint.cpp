/*
 * Loads each font face once from its file at a large design size, then turns strings into filled
 * outlines. designPath lays the glyphs along a pen using kerned advances plus tracking. text
 * scales that outline to a requested cap height and moves the ink to x = 0, and capHeightForWidth
 * works out the same scale from a target width. loadFonts must run before any text call, because
 * rawFont looks faces up in a shared map whose at() throws for a face never loaded.
 */
#include "Paint.h"

#include <QPainter>
#include <QPolygonF>
#include <QRawFont>

#include <algorithm>
#include <cstdio>
#include <map>

namespace paint {
namespace {

// Outlines are taken from a large unhinted rendition and scaled down, so the result depends
// only on the font file.
constexpr qreal designSize = 1000;

// The package is only named in the error message when the file cannot be read.
struct FaceFile {
    Face face;
    const char* package;
    const char* path;
};

const FaceFile faceFiles[] = {
    {Face::SansBold, "fonts-liberation",
     "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"},
    {Face::SansRegular, "fonts-liberation",
     "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {Face::NarrowBold, "fonts-liberation",
     "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf"},
    {Face::RobotoBlack, "fonts-roboto-unhinted",
     "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Black.ttf"},
    {Face::RobotoBold, "fonts-roboto-unhinted",
     "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf"},
    {Face::DejaVuSansBold, "fonts-dejavu-core",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
};

// Filled by loadFonts and read by rawFont, so every call shares the one set of fonts.
std::map<Face, QRawFont>& fonts() {
    static std::map<Face, QRawFont> loaded;
    return loaded;
}

const QRawFont& rawFont(Face face) {
    return fonts().at(face);
}

// Outline at design size, baseline at 0, pen starting at 0.
QPainterPath designPath(Face face, const QString& text, qreal trackingPx) {
    const QRawFont& font = rawFont(face);
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances =
        font.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances | QRawFont::KernedAdvances);
    QPainterPath path;
    qreal x = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        QPainterPath glyph = font.pathForGlyph(glyphs[i]);
        glyph.translate(x, 0);
        path.addPath(glyph);
        // Tracking follows every glyph, the last one included, but callers measure only the ink
        // bounds, so the trailing space never changes a width.
        x += advances[i].x() + trackingPx;
    }
    // Winding fill keeps the overlapping contours of neighbouring glyphs from cancelling each
    // other out.
    path.setFillRule(Qt::WindingFill);
    return path;
}

} // namespace

bool loadFonts() {
    bool ok = true;
    for (const FaceFile& f : faceFiles) {
        QRawFont font(QString::fromLatin1(f.path), designSize, QFont::PreferNoHinting);
        if (!font.isValid()) {
            std::fprintf(stderr, "assetgen: cannot read %s (Debian package %s)\n", f.path,
                         f.package);
            ok = false;
            // Carrying on lets a single run report every missing file.
            continue;
        }
        fonts()[f.face] = font;
    }
    return ok;
}

QPainterPath text(Face face, const QString& s, qreal capHeight, qreal tracking) {
    const qreal cap = rawFont(face).capHeight();
    // Tracking is converted to design units: with a design cap height of 700, a tracking of 0.06
    // adds 42 units between letters.
    QPainterPath path = designPath(face, s, tracking * cap);
    const qreal scale = capHeight / cap;
    path = QTransform::fromScale(scale, scale).map(path);
    // This removes the first glyph's side bearing, so the ink starts at x = 0.
    path.translate(-path.boundingRect().left(), 0);
    return path;
}

qreal capHeightForWidth(Face face, const QString& s, qreal width, qreal maxCapHeight,
                        qreal tracking) {
    const qreal cap = rawFont(face).capHeight();
    const qreal designWidth = designPath(face, s, tracking * cap).boundingRect().width();
    // Example: a width of 100, a cap of 700 and a design width of 2000 give 35, and maxCapHeight
    // then caps that.
    return std::min(maxCapHeight, width * cap / designWidth);
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath centredOn(const QPainterPath& path, QPointF centre) {
    return path.translated(centre - path.boundingRect().center());
}

QPainterPath onBaseline(const QPainterPath& path, qreal x, qreal baseline) {
    // The ink is centred only across; the baseline stays at y = 0 from text, so translating by
    // `baseline` puts it there.
    return path.translated(x - path.boundingRect().center().x(), baseline);
}

void fill(QPainter& p, const QPainterPath& path, const QColor& colour) {
    // Saving and restoring the painter leaves the caller's pen and brush unchanged.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
    p.restore();
}

} // namespace paint
