// The four printable forms as data, and the page renderer, checked on rendered pixels and on
// a PDF read back with poppler.
#include "AppError.h"
#include "Fonts.h"
#include "FormRenderer.h"
#include "FormTemplate.h"
#include "PdfBook.h"
#include "Rtf.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <poppler-qt6.h>

Q_DECLARE_METATYPE(DocumentKind)

namespace {

constexpr int kDpi = 150;

QPoint pixelAtMm(double xMm, double yMm) {
    const double perMm = kDpi / 25.4;
    return QPoint(int(xMm * perMm), int(yMm * perMm));
}

QPoint pixelAtUnits(double x, double y) {
    return pixelAtMm(x / units::kPerMillimetre, y / units::kPerMillimetre);
}

bool isWhite(QRgb pixel) {
    return qRed(pixel) > 250 && qGreen(pixel) > 250 && qBlue(pixel) > 250;
}

// Whether anything is drawn in a rectangle of the page, in units.
bool inkIn(const QImage& page, const QRectF& units) {
    const QPoint from = pixelAtUnits(units.left(), units.top());
    const QPoint to = pixelAtUnits(units.right(), units.bottom());
    for (int y = std::max(0, from.y()); y <= std::min(page.height() - 1, to.y()); ++y)
        for (int x = std::max(0, from.x()); x <= std::min(page.width() - 1, to.x()); ++x)
            if (!isWhite(page.pixel(x, y)))
                return true;
    return false;
}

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
    return QString::number(units / units::kPerMillimetre, 'f', 2);
}

QString millimetres(const FormObject& o) {
    return QStringList{millimetres(o.Left), millimetres(o.Top), millimetres(o.Width),
                       millimetres(o.Height)}
        .join(' ');
}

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

// How an object is drawn, in the words of the form's tables; colours and fonts aside.
QString drawingOf(const FormObject& o) {
    QStringList words;
    switch (o.kind) {
    case ObjectKind::Memo:
        if (o.alignment & Qt::AlignHCenter)
            words << "centred";
        else if (o.alignment & Qt::AlignRight)
            words << "right-aligned";
        if (o.rotation)
            words << QString("rotated %1").arg(o.rotation);
        break;
    case ObjectKind::RichText:
        break;
    case ObjectKind::Picture: {
        static const QHash<PictureMode, QString> modes{
            {PictureMode::SizedToImage, "sized to the image"},
            {PictureMode::ScaledToFit, "scaled to fit"},
            {PictureMode::UnscaledCentred, "unscaled, centred"},
            {PictureMode::UnscaledTopLeft, "unscaled, top-left"}};
        const QSize pixels = QImageReader(o.image).size();
        words << modes.value(o.pictureMode)
              << QString("%1x%2").arg(pixels.width()).arg(pixels.height());
        break;
    }
    case ObjectKind::Shape:
        words << (o.rounded ? "rounded rectangle" : "rectangle");
        break;
    case ObjectKind::Line:
        words << (o.Width == 0 ? "vertical" : "horizontal");
        break;
    case ObjectKind::Gradient:
        words << "solid";
        break;
    }
    return words.join(", ");
}

// "Arial Narrow 11 regular": family, height in units and style.
QString describe(const TemplateFont& font) {
    const QString style = font.bold && font.italic ? "bold italic"
                          : font.bold              ? "bold"
                          : font.italic            ? "italic"
                                                   : "regular";
    return QString("%1 %2 %3").arg(font.family).arg(font.heightUnits).arg(style);
}

// One object of a template as the form's tables give it. Colour: a memo's text, a shape's
// outline, a line's colour (invalid for the other kinds); fill: a memo's or a shape's fill, a
// gradient's colour (invalid: none); text: a printed caption (empty: a data memo, whose
// placeholder is never printed).
void addObjectColumns() {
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

void checkObject(DocumentKind formKind) {
    QFETCH(int, order);
    QFETCH(QString, kind);
    QFETCH(int, tag);
    QFETCH(QString, mm);
    QFETCH(QString, drawing);
    QFETCH(QString, font);
    QFETCH(QColor, fill);
    QFETCH(QColor, colour);
    QFETCH(QString, text);
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    const FormTemplate form = FormTemplate::forKind(formKind);
    const FormObject* object = form.find(name);
    QVERIFY(object);
    QCOMPARE(object->Name, name);
    QCOMPARE(object - form.objects().constData(), qsizetype(order));
    QCOMPARE(kindWord(object->kind), kind);
    QCOMPARE(object->Tag, tag);
    QCOMPARE(millimetres(*object), mm);
    QCOMPARE(drawingOf(*object), drawing);
    QCOMPARE(object->fill, fill);
    switch (object->kind) {
    case ObjectKind::Memo:
        QCOMPARE(describe(object->font), font);
        QCOMPARE(object->font.colour, colour);
        if (tag == 1)
            QCOMPARE(object->text, text);
        break;
    case ObjectKind::Shape:
    case ObjectKind::Line:
        QCOMPARE(object->outline, colour);
        break;
    default:
        QVERIFY(!colour.isValid());
    }
}

} // namespace

class TestTemplates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerFormFonts(); }

    void everyTemplateIsComplete_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<int>("objects");
        QTest::addColumn<int>("dataMemos");
        QTest::newRow("telegram") << DocumentKind::Telegrama << 40 << 13;
        QTest::newRow("correo") << DocumentKind::CartaDocumentoCA << 67 << 20;
        QTest::newRow("oca") << DocumentKind::CartaDocumentoOCA << 36 << 20;
        QTest::newRow("andreani") << DocumentKind::CartaDocumentoAndreani << 58 << 20;
    }
    void everyTemplateIsComplete() {
        QFETCH(DocumentKind, kind);
        QFETCH(int, objects);
        QFETCH(int, dataMemos);
        const FormTemplate form = FormTemplate::forKind(kind);
        QCOMPARE(form.Name, kindInfo(kind).templateName);
        QCOMPARE(form.kind, kind);
        QCOMPARE(form.objects().size(), objects);
        QCOMPARE(form.dataMemos().size(), dataMemos);
        QSet<QString> names;
        int bodies = 0;
        for (const FormObject& o : form.objects()) {
            QVERIFY2(!names.contains(o.Name.toLower()), qPrintable(o.Name));
            names.insert(o.Name.toLower());
            bodies += o.kind == ObjectKind::RichText;
            // Every picture, line and gradient belongs to the drawing.
            if (o.kind == ObjectKind::Picture || o.kind == ObjectKind::Line ||
                o.kind == ObjectKind::Gradient)
                QCOMPARE(o.Tag, 1);
            if (o.kind == ObjectKind::Picture)
                QVERIFY2(!QImage(o.image).isNull(), qPrintable(o.image));
        }
        QCOMPARE(bodies, 1);
        QVERIFY(form.find(u"RTFCarta"));
    }

    void pageOfEachTemplate_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("bottomMargin"); // mm
        QTest::addColumn<QString>("bandHeight");   // mm
        QTest::addColumn<int>("objects");
        QTest::newRow("telegram") << DocumentKind::Telegrama << "frxRptTelegrama"
                                  << "10.00"
                                  << "266.00" << 40;
        QTest::newRow("correo") << DocumentKind::CartaDocumentoCA << "frxRptCDCA"
                                << "10.00"
                                << "269.00" << 67;
        QTest::newRow("oca") << DocumentKind::CartaDocumentoOCA << "frxRPTCDOCA"
                             << "0.00"
                             << "266.00" << 36;
        QTest::newRow("andreani") << DocumentKind::CartaDocumentoAndreani << "frxRPTCDAndreani"
                                  << "10.00"
                                  << "266.00" << 58;
    }
    void pageOfEachTemplate() {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, name);
        QFETCH(QString, bottomMargin);
        QFETCH(QString, bandHeight);
        QFETCH(int, objects);
        const FormTemplate form = FormTemplate::forKind(kind);
        QCOMPARE(form.Name, name);
        QCOMPARE(form.kind, kind);
        QCOMPARE(millimetres(form.bottomMargin), bottomMargin);
        QCOMPARE(millimetres(form.bandHeight), bandHeight);
        QCOMPARE(form.objects().size(), objects);
    }

    // Each row is named after the object.
    void telegramObjects_data() {
        addObjectColumns();
        const QColor navy("#000080"), black("#000000"), white("#FFFFFF");
        QTest::newRow("Shape2") << 0 << "shape" << 1 << "11.00 85.00 189.00 128.00"
                                << "rectangle"
                                << "" << QColor("#D9FFFF") << QColor("#D9FFFF") << "";
        QTest::newRow("RTFCarta") << 2 << "rich text" << 0 << "11.00 88.00 177.00 117.00"
                                  << ""
                                  << "" << QColor() << QColor() << "";
        QTest::newRow("Memo1") << 3 << "memo" << 1 << "11.00 9.50 88.00 8.50"
                               << ""
                               << "Tahoma 24 italic" << navy << white
                               << "  Telegrama Ley Nº 23.789";
        QTest::newRow("RemNombre") << 8 << "memo" << 0 << "109.70 37.00 89.00 4.00"
                                   << ""
                                   << "Arial 12 bold" << QColor() << black << "";
        QTest::newRow("DestCodPostal") << 9 << "memo" << 0 << "76.00 56.00 23.50 4.00"
                                       << ""
                                       << "Arial Narrow 11 regular" << QColor() << black << "";
        QTest::newRow("Line2") << 14 << "line" << 1 << "11.00 41.80 88.50 0.00"
                               << "horizontal"
                               << "" << QColor() << navy << "";
        QTest::newRow("Memo13") << 16 << "memo" << 1 << "109.70 29.50 89.00 4.00"
                                << ""
                                << "Calibri 16 bold" << QColor("#A7FC83") << black << "  REMITENTE";
        QTest::newRow("Memo16") << 21 << "memo" << 1 << "109.70 52.00 14.00 5.00"
                                << ""
                                << "Arial 11 bold" << QColor() << navy << "DNI Nº";
        QTest::newRow("REmDNI") << 24 << "memo" << 0 << "109.70 47.50 64.00 4.00"
                                << ""
                                << "Arial Narrow 11 regular" << QColor() << black << "";
        QTest::newRow("DestRamo") << 25 << "memo" << 0 << "11.00 47.47 88.50 4.00"
                                  << ""
                                  << "Arial Narrow 11 regular" << QColor() << black << "";
        QTest::newRow("Picture1") << 39 << "picture" << 1 << "148.20 9.50 50.54 18.26"
                                  << "sized to the image, 191x69"
                                  << "" << QColor() << QColor() << "";
    }
    void telegramObjects() { checkObject(DocumentKind::Telegrama); }

    void correoArgentinoObjects_data() {
        addObjectColumns();
        const QColor navy("#000080"), black("#000000"), white("#FFFFFF"), peach("#F8E4CC");
        QTest::newRow("Gradient1") << 0 << "gradient" << 1 << "108.00 36.00 84.00 28.00"
                                   << "solid"
                                   << "" << peach << QColor() << "";
        QTest::newRow("Shape1") << 1 << "shape" << 1 << "108.00 35.65 84.00 28.00"
                                << "rectangle"
                                << "" << QColor() << navy << "";
        QTest::newRow("Picture1") << 2 << "picture" << 1 << "26.00 17.00 43.37 15.45"
                                  << "unscaled, centred, 300x168"
                                  << "" << QColor() << QColor() << "";
        QTest::newRow("Line9") << 3 << "line" << 1 << "169.00 53.65 0.00 10.00"
                               << "vertical"
                               << "" << QColor() << black << "";
        QTest::newRow("Memo7") << 13 << "memo" << 1 << "109.50 36.00 25.00 4.00"
                               << ""
                               << "Arial Narrow 11 regular" << QColor() << navy << "DESTINATARIO";
        QTest::newRow("Memo1") << 19 << "memo" << 1 << "24.50 31.00 167.50 5.00"
                               << ""
                               << "Arial 13 bold" << navy << white << "      A.R. CARTA DOCUMENTO";
        QTest::newRow("Picture3") << 20 << "picture" << 1 << "17.00 157.00 182.00 123.00"
                                  << "scaled to fit, 900x578"
                                  << "" << QColor() << QColor() << "";
        QTest::newRow("Gradient2") << 21 << "gradient" << 1 << "108.30 129.35 84.00 28.00"
                                   << "solid"
                                   << "" << peach << QColor() << "";
        QTest::newRow("RemCodigoT") << 39 << "memo" << 0 << "25.00 57.50 29.60 3.00"
                                    << ""
                                    << "Arial 9 regular" << QColor() << black << "";
        QTest::newRow("RTFCarta") << 42 << "rich text" << 0 << "18.00 159.00 170.00 89.00"
                                  << ""
                                  << "" << QColor() << QColor() << "";
        QTest::newRow("DestDomicilioB") << 52 << "memo" << 0 << "109.50 142.00 83.00 5.00"
                                        << ""
                                        << "Arial 11 regular" << QColor() << black << "";
        QTest::newRow("Shape3") << 65 << "shape" << 0 << "108.00 19.65 84.00 13.00"
                                << "rectangle"
                                << "" << white << black << "";
        QTest::newRow("Line10") << 66 << "line" << 1 << "25.00 63.47 167.00 0.00"
                                << "horizontal"
                                << "" << QColor() << black << "";
    }
    void correoArgentinoObjects() { checkObject(DocumentKind::CartaDocumentoCA); }

    void ocaObjects_data() {
        addObjectColumns();
        const QColor purple("#803C85"), black("#000000"), white("#FFFFFF");
        QTest::newRow("Picture3") << 0 << "picture" << 1 << "5.00 129.00 202.00 135.00"
                                  << "unscaled, centred, 793x727"
                                  << "" << QColor() << QColor() << "";
        QTest::newRow("Gradient1") << 1 << "gradient" << 1 << "5.00 1.00 203.00 129.00"
                                   << "solid"
                                   << "" << purple << QColor() << "";
        QTest::newRow("Shape3") << 3 << "shape" << 0 << "8.00 95.50 97.00 30.00"
                                << "rounded rectangle"
                                << "" << QColor("#DCC1E0") << QColor("#F8E4CC") << "";
        QTest::newRow("RemitenteB") << 6 << "memo" << 0 << "12.00 100.50 90.00 5.00"
                                    << ""
                                    << "Arial 11 bold" << QColor() << black << "";
        QTest::newRow("RTFCarta") << 12 << "rich text" << 0 << "10.00 132.00 180.00 114.00"
                                  << ""
                                  << "" << QColor() << QColor() << "";
        QTest::newRow("RemCodigoB") << 19 << "memo" << 0 << "12.00 118.40 30.00 3.00"
                                    << ""
                                    << "Arial 9 regular" << QColor() << black << "";
        QTest::newRow("DestProvinciaB") << 26 << "memo" << 0 << "175.00 117.40 30.00 3.00"
                                        << ""
                                        << "Arial 9 regular" << QColor() << black << "";
        QTest::newRow("Memo2") << 27 << "memo" << 1 << "42.00 80.50 78.00 5.00"
                               << "centred"
                               << "Arial Black 16 bold" << purple << white << "CARTA DOCUMENTO OCA";
        QTest::newRow("Memo3") << 28 << "memo" << 1 << "8.00 10.00 13.00 4.00"
                               << "right-aligned"
                               << "Arial 12 bold" << purple << white << "CARTA";
        QTest::newRow("Memo6") << 31 << "memo" << 1 << "22.00 87.53 29.00 4.00"
                               << ""
                               << "Arial Black 12 bold" << purple << white << "DOCUMENTO";
        QTest::newRow("Picture1") << 33 << "picture" << 1 << "9.00 0.97 32.37 9.45"
                                  << "unscaled, centred, 128x128"
                                  << "" << QColor() << QColor() << "";
        QTest::newRow("Memo1") << 34 << "memo" << 1 << "59.00 2.21 44.00 4.00"
                               << "centred"
                               << "Arial 13 bold" << purple << white << "ACUSE DE RECIBO";
        QTest::newRow("Memo23") << 35 << "memo" << 1 << "42.00 6.00 78.00 5.00"
                                << "centred"
                                << "Arial Black 16 bold" << purple << white
                                << "CARTA DOCUMENTO OCA";
    }
    void ocaObjects() { checkObject(DocumentKind::CartaDocumentoOCA); }

    void andreaniObjects_data() {
        addObjectColumns();
        const QColor red("#FB5667"), pink("#FFC1C1"), black("#000000"), white("#FFFFFF");
        QTest::newRow("Gradient2") << 0 << "gradient" << 1 << "1.47 77.00 194.00 51.00"
                                   << "solid"
                                   << "" << red << QColor() << "";
        QTest::newRow("Shape4") << 1 << "shape" << 0 << "2.47 96.00 102.00 30.00"
                                << "rectangle"
                                << "" << pink << QColor("#E6959B") << "";
        QTest::newRow("Picture3") << 6 << "picture" << 1 << "1.50 127.00 200.00 111.00"
                                  << "unscaled, top-left, 807x600"
                                  << "" << QColor() << QColor() << "";
        QTest::newRow("Memo18") << 12 << "memo" << 1 << "8.00 115.00 25.00 4.00"
                                << ""
                                << "Arial Narrow 11 regular" << QColor() << red << "CÖDIGO POSTAL";
        QTest::newRow("RemProvinciaT") << 22 << "memo" << 0 << "63.97 45.00 37.60 3.00"
                                       << ""
                                       << "Arial 9 regular" << QColor() << black << "";
        QTest::newRow("RTFCarta") << 23 << "rich text" << 0 << "4.00 130.00 192.00 104.00"
                                  << ""
                                  << "" << QColor() << QColor() << "";
        QTest::newRow("DestDomicilioT") << 25 << "memo" << 0 << "112.00 37.00 65.00 5.00"
                                        << ""
                                        << "Arial 11 regular" << QColor() << black << "";
        QTest::newRow("Memo1") << 39 << "memo" << 1 << "90.50 10.00 28.00 5.00"
                               << ""
                               << "Arial 13 bold" << QColor() << pink << "DOCUMENTO";
        QTest::newRow("Line15") << 50 << "line" << 1 << "-3.53 74.00 190.00 0.00"
                                << "horizontal"
                                << "" << QColor() << pink << "";
        QTest::newRow("Memo23") << 51 << "memo" << 1 << "104.50 22.00 5.00 30.00"
                                << "centred, rotated 90"
                                << "Arial 13 bold" << QColor() << pink << "DESTINATARIO";
        QTest::newRow("Memo24") << 52 << "memo" << 1 << "2.47 22.00 5.00 30.00"
                                << "centred, rotated 90"
                                << "Arial 13 bold" << red << pink << "REMITENTE";
        QTest::newRow("Shape2") << 53 << "shape" << 0 << "2.47 53.00 192.00 18.00"
                                << "rectangle"
                                << "" << white << white << "";
        QTest::newRow("Picture2") << 56 << "picture" << 1 << "2.47 79.00 60.00 15.45"
                                  << "unscaled, centred, 229x57"
                                  << "" << QColor() << QColor() << "";
        QTest::newRow("Memo26") << 57 << "memo" << 1 << "90.47 84.00 28.00 5.00"
                                << ""
                                << "Arial 13 bold" << QColor() << pink << "DOCUMENTO";
    }
    void andreaniObjects() { checkObject(DocumentKind::CartaDocumentoAndreani); }

    void lookupIgnoresCase() {
        FormTemplate telegram = FormTemplate::forKind(DocumentKind::Telegrama);
        const FormObject* dni = telegram.find(u"RemDNI");
        QVERIFY(dni);
        QCOMPARE(dni->Name, QString("REmDNI"));
        QVERIFY(!telegram.find(u"NoExiste"));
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
        QVERIFY(qAbs(memo->Left - left) < 1e-9);
        QVERIFY(qAbs(memo->Top - top) < 1e-9);
    }

    void sinFondoLeavesOnlyTheData_data() {
        QTest::addColumn<DocumentKind>("kind");
        for (DocumentKind kind : kAllKinds)
            QTest::newRow(qPrintable(kindName(kind))) << kind;
    }
    void sinFondoLeavesOnlyTheData() {
        QFETCH(DocumentKind, kind);
        FormTemplate form = FormTemplate::forKind(kind);
        form.MuestraFondo(false);
        QStringList visible, data;
        for (const FormObject& o : form.objects()) {
            if (o.visible)
                visible << o.Name;
            if ((o.kind == ObjectKind::Memo && o.Tag == 0) || o.Name == "RTFCarta")
                data << o.Name;
        }
        QCOMPARE(visible, data);
        // Shapes with tag 0 (white boxes, rounded panels) are drawing all the same.
        for (const FormObject& o : form.objects())
            if (o.kind == ObjectKind::Shape)
                QVERIFY(!o.visible);
        form.MuestraFondo(true);
        for (const FormObject& o : form.objects())
            QVERIFY(o.visible);
    }

    void backgroundShowsOnlyConFondo() {
        FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
        const QPoint peach = pixelAtMm(150, 40); // inside Gradient1, clear of the captions
        form.MuestraFondo(true);
        QCOMPARE(QColor(FormRenderer::renderImage(form, kDpi).pixel(peach)),
                 QColor(0xF8, 0xE4, 0xCC));
        form.MuestraFondo(false);
        QVERIFY(isWhite(FormRenderer::renderImage(form, kDpi).pixel(peach)));
    }

    void memoTextIsCutAtItsEdges() {
        FormTemplate form = FormTemplate::forKind(DocumentKind::Telegrama);
        form.MuestraFondo(false);
        const FormObject* memo = form.find(u"DestNombre");
        form.setMemoText(u"DestNombre", QStringLiteral("Razón social muy larga ").repeated(20));
        const QImage page = FormRenderer::renderImage(form, kDpi);
        const QRectF rect(memo->Left, memo->Top, memo->Width, memo->Height);
        QVERIFY(inkIn(page, rect.adjusted(2, 1, -2, -1)));
        // Nothing below or right of the memo (up to the next data memo).
        QVERIFY(!inkIn(page, QRectF(rect.left(), rect.bottom() + 1, rect.width(), 8)));
        QVERIFY(!inkIn(page, QRectF(rect.right() + 1, rect.top(), 20, rect.height())));
    }

    void longBodyIsCutAtTheBottomOnOnePage() {
        FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoOCA);
        form.MuestraFondo(false);
        const FormObject* body = form.find(u"RTFCarta");
        form.setRichText(bodyOfWords(4000), 668);
        const QImage page = FormRenderer::renderImage(form, kDpi);
        QVERIFY(inkIn(page, QRectF(body->Left, body->Top + body->Height - 40, body->Width, 38)));
        QVERIFY(!inkIn(page, QRectF(body->Left, body->Top + body->Height + 1, 668, 40)));

        QTemporaryDir dir;
        const QString path = dir.filePath("carta.pdf");
        FormOutput::writePdf(form, path);
        std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
        QVERIFY(pdf);
        QCOMPARE(pdf->numPages(), 1);
    }

    void pictureReachesPastTheBand() {
        FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
        const FormObject* picture = form.find(u"Picture3");
        QVERIFY(picture->Top + picture->Width * 578 / 900 > form.bandHeight);
        // The scaled picture's last rows, below the band's end (269 mm), are drawn.
        const QImage page = FormRenderer::renderImage(form, kDpi);
        QVERIFY(inkIn(page, QRectF(picture->Left, form.bandHeight + 2, picture->Width, 12)));
        form.MuestraFondo(false);
        QVERIFY(!inkIn(FormRenderer::renderImage(form, kDpi),
                       QRectF(picture->Left, form.bandHeight + 2, picture->Width, 12)));
    }

    void lineStartingOffTheSheetIsDrawnOnIt() {
        const FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoAndreani);
        const FormObject* line = form.find(u"Line15");
        QVERIFY(line->Left < 0);
        const QImage page = FormRenderer::renderImage(form, kDpi);
        QVERIFY(!isWhite(page.pixel(pixelAtUnits(1, line->Top + 0.5))));
    }

    void pdfPlacesDataMemosAtTheirPosition() {
        FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
        form.MuestraFondo(false);
        form.setMemoText(u"RemitenteT", QStringLiteral("POSICION"));
        form.setPosition(u"RemitenteT", 151.18110236, 200.0); // 4 cm left
        QTemporaryDir dir;
        const QString path = dir.filePath("carta.pdf");
        FormOutput::writePdf(form, path);
        std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
        QVERIFY(pdf);
        std::unique_ptr<Poppler::Page> page = pdf->page(0);
        QCOMPARE(page->pageSizeF(), QSizeF(595.0, 842.0)); // A4 in points
        bool found = false;
        for (const std::unique_ptr<Poppler::TextBox>& box : page->textList()) {
            if (box->text() != "POSICION")
                continue;
            found = true;
            const double leftMm = box->boundingBox().left() * 25.4 / 72;
            const double expected = (151.18110236 + 2) / units::kPerMillimetre;
            QVERIFY2(qAbs(leftMm - expected) <= 0.05,
                     qPrintable(QString::number(leftMm - expected)));
        }
        QVERIFY(found);
    }

    void malformedTemplatesAreRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("no template record") << "band-height 10";
        QTest::newRow("unknown kind") << "template x Carta";
        QTest::newRow("bad length")
            << "template x Telegrama\nobject A line 1 1.0 2.0 3,5 0 horizontal";
        QTest::newRow("memo without font") << "template x Telegrama\nobject A memo 0 1 1 1 1";
        QTest::newRow("duplicate") << "template x Telegrama\nfont F1 \"Arial\" 11 bold #000000\n"
                                      "object A memo 0 1 1 1 1 F1\nobject a memo 0 1 1 1 1 F1";
        QTest::newRow("unknown option") << "template x Telegrama\nobject A shape 1 1 1 1 1 hexagon";
    }
    void malformedTemplatesAreRefused() {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(AppError, FormTemplate::fromData(text, "test"));
    }
};

QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"
