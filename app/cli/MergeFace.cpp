// --merge DATOS.csv --export-pdf SALIDA | --print [--printer NOMBRE] [--con-fondo] [--form F]
// CARTA: the letter merged with every row of the data file.

#include "app/FillForm.h"
#include "app/FormPrinter.h"
#include "app/cli/CliSupport.h"
#include "documents/AppError.h"
#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "documents/merge/Csv.h"
#include "documents/merge/Merge.h"
#include "forms/FormRenderer.h"
#include "forms/FormTemplate.h"
#include "forms/output/PdfBook.h"
#include "forms/output/PdfFiles.h"
#include "positions/SettingsStore.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The rows printed as one job on `printer`, a page a row.
class PrintJob {
public:
    explicit PrintJob(const QPrinterInfo& printer) : m_printer(printer) {}
    void addPage(const FormTemplate& form) {
        if (!m_device) {
            m_device = std::make_unique<QPrinter>(m_printer, QPrinter::HighResolution);
            setUpFormPrinter(*m_device, form.Name);
            if (!m_painter.begin(m_device.get()))
                throw failed();
        } else if (!m_device->newPage()) {
            throw failed();
        }
        FormRenderer::paintPage(form, *m_device, m_painter);
    }
    void finish() {
        if (m_painter.isActive())
            m_painter.end();
    }

private:
    AppError failed() const {
        return AppError(QStringLiteral("No se pudo imprimir en %1").arg(m_printer.printerName()));
    }
    QPrinterInfo m_printer;
    std::unique_ptr<QPrinter> m_device;
    QPainter m_painter;
};

} // namespace

int runMerge(const Invocation& invocation) {
    const bool toPdf = invocation.isSet("export-pdf");
    if (toPdf == invocation.isSet("print"))
        throw UsageError{QStringLiteral("Indique --export-pdf o --print")};
    if (invocation.files().size() != 1)
        throw UsageError{QStringLiteral("Indique una sola carta")};
    const QString letterPath = invocation.files().first();
    const DocumentKind kind = formOf(invocation, letterPath);
    const QString output = invocation.value("export-pdf");

    // Everything read and checked before anything is written or printed.
    Document letter(kind);
    DocumentFile::LoadFromFile(letter, letterPath);
    // The data file is read a row at a time, twice: once to check every row, once to write
    // them, so that a merge of any length holds one row at once.
    csv::Reader data(invocation.value("merge"));
    for (const QString& warning : data.warnings())
        printError(QStringLiteral("Aviso: ") + warning);
    const QList<merge::ColumnMatch> columns = merge::matchColumns(kind, data.header());
    // The mapping used, for the script's log: each column and the field it fills.
    for (const merge::ColumnMatch& column : columns)
        printError(column.field.isEmpty()
                       ? QStringLiteral("Columna «%1»: sin campo (solo para {{%1}} en el texto)")
                             .arg(column.header)
                       : QStringLiteral("Columna «%1»: %2")
                             .arg(column.header, merge::fieldLabel(kind, column.field)));
    // Said once, not on every row: a recipient's field that prints empty on every letter, and
    // a body that names the recipient saved in the letter.
    for (const QString& warning :
         {merge::unfilledNotice(kind, columns), merge::namesItsRecipient(letter, columns)})
        if (!warning.isEmpty())
            printError(QStringLiteral("Aviso: ") + warning);
    std::optional<OutputTarget> target;
    std::optional<QPrinterInfo> printer;
    if (toPdf)
        target = outputTarget(output, false);
    else
        printer = findPrinter(invocation);

    const SettingsStore store;
    const bool conFondo = invocation.isSet("con-fondo");
    // Every row's letter checked before anything is written or printed. A blank row and one
    // without a recipient, an address or a locality are left out, and said. A row is named by
    // its number among the data rows, as its file is.
    QList<DocumentLosses> rows;
    QList<bool> leftOut;
    QList<std::pair<int, QString>> recipients; // a folder's rows: each file's number and name
    FitCheck::Checker checker;
    const MergeFiller filler(letter, data.header(), columns, store, conFondo);
    for (csv::Row dataRow; data.next(dataRow);) {
        const MergedRow row = filler.row(dataRow);
        const int number = dataRow.number;
        leftOut.append(!row.problem.isEmpty());
        if (leftOut.last()) {
            printError(
                QStringLiteral("Aviso: fila %1: %2; se omite.").arg(number).arg(row.problem));
            continue;
        }
        if (target && target->folder)
            recipients.append({number, row.recipient});
        const QList<FitCheck::Loss> losses = checker.check(row.form);
        if (!losses.isEmpty())
            rows.append({QStringLiteral("fila %1 (%2)").arg(number).arg(row.recipient), losses});
    }
    if (const ExitCode checked = reportLosses(invocation, rows); checked != ExitCode::Done)
        return int(checked);
    if (!leftOut.contains(false))
        throw AppError(QStringLiteral("Se omitieron todas las filas del archivo de datos: no se "
                                      "escribió ni imprimió nada."));

    // A folder is opened once: every file goes into it, whatever its path comes to name.
    QStringList fileNames;
    for (const auto& [number, recipient] : recipients)
        fileNames << merge::fileNameFor(number, int(data.rowCount()), recipient,
                                        QStringLiteral("pdf"));
    const QList<SafeWrite::Target> targets =
        target && target->folder
            ? plannedFiles(invocation, SafeWrite::OutputFolder(output), fileNames)
            : QList<SafeWrite::Target>();

    // Each row kept in turn is read and filled again and handed to `put`; nothing of it stays
    // after.
    const auto eachRow = [&](const std::function<void(const FormTemplate&)>& put) {
        data.rewind();
        for (csv::Row dataRow; data.next(dataRow);) {
            if (leftOut.value(dataRow.number - 1, true))
                continue;
            const MergedRow row = filler.row(dataRow);
            for (const QString& warning : row.warnings)
                printError(QStringLiteral("Aviso: ") + warning);
            put(row.form);
        }
    };
    if (printer) {
        PrintJob job(*printer);
        eachRow([&](const FormTemplate& form) { job.addPage(form); });
        job.finish();
    } else if (!target->folder) {
        FormOutput::PdfBook::write(output, PdfOptions(), [&](FormOutput::PdfBook& book) {
            eachRow([&](const FormTemplate& form) { book.addPage(form); });
        });
    } else {
        FormOutput::PdfFiles files;
        files.planFor(leftOut.count(false));
        qsizetype written = 0;
        try {
            eachRow([&](const FormTemplate& form) { files.add(form, targets.at(written++)); });
            files.commit();
        } catch (const AppError& error) {
            // The files already complete stay; the user learns how many.
            files.finishQuietly();
            throw AppError(QStringLiteral("%1 Quedaron completos %2 de %3 archivos en «%4».")
                               .arg(error.message())
                               .arg(files.filesWritten())
                               .arg(targets.size())
                               .arg(output));
        }
    }
    return int(ExitCode::Done);
}
