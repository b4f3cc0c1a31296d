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

// Colours some command icons need on top: alert red (exit, PDF, new), the export arrow's
// orange, the open arrow's green, a folder's yellow, and the telegraph key's wood and brass.
inline const QColor alert{0xd6, 0x3a, 0x2f};
inline const QColor orange{0xef, 0x8a, 0x17};
inline const QColor green{0x2e, 0x9a, 0x4a};
inline const QColor folder{0xf3, 0xc2, 0x4e};
inline const QColor wood{0x9c, 0x62, 0x30};
inline const QColor brass{0xd9, 0xaa, 0x2b};

// The carriers' colours, for their stand-in marks.
inline const QColor postYellow{255, 221, 0};
inline const QColor postBlue{16, 50, 130};
inline const QColor ocaPurple{128, 60, 133};
inline const QColor andreaniRed{218, 37, 44};

// The maker's colours: a dark blue and a pale blue.
inline const QColor makerBlue{0x17, 0x2c, 0x5c};
inline const QColor makerTint{0xc9, 0xd7, 0xeb};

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
