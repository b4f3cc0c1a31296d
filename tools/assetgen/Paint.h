// Drawing helpers shared by the icons and the logos: the palette, the fonts (read straight
// from the Debian font files, never through font matching) and text turned into outlines.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <initializer_list>

class QPainter;

namespace paint {

// Icon palette: one ink for the glyphs, one accent, paper for the sheets.
inline const QColor ink{0x2f, 0x3b, 0x45};
inline const QColor accent{0x1f, 0x6f, 0xd1};
inline const QColor paper{0xff, 0xff, 0xff};
inline const QColor tint{0xdc, 0xe6, 0xf0};

enum class Face {
    SansBold,      // Liberation Sans Bold
    SansRegular,   // Liberation Sans
    NarrowBold,    // Liberation Sans Narrow Bold
    RobotoBlack,   // Roboto Black
    RobotoBold,    // Roboto Bold
    DejaVuSansBold // DejaVu Sans Bold
};

// Loads every face once; returns false (after telling why on stderr) when a file is missing.
bool loadFonts();

// The outline of `text` set in `face` so that its capitals are `capHeight` pixels tall.
// The baseline is y = 0 and the ink starts at x = 0. `tracking` adds space between letters,
// in fractions of the cap height.
QPainterPath text(Face face, const QString& text, qreal capHeight, qreal tracking = 0);

// Cap height that makes `text` exactly `width` pixels wide, capped at `maxCapHeight`.
qreal capHeightForWidth(Face face, const QString& text, qreal width, qreal maxCapHeight,
                        qreal tracking = 0);

// Moves `path` so that the middle of its ink lands on `centre`.
QPainterPath centredOn(const QPainterPath& path, QPointF centre);

// Moves `path` horizontally so that the middle of its ink lands on `x`; the baseline goes to
// `baseline`.
QPainterPath onBaseline(const QPainterPath& path, qreal x, qreal baseline);

// A closed polygon through `points`.
QPainterPath polygon(std::initializer_list<QPointF> points);

// Fills `path` with `colour`, no outline.
void fill(QPainter& p, const QPainterPath& path, const QColor& colour);

} // namespace paint
