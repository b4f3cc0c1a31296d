#include "ExportCli.h"

#include "AppError.h"
#include "Document.h"
#include "DocumentFile.h"
#include "FormKeys.h"
#include "FormRenderer.h"
#include "FormTemplate.h"
#include "Genera.h"
#include "SettingsStore.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

namespace {

void printError(const QString& message) {
    std::fputs(message.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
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
    parser.addOption({QStringLiteral("dpi"), QStringLiteral("Resolución de la imagen"),
                      QStringLiteral("n"), QStringLiteral("150")});
    const QString usage = QStringLiteral(
        "Uso: correo-veldoran --export-pdf SALIDA.pdf|--export-png SALIDA.png [--dpi N] "
        "[--con-fondo] [--form telegrama|ca|oca|andreani] ARCHIVO");
    if (!parser.parse(arguments) || parser.positionalArguments().size() != 1) {
        printError(parser.errorText().isEmpty() ? usage : parser.errorText() + "\n" + usage);
        return 2;
    }
    const bool pdf = parser.isSet(QStringLiteral("export-pdf"));
    const QString output =
        parser.value(pdf ? QStringLiteral("export-pdf") : QStringLiteral("export-png"));
    const QString path = parser.positionalArguments().first();
    bool dpiOk = false;
    const int dpi = parser.value(QStringLiteral("dpi")).toInt(&dpiOk);
    if (output.isEmpty() || !dpiOk || dpi < 10 || dpi > 1200) {
        printError(usage);
        return 2;
    }

    DocumentKind kind =
        QFileInfo(path).suffix().compare(QLatin1String("frt"), Qt::CaseInsensitive) == 0
            ? DocumentKind::Telegrama
            : DocumentKind::CartaDocumentoCA;
    if (parser.isSet(QStringLiteral("form"))) {
        const std::optional<DocumentKind> chosen =
            kindOfFormKey(parser.value(QStringLiteral("form")).toLower());
        if (!chosen) {
            printError(QStringLiteral("Formulario desconocido: %1")
                           .arg(parser.value(QStringLiteral("form"))));
            return 2;
        }
        kind = *chosen;
    }

    try {
        Document document(kind);
        DocumentFile::LoadFromFile(document, path);
        FormTemplate form = FormTemplate::forKind(kind);
        const SettingsStore store;
        GeneraFormulario(form, document, kindSpec(kind).editorSize.width(), store,
                         parser.isSet(QStringLiteral("con-fondo")));
        if (pdf)
            FormRenderer::writePdf(form, output, QFileInfo(path).completeBaseName());
        else
            FormRenderer::writeImage(form, dpi, output);
    } catch (const AppError& error) {
        printError(error.message());
        return 1;
    }
    return 0;
}
