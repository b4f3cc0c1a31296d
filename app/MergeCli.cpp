/*
 * Runs a mail merge without the window. It checks the arguments, loads one letter and a CSV table,
 * and matches the table's columns to the form's fields. It then fills a fresh form for each row
 * and sends the forms to one PDF, to one PDF per row in a folder, or as pages to a printer. The
 * return value is 2 for bad arguments, 1 when an AppError is thrown, and 0 otherwise.
 */
#include "MergeCli.h"

#include "AppError.h"
#include "CliMessages.h"
#include "CliOptions.h"
#include "Csv.h"
#include "Document.h"
#include "DocumentFile.h"
#include "FormKeys.h"
#include "FormPrinter.h"
#include "FormRenderer.h"
#include "FormTemplate.h"
#include "FillForm.h"
#include "Merge.h"
#include "SettingsStore.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <optional>

int runMerge(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("merge"), QStringLiteral("Archivo de datos (CSV)"),
                      QStringLiteral("datos")});
    parser.addOption(
        {QStringLiteral("export-pdf"), QStringLiteral("PDF o carpeta"), QStringLiteral("salida")});
    parser.addOption({QStringLiteral("print"), QStringLiteral("Imprimir")});
    parser.addOption(
        {QStringLiteral("printer"), QStringLiteral("Impresora"), QStringLiteral("nombre")});
    parser.addOption({QStringLiteral("con-fondo"), QStringLiteral("Con el dibujo del formulario")});
    parser.addOption({QStringLiteral("form"), QStringLiteral("telegrama, ca, oca o andreani"),
                      QStringLiteral("formulario")});
    const QString usage = QStringLiteral(
        "Uso: correo-veldoran --merge DATOS.csv --export-pdf SALIDA [--con-fondo] "
        "[--form telegrama|ca|oca|andreani] ARCHIVO\n"
        "     correo-veldoran --merge DATOS.csv --print [--printer NOMBRE] [--con-fondo] "
        "[--form telegrama|ca|oca|andreani] ARCHIVO");
    const bool parsed = parser.parse(arguments);
    const bool toPdf = parsed && parser.isSet(QStringLiteral("export-pdf"));
    const bool toPrinter = parsed && parser.isSet(QStringLiteral("print"));
    // The request must set exactly one of --export-pdf and --print, which is why toPdf ==
    // toPrinter rejects both "both set" and "neither set". It must also give one positional file
    // and a non-empty --merge.
    if (!parsed || toPdf == toPrinter || parser.positionalArguments().size() != 1 ||
        parser.value(QStringLiteral("merge")).isEmpty()) {
        // When both outputs are given, the parser has no error text, so only the usage is printed;
        // a parse error comes before the usage.
        printError(parser.errorText().isEmpty() ? usage : parser.errorText() + "\n" + usage);
        return 2;
    }
    std::optional<DocumentKind> kind;
    if (!readFormOption(parser, kind))
        return 2;
    const QString letterPath = parser.positionalArguments().first();
    // Without --form, the kind comes from the letter file itself.
    if (!kind)
        kind = kindOfFile(letterPath);
    const QString output = parser.value(QStringLiteral("export-pdf"));
    // An existing folder means one PDF per row; any other path is one PDF file, whose parent
    // folder is checked further down.
    const bool toFolder = toPdf && QFileInfo(output).isDir();
    const bool conFondo = parser.isSet(QStringLiteral("con-fondo"));

    try {
        // Everything read and checked before anything is written or printed.
        Document letter(*kind);
        DocumentFile::LoadFromFile(letter, letterPath);
        const csv::Table table = csv::readFile(parser.value(QStringLiteral("merge")));
        const QList<merge::ColumnMatch> columns = merge::matchColumns(*kind, table.header);
        QStringList unused;
        for (const merge::ColumnMatch& column : columns)
            if (column.field.isEmpty())
                unused << column.header;
        // Columns with no matching field are only warned about, not rejected.
        if (!unused.isEmpty())
            printError(
                QStringLiteral("Aviso: columnas sin campo (solo para {{…}} en el cuerpo): %1")
                    .arg(unused.join(QStringLiteral(", "))));
        if (toPdf && !toFolder && !QFileInfo(QFileInfo(output).absolutePath()).isDir())
            throw AppError(QStringLiteral("La carpeta de salida \"%1\" no existe")
                               .arg(QFileInfo(output).absolutePath()));

        std::optional<QPrinterInfo> printer;
        if (toPrinter) {
            // The printer is resolved before any output starts. isNull covers both an unknown name
            // and the absence of a default printer.
            printer = parser.isSet(QStringLiteral("printer"))
                          ? QPrinterInfo::printerInfo(parser.value(QStringLiteral("printer")))
                          : QPrinterInfo::defaultPrinter();
            if (printer->isNull())
                throw AppError(parser.isSet(QStringLiteral("printer"))
                                   ? QStringLiteral("Impresora desconocida: %1")
                                         .arg(parser.value(QStringLiteral("printer")))
                                   : QStringLiteral("No hay una impresora predeterminada"));
        }

        const SettingsStore store;
        const int editorWidth = kindInfo(*kind).editorSize.width();
        std::optional<FormRenderer::PdfBook> book;
        std::optional<FormRenderer::PdfFiles> files;
        if (toPdf && !toFolder)
            book.emplace(output);
        else if (toFolder) {
            files.emplace();
            files->planFor(table.rows.size());
        }
        std::unique_ptr<QPrinter> device;
        QPainter painter;
        // Each row gets a fresh FormTemplate, so no field value carries over from the row before.
        for (qsizetype i = 0; i < table.rows.size(); ++i) {
            QStringList warnings;
            const auto filled = merge::fill(letter, table, table.rows.at(i), columns, warnings);
            for (const QString& warning : warnings)
                printError(QStringLiteral("Aviso: ") + warning);
            FormTemplate form = FormTemplate::forKind(*kind);
            fillForm(form, *filled, editorWidth, store, conFondo);
            if (files) {
                // fileNameFor receives a 1-based number and the row count: the first of 12 rows
                // gives 1 and 12.
                files->add(form, QDir(output).filePath(merge::fileNameFor(
                                     int(i) + 1, int(table.rows.size()),
                                     merge::recipientOf(*filled), QStringLiteral("pdf"))));
            } else if (book) {
                book->addPage(form);
            } else {
                // The printer job starts at the first row, so an empty table opens no job. Each
                // later row asks for a new page, and a failure ends the run with an AppError.
                if (!device) {
                    device = std::make_unique<QPrinter>(*printer, QPrinter::HighResolution);
                    setUpFormPrinter(*device, form.Name);
                    if (!painter.begin(device.get()))
                        throw AppError(QStringLiteral("No se pudo imprimir en %1")
                                           .arg(printer->printerName()));
                } else if (!device->newPage()) {
                    throw AppError(
                        QStringLiteral("No se pudo imprimir en %1").arg(printer->printerName()));
                }
                FormRenderer::paintPage(form, *device, painter);
            }
        }
        // The commits are reached only when every row went through; an AppError from any row skips
        // them.
        if (book)
            book->commit();
        if (files)
            files->commit();
        // isActive is true only when painter.begin succeeded, so an unstarted painter is never
        // ended.
        if (painter.isActive())
            painter.end();
    } catch (const AppError& error) {
        printError(error.message());
        return 1;
    }
    return 0;
}
