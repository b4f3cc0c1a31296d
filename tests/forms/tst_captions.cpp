// The forms' own captions print right and whole.

#include "Fonts.h"
#include "FormRenderer.h"
#include "FormTemplate.h"
#include "PdfBook.h"

#include <QTemporaryDir>
#include <QtTest>
#include <poppler-qt6.h>

Q_DECLARE_METATYPE(DocumentKind)

namespace {

constexpr int kDpi = 300;

// Whether the picture has ink (anything darker than light grey) on row `y` (or column `x`
// when `column`), between `from` and `to`.
bool inkAlong(const QImage& image, bool column, int at, int from, int to) {
    for (int i = from; i < to; ++i) {
        const QRgb pixel = column ? image.pixel(at, i) : image.pixel(i, at);
        if (qGray(pixel) < 200)
            return true;
    }
    return false;
}

} // namespace

class TestCaptions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerFormFonts(); }

    // Each caption rendered alone, in black on white at 300 dpi: no ink on its box's last
    // pixel row (the last column for a caption that reads upwards), where the box would cut it.
    void everyCaptionPrintsWhole_data() {
        QTest::addColumn<DocumentKind>("kind");
        for (DocumentKind kind : kAllKinds)
            QTest::newRow(qPrintable(kindName(kind))) << kind;
    }
    void everyCaptionPrintsWhole() {
        QFETCH(DocumentKind, kind);
        const FormTemplate design = FormTemplate::forKind(kind);
        QStringList clipped, missing;
        int captions = 0;
        for (qsizetype n = 0; n < design.objects().size(); ++n) {
            const FormObject& caption = design.objects()[n];
            if (caption.kind != ObjectKind::Memo || caption.Tag == 0 ||
                caption.text.trimmed().isEmpty())
                continue;
            ++captions;
            FormTemplate page = design;
            for (qsizetype i = 0; i < page.objects().size(); ++i)
                page.objects()[i].visible = i == n;
            FormObject& alone = page.objects()[n];
            alone.fill = QColor();
            alone.font.colour = Qt::black;
            const QImage image = FormRenderer::renderImage(page, kDpi);
            const double scale = kDpi / units::kPerInch;
            const QRectF box(caption.Left * scale, caption.Top * scale, caption.Width * scale,
                             caption.Height * scale);
            const bool turned = caption.rotation == 90;
            const int last =
                turned ? int(std::ceil(box.right())) - 1 : int(std::ceil(box.bottom())) - 1;
            const int from = int(std::ceil(turned ? box.top() : box.left()));
            const int to = int(std::floor(turned ? box.bottom() : box.right()));
            const QString name = caption.Name + " \"" + caption.text.trimmed() + "\"";
            if (inkAlong(image, turned, last, from, to))
                clipped << name;
            // And it prints at all.
            bool printed = false;
            for (int row = int(box.top()); row < int(std::ceil(box.bottom())) && !printed; ++row)
                printed = inkAlong(image, false, row, int(box.left()), int(std::ceil(box.right())));
            if (!printed)
                missing << name;
        }
        QVERIFY(captions > 0);
        QVERIFY2(missing.isEmpty(), qPrintable("not printed: " + missing.join(", ")));
        QVERIFY2(clipped.isEmpty(), qPrintable("cut along the box: " + clipped.join(", ")));
    }

    // On the Correo Argentino form the captions over the sender's name read "REMITENTE".
    void correoArgentinoSenderCaptions() {
        FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
        form.MuestraFondo(true);
        QTemporaryDir dir;
        const QString path = dir.filePath("ca.pdf");
        FormOutput::writePdf(form, path, QStringLiteral("ca"));
        std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
        QVERIFY(pdf);
        const std::unique_ptr<Poppler::Page> page = pdf->page(0);
        const double points = 72.0 / 25.4;
        // The sender's captions, over the upper and lower copies' sender blocks (millimetres).
        const QRectF upper(25.0 * points, 36.0 * points, 25.0 * points, 4.0 * points);
        const QRectF lower(25.0 * points, 129.35 * points, 25.0 * points, 4.0 * points);
        QCOMPARE(page->text(upper).trimmed(), QString("REMITENTE"));
        QCOMPARE(page->text(lower).trimmed(), QString("REMITENTE"));
        // The recipient's stay as they are.
        const QRectF recipient(109.5 * points, 36.0 * points, 25.0 * points, 4.0 * points);
        QCOMPARE(page->text(recipient).trimmed(), QString("DESTINATARIO"));
    }
};

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
