/*
 * Builds the fixed layout data for the four editor panels, one function per document kind.
 * panelLayout hands them out and builds all four once, into a function-local static array, on
 * first use. Small factory helpers turn positional arguments into Decoration and ControlPlacement
 * aggregates, so the tables read as rows of name, rectangle and style. Each PanelLayout is
 * brace-initialised in member order, so the unnamed trailing values map by position onto the
 * members from toolbarItems to editorScrollBars. Decoration lists are painted back to front, so
 * their order decides what covers what.
 */
#include "editor/PanelLayout.h"

#include "documents/Fonts.h"

namespace {

// Colours of the four forms.
const QColor kWhite(255, 255, 255), kBlack(0, 0, 0), kBlue(0, 0, 255);
const QColor kPaleCyan(203, 250, 245), kSand(238, 220, 147), kNavy(0, 0, 160);
const QColor kPurple(128, 60, 133), kOrange(255, 128, 0), kCream(253, 240, 224);
const QColor kLightMauve(220, 193, 224), kLightViolet(231, 192, 245);
const QColor kRed(251, 86, 103), kOutlineRed(237, 61, 122), kPink(230, 149, 155);
const QColor kIndigo(43, 33, 83);
const QColor kLightRed(255, 128, 128), kDarkTeal(64, 128, 128);

// Resource paths kept in a Picture decoration's text field and looked up through ImageList when
// painting.
const QString kCaLogo = QStringLiteral(":/logos/correo-argentino.png");
const QString kOcaLogo = QStringLiteral(":/logos/oca.png");
const QString kAndreaniLogo = QStringLiteral(":/logos/andreani.png");

// The defaults give a regular upright face. pixels is the character height, so 0 would leave
// FontInfo::isSet false.
FontInfo font(const char* family, int pixels, bool bold = false, bool italic = false) {
    return {QString::fromUtf8(family), pixels, bold, italic};
}

// The aggregate order is kind, name, rect, fill, outline, text, font. Boxes leave text and font
// empty.
Decoration box(const char* name, int x, int y, int w, int h, QColor fill, QColor outline) {
    return {DecorationKind::Box, QString::fromUtf8(name), QRect(x, y, w, h), fill, outline, {}, {}};
}
Decoration roundedBox(const char* name, int x, int y, int w, int h, QColor fill, QColor outline) {
    return {DecorationKind::RoundedBox,
            QString::fromUtf8(name),
            QRect(x, y, w, h),
            fill,
            outline,
            {},
            {}};
}
// The default empty size makes DecorationPainter::bounds size the caption to its text, and the
// default invalid background means no fill behind it. colour goes into outline, which captions use
// as their text colour.
Decoration caption(const char* name, int x, int y, const char* text, FontInfo f, QColor colour,
                   QSize size = {}, QColor background = {}) {
    return {DecorationKind::Caption,
            QString::fromUtf8(name),
            QRect(QPoint(x, y), size),
            background,
            colour,
            QString::fromUtf8(text),
            f};
}
// Turned captions have no fill. Their rectangle is the upright area, whose sides the painter swaps
// when it rotates the text.
Decoration turned(const char* name, int x, int y, int w, int h, const char* text, FontInfo f,
                  QColor colour) {
    return {DecorationKind::TurnedCaption,
            QString::fromUtf8(name),
            QRect(x, y, w, h),
            {},
            colour,
            QString::fromUtf8(text),
            f};
}
// The resource path is carried in the text field.
Decoration picture(const char* name, int x, int y, int w, int h, const QString& path) {
    return {DecorationKind::Picture, QString::fromUtf8(name), QRect(x, y, w, h), {}, {}, path, {}};
}
// The default unset font means the control takes the panel's field font.
ControlPlacement at(const char* name, int x, int y, int w, int h, FontInfo f = {}) {
    return {QString::fromUtf8(name), QRect(x, y, w, h), f};
}

// Toolbar item positions: the three carriers share one set, the telegram's buttons are wider.
QList<ToolbarItemPlacement> toolbarItems(bool telegram) {
    // One row per toolbar item: its left edge on the three letter panels and on the telegram
    // panel.
    struct Row {
        const char* name;
        int carta;
        int telegrama;
    };
    // Example: ItalicBtn sits at 29 on the letter panels and at 30 on the telegram. The gap grows
    // to 9 pixels by FontName (253 against 262) and stays at 9 up to LblPalEt.
    static const Row rows[] = {
        {"BoldBtn", 4, 4},        {"ItalicBtn", 29, 30},   {"UnderlineBtn", 54, 56},
        {"BtnLeft", 87, 90},      {"BtnCenter", 112, 116}, {"BtnRight", 137, 142},
        {"BtnJustify", 162, 168}, {"BtnCopy", 195, 202},   {"BtnPaste", 220, 228},
        {"FontName", 253, 262},   {"FontSize", 436, 445},  {"LblPalEt", 478, 487},
    };
    QList<ToolbarItemPlacement> items;
    // Items keep the rows' order, BoldBtn first.
    for (const Row& r : rows)
        items.append({QString::fromUtf8(r.name), telegram ? r.telegrama : r.carta});
    return items;
}

// Correo Argentino: the upper block repeats 315 pixels further down.
PanelLayout correoArgentino() {
    const FontInfo roboto12 = font("Roboto", 12);
    QList<Decoration> deco;
    // Element names of the two copies: index 0 is the upper block, index 1 the block 315 pixels
    // lower.
    const char* shapes[2][3] = {{"Shape1", "Shape2", "Shape3"}, {"Shape4", "Shape5", "Shape6"}};
    const char* images[2] = {"Image1", "Image2"};
    const char* titles[2] = {"Label1", "Label12"};
    const char* labels[2][10] = {{"Label2", "Label3", "Label4", "Label5", "Label6", "Label7",
                                  "Label8", "Label9", "Label10", "Label11"},
                                 {"Label13", "Label14", "Label15", "Label16", "Label17", "Label18",
                                  "Label19", "Label20", "Label21", "Label22"}};
    struct Caption {
        int x, y;
        const char* text;
    };
    // Positions for the upper block. The loop adds the vertical offset for the lower one.
    static const Caption captions[10] = {
        {87, 135, "REMITENTE"},     {87, 189, "DOMICILIO"},      {87, 229, "CÓDIGO POSTAL"},
        {191, 229, "LOCALIDAD"},    {311, 229, "PROVINCIA"},     {639, 229, "PROVINCIA"},
        {519, 229, "LOCALIDAD"},    {415, 229, "CÓDIGO POSTAL"}, {415, 189, "DOMICILIO"},
        {415, 135, "DESTINATARIO"},
    };
    for (int part = 0; part < 2; ++part) {
        // Example: Shape1's box at y 129 is repeated as Shape4 at 129 + 315 = 444.
        const int dy = part * 315;
        // In each block the two coloured halves, title bar, logo and title caption come before the
        // ten labels, so the labels paint on top of them.
        deco << box(shapes[part][0], 76, 129 + dy, 334, 152, kPaleCyan, kPaleCyan)
             << box(shapes[part][1], 409, 129 + dy, 334, 152, kSand, kSand)
             << box(shapes[part][2], 76, 97 + dy, 667, 32, kNavy, kNavy)
             << picture(images[part], 76, 16 + dy, 172, 81, kCaLogo)
             << caption(titles[part], 87, 99 + dy, "A.R. CARTA DOCUMENTO", font("Roboto", 24),
                        kWhite);
        // labels[part][i] takes the position and text of captions[i], shifted down by dy.
        for (int i = 0; i < 10; ++i)
            deco << caption(labels[part][i], captions[i].x, captions[i].y + dy, captions[i].text,
                            roboto12, kBlue);
    }
    // The four name fields (Edit2, Edit11, Edit16, Edit21) get this bold face. All other fields
    // take the panel's field font.
    const FontInfo name = font("Tahoma", 13, true);
    // After the control list come, by position: the toolbar items, a 25 by 25 button size, word
    // label width 131, word count width 32, the justify button's name, the two alignment hints,
    // the initial count "--" with its colour, and no editor scroll bars.
    return {
        DocumentKind::CartaDocumentoCA,
        "TFrameDocumento",
        QSize(863, 831),
        font("Tahoma", 13),
        font("Tahoma", 12),
        deco,
        {at("Edit2", 88, 160, 315, 24, name),   at("Edit3", 88, 207, 315, 22),
         at("Edit4", 88, 242, 71, 22),          at("Button1", 158, 242, 25, 22),
         at("Edit5", 185, 242, 110, 22),        at("Edit6", 312, 242, 91, 22),
         at("Edit11", 416, 160, 315, 24, name), at("Edit10", 416, 207, 315, 22),
         at("Edit9", 416, 242, 96, 22),         at("Edit8", 523, 242, 110, 22),
         at("Edit7", 643, 242, 87, 22),         at("Edit16", 88, 474, 315, 24, name),
         at("Edit15", 88, 520, 315, 22),        at("Edit14", 88, 556, 96, 22),
         at("Edit13", 185, 556, 110, 22),       at("Edit12", 312, 556, 91, 22),
         at("Edit21", 416, 474, 315, 24, name), at("Edit20", 417, 520, 315, 22),
         at("Edit19", 416, 556, 96, 22),        at("Edit18", 523, 556, 110, 22),
         at("Edit17", 643, 556, 81, 22),        at("RzToolbar1", 47, 597, 731, 29),
         at("Editor", 56, 629, 694, 558)},
        toolbarItems(false),
        QSize(25, 25),
        131,
        32,
        "BtnJustify",
        "Alineado a la izquierda",
        "Alineado a la derecha",
        "--",
        kLightRed,
        false,
    };
}

// Two purple blocks, each with two rounded boxes per side. The list order makes the cream and
// mauve pieces paint over parts of the purple and orange rounded boxes beneath them.
PanelLayout oca() {
    const FontInfo narrow13 = font("Arial Narrow", 13);
    const FontInfo narrow27 = font("Arial Narrow", 27), narrow27b = font("Arial Narrow", 27, true);
    const FontInfo narrow16 = font("Arial Narrow", 16), narrow16b = font("Arial Narrow", 16, true);
    // Names use a bold 12-pixel face, street fields the regular 12, and the short third-row fields
    // 11.
    const FontInfo bold12 = font("Tahoma", 12, true), t12 = font("Tahoma", 12),
                   t11 = font("Tahoma", 11);
    // Unlike the first form, this one has editor scroll bars (last value true), a justify button
    // named BtnJust and a taller design size of 863 by 1400.
    return {
        DocumentKind::CartaDocumentoOCA,
        "TFrameDocumentoOCA",
        QSize(863, 1400),
        font("Tahoma", 13),
        font("Tahoma", 12),
        {
            box("Shape9", 8, 296, 801, 905, kPurple, kWhite),
            roundedBox("Shape8", 24, 389, 383, 118, kPurple, kWhite),
            roundedBox("Shape14", 413, 387, 383, 118, kOrange, kWhite),
            roundedBox("Shape12", 463, 388, 333, 118, kCream, kCream),
            box("Shape13", 442, 389, 197, 116, kCream, kCream),
            roundedBox("Shape10", 74, 389, 333, 118, kLightViolet, kLightMauve),
            box("Shape11", 48, 390, 197, 116, kLightMauve, kLightMauve),
            box("Shape2", 8, 3, 801, 246, kPurple, kWhite),
            roundedBox("Shape7", 413, 97, 383, 118, kOrange, kWhite),
            roundedBox("Shape1", 24, 96, 383, 118, kPurple, kWhite),
            roundedBox("Shape3", 74, 96, 333, 118, kLightMauve, kLightMauve),
            box("Shape4", 48, 97, 197, 116, kLightMauve, kLightMauve),
            roundedBox("Shape5", 463, 97, 333, 118, kCream, kCream),
            box("Shape6", 442, 98, 197, 116, kCream, kCream),
            picture("Image1Logo", 24, 14, 146, 52, kOcaLogo),
            picture("Image2", 24, 305, 146, 52, kOcaLogo),
            turned("RzLabel1", 29, 120, 16, 63, "REMITENTE", narrow13, kWhite),
            turned("RzLabel2", 29, 421, 16, 63, "REMITENTE", narrow13, kWhite),
            turned("RzLabel3", 420, 120, 16, 80, "DESTINATARIO", narrow13, kWhite),
            turned("RzLabel4", 420, 404, 16, 80, "DESTINATARIO", narrow13, kWhite),
            caption("RzLabel5", 231, 6, "ACUSE DE RECIBO", narrow27, kWhite),
            caption("RzLabel6", 199, 35, "CARTA DOCUMENTO OCA", narrow27b, kWhite),
            caption("RzLabel7", 199, 336, "CARTA DOCUMENTO OCA", narrow27b, kWhite),
            caption("RzLabel8", 34, 72, "CARTA", narrow16, kWhite),
            caption("RzLabel9", 77, 72, "DOCUMENTO", narrow16b, kWhite),
            caption("RzLabel10", 31, 363, "CARTA", narrow16, kWhite),
            caption("RzLabel11", 74, 363, "DOCUMENTO", narrow16b, kWhite),
        },
        {at("Edit2", 51, 109, 352, 22, bold12),   at("Edit3", 51, 144, 352, 22, t12),
         at("Edit4", 51, 179, 83, 21, t11),       at("Button1", 134, 178, 25, 24),
         at("Edit5", 164, 179, 110, 21, t11),     at("Edit6", 291, 179, 112, 21, t11),
         at("Edit11", 449, 109, 336, 22, bold12), at("Edit10", 449, 144, 336, 22, t12),
         at("Edit9", 449, 179, 107, 21, t11),     at("Edit8", 564, 179, 110, 21, t11),
         at("Edit7", 684, 179, 101, 21, t11),     at("Edit16", 51, 402, 352, 22, bold12),
         at("Edit15", 51, 440, 352, 22, t12),     at("Edit14", 51, 472, 107, 21, t11),
         at("Edit13", 164, 472, 110, 21, t11),    at("Edit12", 291, 472, 112, 21, t11),
         at("Edit21", 449, 402, 336, 22, bold12), at("Edit20", 450, 440, 335, 22, t12),
         at("Edit19", 449, 472, 107, 21, t11),    at("Edit18", 564, 472, 110, 21, t11),
         at("Edit17", 683, 472, 102, 21, t11),    at("RzToolbar1", 47, 517, 731, 29),
         at("Editor", 74, 550, 679, 627)},
        toolbarItems(false),
        QSize(25, 25),
        123,
        38,
        "BtnJust",
        "Alineación a la izquierda",
        "Alineación a la derecha",
        "--",
        kDarkTeal,
        true,
    };
}

// Two red header boxes with rounded pink panels and four turned labels. No control gives a font,
// so every field uses the 12-pixel field font.
PanelLayout andreani() {
    const FontInfo narrow13 = font("Arial Narrow", 13);
    return {
        DocumentKind::CartaDocumentoAndreani,
        "TFrameDocumentoAndreani",
        QSize(863, 1120),
        font("Tahoma", 13),
        font("Tahoma", 12),
        {
            box("Shape1", 3, 14, 846, 211, kRed, kOutlineRed),
            box("Shape6", 3, 311, 846, 178, kRed, kOutlineRed),
            roundedBox("Shape2", 18, 80, 815, 118, kPink, kOutlineRed),
            turned("RzLabel1", 26, 104, 16, 63, "REMITENTE", narrow13, kWhite),
            turned("RzLabel3", 441, 104, 16, 80, "DESTINATARIO", narrow13, kWhite),
            roundedBox("Shape3", 18, 369, 815, 118, kPink, kOutlineRed),
            turned("RzLabel2", 441, 393, 16, 80, "DESTINATARIO", narrow13, kWhite),
            turned("RzLabel4", 26, 393, 16, 63, "REMITENTE", narrow13, kWhite),
            picture("ImageLogo", 26, 17, 229, 57, kAndreaniLogo),
        },
        {at("Edit2", 48, 93, 360, 22),    at("Edit3", 48, 128, 360, 22),
         at("Edit4", 48, 163, 43, 22),    at("Button1", 92, 163, 25, 23),
         at("Edit5", 120, 163, 97, 22),   at("Edit6", 223, 163, 185, 22),
         at("Edit11", 463, 93, 346, 22),  at("Edit10", 463, 128, 346, 22),
         at("Edit9", 463, 163, 50, 22),   at("Edit8", 519, 163, 110, 22),
         at("Edit7", 635, 163, 174, 22),  at("Edit16", 48, 382, 315, 22),
         at("Edit15", 48, 420, 315, 22),  at("Edit14", 48, 452, 53, 22),
         at("Edit13", 107, 452, 110, 22), at("Edit12", 223, 452, 140, 22),
         at("Edit21", 462, 382, 315, 22), at("Edit20", 463, 420, 315, 22),
         at("Edit19", 462, 452, 51, 22),  at("Edit18", 519, 452, 110, 22),
         at("Edit17", 635, 452, 143, 22), at("RzToolbar1", 47, 493, 731, 29),
         at("Editor", 41, 528, 737, 449)},
        toolbarItems(false),
        QSize(25, 25),
        139,
        43,
        "BtnJust",
        "Alineación a la izquierda",
        "Alineación a la derecha",
        "--",
        kLightRed,
        true,
    };
}

// Has no pictures and places a date field, RzDateTimeEdit1. It also has a 13-pixel field font, 26
// by 26 toolbar buttons with the telegram's item positions, and five dashes as the initial word
// count.
PanelLayout telegrama() {
    const FontInfo arial12 = font("Arial", 12), t11 = font("Tahoma", 11);
    const FontInfo heading = font("Tahoma", 13, true);
    // Label1 to Label3 carry explicit sizes, so their rectangles are fixed rather than measured.
    // Label2 and Label3 fill that rectangle with orange behind indigo text.
    return {
        DocumentKind::Telegrama,
        "TFrameTelegrama",
        QSize(878, 400),
        font("Tahoma", 13),
        font("Tahoma", 13),
        {
            box("Shape1", 32, 8, 345, 41, kIndigo, kBlack),
            caption("Label1", 48, 16, "Telegrama Ley Nº 23.789",
                    font("Arial Narrow", 29, false, true), kWhite, QSize(328, 33)),
            caption("Label2", 32, 83, "DESTINATARIO", heading, kIndigo, QSize(344, 16), kOrange),
            caption("Label3", 416, 84, "REMITENTE", heading, kIndigo, QSize(344, 16), kOrange),
            caption("Label4", 32, 129, "Apellido y nombre o razón social", arial12, kIndigo),
            caption("Label5", 416, 129, "Apellido y nombre", arial12, kIndigo),
            caption("Label6", 32, 172, "Ramo o actividad principal", arial12, kIndigo),
            caption("Label7", 416, 172, "DNI", arial12, kIndigo),
            caption("Label8", 663, 172, "fecha", arial12, kIndigo),
            caption("Label9", 32, 211, "Domicilio laboral", arial12, kIndigo),
            caption("Label10", 416, 211, "Domicilio real", arial12, kIndigo),
            caption("Label11", 279, 211, "cód. postal", arial12, kIndigo),
            caption("Label12", 663, 211, "cód. postal", arial12, kIndigo),
            caption("Label13", 32, 253, "Localidad", arial12, kIndigo),
            caption("Label14", 279, 253, "provincia", arial12, kIndigo),
            caption("Label15", 416, 253, "Localidad", arial12, kIndigo),
            caption("Label16", 663, 253, "provincia", arial12, kIndigo),
        },
        {at("Edit2", 32, 106, 345, 24), at("Edit3", 416, 106, 345, 24),
         at("Edit4", 32, 148, 345, 24), at("Edit5", 416, 148, 241, 24),
         at("RzDateTimeEdit1", 663, 147, 115, 24), at("Edit7", 32, 190, 241, 21, t11),
         at("Edit13", 279, 190, 74, 21, t11), at("Button1", 356, 190, 26, 22),
         at("Edit8", 416, 190, 241, 21, t11), at("Edit6", 663, 190, 98, 21, t11),
         at("Edit9", 32, 232, 241, 21, t11), at("Edit10", 279, 232, 98, 21, t11),
         at("Edit11", 416, 232, 241, 21, t11), at("Edit12", 663, 232, 98, 21, t11),
         at("RzToolbar1", 31, 285, 731, 29), at("Editor", 33, 318, 729, 610)},
        toolbarItems(true),
        QSize(26, 26),
        122,
        40,
        "BtnJustify",
        "Alineación a la izquierda",
        "Alineación a la derecha",
        "-----",
        kLightRed,
        true,
    };
}

} // namespace

// Passes the four fields to pixelFont.
QFont FontInfo::toFont() const {
    return pixelFont(family, pixelHeight, bold, italic);
}

// A linear search by name in which the first match wins. The pointer stays valid as long as the
// layout, which for panelLayout's data is the rest of the program. A name the panel lacks, such as
// RzDateTimeEdit1 on a letter panel, gives null.
const ControlPlacement* PanelLayout::control(const QString& controlName) const {
    for (const ControlPlacement& c : controls)
        if (c.name == controlName)
            return &c;
    return nullptr;
}

const PanelLayout& panelLayout(DocumentKind kind) {
    // Built once on the first call (C++ guarantees thread-safe initialisation of function-local
    // statics) and kept for the program's life. The index is the kind's numeric value, so the
    // array's order must follow DocumentKind's values, and kind must be one of the four built
    // here.
    static const PanelLayout layouts[] = {telegrama(), correoArgentino(), oca(), andreani()};
    return layouts[static_cast<int>(kind)];
}
