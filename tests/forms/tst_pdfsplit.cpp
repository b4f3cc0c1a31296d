// A many-page PDF split into standalone one-page PDFs: each output read back with poppler and
// drawn the same as its page in the original; hand-written files for references, strings and
// damaged input.
#include "documents/AppError.h"
#include "forms/FormRenderer.h"
#include "forms/FormTemplate.h"
#include "forms/output/PdfBook.h"
#include "forms/output/PdfMetadata.h"
#include "forms/output/PdfSplit.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <poppler-qt6.h>

namespace {

const QStringList kRecipients = {QStringLiteral("ALFARO"), QStringLiteral("BENÍTEZ"),
                                 QStringLiteral("CORDERO")};

FormTemplate letterTo(const QString& recipient) {
    FormTemplate form = FormTemplate::forKind(DocumentKind::Telegrama);
    form.setMemoText(u"DestNombre", recipient);
    form.MuestraFondo(true); // the background picture must reach every output
    return form;
}

// One page a recipient, exactly as QPdfWriter leaves it: what the merge will split.
QByteArray writtenBook(const PdfOptions& options) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(1200);
        writer.setTitle(options.title);
        if (options.pdfA1b)
            writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setDocumentXmpMetadata(
            PdfMetadata::xmpPacket(options, QDateTime::currentDateTimeUtc()));
        QPainter painter(&writer);
        for (const QString& recipient : kRecipients) {
            if (recipient != kRecipients.first())
                writer.newPage();
            FormRenderer::paintPage(letterTo(recipient), writer, painter);
        }
    }
    return buffer.data();
}

// The same through PdfBook, whose file ends in the document information update.
QByteArray committedBook(const PdfOptions& options) {
    QTemporaryDir dir;
    const QString path = dir.filePath("lote.pdf");
    FormOutput::PdfBook book(path, options);
    for (const QString& recipient : kRecipients)
        book.addPage(letterTo(recipient));
    book.commit();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PDF of `objects`, numbered from 1, with an exact cross-reference table; "XREF" in
// `trailer` stands for the table's own offset.
QByteArray handWritten(const QList<QByteArray>& objects,
                       QByteArray trailer = "/Root 1 0 R /Info 8 0 R") {
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (const QByteArray& object : objects) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + object + "\nendobj\n";
    }
    const QByteArray xref = QByteArray::number(pdf.size());
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + ' ' +
           trailer.replace("XREF", xref) + " >>\nstartxref\n" + xref + "\n%%EOF\n";
    return pdf;
}

// Two pages sharing a node that gives them their media box; the first page's note holds a
// reference-like text in a string and in a comment, and points at the second page.
const QList<QByteArray> kTwoPages = {
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 100] >>",
    "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Other 4 0 R\n"
    "/Note (a (nested) \\) 9 0 R) /Code <39203020> % 9 0 R\n>>",
    "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>",
    "<< /Length 7 0 R >>\nstream\nBT ET\nendstream",
    "<< /Length 5 >>\nstream\nBT ET\nendstream",
    "5",
    "<< /Title (Prueba) >>",
};

QList<QByteArray> replaced(QList<QByteArray> objects, int number, const QByteArray& object) {
    objects[number - 1] = object;
    return objects;
}

// The value after `key` in the last trailer, e.g. "4 0 R" or the identifier's array.
QByteArray trailerValue(const QByteArray& pdf, const QByteArray& key) {
    const QByteArray trailer = pdf.mid(pdf.lastIndexOf("trailer"));
    const QRegularExpression value(QRegularExpression::escape(QString::fromLatin1(key)) +
                                   "\\s*(\\d+ \\d+ R|\\d+|\\[[^\\]]*\\])");
    return value.match(QString::fromLatin1(trailer)).captured(1).toLatin1();
}

QByteArray objectText(const QByteArray& pdf, const QByteArray& reference) {
    const qsizetype at = pdf.indexOf("\n" + reference.split(' ').value(0) + " 0 obj\n");
    return at < 0 ? QByteArray() : pdf.mid(at, pdf.indexOf("endobj", at) - at);
}

// The table lists every object at its exact offset, the trailer counts them and startxref
// finds the table.
void checkCrossReferences(const QByteArray& pdf) {
    const qsizetype xref = trailerValue(pdf, "startxref").toLongLong();
    const qsizetype size = trailerValue(pdf, "/Size").toLongLong();
    QVERIFY(size > 1);
    const QByteArray heading = "xref\n0 " + QByteArray::number(size) + '\n';
    QCOMPARE(pdf.mid(xref, heading.size()), heading);
    const qsizetype table = xref + heading.size();
    QCOMPARE(pdf.mid(table, 20), QByteArray("0000000000 65535 f \n"));
    for (qsizetype n = 1; n < size; ++n) {
        const QByteArray entry = pdf.mid(table + 20 * n, 20);
        QVERIFY2(entry.endsWith(" 00000 n \n"), entry.constData());
        QVERIFY(pdf.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(n) + " 0 obj"));
    }
    QVERIFY(pdf.mid(table + 20 * size).startsWith("trailer\n"));
}

QImage rendered(const Poppler::Document& pdf, int page) {
    return pdf.page(page)->renderToImage(50, 50);
}

} // namespace

class TestPdfSplit : public QObject {
    Q_OBJECT
    QByteArray m_book; // three letters, as QPdfWriter writes them

private slots:
    void initTestCase() {
        PdfOptions options;
        options.title = QStringLiteral("Lote");
        m_book = writtenBook(options);
    }

    // Every page becomes a file of its own that looks exactly like that page of the book,
    // with its own recipient only, its fonts embedded, and the book's information.
    void splitsEveryPage_data() {
        QTest::addColumn<bool>("pdfA1b");
        QTest::addColumn<bool>("updated");
        QTest::newRow("as QPdfWriter writes it") << false << false;
        QTest::newRow("after the information update") << false << true;
        QTest::newRow("PDF/A-1b") << true << false;
    }
    void splitsEveryPage() {
        QFETCH(bool, pdfA1b);
        QFETCH(bool, updated);
        PdfOptions options;
        options.title = QStringLiteral("Lote");
        options.pdfA1b = pdfA1b;
        const QByteArray book = updated ? committedBook(options) : writtenBook(options);
        std::unique_ptr<Poppler::Document> original = Poppler::Document::loadFromData(book);
        QVERIFY(original);
        QCOMPARE(original->numPages(), 3);

        const QList<QByteArray> pages = PdfSplit::splitPages(book);
        QCOMPARE(pages.size(), 3);
        for (int i = 0; i < 3; ++i) {
            checkCrossReferences(pages[i]);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(pages[i].size() < book.size());
            std::unique_ptr<Poppler::Document> pdf = Poppler::Document::loadFromData(pages[i]);
            QVERIFY(pdf);
            QCOMPARE(pdf->numPages(), 1);
            QCOMPARE(pdf->page(0)->pageSize(), QSize(595, 842));
            const QString text = pdf->page(0)->text(QRectF());
            for (int j = 0; j < 3; ++j)
                QCOMPARE(text.contains(kRecipients[j]), i == j);
            const QList<Poppler::FontInfo> fonts = pdf->fonts();
            QVERIFY(!fonts.isEmpty());
            for (const Poppler::FontInfo& font : fonts)
                QVERIFY2(font.isEmbedded(), qPrintable(font.name()));
            const QImage image = rendered(*pdf, 0);
            QVERIFY(!image.isNull());
            QVERIFY(pages[i].contains("/Subtype /Image")); // the background picture
            QCOMPARE(image, rendered(*original, i));
            QCOMPARE(pdf->info("Title"), QString("Lote"));
            // Only the update's information dictionary, the newest, names an author.
            QCOMPARE(pdf->info("Author"), updated ? QString("CORREO - VELDORAN") : QString());
            QCOMPARE(trailerValue(pages[i], "/ID"), trailerValue(book, "/ID"));
        }
    }

    // The archival parts of the catalog travel with every page: the XMP packet and the output
    // intent with its colour profile.
    void pdfA1bKeepsMetadataAndOutputIntents() {
        PdfOptions options;
        options.pdfA1b = true;
        const QList<QByteArray> pages = PdfSplit::splitPages(writtenBook(options));
        QCOMPARE(pages.size(), 3);
        for (const QByteArray& page : pages) {
            const QByteArray catalog = objectText(page, trailerValue(page, "/Root"));
            QVERIFY(catalog.contains("/Type /Catalog"));
            QVERIFY(catalog.contains("/Metadata "));
            QVERIFY(catalog.contains("/OutputIntents ["));
            QVERIFY(page.contains("/DestOutputProfile "));
            QVERIFY(!trailerValue(page, "/ID").isEmpty());
            std::unique_ptr<Poppler::Document> pdf = Poppler::Document::loadFromData(page);
            QVERIFY(pdf);
            const QString xmp = pdf->metadata();
            QVERIFY(xmp.contains("<pdfaid:part>1</pdfaid:part>"));
            QVERIFY(xmp.contains("<pdfaid:conformance>B</pdfaid:conformance>"));
        }
    }

    // Each page can take its own document information afterwards, as an export does.
    void takesDocumentInformation() {
        const QList<QByteArray> pages = PdfSplit::splitPages(m_book);
        QCOMPARE(pages.size(), 3);
        for (int i = 0; i < 3; ++i) {
            PdfOptions options;
            options.title = QStringLiteral("Carta a ") + kRecipients[i];
            const QByteArray pdf =
                PdfMetadata::withDocumentInfo(pages[i], options, QDateTime::currentDateTimeUtc());
            std::unique_ptr<Poppler::Document> read = Poppler::Document::loadFromData(pdf);
            QVERIFY(read);
            QCOMPARE(read->numPages(), 1);
            QCOMPARE(read->info("Title"), options.title);
            QCOMPARE(read->info("Author"), QString("CORREO - VELDORAN"));
        }
    }

    // The first page of a small file, object by object: renumbered from the page, the media
    // box inherited through the new node, the other page's reference gone, and the text in the
    // string and the comment copied as it is, not taken for a reference to object 9.
    void handWrittenFile() {
        const QList<QByteArray> pages = PdfSplit::splitPages(handWritten(kTwoPages));
        QCOMPARE(pages.size(), 2);
        const QByteArray first = pages[0];
        QCOMPARE(first.left(first.indexOf("xref\n")),
                 QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"
                            "1 0 obj\n"
                            "<< /Type /Page /Parent 5 0 R /Contents 2 0 R /Other null\n"
                            "/Note (a (nested) \\) 9 0 R) /Code <39203020> % 9 0 R\n>>\n"
                            "endobj\n"
                            "2 0 obj\n<< /Length 3 0 R >>\nstream\nBT ET\nendstream\nendobj\n"
                            "3 0 obj\n5\nendobj\n"
                            "4 0 obj\n<< /Title (Prueba) >>\nendobj\n"
                            "5 0 obj\n<<\n/Type /Pages\n/Kids [1 0 R]\n/Count 1\n"
                            "/MediaBox [0 0 200 100]\n>>\nendobj\n"
                            "6 0 obj\n<<\n/Type /Catalog\n/Pages 5 0 R\n>>\nendobj\n"));
        QVERIFY(first.endsWith("trailer\n<<\n/Size 7\n/Root 6 0 R\n/Info 4 0 R\n>>\n"
                               "startxref\n" +
                               QByteArray::number(first.indexOf("xref\n")) + "\n%%EOF\n"));
        for (const QByteArray& page : pages) {
            checkCrossReferences(page);
            if (QTest::currentTestFailed())
                return;
            std::unique_ptr<Poppler::Document> pdf = Poppler::Document::loadFromData(page);
            QVERIFY(pdf);
            QCOMPARE(pdf->numPages(), 1);
            QCOMPARE(pdf->page(0)->pageSize(), QSize(200, 100));
            QCOMPARE(pdf->info("Title"), QString("Prueba"));
        }
    }

    // Pages stacked over one another make one page that looks like all of them painted on it
    // in turn, each kept once as a form; a stack of one page is that page as splitting makes it.
    void stacksPagesAsForms() {
        const QList<QByteArray> split = PdfSplit::splitPages(m_book);
        const QList<QByteArray> stacked = PdfSplit::stackPages(m_book, {{0, 1}, {2}});
        QCOMPARE(stacked.size(), 2);
        QCOMPARE(stacked[1], split[2]);
        checkCrossReferences(stacked[0]);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(stacked[0].count("/Subtype /Form"), 2);
        QCOMPARE(stacked[0].count("/Subtype /Image"), split[0].count("/Subtype /Image"));

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setResolution(1200);
            QPainter painter(&writer);
            FormRenderer::paintPage(letterTo(kRecipients[0]), writer, painter);
            FormRenderer::paintPage(letterTo(kRecipients[1]), writer, painter);
        }
        std::unique_ptr<Poppler::Document> both = Poppler::Document::loadFromData(buffer.data());
        std::unique_ptr<Poppler::Document> pdf = Poppler::Document::loadFromData(stacked[0]);
        QVERIFY(both && pdf);
        QCOMPARE(pdf->numPages(), 1);
        const QString text = pdf->page(0)->text(QRectF());
        QVERIFY(text.contains(kRecipients[0]) && text.contains(kRecipients[1]));
        QVERIFY(!text.contains(kRecipients[2]));
        QCOMPARE(rendered(*pdf, 0), rendered(*both, 0));
        for (const Poppler::FontInfo& font : pdf->fonts())
            QVERIFY2(font.isEmbedded(), qPrintable(font.name()));
        // What stacking makes splits again, into itself.
        const QList<QByteArray> again = PdfSplit::splitPages(stacked[0]);
        QCOMPARE(again.size(), 1);
        QCOMPARE(PdfSplit::splitPages(again[0]), again);
    }

    // A stack that names no page, or pages that cannot become forms, gets the error.
    void badStacksThrow_data() {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<QList<qsizetype>>("stack");
        QTest::newRow("empty stack") << m_book << QList<qsizetype>{};
        QTest::newRow("before the first page") << m_book << QList<qsizetype>{-1, 0};
        QTest::newRow("past the last page") << m_book << QList<qsizetype>{0, 3};
        QTest::newRow("a page twice") << m_book << QList<qsizetype>{1, 1};
        QTest::newRow("pages without resources")
            << handWritten(kTwoPages) << QList<qsizetype>{0, 1};
    }
    void badStacksThrow() {
        QFETCH(QByteArray, pdf);
        QFETCH(QList<qsizetype>, stack);
        QVERIFY_THROWS_EXCEPTION(AppError, PdfSplit::stackPages(pdf, {stack}));
    }

    // Damaged or foreign bytes get the error, never a crash or a half-made file.
    void damagedInputThrows_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a PDF") << QByteArray("hola\nstartxref\n0\n%%EOF\n");
        QTest::newRow("garbage") << "%PDF-1.4\n" + QByteArray(500, '\xFF') +
                                        "\nstartxref\n12\n%%EOF\n";
        QTest::newRow("no cross-reference table")
            << QByteArray("%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n");
        QTest::newRow("truncated in the middle") << m_book.left(m_book.size() / 2);
        QTest::newRow("middle cut out")
            << m_book.left(m_book.size() / 3) + m_book.right(m_book.size() / 3);
        QTest::newRow("startxref past the end")
            << m_book.left(m_book.lastIndexOf("startxref")) + "startxref\n999999999\n%%EOF\n";
        QTest::newRow("reference to a missing object") << handWritten(
            replaced(kTwoPages, 4, "<< /Type /Page /Parent 2 0 R /Contents 9 0 R >>"));
        QTest::newRow("length past the end")
            << handWritten(replaced(kTwoPages, 6, "<< /Length 99999 >>\nstream\nBT ET\nendstream"));
        QTest::newRow("length too short")
            << handWritten(replaced(kTwoPages, 6, "<< /Length 3 >>\nstream\nBT ET\nendstream"));
        QTest::newRow("negative length")
            << handWritten(replaced(kTwoPages, 6, "<< /Length -5 >>\nstream\nBT ET\nendstream"));
        QTest::newRow("no length")
            << handWritten(replaced(kTwoPages, 6, "<< >>\nstream\nBT ET\nendstream"));
        QTest::newRow("length held by the stream itself")
            << handWritten(replaced(kTwoPages, 5, "<< /Length 5 0 R >>\nstream\nBT ET\nendstream"));
        QTest::newRow("stream without endstream")
            << handWritten(replaced(kTwoPages, 5, "<< /Length 7 0 R >>\nstream\nBT ET\n"));
        QTest::newRow("unterminated string")
            << handWritten(replaced(kTwoPages, 8, "<< /Title (Prueba >>"));
        QTest::newRow("R without a reference")
            << handWritten(replaced(kTwoPages, 8, "<< /Title (Prueba) /Next R >>"));
        QTest::newRow("unbalanced dictionary")
            << handWritten(replaced(kTwoPages, 8, "<< /Title [(Prueba) >>"));
        QTest::newRow("loop in the page tree")
            << handWritten(replaced(kTwoPages, 2, "<< /Type /Pages /Kids [3 0 R 2 0 R] >>"));
        QTest::newRow("kids not references")
            << handWritten(replaced(kTwoPages, 2, "<< /Type /Pages /Kids [3 0 R 4 0] >>"));
        QTest::newRow("no root") << handWritten(kTwoPages, "/Info 8 0 R");
        QTest::newRow("loop of updates") << handWritten(kTwoPages, "/Root 1 0 R /Prev XREF");
    }
    void damagedInputThrows() {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(AppError, PdfSplit::splitPages(bytes));
    }
};

QTEST_MAIN(TestPdfSplit)
#include "tst_pdfsplit.moc"
