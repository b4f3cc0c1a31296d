// A PDF export's document information, PDF/A-1b and embedded fonts, read back with poppler.
#include "documents/AppError.h"
#include "forms/FormRenderer.h"
#include "forms/FormTemplate.h"
#include "forms/output/PdfBook.h"
#include "forms/output/PdfFiles.h"
#include "forms/output/PdfMetadata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <poppler-qt6.h>

Q_DECLARE_METATYPE(DocumentKind)

namespace {

FormTemplate filledTelegram() {
    FormTemplate form = FormTemplate::forKind(DocumentKind::Telegrama);
    form.setMemoText(u"RemNombre", QStringLiteral("GÓMEZ, JUAN"));
    form.MuestraFondo(true);
    return form;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPdfOutput : public QObject {
    Q_OBJECT
private slots:
    // Without options the file names this program, as the export dialog prefills it.
    void defaultDocumentInformation() {
        QTemporaryDir dir;
        const QString path = dir.filePath("telegrama.pdf");
        FormOutput::writePdf(filledTelegram(), path);
        std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
        QVERIFY(pdf);
        QCOMPARE(pdf->numPages(), 1);
        QCOMPARE(pdf->info("Author"), QString("CORREO - VELDORAN"));
        QCOMPARE(pdf->info("Subject"), QString("CORREO - VELDORAN: exportación a PDF"));
        QCOMPARE(pdf->info("Creator"), QString("CORREO - VELDORAN"));
        QCOMPARE(pdf->info("Title"), QString());
        QCOMPARE(pdf->info("Keywords"), QString());
        QVERIFY(pdf->info("Producer").startsWith("Qt 6"));
        const QDateTime created = pdf->date("CreationDate");
        QVERIFY(qAbs(created.secsTo(QDateTime::currentDateTimeUtc())) < 120);
        QVERIFY(!pdf->metadata().contains("pdfaid"));
    }

    // What the user types reaches the file, accents, brackets and backslashes included, in
    // the information dictionary and in the XMP packet alike.
    void typedDocumentInformation() {
        PdfOptions options;
        options.title = QStringLiteral("Intimación (Pérez) \\ despido");
        options.author = QStringLiteral("Estudio Núñez & Asoc.");
        options.subject = QStringLiteral("Carta documento <urgente>");
        options.keywords = QStringLiteral("laboral, despido");
        options.creator = QStringLiteral("Oficina 3");
        QTemporaryDir dir;
        const QString path = dir.filePath("carta.pdf");
        FormOutput::writePdf(filledTelegram(), path, options);
        std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
        QVERIFY(pdf);
        QCOMPARE(pdf->info("Title"), options.title);
        QCOMPARE(pdf->info("Author"), options.author);
        QCOMPARE(pdf->info("Subject"), options.subject);
        QCOMPARE(pdf->info("Keywords"), options.keywords);
        QCOMPARE(pdf->info("Creator"), options.creator);
        // The packet is UTF-8; poppler hands its bytes over one character each.
        const QString xmp = QString::fromUtf8(pdf->metadata().toLatin1());
        QVERIFY(xmp.contains("Intimación (Pérez) \\ despido"));
        QVERIFY(xmp.contains("Estudio Núñez &amp; Asoc."));
        QVERIFY(xmp.contains("Carta documento &lt;urgente&gt;"));
        QVERIFY(xmp.contains("<pdf:Keywords>laboral, despido</pdf:Keywords>"));
        QVERIFY(xmp.contains("<xmp:CreatorTool>Oficina 3</xmp:CreatorTool>"));
    }

    // PDF/A-1b: identified in the XMP packet, with the output intent and the file identifier
    // an archive checks, and still one readable page.
    void pdfA1b() {
        PdfOptions options;
        options.pdfA1b = true;
        QTemporaryDir dir;
        const QString path = dir.filePath("archivo.pdf");
        FormOutput::writePdf(filledTelegram(), path, options);
        std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
        QVERIFY(pdf);
        QCOMPARE(pdf->numPages(), 1);
        const QString xmp = pdf->metadata();
        QVERIFY(xmp.contains("<pdfaid:part>1</pdfaid:part>"));
        QVERIFY(xmp.contains("<pdfaid:conformance>B</pdfaid:conformance>"));
        QCOMPARE(pdf->info("Author"), QString("CORREO - VELDORAN"));
        // The default subject, in Spanish, in the packet too (UTF-8 bytes, one character each).
        QVERIFY(QString::fromUtf8(pdf->metadata().toLatin1())
                    .contains("<rdf:li xml:lang=\"x-default\">CORREO - VELDORAN: exportación a "
                              "PDF</rdf:li>"));
        const QByteArray bytes = fileBytes(path);
        QVERIFY(bytes.contains("/OutputIntents"));
        // The last trailer, the one a reader follows, keeps the file identifier.
        const QByteArray lastTrailer = bytes.mid(bytes.lastIndexOf("trailer"));
        QVERIFY(lastTrailer.contains("/ID"));
        QVERIFY(lastTrailer.contains("/Prev"));
    }

    // Every font the page uses travels in the file.
    void fontsAreEmbedded_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("telegrama") << int(DocumentKind::Telegrama);
        QTest::newRow("correo argentino") << int(DocumentKind::CartaDocumentoCA);
        QTest::newRow("oca") << int(DocumentKind::CartaDocumentoOCA);
        QTest::newRow("andreani") << int(DocumentKind::CartaDocumentoAndreani);
    }
    void fontsAreEmbedded() {
        QFETCH(int, kind);
        FormTemplate form = FormTemplate::forKind(DocumentKind(kind));
        for (const FormObject* memo : form.dataMemos())
            form.setMemoText(memo->Name, QStringLiteral("Dato ñandú"));
        form.MuestraFondo(true);
        QTemporaryDir dir;
        const QString path = dir.filePath("form.pdf");
        FormOutput::writePdf(form, path);
        std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
        QVERIFY(pdf);
        const QList<Poppler::FontInfo> fonts = pdf->fonts();
        QVERIFY(!fonts.isEmpty());
        for (const Poppler::FontInfo& font : fonts)
            QVERIFY2(font.isEmbedded(), qPrintable(font.name()));
    }

    // One file per form, written a batch at a time: every file is a complete one-page PDF
    // holding its own recipient only, with the document information and embedded fonts; the
    // last, short batch is written on commit.
    void onePdfPerForm() {
        // Batches of two, painted on worker threads at once: each file holds its own form.
        const QStringList names = {"ALFARO", "BENÍTEZ", "CORDERO", "DÍAZ",   "ESPINOSA", "FUNES",
                                   "GÓMEZ",  "HERRERA", "IBARRA",  "JUÁREZ", "LÓPEZ"};
        PdfOptions options;
        options.title = QStringLiteral("Intimación");
        QTemporaryDir dir;
        FormOutput::PdfFiles files(options, 2);
        for (const QString& name : names) {
            FormTemplate form = FormTemplate::forKind(DocumentKind::Telegrama);
            form.setMemoText(u"RemNombre", name);
            form.MuestraFondo(true);
            files.add(form, dir.filePath(name + ".pdf"));
        }
        QVERIFY(!QFile::exists(dir.filePath("LÓPEZ.pdf"))); // its batch is not full yet
        files.commit();
        for (const QString& name : names) {
            std::unique_ptr<Poppler::Document> pdf =
                Poppler::Document::load(dir.filePath(name + ".pdf"));
            QVERIFY2(pdf, qPrintable(name));
            QCOMPARE(pdf->numPages(), 1);
            const QString text = pdf->page(0)->text(QRectF());
            for (const QString& other : names)
                QCOMPARE(text.contains(other), other == name);
            QCOMPARE(pdf->info("Title"), QString("Intimación"));
            QCOMPARE(pdf->info("Author"), QString("CORREO - VELDORAN"));
            for (const Poppler::FontInfo& font : pdf->fonts())
                QVERIFY2(font.isEmbedded(), qPrintable(font.name()));
        }
    }

    // A batch's files look exactly like the forms' own exports, their shared background
    // painted once a batch and drawn under each page, in layers where the forms' data lies
    // under a later part of it.
    void onePdfPerFormLooksLikeItsOwnExport_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<bool>("conFondo");
        QTest::addColumn<bool>("underPicture"); // the first field moved under a later picture
        QTest::newRow("telegrama") << DocumentKind::Telegrama << true << false;
        QTest::newRow("correo argentino") << DocumentKind::CartaDocumentoCA << true << false;
        QTest::newRow("oca") << DocumentKind::CartaDocumentoOCA << true << false;
        QTest::newRow("andreani") << DocumentKind::CartaDocumentoAndreani << true << false;
        QTest::newRow("sin fondo") << DocumentKind::CartaDocumentoCA << false << false;
        QTest::newRow("a field under a picture") << DocumentKind::CartaDocumentoCA << true << true;
    }
    void onePdfPerFormLooksLikeItsOwnExport() {
        QFETCH(DocumentKind, kind);
        QFETCH(bool, conFondo);
        QFETCH(bool, underPicture);
        const QByteArray body = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Intimo a usted "
                                "a \\b regularizar\\b0  mi situaci\\'f3n laboral.\\par}";
        QList<FormTemplate> forms;
        for (const QString& name : {QStringLiteral("ALFARO"), QStringLiteral("BENÍTEZ")}) {
            FormTemplate form = FormTemplate::forKind(kind);
            const FormObject* field = form.dataMemos().first();
            form.setMemoText(field->Name, name + QStringLiteral(" SA"));
            form.setRichText(body, form.find(u"RTFCarta")->Width);
            if (underPicture) {
                // The form's last picture is drawn after the field and must cover it.
                const auto picture =
                    std::find_if(form.objects().crbegin(), form.objects().crend(),
                                 [](const FormObject& o) { return o.kind == ObjectKind::Picture; });
                QVERIFY(picture != form.objects().crend());
                QVERIFY(form.objects().indexOf(*picture) >
                        form.objects().indexOf(*form.find(field->Name)));
                form.setPosition(field->Name, picture->Left + 4, picture->Top + 4);
            }
            form.MuestraFondo(conFondo);
            forms.append(form);
        }
        QTemporaryDir dir;
        FormOutput::PdfFiles files(PdfOptions(), 2);
        for (int i = 0; i < forms.size(); ++i)
            files.add(forms[i], dir.filePath(QString("lote-%1.pdf").arg(i)));
        files.commit();
        for (int i = 0; i < forms.size(); ++i) {
            const QString single = dir.filePath(QString("sola-%1.pdf").arg(i));
            FormOutput::writePdf(forms[i], single);
            const QString batched = dir.filePath(QString("lote-%1.pdf").arg(i));
            QCOMPARE(fileBytes(batched).contains("/Subtype /Form"), conFondo);
            std::unique_ptr<Poppler::Document> expected = Poppler::Document::load(single);
            std::unique_ptr<Poppler::Document> actual = Poppler::Document::load(batched);
            QVERIFY(expected && actual);
            QCOMPARE(actual->numPages(), 1);
            const QImage want = expected->page(0)->renderToImage(100, 100);
            const QImage got = actual->page(0)->renderToImage(100, 100);
            QVERIFY(!want.isNull());
            QVERIFY2(got == want, qPrintable(QString("page %1 looks different").arg(i)));
            QVERIFY(actual->page(0)->text(QRectF()).contains(i == 0 ? "ALFARO SA" : "BENÍTEZ SA"));
        }
    }

    // A file that cannot be written stops the run with the error; the files written before it
    // are complete and nothing is left half-written.
    void onePdfPerFormStopsAtAnUnwritableFile() {
        QTemporaryDir dir;
        FormOutput::PdfFiles files(PdfOptions(), 2);
        files.add(filledTelegram(), dir.filePath("uno.pdf"));
        files.add(filledTelegram(), dir.filePath("no-existe/dos.pdf"));
        QVERIFY_THROWS_EXCEPTION(AppError, files.commit());
        QVERIFY(Poppler::Document::load(dir.filePath("uno.pdf")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"uno.pdf"});
    }

    // Bytes that are not a finished PDF get a clear error, not a damaged file.
    void updateNeedsACrossReferenceTable_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no trailer") << QByteArray("%PDF-1.4\n1 0 obj\n<<>>\nendobj\n");
        QTest::newRow("no root") << QByteArray(
            "%PDF-1.4\ntrailer\n<< /Size 3 >>\nstartxref\n9\n%%EOF\n");
    }
    void updateNeedsACrossReferenceTable() {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(
            AppError,
            PdfMetadata::withDocumentInfo(bytes, PdfOptions(), QDateTime::currentDateTimeUtc()));
    }

    // PDF text strings hold any character, outside the Basic Multilingual Plane too.
    void textStringIsUtf16() {
        QCOMPARE(PdfMetadata::textString(QStringLiteral("Añ")), QByteArray("<FEFF004100F1>"));
        QCOMPARE(PdfMetadata::textString(QString::fromUtf8("\xF0\x9F\x93\xAE")),
                 QByteArray("<FEFFD83DDCEE>"));
    }
};

QTEST_MAIN(TestPdfOutput)
#include "tst_pdfoutput.moc"
