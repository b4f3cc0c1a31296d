// Rendering a printable form: one con-fondo page with a 150-word body to PDF, against a floor
// that writes one page with QPdfWriter holding a 900×578 JPEG, 40 text boxes, captions and the
// same body (bench/FloorPage.h); the PDF sizes; and a page rendered to a 150 dpi image.
#include "bench/FloorPage.h"
#include "documents/Fonts.h"
#include "documents/Rtf.h"
#include "forms/FormRenderer.h"
#include "forms/FormTemplate.h"
#include "forms/output/PdfBook.h"
#include "forms/output/PdfMetadata.h"
#include "forms/output/PdfSplit.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

QByteArray letterBody() {
    QTextDocument doc;
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Tahoma")});
    format.setFontPointSize(10);
    QTextCursor cursor(&doc);
    for (int paragraph = 0; paragraph < 5; ++paragraph) {
        if (paragraph > 0)
            cursor.insertBlock();
        cursor.insertText(
            QStringLiteral("Intimo a Ud. para que en el plazo de ley aclare mi situación "
                           "laboral bajo apercibimiento de considerarme despedido por su "
                           "exclusiva culpa y reclamar las indemnizaciones. "),
            format);
    }
    return rtf::write(doc); // 5 × 30 = 150 words
}

FormTemplate filledCarta(bool fondo) {
    FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
    for (const FormObject* memo : form.dataMemos())
        form.setMemoText(memo->Name, QStringLiteral("Dato de ejemplo ") + memo->Name);
    form.setRichText(letterBody(), 683);
    form.MuestraFondo(fondo);
    return form;
}

qint64 fileSize(const QString& path) {
    return QFile(path).size();
}

// Argument 1: con fondo, 0: sin fondo.
void BM_FormPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const FormTemplate form = filledCarta(state.range(0) == 1);
    const QString path = dir.filePath(QStringLiteral("form.pdf"));
    for (auto _ : state)
        FormOutput::writePdf(form, path);
    state.counters["pdf_kib"] = fileSize(path) / 1024.0;
}
BENCHMARK(BM_FormPdf)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The floor: what any program must do to write such a page.
void BM_FloorPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("floor.pdf"));
    const QImage background(QStringLiteral(":/backgrounds/correo-argentino.jpg"));
    QTextDocument body;
    rtf::read(letterBody(), body);
    body.setTextWidth(679);
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(1200);
        QPainter painter(&writer);
        painter.scale(1200 / 96.0, 1200 / 96.0);
        paintFloorPage(painter, background, body);
    }
    state.counters["pdf_kib"] = fileSize(path) / 1024.0;
}
BENCHMARK(BM_FloorPdf)->Unit(benchmark::kMillisecond);

void BM_FormImage150Dpi(benchmark::State& state) {
    const FormTemplate form = filledCarta(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(FormRenderer::renderImage(form, 150));
}
BENCHMARK(BM_FormImage150Dpi)->Unit(benchmark::kMillisecond);

// A batch as a merge paints it: the background on the first page, then 32 letters without it.
QByteArray mergeBatch() {
    QTemporaryDir dir;
    FormOutput::PdfBook book(dir.filePath(QStringLiteral("lote.pdf")));
    book.addPage(filledCarta(true));
    for (int i = 0; i < 32; ++i)
        book.addPage(filledCarta(false));
    return book.finish();
}

// The batch made into 32 files, each letter drawn over the shared background.
void BM_StackBatch(benchmark::State& state) {
    const QByteArray batch = mergeBatch();
    QList<QList<qsizetype>> stacks;
    for (qsizetype i = 1; i <= 32; ++i)
        stacks.append({0, i});
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QList<QByteArray> files = PdfSplit::stackPages(batch, stacks);
        bytes = 0;
        for (const QByteArray& file : files)
            bytes += file.size();
    }
    state.counters["files_kib"] = bytes / 1024.0;
}
BENCHMARK(BM_StackBatch)->Unit(benchmark::kMillisecond);

// The information update of such a batch, as finishing a book makes it.
void BM_DocumentInfo(benchmark::State& state) {
    const QByteArray batch = mergeBatch();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto _ : state)
        benchmark::DoNotOptimize(PdfMetadata::withDocumentInfo(batch, PdfOptions(), now));
}
BENCHMARK(BM_DocumentInfo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerFormFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
