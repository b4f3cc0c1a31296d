// The four printable forms as data, and the page renderer, checked on rendered pixels and on
// a PDF read back with poppler.
#include "documents/AppError.h"
#include "documents/Fonts.h"
#include "documents/Rtf.h"
#include "forms/FormRenderer.h"
#include "forms/FormTemplate.h"
#include "forms/output/PdfBook.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <poppler-qt6.h>

// Checks the four printable form templates against their design tables, and checks how
// FormRenderer and FormOutput draw them, by sampling rendered page images and by reading a written
// PDF back with Poppler. Helpers in the anonymous namespace convert between pixel, millimetre and
// report-unit positions, and turn a FormObject into short phrases so that data-driven rows can
// compare whole descriptions as strings. Each TestTemplates slot takes a template from
// FormTemplate::forKind or FormTemplate::fromData, adjusts its visibility, text or positions
// through its setters, then renders or inspects it. Declaring DocumentKind as a metatype lets it
// travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(DocumentKind)

namespace {

// Resolution of most renders here: 150 / 25.4 ≈ 5.906 pixels to a millimetre.
constexpr int kDpi = 150;

// Maps a page position in millimetres to the pixel holding it at kDpi, truncating toward zero: 150
// mm, 40 mm gives 885.8 and 236.2, so pixel (885, 236).
QPoint pixelAtMm(double xMm, double yMm) {
    const double perMm = kDpi / 25.4;
    return QPoint(int(xMm * perMm), int(yMm * perMm));
}

// Goes through millimetres by dividing by units::kPerMillimetre; the record tests below treat 96
// units as 25.4 mm, so 96 units lands on pixel 150 at 150 dpi.
QPoint pixelAtUnits(double x, double y) {
    return pixelAtMm(x / units::kPerMillimetre, y / units::kPerMillimetre);
}

// A tolerant test for blank paper: each channel must exceed 250, so faint near-white anti-aliasing
// still counts as blank while visible ink does not.
bool isWhite(QRgb pixel) {
    return qRed(pixel) > 250 && qGreen(pixel) > 250 && qBlue(pixel) > 250;
}

// Whether anything is drawn in a rectangle of the page, in units.
bool inkIn(const QImage& page, const QRectF& units) {
    // Both corners are mapped with truncation and the scan covers the inclusive pixel range. The
    // range is clamped to the image, so a rectangle partly off the page checks only the part on
    // it.
    const QPoint from = pixelAtUnits(units.left(), units.top());
    const QPoint to = pixelAtUnits(units.right(), units.bottom());
    for (int y = std::max(0, from.y()); y <= std::min(page.height() - 1, to.y()); ++y)
        for (int x = std::max(0, from.x()); x <= std::min(page.width() - 1, to.x()); ++x)
            if (!isWhite(page.pixel(x, y)))
                return true;
    // Also reached when the clamped range is empty, as for a rectangle wholly below the last row,
    // so such a rectangle reports no ink.
    return false;
}

// Builds an RTF body of the given number of words: "palabra " repeated and trimmed of its final
// space, set in 10-point Arial, then serialised with rtf::write for FormTemplate::setRichText.
QByteArray bodyOfWords(int words) {
    QTextDocument doc;
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Arial")});
    format.setFontPointSize(10);
    QTextCursor(&doc).insertText(QStringLiteral("palabra ").repeated(words).trimmed(), format);
    return rtf::write(doc);
}

// Lengths as the form's tables give them: millimetres to two decimals.
QString millimetres(double units) {
    // Turns report units into a two-decimal millimetre string, e.g. 37.79527559 units gives
    // "10.00". Rounding lets rows compare positions with the tables without floating-point noise.
    return QString::number(units / units::kPerMillimetre, 'f', 2);
}

// Joins left, top, width and height in that order, matching the X Y W H layout of the "mm" column.
QString millimetres(const FormObject& o) {
    return QStringList{millimetres(o.Left), millimetres(o.Top), millimetres(o.Width),
                       millimetres(o.Height)}
        .join(' ');
}

// Lowercase kind words used by rows; "rich text" has a space here, unlike the "richtext" keyword
// of template lines. An out-of-range value falls through to an empty string.
QString kindWord(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Memo:
        return "memo";
    case ObjectKind::RichText:
        return "rich text";
    case ObjectKind::Picture:
        return "picture";
    case ObjectKind::Shape:
        return "shape";
    case ObjectKind::Line:
        return "line";
    case ObjectKind::Gradient:
        return "gradient";
    }
    return QString();
}

// Phrases shared by drawingOf and parsed. The template lines tested below spell these four modes
// as the keywords sized, fit, centred and topleft.
QString modeWords(PictureMode mode) {
    switch (mode) {
    case PictureMode::SizedToImage:
        return "sized to the image";
    case PictureMode::ScaledToFit:
        return "scaled to fit";
    case PictureMode::UnscaledCentred:
        return "unscaled, centred";
    case PictureMode::UnscaledTopLeft:
        return "unscaled, top-left";
    }
    return QString();
}

// How an object is drawn, in the words of the form's tables; colours and fonts aside.
QString drawingOf(const FormObject& o) {
    // Words are joined with ", ". Kinds that add nothing yield an empty string, which is what body
    // rows expect.
    QStringList words;
    switch (o.kind) {
    case ObjectKind::Memo:
        // Horizontal centring is tested first, so an alignment carrying both flags reads
        // "centred".
        if (o.alignment & Qt::AlignHCenter)
            words << "centred";
        else if (o.alignment & Qt::AlignRight)
            words << "right-aligned";
        // A zero rotation adds nothing; any other angle is printed as its number, as in "rotated
        // 90".
        if (o.rotation)
            words << QString("rotated %1").arg(o.rotation);
        break;
    case ObjectKind::RichText:
        break;
    case ObjectKind::Picture: {
        // QImageReader reports the image's pixel size without reading its contents. An unreadable
        // path yields an invalid QSize, which prints as "-1x-1" and fails the row.
        const QSize pixels = QImageReader(o.image).size();
        words << modeWords(o.pictureMode)
              << QString("%1x%2").arg(pixels.width()).arg(pixels.height());
        break;
    }
    case ObjectKind::Shape:
        words << (o.rounded ? "rounded rectangle" : "rectangle");
        break;
    case ObjectKind::Line:
        // A line of zero width reads vertical and every other line horizontal, so a line with both
        // extents non-zero would read horizontal.
        words << (o.Width == 0 ? "vertical" : "horizontal");
        break;
    case ObjectKind::Gradient:
        // Gradients always describe as "solid"; their colour is checked through the fill column
        // instead.
        words << "solid";
        break;
    }
    return words.join(", ");
}

// "Arial Narrow 11 regular": family, height in units and style.
QString describe(const TemplateFont& font) {
    // Bold and italic together are tested first, so a font with both reads "bold italic" rather
    // than just "bold".
    const QString style = font.bold && font.italic ? "bold italic"
                          : font.bold              ? "bold"
                          : font.italic            ? "italic"
                                                   : "regular";
    // The height is printed as stored, so "Tahoma 24 italic" means a heightUnits of 24.
    return QString("%1 %2 %3").arg(font.family).arg(font.heightUnits).arg(style);
}

// One object of a template as the form's tables give it. Colour: a memo's text, a shape's
// outline, a line's colour (invalid for the other kinds); fill: a memo's or a shape's fill, a
// gradient's colour (invalid: none); text: a printed caption (empty: a data memo, whose
// placeholder is never printed). Every picture, line and gradient has tag 1 and the letter
// body tag 0, so their rows leave the tag out.
void addObjectColumns() {
    // The column order here must match the order in which objectRow streams values, because QTest
    // pairs them by position.
    QTest::addColumn<DocumentKind>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("mm"); // X Y W H
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("text");
}

// Short prefixes for row names, so that rows from different templates with the same object name,
// such as Memo1, stay distinct.
QString formWord(DocumentKind form) {
    switch (form) {
    case DocumentKind::Telegrama:
        return "telegram";
    case DocumentKind::CartaDocumentoCA:
        return "correo";
    case DocumentKind::CartaDocumentoOCA:
        return "oca";
    case DocumentKind::CartaDocumentoAndreani:
        return "andreani";
    }
    return QString();
}

// Each row is named "<form> <object>", e.g. "correo Memo7", and QTest needs row names to be unique
// within one data function.
void objectRow(DocumentKind form, const QString& name, int order, const QString& kind, int tag,
               const QString& mm, const QString& drawing, const QString& font, const QColor& fill,
               const QColor& colour, const QString& text) {
    QTest::newRow(qPrintable(formWord(form) + ' ' + name))
        << form << name << order << kind << tag << mm << drawing << font << fill << colour << text;
}

// Memos fill every column, including the caption, which objectsStandAsDesigned compares only when
// the tag is 1.
void memoRow(DocumentKind form, const QString& name, int order, int tag, const QString& mm,
             const QString& drawing, const QString& font, const QColor& fill, const QColor& colour,
             const QString& text) {
    objectRow(form, name, order, "memo", tag, mm, drawing, font, fill, colour, text);
}

// The outline goes in the colour column; a shape has no font or caption.
void shapeRow(DocumentKind form, const QString& name, int order, int tag, const QString& mm,
              const QString& drawing, const QColor& fill, const QColor& outline) {
    objectRow(form, name, order, "shape", tag, mm, drawing, "", fill, outline, "");
}

// Every line row has tag 1 and no fill; the line's own colour is its outline.
void lineRow(DocumentKind form, const QString& name, int order, const QString& mm,
             const QString& drawing, const QColor& colour) {
    objectRow(form, name, order, "line", 1, mm, drawing, "", QColor(), colour, "");
}

// Picture rows carry only position and drawing phrase; fill and colour stay invalid, as
// objectsStandAsDesigned requires.
void pictureRow(DocumentKind form, const QString& name, int order, const QString& mm,
                const QString& drawing) {
    objectRow(form, name, order, "picture", 1, mm, drawing, "", QColor(), QColor(), "");
}

// A gradient's single colour goes in the fill column and its colour column stays invalid.
void gradientRow(DocumentKind form, const QString& name, int order, const QString& mm,
                 const QColor& colour) {
    objectRow(form, name, order, "gradient", 1, mm, "solid", "", colour, QColor(), "");
}

// The letter body is always named RTFCarta with tag 0 and has nothing to describe beyond its box.
void bodyRow(DocumentKind form, int order, const QString& mm) {
    objectRow(form, "RTFCarta", order, "rich text", 0, mm, "", "", QColor(), QColor(), "");
}

// Report units to ten significant digits.
QString unitsText(double units) {
    // Ten significant digits hide floating residue yet keep conversions distinguishable: -3.53 mm
    // reads back as -13.34173228 units.
    return QString::number(units, 'g', 10);
}

// Gives upper-case "#RRGGBB", so "#dcc1e0" in a template line compares equal to "#DCC1E0". An
// invalid colour prints "none".
QString colourText(const QColor& colour) {
    return colour.isValid() ? colour.name().toUpper() : QString("none");
}

// An object as the template parser reads it: name, kind, tag, "X,Y WxH" in report units, then
// what its kind draws with.
QString parsed(const FormObject& o) {
    // Starts with name, kind word, tag and the box as "X,Y WxH" in raw report units, e.g. "96,48
    // 192x24".
    QStringList words{
        o.Name, kindWord(o.kind), QString::number(o.Tag),
        QString("%1,%2 %3x%4")
            .arg(unitsText(o.Left), unitsText(o.Top), unitsText(o.Width), unitsText(o.Height))};
    switch (o.kind) {
    case ObjectKind::Memo:
        // A memo adds its font, text colour and fill in that order, then alignment and rotation as
        // drawingOf does.
        words << describe(o.font) << colourText(o.font.colour) << "fill " + colourText(o.fill);
        if (o.alignment & Qt::AlignHCenter)
            words << "centred";
        else if (o.alignment & Qt::AlignRight)
            words << "right-aligned";
        if (o.rotation)
            words << QString("rotated %1").arg(o.rotation);
        // Data memos have empty text, so only captions are printed, wrapped in double quotes.
        if (!o.text.isEmpty())
            words << '"' + o.text + '"';
        break;
    case ObjectKind::RichText:
        break;
    case ObjectKind::Picture:
        words << modeWords(o.pictureMode) << o.image;
        break;
    case ObjectKind::Shape:
        // Unlike drawingOf, a rounded shape reads just "rounded", and both fill and outline are
        // printed, as "none" when invalid.
        words << (o.rounded ? "rounded" : "rectangle") << "fill " + colourText(o.fill)
              << "outline " + colourText(o.outline);
        break;
    case ObjectKind::Line:
        // A line prints its outline colour; a gradient prints its fill.
        words << colourText(o.outline);
        break;
    case ObjectKind::Gradient:
        words << colourText(o.fill);
        break;
    }
    return words.join(' ');
}

} // namespace

// QTest runs each slot named X_data once and then its partner X once per data row; slots without a
// _data partner run once.
class TestTemplates : public QObject {
    Q_OBJECT
private slots:
    // QTest calls initTestCase once before the first test function, so the fonts are registered
    // before any template is rendered.
    void initTestCase() { registerFormFonts(); }

    // Each template: its name, the kind it prints, its page and its objects.
    void everyTemplateIsComplete_data() {
        // Margins are given as two-decimal millimetre strings so they can be compared through
        // millimetres(); objects and dataMemos are counts.
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("bottomMargin"); // mm
        QTest::addColumn<QString>("bandHeight");   // mm
        QTest::addColumn<int>("objects");
        QTest::addColumn<int>("dataMemos");
        QTest::newRow("telegram") << DocumentKind::Telegrama << "frxRptTelegrama"
                                  << "10.00"
                                  << "266.00" << 40 << 13;
        QTest::newRow("correo") << DocumentKind::CartaDocumentoCA << "frxRptCDCA"
                                << "10.00"
                                << "269.00" << 67 << 20;
        // oca is the only template here with a 0 mm bottom margin, and correo the only one with a
        // 269 mm band.
        QTest::newRow("oca") << DocumentKind::CartaDocumentoOCA << "frxRPTCDOCA"
                             << "0.00"
                             << "266.00" << 60 << 20;
        QTest::newRow("andreani") << DocumentKind::CartaDocumentoAndreani << "frxRPTCDAndreani"
                                  << "10.00"
                                  << "266.00" << 58 << 20;
    }
    void everyTemplateIsComplete() {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, name);
        QFETCH(QString, bottomMargin);
        QFETCH(QString, bandHeight);
        QFETCH(int, objects);
        QFETCH(int, dataMemos);
        const FormTemplate form = FormTemplate::forKind(kind);
        QCOMPARE(form.Name, name);
        QCOMPARE(form.kind, kind);
        // Margins are converted back to millimetres before comparing, so a stored value only has
        // to round to the table's figure.
        QCOMPARE(millimetres(form.bottomMargin), bottomMargin);
        QCOMPARE(millimetres(form.bandHeight), bandHeight);
        QCOMPARE(form.objects().size(), objects);
        QCOMPARE(form.dataMemos().size(), dataMemos);
        QSet<QString> names;
        int bodies = 0;
        for (const FormObject& o : form.objects()) {
            // Names are compared lowercased, matching the case-insensitive lookup that
            // lookupIgnoresCase tests. A clash fails with the offending name.
            QVERIFY2(!names.contains(o.Name.toLower()), qPrintable(o.Name));
            names.insert(o.Name.toLower());
            // Adds one per rich-text object; after the loop exactly one letter body must have been
            // seen.
            bodies += o.kind == ObjectKind::RichText;
            // Every picture, line and gradient belongs to the drawing.
            if (o.kind == ObjectKind::Picture || o.kind == ObjectKind::Line ||
                o.kind == ObjectKind::Gradient)
                QCOMPARE(o.Tag, 1);
            // A picture whose image path does not load gives a null QImage, and the failure
            // message names the path.
            if (o.kind == ObjectKind::Picture)
                QVERIFY2(!QImage(o.image).isNull(), qPrintable(o.image));
        }
        QCOMPARE(bodies, 1);
        // The single body must also be reachable under the name RTFCarta.
        QVERIFY(form.find(u"RTFCarta"));
    }

    // Objects of the four templates, each where and as the form's tables put it.
    void objectsStandAsDesigned_data() {
        addObjectColumns();
        const auto telegram = DocumentKind::Telegrama, correo = DocumentKind::CartaDocumentoCA,
                   oca = DocumentKind::CartaDocumentoOCA,
                   andreani = DocumentKind::CartaDocumentoAndreani;
        // `none` is a default-constructed, invalid QColor that stands for no fill or no colour;
        // the others are given as hex strings.
        const QColor none, navy("#000080"), black("#000000"), white("#FFFFFF"), peach("#F8E4CC"),
            purple("#803C85"), red("#FB5667"), pink("#FFC1C1");
        shapeRow(telegram, "Shape2", 0, 1, "11.00 85.00 189.00 128.00", "rectangle",
                 QColor("#D9FFFF"), QColor("#D9FFFF"));
        // The telegram's body lies inside Shape2, which spans 11 to 200 mm across and 85 to 213 mm
        // down. Its index of 2 puts it after the shape's 0.
        bodyRow(telegram, 2, "11.00 88.00 177.00 117.00");
        memoRow(telegram, "Memo1", 3, 1, "11.00 9.50 88.00 8.50", "", "Tahoma 24 italic", navy,
                white, "  Telegrama Ley Nº 23.789");
        memoRow(telegram, "RemNombre", 8, 0, "109.70 37.00 89.00 4.00", "", "Arial 12 bold", none,
                black, "");
        memoRow(telegram, "DestCodPostal", 9, 0, "76.00 56.00 23.50 4.00", "",
                "Arial Narrow 11 regular", none, black, "");
        lineRow(telegram, "Line2", 14, "11.00 41.80 88.50 0.00", "horizontal", navy);
        memoRow(telegram, "Memo13", 16, 1, "109.70 29.50 89.00 4.00", "", "Calibri 16 bold",
                QColor("#A7FC83"), black, "  REMITENTE");
        memoRow(telegram, "Memo16", 21, 1, "109.70 52.00 14.00 5.00", "", "Arial 11 bold", none,
                navy, "DNI Nº");
        // REmDNI keeps its stored capitalisation; lookupIgnoresCase finds it as "RemDNI".
        memoRow(telegram, "REmDNI", 24, 0, "109.70 47.50 64.00 4.00", "", "Arial Narrow 11 regular",
                none, black, "");
        memoRow(telegram, "DestRamo", 25, 0, "11.00 47.47 88.50 4.00", "",
                "Arial Narrow 11 regular", none, black, "");
        pictureRow(telegram, "Picture1", 39, "148.20 9.50 50.54 18.26",
                   "sized to the image, 191x69");

        gradientRow(correo, "Gradient1", 0, "108.00 36.00 84.00 28.00", peach);
        // Shape1 covers nearly the same box as Gradient1, 0.35 mm higher, and follows it in the
        // list.
        shapeRow(correo, "Shape1", 1, 1, "108.00 35.65 84.00 28.00", "rectangle", none, navy);
        pictureRow(correo, "Picture1", 2, "26.00 17.00 43.37 15.45", "unscaled, centred, 300x168");
        lineRow(correo, "Line9", 3, "169.00 53.65 0.00 10.00", "vertical", black);
        memoRow(correo, "Memo7", 13, 1, "109.50 36.00 25.00 4.00", "", "Arial Narrow 9 regular",
                none, navy, "DESTINATARIO");
        memoRow(correo, "Memo1", 19, 1, "24.50 31.00 167.50 5.00", "", "Arial 13 bold", navy, white,
                "      A.R. CARTA DOCUMENTO");
        // Picture3's box runs down to 280 mm, past correo's 269 mm band; pictureReachesPastTheBand
        // checks the drawn part there.
        pictureRow(correo, "Picture3", 20, "17.00 157.00 182.00 123.00", "scaled to fit, 900x578");
        gradientRow(correo, "Gradient2", 21, "108.30 129.35 84.00 28.00", peach);
        memoRow(correo, "Memo22", 27, 1, "25.00 129.05 25.00 4.00", "", "Arial Narrow 9 regular",
                none, navy, "REMITENTE");
        memoRow(correo, "Memo18", 31, 1, "25.00 147.05 25.00 4.00", "", "Arial Narrow 9 regular",
                none, navy, "CÓDIGO POSTAL");
        memoRow(correo, "RemCodigoT", 39, 0, "25.00 57.50 29.60 3.00", "", "Arial 9 regular", none,
                black, "");
        bodyRow(correo, 42, "18.00 159.00 170.00 89.00");
        memoRow(correo, "DestDomicilioB", 52, 0, "109.50 142.00 83.00 5.00", "", "Arial 11 regular",
                none, black, "");
        // Shape3 has tag 0, yet sinFondoLeavesOnlyTheData expects it hidden along with the rest of
        // the drawing.
        shapeRow(correo, "Shape3", 65, 0, "108.00 19.65 84.00 13.00", "rectangle", white, black);
        lineRow(correo, "Line10", 66, "25.00 63.47 167.00 0.00", "horizontal", black);

        pictureRow(oca, "Picture3", 0, "5.00 129.00 202.00 135.00", "unscaled, centred, 793x727");
        // On oca, Gradient1 fills the upper sheet from 1 to 130 mm, and Picture3 starts just above
        // its end, at 129 mm.
        gradientRow(oca, "Gradient1", 1, "5.00 1.00 203.00 129.00", purple);
        shapeRow(oca, "Shape3", 3, 0, "8.00 95.50 97.00 30.00", "rounded rectangle",
                 QColor("#DCC1E0"), QColor("#F8E4CC"));
        memoRow(oca, "RemitenteB", 6, 0, "12.00 100.50 90.00 5.00", "", "Arial 11 bold", none,
                black, "");
        bodyRow(oca, 12, "10.00 132.00 180.00 114.00");
        memoRow(oca, "RemCodigoB", 19, 0, "12.00 118.40 30.00 3.00", "", "Arial 9 regular", none,
                black, "");
        memoRow(oca, "DestProvinciaB", 26, 0, "175.00 117.40 30.00 3.00", "", "Arial 9 regular",
                none, black, "");
        memoRow(oca, "Memo2", 27, 1, "42.00 80.50 78.00 5.00", "centred", "Arial Black 16 bold",
                purple, white, "CARTA DOCUMENTO OCA");
        memoRow(oca, "Memo3", 28, 1, "8.00 10.00 13.00 4.00", "right-aligned", "Arial 12 bold",
                purple, white, "CARTA");
        memoRow(oca, "Memo6", 31, 1, "22.00 87.53 29.00 4.00", "", "Arial Black 12 bold", purple,
                white, "DOCUMENTO");
        pictureRow(oca, "Picture1", 33, "9.00 0.97 32.37 9.45", "unscaled, centred, 128x128");
        memoRow(oca, "Memo1", 34, 1, "59.00 2.00 44.00 4.00", "centred", "Arial 13 bold", purple,
                white, "ACUSE DE RECIBO");
        memoRow(oca, "Memo23", 35, 1, "46.00 6.00 70.00 5.00", "centred", "Arial Black 16 bold",
                purple, white, "CARTA DOCUMENTO OCA");
        // Memo7 is 3.70 mm wide and 30 mm tall; its caption is turned 90 degrees to run along the
        // height.
        memoRow(oca, "Memo7", 36, 1, "8.30 15.00 3.70 30.00", "centred, rotated 90",
                "Arial Narrow 11 bold", none, purple, "REMITENTE");
        memoRow(oca, "Memo14", 43, 1, "115.00 16.90 30.00 3.00", "", "Arial Narrow 9 regular", none,
                purple, "DESTINATARIO");
        memoRow(oca, "Memo29", 57, 1, "115.00 114.30 30.00 3.00", "", "Arial Narrow 9 regular",
                none, purple, "CÓDIGO POSTAL");

        gradientRow(andreani, "Gradient2", 0, "1.47 77.00 194.00 51.00", red);
        shapeRow(andreani, "Shape4", 1, 0, "2.47 96.00 102.00 30.00", "rectangle", pink,
                 QColor("#E6959B"));
        pictureRow(andreani, "Picture3", 6, "1.50 127.00 200.00 111.00",
                   "unscaled, top-left, 807x600");
        memoRow(andreani, "Memo22", 8, 1, "8.00 96.00 25.00 4.00", "", "Arial Narrow 11 regular",
                none, red, "REMITENTE");
        memoRow(andreani, "Memo18", 12, 1, "8.00 115.00 25.00 4.00", "", "Arial Narrow 11 regular",
                none, red, "CÓDIGO POSTAL");
        memoRow(andreani, "RemProvinciaT", 22, 0, "63.97 45.00 37.60 3.00", "", "Arial 9 regular",
                none, black, "");
        bodyRow(andreani, 23, "4.00 130.00 192.00 104.00");
        memoRow(andreani, "DestDomicilioT", 25, 0, "112.00 37.00 65.00 5.00", "",
                "Arial 11 regular", none, black, "");
        memoRow(andreani, "Memo1", 39, 1, "90.50 10.00 28.00 5.00", "", "Arial 13 bold", none, pink,
                "DOCUMENTO");
        memoRow(andreani, "Memo11", 49, 1, "8.00 22.00 25.00 4.00", "", "Arial Narrow 11 regular",
                none, red, "REMITENTE");
        // Line15 begins 3.53 mm left of the sheet; lineStartingOffTheSheetIsDrawnOnIt checks the
        // part that falls on the page.
        lineRow(andreani, "Line15", 50, "-3.53 74.00 190.00 0.00", "horizontal", pink);
        memoRow(andreani, "Memo23", 51, 1, "104.50 22.00 5.00 30.00", "centred, rotated 90",
                "Arial 13 bold", none, pink, "DESTINATARIO");
        memoRow(andreani, "Memo24", 52, 1, "2.47 22.00 5.00 30.00", "centred, rotated 90",
                "Arial 13 bold", red, pink, "REMITENTE");
        // Shape2 is white on white, with fill and outline alike.
        shapeRow(andreani, "Shape2", 53, 0, "2.47 53.00 192.00 18.00", "rectangle", white, white);
        pictureRow(andreani, "Picture2", 56, "2.47 79.00 60.00 15.45", "unscaled, centred, 229x57");
        memoRow(andreani, "Memo26", 57, 1, "90.47 84.00 28.00 5.00", "", "Arial 13 bold", none,
                pink, "DOCUMENTO");
    }
    void objectsStandAsDesigned() {
        QFETCH(DocumentKind, form);
        QFETCH(QString, name);
        QFETCH(int, order);
        QFETCH(QString, kind);
        QFETCH(int, tag);
        QFETCH(QString, mm);
        QFETCH(QString, drawing);
        QFETCH(QString, font);
        QFETCH(QColor, fill);
        QFETCH(QColor, colour);
        QFETCH(QString, text);
        const FormTemplate formTemplate = FormTemplate::forKind(form);
        const FormObject* object = formTemplate.find(name);
        QVERIFY(object);
        QCOMPARE(object->Name, name);
        // Pointer subtraction gives the object's index in objects(). This holds only while find
        // returns a pointer into the same array that objects() exposes.
        QCOMPARE(object - formTemplate.objects().constData(), qsizetype(order));
        QCOMPARE(kindWord(object->kind), kind);
        QCOMPARE(object->Tag, tag);
        QCOMPARE(millimetres(*object), mm);
        QCOMPARE(drawingOf(*object), drawing);
        // Fill is compared for every kind, so kinds that have no fill must match an invalid
        // QColor.
        QCOMPARE(object->fill, fill);
        switch (object->kind) {
        case ObjectKind::Memo:
            QCOMPARE(describe(object->font), font);
            QCOMPARE(object->font.colour, colour);
            // Only captions (tag 1) are compared; a data memo's placeholder text is never printed,
            // so its content is not checked.
            if (tag == 1)
                QCOMPARE(object->text, text);
            break;
        case ObjectKind::Shape:
        case ObjectKind::Line:
            QCOMPARE(object->outline, colour);
            break;
        // Pictures, gradients and the body have no second colour, so the row's colour column must
        // be invalid.
        default:
            QVERIFY(!colour.isValid());
        }
    }

    void lookupIgnoresCase() {
        FormTemplate telegram = FormTemplate::forKind(DocumentKind::Telegrama);
        // Looking up "RemDNI" finds the object stored as "REmDNI", so find matches names
        // regardless of case. An unknown name gives null.
        const FormObject* dni = telegram.find(u"RemDNI");
        QVERIFY(dni);
        QCOMPARE(dni->Name, QString("REmDNI"));
        QVERIFY(!telegram.find(u"NoExiste"));
        // Unlike find, setMemoText answers an unknown name by throwing AppError with a message
        // naming the memo and the template; reaching QFAIL means nothing was thrown.
        try {
            telegram.setMemoText(u"NoExiste", "x");
            QFAIL("an unknown memo must be refused");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QString("No hallado NoExiste en frxRptTelegrama"));
        }
    }

    // Design positions of the data memos are the default positions users store, exactly.
    void dataMemosStandAtTheDefaultPositions_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        // Positions are in report units: 287.24409449 and 211.65354331 are 76 and 56 mm, the box
        // objectsStandAsDesigned lists for DestCodPostal. RemCodigoT's 94.488 and 217.323 are 25
        // and 57.5 mm.
        QTest::newRow("telegram DestCodPostal")
            << DocumentKind::Telegrama << "DestCodPostal" << 287.24409449 << 211.65354331;
        QTest::newRow("correo RemCodigoT")
            << DocumentKind::CartaDocumentoCA << "RemCodigoT" << 94.48818898 << 217.322834645669;
    }
    void dataMemosStandAtTheDefaultPositions() {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, name);
        QFETCH(double, left);
        QFETCH(double, top);
        const FormTemplate form = FormTemplate::forKind(kind);
        const FormObject* memo = form.find(name);
        QVERIFY(memo);
        // A tolerance of 1e-9 requires the stored double itself, not just a figure that rounds to
        // the table's millimetres.
        QVERIFY(qAbs(memo->Left - left) < 1e-9);
        QVERIFY(qAbs(memo->Top - top) < 1e-9);
    }

    void sinFondoLeavesOnlyTheData_data() {
        QTest::addColumn<DocumentKind>("kind");
        // One row per kind in kAllKinds, each named by kindName.
        for (DocumentKind kind : kAllKinds)
            QTest::newRow(qPrintable(kindName(kind))) << kind;
    }
    void sinFondoLeavesOnlyTheData() {
        QFETCH(DocumentKind, kind);
        FormTemplate form = FormTemplate::forKind(kind);
        // After MuestraFondo(false), the visible objects must be exactly the data objects, in list
        // order.
        form.MuestraFondo(false);
        QStringList visible, data;
        for (const FormObject& o : form.objects()) {
            if (o.visible)
                visible << o.Name;
            // Data means memos of tag 0 plus the body; the body is picked out by name, not by
            // kind.
            if ((o.kind == ObjectKind::Memo && o.Tag == 0) || o.Name == "RTFCarta")
                data << o.Name;
        }
        QCOMPARE(visible, data);
        // Shapes with tag 0 (white boxes, rounded panels) are drawing all the same.
        for (const FormObject& o : form.objects())
            if (o.kind == ObjectKind::Shape)
                QVERIFY(!o.visible);
        // MuestraFondo(true) must bring back every object, tag 0 and tag 1 alike.
        form.MuestraFondo(true);
        for (const FormObject& o : form.objects())
            QVERIFY(o.visible);
    }

    void backgroundShowsOnlyConFondo() {
        FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
        // 150 mm, 40 mm lies inside correo's Gradient1 (108 to 192 mm across, 36 to 64 mm down),
        // so the sampled pixel shows the fill colour alone.
        const QPoint peach = pixelAtMm(150, 40); // inside Gradient1, clear of the captions
        form.MuestraFondo(true);
        // The colour is compared exactly, so the gradient must render as flat #F8E4CC at that
        // point with no blending.
        QCOMPARE(QColor(FormRenderer::renderImage(form, kDpi).pixel(peach)),
                 QColor(0xF8, 0xE4, 0xCC));
        form.MuestraFondo(false);
        // Without the background, the same pixel must be blank paper.
        QVERIFY(isWhite(FormRenderer::renderImage(form, kDpi).pixel(peach)));
    }

    void memoTextIsCutAtItsEdges() {
        FormTemplate form = FormTemplate::forKind(DocumentKind::Telegrama);
        // The background is hidden so that any ink found comes from data memos alone.
        form.MuestraFondo(false);
        const FormObject* memo = form.find(u"DestNombre");
        // Twenty repeats make a text far longer than DestNombre's box can show.
        form.setMemoText(u"DestNombre", QStringLiteral("Razón social muy larga ").repeated(20));
        const QImage page = FormRenderer::renderImage(form, kDpi);
        const QRectF rect(memo->Left, memo->Top, memo->Width, memo->Height);
        // The box, shrunk by 2 units on each side and 1 unit top and bottom, must hold ink, so the
        // text is drawn inside it.
        QVERIFY(inkIn(page, rect.adjusted(2, 1, -2, -1)));
        // Nothing below or right of the memo (up to the next data memo).
        QVERIFY(!inkIn(page, QRectF(rect.left(), rect.bottom() + 1, rect.width(), 8)));
        // A strip 8 units tall starting 1 unit below the box, and one 20 units wide starting 1
        // unit to its right, must stay blank: overflowing text is clipped, not wrapped or run on.
        QVERIFY(!inkIn(page, QRectF(rect.right() + 1, rect.top(), 20, rect.height())));
    }

    void longBodyIsCutAtTheBottomOnOnePage() {
        FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoOCA);
        form.MuestraFondo(false);
        const FormObject* body = form.find(u"RTFCarta");
        // 4000 words of 10-point text far exceed the body's box; 668 is passed to setRichText
        // along with the RTF.
        form.setRichText(bodyOfWords(4000), 668);
        const QImage page = FormRenderer::renderImage(form, kDpi);
        // The bottom 40 units of the box, less the last 2, must hold text, so the body fills to
        // its lower edge.
        QVERIFY(inkIn(page, QRectF(body->Left, body->Top + body->Height - 40, body->Width, 38)));
        // A 40-unit strip starting 1 unit below the box must be blank, so text that does not fit
        // is not drawn below the box.
        QVERIFY(!inkIn(page, QRectF(body->Left, body->Top + body->Height + 1, 668, 40)));

        QTemporaryDir dir;
        const QString path = dir.filePath("carta.pdf");
        // The same overfull template written to PDF must give a single page, so overflow does not
        // start a second page.
        FormOutput::writePdf(form, path);
        std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
        QVERIFY(pdf);
        QCOMPARE(pdf->numPages(), 1);
    }

    void pictureReachesPastTheBand() {
        FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
        const FormObject* picture = form.find(u"Picture3");
        // Scaled to fit keeps the 900x578 proportions and width governs: 182 × 578 / 900 ≈ 116.9
        // mm tall from 157 mm ends near 273.9 mm, beyond the 269 mm band.
        QVERIFY(picture->Top + picture->Width * 578 / 900 > form.bandHeight);
        // The scaled picture's last rows, below the band's end (269 mm), are drawn.
        const QImage page = FormRenderer::renderImage(form, kDpi);
        QVERIFY(inkIn(page, QRectF(picture->Left, form.bandHeight + 2, picture->Width, 12)));
        // With the background hidden, the same 12-unit strip below the band must be blank, so the
        // ink found there came from the picture.
        form.MuestraFondo(false);
        QVERIFY(!inkIn(FormRenderer::renderImage(form, kDpi),
                       QRectF(picture->Left, form.bandHeight + 2, picture->Width, 12)));
    }

    // A carrier's logo shows only the middle of its picture (unscaled, centred on its box):
    // the mark stands whole inside that part, so the edges of what shows are the plain field
    // the mark is drawn on, all of one colour.
    void logosShowWhole_data() {
        // Each row pairs a template with a picture name; find must locate the picture, or the row
        // fails.
        QTest::addColumn<DocumentKind>("form");
        QTest::addColumn<QString>("picture");
        const auto correo = DocumentKind::CartaDocumentoCA, oca = DocumentKind::CartaDocumentoOCA,
                   andreani = DocumentKind::CartaDocumentoAndreani;
        QTest::newRow("correo upper") << correo << "Picture1";
        QTest::newRow("correo lower") << correo << "Picture2";
        QTest::newRow("oca upper") << oca << "Picture1";
        QTest::newRow("oca lower") << oca << "Picture2";
        QTest::newRow("andreani upper") << andreani << "Picture1";
        QTest::newRow("andreani lower") << andreani << "Picture2";
    }
    void logosShowWhole() {
        QFETCH(DocumentKind, form);
        QFETCH(QString, picture);
        FormTemplate page = FormTemplate::forKind(form);
        // Only the named picture stays visible, so every mark in the image belongs to it.
        for (FormObject& o : page.objects())
            o.visible = o.Name == picture;
        const FormObject* logo = page.find(picture);
        QVERIFY(logo);
        // 300 dpi gives finer sampling of the picture's edges than kDpi.
        constexpr int dpi = 300;
        const QImage image = FormRenderer::renderImage(page, dpi);
        // Pixels per report unit; with 96 units to the inch, this is 3.125.
        const double scale = dpi / units::kPerInch;
        // What shows: the box and the picture centred on it, one pixel a unit; its outermost
        // whole pixels on the page, one in from where it meets the paper.
        const QRectF box(logo->Left, logo->Top, logo->Width, logo->Height);
        // The picture's pixel size is taken as its size in units, centred on the box and clipped
        // to it, so a picture larger than its box keeps only its middle.
        QRectF shown(QPointF(), QSizeF(QImageReader(logo->image).size()));
        shown.moveCenter(box.center());
        shown = shown.intersected(box);
        // Left and top round up and move one more pixel inward, while right and bottom truncate
        // and move two inward. This keeps the scan on whole pixels of the picture, away from any
        // border blended with the paper.
        const int left = int(std::ceil(shown.left() * scale)) + 1;
        const int top = int(std::ceil(shown.top() * scale)) + 1;
        const int right = int(shown.right() * scale) - 2;
        const int bottom = int(shown.bottom() * scale) - 2;
        // The inner top-left pixel gives the field colour that every edge pixel is compared
        // against.
        const QColor field = image.pixelColor(left, top);
        // A pixel counts as plain when each of its channels differs from the field's by less than
        // 24.
        const auto plain = [&](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return qAbs(c.red() - field.red()) < 24 && qAbs(c.green() - field.green()) < 24 &&
                   qAbs(c.blue() - field.blue()) < 24;
        };
        QStringList marked;
        // Walks the top and bottom rows across, then the left and right columns down, recording
        // each non-plain pixel by its page position in millimetres to one decimal.
        for (int x = left; x <= right; ++x) {
            if (!plain(x, top))
                marked << QString("top at %1 mm").arg(x / scale / units::kPerMillimetre, 0, 'f', 1);
            if (!plain(x, bottom))
                marked
                    << QString("bottom at %1 mm").arg(x / scale / units::kPerMillimetre, 0, 'f', 1);
        }
        for (int y = top; y <= bottom; ++y) {
            if (!plain(left, y))
                marked
                    << QString("left at %1 mm").arg(y / scale / units::kPerMillimetre, 0, 'f', 1);
            if (!plain(right, y))
                marked
                    << QString("right at %1 mm").arg(y / scale / units::kPerMillimetre, 0, 'f', 1);
        }
        // Neighbouring pixels often round to the same millimetre, so duplicates are dropped and
        // the message prints at most eight positions.
        marked.removeDuplicates();
        QVERIFY2(marked.isEmpty(), qPrintable("the mark is cut: " + marked.mid(0, 8).join(", ")));
        // And the mark is there, inside.
        bool drawn = false;
        // Stops at the first non-plain pixel; if every inner pixel were plain, the picture would
        // show nothing and the test fails.
        for (int y = top; y <= bottom && !drawn; ++y)
            for (int x = left; x <= right && !drawn; ++x)
                drawn = !plain(x, y);
        QVERIFY(drawn);
    }

    void lineStartingOffTheSheetIsDrawnOnIt() {
        const FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoAndreani);
        const FormObject* line = form.find(u"Line15");
        // The table places Line15 at -3.53 mm, so it starts off the sheet.
        QVERIFY(line->Left < 0);
        const QImage page = FormRenderer::renderImage(form, kDpi);
        // Samples 1 unit across and half a unit below the line's top, about page pixel (1, 437),
        // which must carry the line's ink.
        QVERIFY(!isWhite(page.pixel(pixelAtUnits(1, line->Top + 0.5))));
    }

    void pdfPlacesDataMemosAtTheirPosition() {
        FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
        // The background is hidden, so the PDF's text comes only from data.
        form.MuestraFondo(false);
        form.setMemoText(u"RemitenteT", QStringLiteral("POSICION"));
        // 151.18110236 units are 40 mm; the top of 200 units is about 52.9 mm.
        form.setPosition(u"RemitenteT", 151.18110236, 200.0); // 4 cm left
        QTemporaryDir dir;
        const QString path = dir.filePath("carta.pdf");
        FormOutput::writePdf(form, path);
        std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
        QVERIFY(pdf);
        std::unique_ptr<Poppler::Page> page = pdf->page(0);
        // pageSizeF is in points, and 595 by 842 points is A4.
        QCOMPARE(page->pageSizeF(), QSizeF(595.0, 842.0)); // A4 in points
        bool found = false;
        // Every box reading POSICION is checked, and at least one must exist.
        for (const std::unique_ptr<Poppler::TextBox>& box : page->textList()) {
            if (box->text() != "POSICION")
                continue;
            found = true;
            // Converts points to millimetres by multiplying by 25.4 / 72.
            const double leftMm = box->boundingBox().left() * 25.4 / 72;
            // Text is expected to start 2 units right of the memo's left edge: (151.18110236 + 2)
            // / kPerMillimetre ≈ 40.53 mm, within 0.05 mm.
            const double expected = (151.18110236 + 2) / units::kPerMillimetre;
            QVERIFY2(qAbs(leftMm - expected) <= 0.05,
                     qPrintable(QString::number(leftMm - expected)));
        }
        QVERIFY(found);
    }

    // The page records of a template file. Lengths are millimetres, or report units (1/96
    // inch) when they end in "u": 25.4 mm make 96 units.
    void templateRecordsAreRead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<double>("bottomMargin"); // units
        QTest::addColumn<double>("bandHeight");   // units
        QTest::addColumn<QStringList>("objects"); // names, in list order
        // A lone template record leaves both margins at 0 and the object list empty.
        QTest::newRow("name and kind")
            << "template frxRPTCDOCA CartaDocumentoOCA"
            << "frxRPTCDOCA" << DocumentKind::CartaDocumentoOCA << 0.0 << 0.0 << QStringList();
        // Bare numbers are millimetres: 10 mm becomes 37.79527559 units and 25.4 mm exactly 96.
        QTest::newRow("millimetres")
            << "template T Telegrama\nbottom-margin 10\nband-height 25.4"
            << "T" << DocumentKind::Telegrama << 37.79527559 << 96.0 << QStringList();
        // Values ending in "u" are kept as they are, including a fraction such as 0.5.
        QTest::newRow("report units")
            << "template T CartaDocumentoAndreani\nbottom-margin 96u\nband-height 0.5u"
            << "T" << DocumentKind::CartaDocumentoAndreani << 96.0 << 0.5 << QStringList();
        // Lines starting with "#" and blank lines are skipped, and indentation and trailing spaces
        // are trimmed.
        QTest::newRow("comments, blank lines and indentation")
            << "# the telegram\n\ntemplate T Telegrama\n  # its band\n   \n  band-height 25.4  \n"
            << "T" << DocumentKind::Telegrama << 0.0 << 96.0 << QStringList();
        // objects() returns the objects in the order of their lines, not grouped by kind or sorted
        // by name.
        QTest::newRow("objects in list order")
            << "template T CartaDocumentoCA\nobject Line2 line 1 0 0 10 0 horizontal\n"
               "object Gradient1 gradient 1 0 0 1 1 solid #F8E4CC\n"
               "object RTFCarta richtext 0 0 0 1 1"
            << "T" << DocumentKind::CartaDocumentoCA << 0.0 << 0.0
            << QStringList{"Line2", "Gradient1", "RTFCarta"};
    }
    void templateRecordsAreRead() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(DocumentKind, kind);
        QFETCH(double, bottomMargin);
        QFETCH(double, bandHeight);
        QFETCH(QStringList, objects);
        // "test" is the source name that error messages begin with, as
        // malformedTemplatesAreRefused shows.
        const FormTemplate form = FormTemplate::fromData(text, "test");
        QCOMPARE(form.Name, name);
        QCOMPARE(form.kind, kind);
        // Lengths compare within 1e-6, and a failure prints the value read to 12 digits.
        QVERIFY2(qAbs(form.bottomMargin - bottomMargin) < 1e-6,
                 qPrintable(QString::number(form.bottomMargin, 'g', 12)));
        QVERIFY2(qAbs(form.bandHeight - bandHeight) < 1e-6,
                 qPrintable(QString::number(form.bandHeight, 'g', 12)));
        QStringList names;
        for (const FormObject& o : form.objects())
            names << o.Name;
        QCOMPARE(names, objects);
    }

    // One object line each, after a page with two fonts, and the object the parser makes of it
    // (see parsed()).
    void objectLinesAreRead_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("object");
        // With no colour or fill given, the text colour comes from font F1 and the fill stays
        // none.
        QTest::newRow("data memo") << "object RemNombre memo 0 96u 48u 192u 24u F1"
                                   << "RemNombre memo 0 96,48 192x24 Arial Narrow 11 regular "
                                      "#000000 fill none";
        // 25.4 and 50.8 mm become 96,192 units and 12.7 mm becomes 48. A line given no colour
        // reads #000000.
        QTest::newRow("millimetres") << "object Line2 line 1 25.4 50.8 12.7 0 horizontal"
                                     << "Line2 line 1 96,192 48x0 #000000";
        // -3.53 mm and 190 mm become -13.34173228 and 718.1102362 units; a negative left is
        // accepted.
        QTest::newRow("left of the sheet")
            << "object Line15 line 1 -3.53 0 190 0 horizontal #FFC1C1"
            << "Line15 line 1 -13.34173228,0 718.1102362x0 #FFC1C1";
        // 2.54 mm is 9.6 units.
        QTest::newRow("vertical line in its colour") << "object Line9 line 1 0 0 0 2.54 vertical "
                                                        "#000080"
                                                     << "Line9 line 1 0,0 0x9.6 #000080";
        // F2 supplies Tahoma 24 bold italic in white, fill=#000080 replaces the default none, and
        // the caption's leading blanks are kept.
        QTest::newRow("caption with leading blanks")
            << "object Memo1 memo 1 0u 0u 10u 10u F2 fill=#000080 \"  Telegrama Ley Nº 23.789\""
            << "Memo1 memo 1 0,0 10x10 Tahoma 24 bold italic #FFFFFF fill #000080 \"  Telegrama "
               "Ley Nº 23.789\"";
        // Inside a caption, two double quotes stand for one, and the trailing space before the
        // closing quote is kept.
        QTest::newRow("doubled quote in a caption")
            << "object M memo 1 0u 0u 10u 10u F1 \"dice \"\"no\"\" \""
            << "M memo 1 0,0 10x10 Arial Narrow 11 regular #000000 fill none \"dice \"no\" \"";
        // align=center gives "centred" and rotate=90 gives "rotated 90".
        QTest::newRow("centred and turned")
            << "object Memo23 memo 1 0u 0u 5u 30u F1 align=center rotate=90 \"DESTINATARIO\""
            << "Memo23 memo 1 0,0 5x30 Arial Narrow 11 regular #000000 fill none centred rotated "
               "90 \"DESTINATARIO\"";
        // Options, caption and font code may come in any order, and hex colours are read
        // regardless of case.
        QTest::newRow("options in any order")
            << "object Memo3 memo 1 0u 0u 5u 5u \"CARTA\" align=right fill=#803c85 F2"
            << "Memo3 memo 1 0,0 5x5 Tahoma 24 bold italic #FFFFFF fill #803C85 right-aligned "
               "\"CARTA\"";
        // The letter body takes only its box.
        QTest::newRow("letter body") << "object RTFCarta richtext 0 0u 0u 668u 440u"
                                     << "RTFCarta rich text 0 0,0 668x440";
        QTest::newRow("picture sized") << "object Picture1 picture 1 0u 0u 191u 69u sized "
                                          ":/logos/telegrama.jpg"
                                       << "Picture1 picture 1 0,0 191x69 sized to the image "
                                          ":/logos/telegrama.jpg";
        QTest::newRow("picture fit") << "object P picture 1 0u 0u 10u 10u fit :/logos/oca.png"
                                     << "P picture 1 0,0 10x10 scaled to fit :/logos/oca.png";
        QTest::newRow("picture centred")
            << "object P picture 1 0u 0u 10u 10u centred :/logos/oca.png"
            << "P picture 1 0,0 10x10 unscaled, centred :/logos/oca.png";
        // The mode keyword may also follow the image path.
        QTest::newRow("picture top-left")
            << "object P picture 1 0u 0u 10u 10u :/logos/oca.png topleft"
            << "P picture 1 0,0 10x10 unscaled, top-left :/logos/oca.png";
        // fill=none leaves the fill invalid, and an outline not given defaults to black.
        QTest::newRow("rectangle without fill")
            << "object Shape1 shape 1 0u 0u 10u 10u rectangle fill=none"
            << "Shape1 shape 1 0,0 10x10 rectangle fill none outline #000000";
        QTest::newRow("rounded, filled and outlined")
            << "object Shape3 shape 0 0u 0u 10u 10u rounded fill=#dcc1e0 outline=#F8E4CC"
            << "Shape3 shape 0 0,0 10x10 rounded fill #DCC1E0 outline #F8E4CC";
        // A gradient line gives the keyword solid, then its one colour.
        QTest::newRow("gradient") << "object Gradient1 gradient 1 0u 0u 10u 10u solid #F8E4CC"
                                  << "Gradient1 gradient 1 0,0 10x10 #F8E4CC";
    }
    void objectLinesAreRead() {
        QFETCH(QString, line);
        QFETCH(QString, object);
        // Each line under test follows the template record and two font records, so it is the
        // fourth line and F1 and F2 are defined.
        const QString text = "template T Telegrama\n"
                             "font F1 \"Arial Narrow\" 11 regular #000000\n"
                             "font F2 \"Tahoma\" 24 bold-italic #FFFFFF\n" +
                             line;
        const FormTemplate form = FormTemplate::fromData(text, "test");
        // Each line must produce exactly one object.
        QCOMPARE(form.objects().size(), 1);
        QCOMPARE(parsed(form.objects().first()), object);
    }

    // A malformed template file is refused, naming the file, the line and the fault.
    void malformedTemplatesAreRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // Without a template record, the message names only the source, with no line number.
        QTest::newRow("no template record") << "band-height 10"
                                            << "test: no template record";
        QTest::newRow("unknown kind") << "template x Carta"
                                      << "test:1: unknown kind Carta";
        // An unknown record keyword is reported with the whole line.
        QTest::newRow("unknown record") << "template x Telegrama\npage A4"
                                        << "test:2: cannot read: page A4";
        // An object line with too few fields is also reported whole as unreadable.
        QTest::newRow("short object record") << "template x Telegrama\nobject A line 1 1 1 1"
                                             << "test:2: cannot read: object A line 1 1 1 1";
        QTest::newRow("unknown object kind") << "template x Telegrama\nobject A circle 1 1 1 1 1"
                                             << "test:2: unknown object kind circle";
        // A comma decimal is not a length; the message quotes the offending field.
        QTest::newRow("bad length")
            << "template x Telegrama\nobject A line 1 1.0 2.0 3,5 0 horizontal"
            << "test:2: not a length: 3,5";
        // The only accepted lengths are bare millimetres or a "u" suffix, so "1mm" is refused.
        QTest::newRow("length in another unit")
            << "template x Telegrama\nobject A line 1 1mm 2 3 0 horizontal"
            << "test:2: not a length: 1mm";
        // Colours must be hex; a name such as navy is refused.
        QTest::newRow("colour by name") << "template x Telegrama\nfont F1 \"Arial\" 11 bold navy"
                                        << "test:2: not a colour: navy";
        QTest::newRow("bad hex colour")
            << "template x Telegrama\nobject S shape 1 1 1 1 1 rectangle fill=#GG0000"
            << "test:2: not a colour: #GG0000";
        // A font height of 0 is refused.
        QTest::newRow("font without height")
            << "template x Telegrama\nfont F1 \"Arial\" 0 bold #000000"
            << "test:2: bad font height";
        // Every memo needs a font code.
        QTest::newRow("memo without font") << "template x Telegrama\nobject A memo 0 1 1 1 1"
                                           << "test:2: memo A has no font";
        // Font codes are options only for memos, so on a line F1 counts as an unknown option.
        QTest::newRow("font code on a line")
            << "template x Telegrama\nfont F1 \"Arial\" 11 bold #000000\n"
               "object L line 1 1 1 1 0 F1"
            << "test:3: unknown option F1 for L";
        QTest::newRow("caption on a shape")
            << "template x Telegrama\nobject S shape 1 1 1 1 1 rectangle \"x\""
            << "test:2: only memos have captions";
        QTest::newRow("picture without image")
            << "template x Telegrama\nobject P picture 1 1 1 1 1 sized"
            << "test:2: picture P has no image";
        // Duplicate detection ignores case: "a" after "A" is refused at the second object's line,
        // 4.
        QTest::newRow("duplicate") << "template x Telegrama\nfont F1 \"Arial\" 11 bold #000000\n"
                                      "object A memo 0 1 1 1 1 F1\nobject a memo 0 1 1 1 1 F1"
                                   << "test:4: duplicate object a";
        QTest::newRow("unknown option") << "template x Telegrama\nobject A shape 1 1 1 1 1 hexagon"
                                        << "test:2: unknown option hexagon for A";
        QTest::newRow("lines counted with comments and blanks")
            << "# a form\n\ntemplate x Telegrama\nobject A memo 0 1 1 1 1"
            << "test:4: memo A has no font";
    }
    void malformedTemplatesAreRefused() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        try {
            // A template accepted here fails the row, and a refused one must give exactly the
            // expected message.
            FormTemplate::fromData(text, "test");
            QFAIL("the template must be refused");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), error);
        }
    }
};

// Provides main, which creates the application object and runs every slot of TestTemplates.
QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"
