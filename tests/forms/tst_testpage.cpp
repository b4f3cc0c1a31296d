// The calibration test page as it is printed: written to PDF and read back with poppler, each
// data field's box labelled with the caption the form's panel gives the field and its short
// name, whole and readable.
#include "documents/Fonts.h"
#include "forms/FormTemplate.h"
#include "forms/TestPage.h"
#include "forms/output/PdfBook.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <poppler-qt6.h>

Q_DECLARE_METATYPE(DocumentKind)

namespace {

// Report units are 1/96 inch; a PDF page is measured in points of 1/72 inch.
constexpr double kPointsPerUnit = 72.0 / 96.0;

struct WrittenPage {
    QTemporaryDir dir;
    FormTemplate page;
    std::unique_ptr<Poppler::Document> pdf;

    explicit WrittenPage(DocumentKind kind) : page(testPageFor(FormTemplate::forKind(kind))) {
        const QString path = dir.filePath("prueba.pdf");
        FormOutput::writePdf(page, path, QStringLiteral("prueba"));
        pdf = Poppler::Document::load(path);
    }
    // The text poppler reads inside an object's rectangle, blanks and line ends as one blank.
    QString textIn(const FormObject& object) const {
        const QRectF rect(object.Left * kPointsPerUnit, object.Top * kPointsPerUnit,
                          object.Width * kPointsPerUnit, object.Height * kPointsPerUnit);
        return pdf->page(0)->text(rect).simplified();
    }
    QString allText() const { return pdf->page(0)->text(QRectF()).simplified(); }
};

} // namespace

class TestTestPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerFormFonts(); }

    // The label read on the printed page where the field's box is.
    void boxesAreLabelledWithTheirCaption_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::newRow("Correo Argentino sender's address")
            << DocumentKind::CartaDocumentoCA << "RemDomicilioT"
            << "Remitente · Domicilio (RemDomicilioT)";
        QTest::newRow("Correo Argentino sender's name")
            << DocumentKind::CartaDocumentoCA << "RemitenteT"
            << "Remitente · Nombre (RemitenteT)";
        QTest::newRow("Correo Argentino recipient's postcode, lower copy")
            << DocumentKind::CartaDocumentoCA << "DestCodigoB"
            << "Destinatario · Cód postal (copia inferior) (DestCodigoB)";
        QTest::newRow("OCA recipient's province, lower copy")
            << DocumentKind::CartaDocumentoOCA << "DestProvinciaB"
            << "Destinatario · Provincia (copia inferior) (DestProvinciaB)";
        QTest::newRow("Andreani sender's town")
            << DocumentKind::CartaDocumentoAndreani << "RemLocalidadT"
            << "Remitente · Localidad (RemLocalidadT)";
        QTest::newRow("telegram employer")
            << DocumentKind::Telegrama << "DestNombre"
            << "Destinatario · Apellido y nombre o razón social (DestNombre)";
        QTest::newRow("telegram worker's DNI") << DocumentKind::Telegrama << "REmDNI"
                                               << "Remitente · DNI (REmDNI)";
        QTest::newRow("telegram date") << DocumentKind::Telegrama << "RemFecha"
                                       << "Remitente · Fecha (RemFecha)";
    }
    void boxesAreLabelledWithTheirCaption() {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, field);
        QFETCH(QString, label);
        const WrittenPage written(kind);
        QVERIFY(written.pdf);
        const FormObject* box = written.page.find(field + "Caja");
        const FormObject* text = written.page.find(field);
        QVERIFY(box && text);
        // The label starts in the box's top-left corner and shows whole, in type that reads on
        // paper: at least 6 points high.
        QCOMPARE(QPointF(text->Left, text->Top), QPointF(box->Left, box->Top));
        QCOMPARE(written.textIn(*text), label);
        QVERIFY(text->font.heightUnits * kPointsPerUnit >= 6);
    }

    // Every data field of every form is labelled with a caption, none with its bare name.
    void everyFieldHasACaption_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<int>("fields");
        QTest::newRow("Telegrama") << DocumentKind::Telegrama << 13;
        QTest::newRow("CartaDocumentoCA") << DocumentKind::CartaDocumentoCA << 20;
        QTest::newRow("CartaDocumentoOCA") << DocumentKind::CartaDocumentoOCA << 20;
        QTest::newRow("CartaDocumentoAndreani") << DocumentKind::CartaDocumentoAndreani << 20;
    }
    void everyFieldHasACaption() {
        QFETCH(DocumentKind, kind);
        QFETCH(int, fields);
        const WrittenPage written(kind);
        QVERIFY(written.pdf);
        int labelled = 0;
        for (const FormObject& object : written.page.objects()) {
            if (object.kind != ObjectKind::Memo || object.Tag != 0)
                continue;
            const QString read = written.textIn(object);
            const bool sender = read.startsWith("Remitente · ");
            const bool recipient = read.startsWith("Destinatario · ");
            QVERIFY2((sender || recipient) && read.endsWith(" (" + object.Name + ")"),
                     qPrintable(object.Name + ": " + read));
            // Whose the field is, as its name says.
            QCOMPARE(sender, object.Name.startsWith("Rem", Qt::CaseInsensitive));
            ++labelled;
        }
        QCOMPARE(labelled, fields);
        QCOMPARE(written.allText().count(" · "), fields);
    }
};

QTEST_MAIN(TestTestPage)
#include "tst_testpage.moc"
