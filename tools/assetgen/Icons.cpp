// Flat icons in one style: dark ink, one blue accent, light sheets. In the 24-pixel editing set
// lines and outlines are 2 pixels thick and sit on whole pixels, so nothing looks blurred; the
// glyphs keep 3 pixels clear on every side.
//
// The command icons are drawn on a 32-pixel grid: outlines 2 pixels thick centred on odd
// coordinates, filled shapes on even ones. Drawn at half size the same lines are 1 pixel thick
// and still sit on whole pixels, so most menu icons are the big ones halved; where a detail
// would not survive the halving (text, a barcode), the menu icon has a drawing of its own.
#include "Marks.h"
#include "Paint.h"
#include "Pictures.h"

#include <QPainter>

#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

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

// --- commands, 32 x 32 (and halved for the menus) -------------------------------------------

// Draws `draw` at half size, for the 16-pixel menu icons.
template <DrawFn draw> void half(QPainter& p) {
    p.scale(0.5, 0.5);
    draw(p);
}

// Draws `draw` at twice its size.
template <DrawFn draw> void twice(QPainter& p) {
    p.scale(2, 2);
    draw(p);
}

// Capitals five pixels tall drawn pixel by pixel, for the few words of the menu icons: at that
// size outlines of a typeface turn to grey smudges. 'X' marks a pixel of ink.
struct PixelGlyph {
    char letter;
    const char* rows[5];
};

const PixelGlyph pixelGlyphs[] = {
    {'A', {"XXX", "X.X", "XXX", "X.X", "X.X"}},
    {'C', {"XXX", "X..", "X..", "X..", "XXX"}},
    {'D', {"XX.", "X.X", "X.X", "X.X", "XX."}},
    {'E', {"XXX", "X..", "XX.", "X..", "XXX"}},
    {'F', {"XXX", "X..", "XX.", "X..", "X.."}},
    {'N', {"X..X", "XX.X", "X.XX", "X..X", "X..X"}},
    {'O', {"XXX", "X.X", "X.X", "X.X", "XXX"}},
    {'P', {"XXX", "X.X", "XXX", "X..", "X.."}},
    {'W', {"X...X", "X...X", "X.X.X", "X.X.X", ".X.X."}},
};

const PixelGlyph& pixelGlyph(char letter) {
    for (const PixelGlyph& g : pixelGlyphs) {
        if (g.letter == letter)
            return g;
    }
    return pixelGlyphs[0];
}

// Width of `word` in pixel capitals, one pixel between letters.
int pixelWidth(std::string_view word) {
    int width = -1;
    for (const char c : word)
        width += int(std::strlen(pixelGlyph(c).rows[0])) + 1;
    return width;
}

// Draws `word` in pixel capitals centred on x = `centreX` (half a pixel to the right when its
// width is odd), its top row at `top`.
void pixelWord(QPainter& p, std::string_view word, int centreX, int top, const QColor& colour) {
    int x = centreX - pixelWidth(word) / 2;
    for (const char c : word) {
        const PixelGlyph& g = pixelGlyph(c);
        const int w = int(std::strlen(g.rows[0]));
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < w; ++col) {
                if (g.rows[row][col] == 'X')
                    p.fillRect(QRect(x + col, top + row, 1, 1), colour);
            }
        }
        x += w + 1;
    }
}

// A rounded square filling the 32-pixel icon, as the background of the marks and badges.
QPainterPath tile() {
    QPainterPath path;
    path.addRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
    return path;
}

void about(QPainter& p) {
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2, 2, 28, 24), 6, 6);
    fill(p, bubble.united(polygon({{7, 22}, {7, 31}, {16, 24}})), accent);
    p.fillRect(QRectF(14, 6, 4, 4), paper);
    p.fillRect(QRectF(14, 12, 4, 10), paper);
}

void copy32(QPainter& p) {
    sheet(p, QRectF(5, 3, 16, 20), tint);
    sheet(p, QRectF(11, 9, 16, 20), paper);
    bar(p, 16, 24, 14, accent);
    bar(p, 16, 24, 18, accent);
    bar(p, 16, 22, 22, accent);
}

void cut(QPainter& p) {
    // Blades: each runs from one handle, across the pivot, to the opposite top corner.
    fill(p, polygon({{10, 19}, {14, 21}, {23, 3}, {21.5, 2.5}}), ink);
    fill(p, polygon({{22, 19}, {18, 21}, {9, 3}, {10.5, 2.5}}), ink);
    // Handles: two rings.
    p.setPen(QPen(accent, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(9, 24), 4.5, 4.5);
    p.drawEllipse(QPointF(23, 24), 4.5, 4.5);
    QPainterPath pivot;
    pivot.addEllipse(QPointF(16, 12.5), 1.5, 1.5);
    fill(p, pivot, paper);
}

void exitIcon(QPainter& p) {
    fill(p, tile(), alert);
    p.setPen(QPen(paper, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
}

void exportIcon(QPainter& p) {
    sheet(p, QRectF(13, 3, 14, 26), paper);
    bar(p, 18, 24, 8, ink);
    bar(p, 18, 24, 24, ink);
    // The arrow, with a rim of paper where it crosses the sheet's edge.
    const QPainterPath arrow =
        polygon({{2, 13}, {12, 13}, {12, 7}, {22, 16}, {12, 25}, {12, 19}, {2, 19}});
    p.setPen(QPen(paper, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(orange);
    p.drawPath(arrow);
    fill(p, arrow, orange);
}

// A booklet lying open: the blue cover shows round the two pages.
void booklet(QPainter& p, qreal unit) {
    const auto u = [unit](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(x * unit, y * unit, w * unit, h * unit);
    };
    QPainterPath cover;
    cover.addRoundedRect(u(0, 5, 16, 10), unit, unit);
    fill(p, cover, accent);
    p.setPen(QPen(ink, unit, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(paper);
    p.drawRect(u(1.5, 2.5, 13, 11));
    p.fillRect(QRectF(std::ceil(7.5 * unit), 2.5 * unit, unit, 11.5 * unit), ink);
}

void postalCode32(QPainter& p) {
    booklet(p, 2);
    // Barcode on the left page, stamp on the right one.
    for (const auto& [x, w] : {std::pair{5, 1}, {7, 2}, {10, 1}, {12, 2}})
        p.fillRect(QRectF(x, 9, w, 12), ink);
    p.fillRect(QRectF(19, 8, 8, 9), accent);
    p.setPen(QPen(paper, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(19.5, 8.5, 7, 8));
    p.fillRect(QRectF(21, 10, 4, 5), tint);
    bar(p, 19, 27, 20, ink, 1);
    bar(p, 19, 25, 22, ink, 1);
}

void postalCode16(QPainter& p) {
    booklet(p, 1);
    for (const int x : {3, 5, 6})
        p.fillRect(QRectF(x, 4, 1, 7), ink);
    p.fillRect(QRectF(10, 4, 4, 4), accent);
    p.fillRect(QRectF(11, 5, 2, 2), tint);
    bar(p, 10, 14, 9, ink, 1);
}

void printIcon(QPainter& p) {
    sheet(p, QRectF(9, 3, 14, 10), paper);
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(3, 11, 26, 14), 3, 3);
    p.fillRect(QRectF(24, 14, 2, 2), green);
    sheet(p, QRectF(9, 17, 14, 12), paper);
    bar(p, 12, 20, 20, accent);
    bar(p, 12, 18, 24, accent);
}

void saveIcon(QPainter& p) {
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(accent);
    p.drawPath(polygon({{3, 3}, {25, 3}, {29, 7}, {29, 29}, {3, 29}}));
    // Metal shutter with its window, and the label.
    p.fillRect(QRectF(8, 4, 14, 8), tint);
    p.fillRect(QRectF(16, 6, 4, 4), ink);
    p.fillRect(QRectF(8, 18, 16, 10), paper);
    bar(p, 12, 20, 20, accent);
    bar(p, 12, 20, 24, accent);
}

void openIcon(QPainter& p) {
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(folder);
    p.drawPath(polygon({{3, 11}, {11, 11}, {14, 15}, {29, 15}, {29, 29}, {3, 29}}));
    const QPainterPath arrow =
        polygon({{16, 2}, {25, 12}, {19, 12}, {19, 25}, {13, 25}, {13, 12}, {7, 12}});
    p.setPen(QPen(paper, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(green);
    p.drawPath(arrow);
    fill(p, arrow, green);
}

void paste32(QPainter& p) {
    sheet(p, QRectF(5, 5, 22, 24), tint);
    p.fillRect(QRectF(10, 10, 12, 15), paper);
    bar(p, 12, 20, 14, accent);
    bar(p, 12, 18, 18, accent);
    bar(p, 12, 20, 22, accent);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(10, 2, 12, 6), 1.5, 1.5);
}

void telegram(QPainter& p) {
    marks::telegraphKey(p);
}

// The key again, pixel by pixel: halved, its slopes and pin would blur.
void telegram16(QPainter& p) {
    p.setPen(QPen(ink, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(wood);
    p.drawRect(QRectF(1.5, 11.5, 13, 3));
    p.fillRect(QRect(8, 10, 5, 1), ink); // trunnion, widening downwards
    p.fillRect(QRect(9, 9, 3, 1), ink);
    p.fillRect(QRect(10, 8, 1, 1), ink);
    p.fillRect(QRect(5, 8, 1, 3), ink);  // contact
    p.fillRect(QRect(13, 8, 1, 3), ink); // rear terminal
    p.fillRect(QRect(3, 6, 12, 2), brass);
    p.fillRect(QRect(10, 6, 1, 1), ink); // pivot pin
    p.fillRect(QRect(1, 2, 6, 2), ink);  // knob
    p.fillRect(QRect(3, 4, 2, 2), ink);
}

void correoArgentino(QPainter& p) {
    fill(p, tile(), postYellow);
    fill(p, marks::correoChevron({16, 16}, 0.9), postBlue);
}

void oca32(QPainter& p) {
    fill(p, tile(), ocaPurple);
    const qreal cap = capHeightForWidth(Face::RobotoBlack, "OCA", 22, 10, 0.06);
    const QPainterPath word = text(Face::RobotoBlack, "OCA", cap, 0.06);
    fill(p, onBaseline(word, 16, 18), paper);
    p.fillRect(QRectF(16 - word.boundingRect().width() / 2, 20, word.boundingRect().width(), 2),
               paper);
}

void oca16(QPainter& p) {
    QPainterPath square;
    square.addRoundedRect(QRectF(1, 1, 14, 14), 2.5, 2.5);
    fill(p, square, ocaPurple);
    pixelWord(p, "OCA", 8, 5, paper);
    bar(p, 3, 14, 11, paper, 1);
}

void andreani(QPainter& p) {
    fill(p, tile(), andreaniRed);
    fill(p, marks::andreaniEmblem({16, 16}, 11), paper);
}

// A sheet with a turned-down corner.
void dogEared(QPainter& p, const QColor& inside) {
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(inside);
    p.drawPath(polygon({{7, 3}, {21, 3}, {27, 9}, {27, 29}, {7, 29}}));
    p.drawPath(polygon({{21, 3}, {21, 9}, {27, 9}}));
}

void pdf32(QPainter& p) {
    dogEared(p, paper);
    QPainterPath band;
    band.addRoundedRect(QRectF(3, 14, 24, 11), 1.5, 1.5);
    fill(p, band, alert);
    const qreal cap = capHeightForWidth(Face::SansBold, "PDF", 18, 7);
    fill(p, onBaseline(text(Face::SansBold, "PDF", cap), 15, 19.5 + cap / 2), paper);
}

void pdf16(QPainter& p) {
    p.setPen(QPen(ink, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(paper);
    p.drawPath(polygon({{3.5, 0.5}, {10.5, 0.5}, {13.5, 3.5}, {13.5, 15.5}, {3.5, 15.5}}));
    p.fillRect(QRectF(1, 6, 14, 7), alert);
    pixelWord(p, "PDF", 8, 7, paper);
}

void margins(QPainter& p) {
    p.fillRect(QRectF(12, 4, 2, 24), ink);
    p.fillRect(QRectF(18, 4, 2, 24), ink);
    fill(p, polygon({{2, 14}, {6, 14}, {6, 9}, {11, 16}, {6, 23}, {6, 18}, {2, 18}}), accent);
    fill(p, polygon({{30, 14}, {26, 14}, {26, 9}, {21, 16}, {26, 23}, {26, 18}, {30, 18}}), accent);
}

void news32(QPainter& p) {
    QPainterPath badge;
    badge.addRoundedRect(QRectF(1, 8, 30, 16), 4, 4);
    fill(p, badge, alert);
    const qreal cap = capHeightForWidth(Face::SansBold, "NEW", 24, 9);
    fill(p, onBaseline(text(Face::SansBold, "NEW", cap), 16, 16 + cap / 2), paper);
}

void news16(QPainter& p) {
    QPainterPath badge;
    badge.addRoundedRect(QRectF(0, 4, 16, 9), 2, 2);
    fill(p, badge, alert);
    pixelWord(p, "NEW", 8, 6, paper);
}

void support(QPainter& p) {
    // The person: head and shoulders.
    QPainterPath person;
    person.addEllipse(QPointF(16, 12), 6, 6);
    QPainterPath shoulders;
    shoulders.moveTo(5, 30);
    shoulders.cubicTo(5, 22, 10, 20, 16, 20);
    shoulders.cubicTo(22, 20, 27, 22, 27, 30);
    shoulders.closeSubpath();
    fill(p, person.united(shoulders), accent);
    // The headset: band over the head, ear pads, microphone on its boom.
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(8, 3, 16, 16), 0, 180 * 16);
    p.fillRect(QRectF(6, 10, 4, 6), ink);
    p.fillRect(QRectF(22, 10, 4, 6), ink);
    p.drawPolyline(QPolygonF{{QPointF(24, 15), QPointF(24, 18), QPointF(19, 19)}});
    QPainterPath mic;
    mic.addEllipse(QPointF(18, 19), 1.75, 1.75);
    fill(p, mic, ink);
}

// One letter to many: a table of data rows, an arrow, and a stack of letters.
void merge32(QPainter& p) {
    sheet(p, QRectF(3, 5, 12, 18), paper);
    for (const qreal y : {10.0, 15.0})
        bar(p, 4, 14, y, ink, 1);
    p.fillRect(QRectF(8, 6, 1, 16), ink);
    sheet(p, QRectF(21, 3, 8, 11), paper);
    sheet(p, QRectF(19, 7, 8, 11), paper);
    sheet(p, QRectF(17, 11, 8, 12), paper);
    bar(p, 19, 23, 15, accent);
    bar(p, 19, 23, 19, accent);
    fill(p, polygon({{10, 25}, {20, 25}, {20, 23}, {24, 27}, {20, 31}, {20, 29}, {10, 29}}),
         accent);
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

// The command icons; the number is the icon's index in the program's list, and index 3 has no
// icon. The two lists differ at 13 and 14, where the carriers' marks swap places.
const Icon cmd32[] = {
    {"00-about", about},       {"01-copy", copy32},
    {"02-cut", cut},           {"04-exit", exitIcon},
    {"05-export", exportIcon}, {"06-postal-code", postalCode32},
    {"07-print", printIcon},   {"08-save", saveIcon},
    {"09-open", openIcon},     {"10-paste", paste32},
    {"11-telegram", telegram}, {"12-correo-argentino", correoArgentino},
    {"13-oca", oca32},         {"14-andreani", andreani},
    {"15-pdf", pdf32},         {"16-postal-code", twice<postalCode>},
    {"17-margins", margins},   {"18-news", news32},
    {"19-support", support},   {"20-merge", merge32},
};

const Icon menu16[] = {
    {"00-about", half<about>},
    {"01-copy", half<copy32>},
    {"02-cut", half<cut>},
    {"04-exit", half<exitIcon>},
    {"05-export", half<exportIcon>},
    {"06-postal-code", postalCode16},
    {"07-print", half<printIcon>},
    {"08-save", half<saveIcon>},
    {"09-open", half<openIcon>},
    {"10-paste", half<paste32>},
    {"11-telegram", telegram16},
    {"12-correo-argentino", half<correoArgentino>},
    {"13-andreani", half<andreani>},
    {"14-oca", oca16},
    {"15-pdf", pdf16},
    {"16-postal-code", postalCode},
    {"17-margins", half<margins>},
    {"18-news", news16},
    {"19-support", half<support>},
    {"20-merge", half<merge32>},
};

const IconSet sets[] = {
    {"edit24", 24, edit24},
    {"menu16", 16, menu16},
    {"cmd32", 32, cmd32},
};

} // namespace

std::span<const IconSet> iconSets() {
    return sets;
}
