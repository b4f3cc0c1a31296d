// The faces that read saved documents: --inspect, --export-pdf / --export-png and --print.

#include "app/FillForm.h"
#include "app/FormPrinter.h"
#include "app/cli/CliSupport.h"
#include "app/cli/DocumentJson.h"
#include "documents/AppError.h"
#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "forms/Filling.h"
#include "forms/FitCheck.h"
#include "forms/FormRenderer.h"
#include "forms/FormTemplate.h"
#include "forms/TestPage.h"
#include "forms/output/ImageFile.h"
#include "forms/output/PdfBook.h"
#include "positions/FieldPositions.h"
#include "positions/SettingsStore.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <cstdio>

namespace {

// Each document read, its form filled and handed to `use` with its index, then released before
// the next one is read: memory stays the same for 5 documents or 5000. One changed on disk
// since it was checked gives its error in its turn.
template <typename Use> void forEachFilledForm(const Invocation& invocation, Use use) {
    const SettingsStore store;
    const QStringList paths = invocation.files();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const DocumentKind kind = formOf(invocation, paths.at(i));
        FormTemplate form = FormTemplate::forKind(kind);
        {
            Document document(kind);
            DocumentFile::LoadFromFile(document, paths.at(i));
            fillForm(form, document, store, invocation.isSet("con-fondo"));
        }
        use(i, form);
    }
}

// Every document read, filled and checked before anything is written or printed: a broken one
// among many gives its error, and one whose text would not all print is listed, and nothing
// else happens (unless --allow-cut). Only the verdicts are kept, one document at a time.
ExitCode checkDocuments(const Invocation& invocation) {
    QList<DocumentLosses> documents;
    forEachFilledForm(invocation, [&](qsizetype i, const FormTemplate& form) {
        const QList<FitCheck::Loss> losses = FitCheck::check(form);
        if (!losses.isEmpty())
            documents.append({invocation.files().at(i), losses});
    });
    return reportLosses(invocation, documents);
}

// The page written as the face asks: a PDF titled `title`, or a picture at --dpi.
// "-" as the output: the one page goes to standard output, for a script's pipe.
const QString kStandardOutput = QStringLiteral("-");

// The page written as the face asks: a PDF titled `title`, or a picture at --dpi; to the file
// `target`, or to standard output for "-".
void writePage(const Invocation& invocation, const FormTemplate& form,
               const SafeWrite::Target& target, const QString& title) {
    const bool pdf = invocation.isSet("export-pdf");
    if (target.path() != kStandardOutput) {
        if (pdf)
            FormOutput::writePdf(form, target, title);
        else
            FormOutput::writeImage(form, invocation.dpi(), target);
        return;
    }
    QByteArray bytes;
    if (pdf) {
        PdfOptions options;
        options.title = title;
        FormOutput::PdfBook book(target, options);
        book.addPage(form);
        bytes = book.finish();
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        FormRenderer::renderImage(form, invocation.dpi()).save(&buffer, "PNG");
    }
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0)
        throw AppError(QStringLiteral("No se pudo escribir la salida."));
}

} // namespace

int runInspect(const Invocation& invocation) {
    if (invocation.files().size() != 1)
        throw UsageError{QStringLiteral("Falta el documento, o sobran argumentos")};
    const QString path = invocation.files().first();
    Document doc(formOf(invocation, path));
    DocumentFile::LoadFromFile(doc, path);
    // With a form named, what of the document would not fit it.
    std::optional<QList<FitCheck::Loss>> fit;
    if (invocation.form()) {
        FormTemplate form = FormTemplate::forKind(*invocation.form());
        // The body is judged from the document itself: only the part that shows is laid out.
        const QByteArray unwritten;
        Filling::fillTemplate(form, doc, &unwritten);
        fit = FitCheck::check(form, *doc.body());
    }
    writeDocumentJson(doc, stdout, fit);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw AppError(QStringLiteral("No se pudo escribir la salida."));
    return int(ExitCode::Done);
}

int runExport(const Invocation& invocation) {
    const bool pdf = invocation.isSet("export-pdf");
    const QString output = invocation.value(pdf ? "export-pdf" : "export-png");
    const QStringList inputs = invocation.files();

    if (invocation.isSet("test-page")) {
        if (!inputs.isEmpty() || !invocation.form())
            throw UsageError{QStringLiteral("--test-page pide --form y ningún documento")};
        if (output != kStandardOutput)
            outputTarget(output, false);
        FormTemplate form = FormTemplate::forKind(*invocation.form());
        FieldPositions::AplicaMargenes(form, SettingsStore());
        const FormTemplate page = testPageFor(form);
        writePage(invocation, page, output, page.Name);
        return int(ExitCode::Done);
    }

    if (inputs.isEmpty())
        throw UsageError{QStringLiteral("Falta el documento")};
    // Several documents, or a folder as the output: each to its own file in that folder.
    if (output == kStandardOutput && inputs.size() > 1)
        throw UsageError{QStringLiteral("«-» (la salida estándar) recibe un solo documento")};
    const OutputTarget target = output == kStandardOutput ? OutputTarget{output, false}
                                                          : outputTarget(output, inputs.size() > 1);
    // A folder is opened once: every file goes into it, whatever its path comes to name.
    QList<SafeWrite::Target> files{SafeWrite::Target(output)};
    if (target.folder) {
        QStringList names;
        for (const QString& input : inputs)
            names << QFileInfo(input).completeBaseName() +
                         (pdf ? QStringLiteral(".pdf") : QStringLiteral(".png"));
        files = plannedFiles(invocation, SafeWrite::OutputFolder(output), names);
    }
    if (const ExitCode checked = checkDocuments(invocation); checked != ExitCode::Done)
        return int(checked);
    forEachFilledForm(invocation, [&](qsizetype i, const FormTemplate& form) {
        writePage(invocation, form, files.at(target.folder ? i : 0),
                  QFileInfo(inputs.at(i)).completeBaseName());
    });
    return int(ExitCode::Done);
}

int runPrint(const Invocation& invocation) {
    if (invocation.files().isEmpty())
        throw UsageError{QStringLiteral("Falta el documento")};
    const QPrinterInfo target = findPrinter(invocation);
    if (const ExitCode checked = checkDocuments(invocation); checked != ExitCode::Done)
        return int(checked);
    // One print job per document, as each is filled.
    forEachFilledForm(invocation, [&](qsizetype, const FormTemplate& form) {
        QPrinter printer(target, QPrinter::HighResolution);
        setUpFormPrinter(printer, form.Name);
        QPainter painter;
        if (!painter.begin(&printer))
            throw AppError(QStringLiteral("No se pudo imprimir en %1").arg(target.printerName()));
        FormRenderer::paintPage(form, printer, painter);
        painter.end();
    });
    return int(ExitCode::Done);
}
