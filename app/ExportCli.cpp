/*
 * Runs the window-less export and print commands. Each parses its own options and checks them. It
 * then reads every input document once to prove it loads, before a second pass fills each form and
 * writes or prints it. Both passes pick a document's form by the same rule, and forEachFilledForm
 * keeps only one document and form alive at a time. Errors from reading or output arrive as
 * AppError and end the run with exit code 1; a bad command line prints the usage text and gives 2.
 */
#include "ExportCli.h"

#include "AppError.h"
#include "CliMessages.h"
#include "CliOptions.h"
#include "Document.h"
#include "DocumentFile.h"
#include "FieldPositions.h"
#include "FormKeys.h"
#include "FormPrinter.h"
#include "FormRenderer.h"
#include "FormTemplate.h"
#include "FillForm.h"
#include "SettingsStore.h"
#include "TestPage.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <optional>

namespace {

// The form a document goes on: the one the --form option names, else its file's.
DocumentKind kindOf(const QString& path, std::optional<DocumentKind> chosen) {
    // An explicit --form overrides the file's own kind for every input alike.
    return chosen ? *chosen : kindOfFile(path);
}

// Every document read and checked before anything is written or printed: a broken one
// among many gives its error and nothing else happens. Only the verdict is kept, so that
// checking a batch of any size holds one document at a time. The first document is read
// before anything is written anyway, so a single one is read only once.
void checkDocuments(const QStringList& paths, std::optional<DocumentKind> chosen) {
    for (qsizetype i = 1; i < paths.size(); ++i) {
        Document document(kindOf(paths.at(i), chosen));
        // Nothing is kept: the load is done only for the error it may throw.
        DocumentFile::LoadFromFile(document, paths.at(i));
    }
}

// Each document read (the checked ones a second time), its form filled and handed to `use`
// with its index, then released before the next one is read: memory stays the same for 5
// documents or 5000. One changed on disk since it was checked gives its error in its turn.
template <typename Use>
void forEachFilledForm(const QStringList& paths, std::optional<DocumentKind> chosen, bool conFondo,
                       Use use) {
    // One settings store serves every document in the run.
    const SettingsStore store;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const DocumentKind kind = kindOf(paths.at(i), chosen);
        FormTemplate form = FormTemplate::forKind(kind);
        {
            Document document(kind);
            DocumentFile::LoadFromFile(document, paths.at(i));
            fillForm(form, document, kindInfo(kind).editorSize.width(), store, conFondo);
        }
        use(i, form);
    }
}

} // namespace

int runExport(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("export-pdf"), QStringLiteral("PDF a escribir"), QStringLiteral("salida")});
    parser.addOption({QStringLiteral("export-png"), QStringLiteral("Imagen a escribir"),
                      QStringLiteral("salida")});
    parser.addOption({QStringLiteral("con-fondo"), QStringLiteral("Con el dibujo del formulario")});
    parser.addOption({QStringLiteral("form"), QStringLiteral("telegrama, ca, oca o andreani"),
                      QStringLiteral("formulario")});
    parser.addOption({QStringLiteral("test-page"),
                      QStringLiteral("Página de prueba de las posiciones guardadas")});
    parser.addOption({QStringLiteral("dpi"), QStringLiteral("Resolución de la imagen"),
                      QStringLiteral("n"), QStringLiteral("150")});
    const QString usage = QStringLiteral(
        "Uso: correo-veldoran --export-pdf SALIDA.pdf|--export-png SALIDA.png [--dpi N] "
        "[--con-fondo] [--form telegrama|ca|oca|andreani] ARCHIVO...\n"
        "     correo-veldoran --export-pdf SALIDA.pdf|--export-png SALIDA.png --test-page "
        "--form telegrama|ca|oca|andreani");
    // testPage is false when parsing fails, and the next test then reports the failure. A test
    // page takes no files and needs --form; otherwise at least one file is required.
    const bool testPage = parser.parse(arguments) && parser.isSet(QStringLiteral("test-page"));
    if (!parser.parse(arguments) ||
        (testPage ? !parser.positionalArguments().isEmpty() || !parser.isSet("form")
                  : parser.positionalArguments().isEmpty())) {
        // errorText is empty when parsing succeeded but the arguments had the wrong shape, so only
        // the usage is printed.
        printError(parser.errorText().isEmpty() ? usage : parser.errorText() + "\n" + usage);
        return 2;
    }
    // With both outputs given the PDF wins. With neither, output is empty and the check below
    // rejects it.
    const bool pdf = parser.isSet(QStringLiteral("export-pdf"));
    const QString output =
        parser.value(pdf ? QStringLiteral("export-pdf") : QStringLiteral("export-png"));
    const QStringList inputs = parser.positionalArguments();
    bool dpiOk = false;
    const int dpi = parser.value(QStringLiteral("dpi")).toInt(&dpiOk);
    // The dpi, 150 unless given, is checked even for PDF. "abc" fails toInt, and 5 or 2000 fall
    // outside 10 to 1200.
    if (output.isEmpty() || !dpiOk || dpi < 10 || dpi > 1200) {
        printError(usage);
        return 2;
    }
    // Several documents, or a folder as the output: each to its own file in that folder.
    const bool toFolder = inputs.size() > 1 || QFileInfo(output).isDir();
    // Two files a.frd and b.frt with an existing folder "salida" as the output write salida/a.pdf
    // and salida/b.pdf. With "salida.pdf" as the output, which is not a folder, they stop here
    // with 1.
    if (toFolder && !QFileInfo(output).isDir()) {
        printError(QStringLiteral("La carpeta de salida \"%1\" no existe").arg(output));
        return 1;
    }

    std::optional<DocumentKind> chosen;
    if (!readFormOption(parser, chosen))
        return 2;

    if (testPage) {
        try {
            // --form was required above and readFormOption accepted it, so chosen holds a kind
            // here.
            FormTemplate form = FormTemplate::forKind(*chosen);
            // The stored margins go on before the test page is made from the form.
            FieldPositions::AplicaMargenes(form, SettingsStore());
            const FormTemplate page = testPageFor(form);
            if (pdf)
                FormRenderer::writePdf(page, output, page.Name);
            else
                FormRenderer::writeImage(page, dpi, output);
        } catch (const AppError& error) {
            printError(error.message());
            return 1;
        }
        return 0;
    }

    try {
        const bool conFondo = parser.isSet(QStringLiteral("con-fondo"));
        checkDocuments(inputs, chosen);
        forEachFilledForm(inputs, chosen, conFondo, [&](qsizetype i, const FormTemplate& form) {
            // completeBaseName drops only the last suffix: "carta.v2.frd" becomes "carta.v2",
            // written as carta.v2.pdf in the folder.
            const QString name = QFileInfo(inputs.at(i)).completeBaseName();
            const QString target =
                toFolder ? QDir(output).filePath(
                               name + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".png")))
                         : output;
            if (pdf)
                FormRenderer::writePdf(form, target, name);
            else
                FormRenderer::writeImage(form, dpi, target);
        });
    } catch (const AppError& error) {
        printError(error.message());
        return 1;
    }
    return 0;
}

int runPrint(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("print"), QStringLiteral("Imprimir")});
    parser.addOption(
        {QStringLiteral("printer"), QStringLiteral("Impresora"), QStringLiteral("nombre")});
    parser.addOption({QStringLiteral("con-fondo"), QStringLiteral("Con el dibujo del formulario")});
    parser.addOption({QStringLiteral("form"), QStringLiteral("telegrama, ca, oca o andreani"),
                      QStringLiteral("formulario")});
    const QString usage = QStringLiteral("Uso: correo-veldoran --print [--printer NOMBRE] "
                                         "[--con-fondo] [--form telegrama|ca|oca|andreani] "
                                         "ARCHIVO...");
    if (!parser.parse(arguments) || parser.positionalArguments().isEmpty()) {
        printError(parser.errorText().isEmpty() ? usage : parser.errorText() + "\n" + usage);
        return 2;
    }
    std::optional<DocumentKind> chosen;
    if (!readFormOption(parser, chosen))
        return 2;
    // A printer name the system does not know gives a null info, as does having no default
    // printer.
    const QPrinterInfo target = parser.isSet(QStringLiteral("printer"))
                                    ? QPrinterInfo::printerInfo(parser.value("printer"))
                                    : QPrinterInfo::defaultPrinter();
    if (target.isNull()) {
        printError(parser.isSet(QStringLiteral("printer"))
                       ? QStringLiteral("Impresora desconocida: %1").arg(parser.value("printer"))
                       : QStringLiteral("No hay una impresora predeterminada"));
        return 1;
    }

    const QStringList inputs = parser.positionalArguments();
    try {
        checkDocuments(inputs, chosen);
        // One print job per document, as each is filled.
        forEachFilledForm(
            inputs, chosen, parser.isSet(QStringLiteral("con-fondo")),
            [&](qsizetype, const FormTemplate& form) {
                // HighResolution uses the printer's own resolution rather than the screen's.
                QPrinter printer(target, QPrinter::HighResolution);
                setUpFormPrinter(printer, form.Name);
                QPainter painter;
                // A printer that cannot start throws, which ends the loop. Documents printed
                // before it stay printed, and the rest are not sent.
                if (!painter.begin(&printer))
                    throw AppError(
                        QStringLiteral("No se pudo imprimir en %1").arg(target.printerName()));
                FormRenderer::paintPage(form, printer, painter);
                painter.end();
            });
    } catch (const AppError& error) {
        printError(error.message());
        return 1;
    }
    return 0;
}
