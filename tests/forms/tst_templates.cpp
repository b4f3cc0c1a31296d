// The four printable forms as data, and the page renderer, checked on rendered pixels and on
// a PDF read back with poppler.
#include "AppError.h"
#include "Fonts.h"
#include "FormRenderer.h"
#include "FormTemplate.h"
#include "Rtf.h"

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
        QCOMPARE(form.Name, kindSpec(kind).templateName);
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
        FormRenderer::writePdf(form, path);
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
        FormRenderer::writePdf(form, path);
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
