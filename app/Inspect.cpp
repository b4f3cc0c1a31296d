#include "Inspect.h"

#include "AppError.h"
#include "CliMessages.h"
#include "Document.h"
#include "DocumentFile.h"
#include "FormKeys.h"
#include "WordCount.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBlock>
#include <cstdio>

namespace {

QString alignmentName(Qt::Alignment alignment) {
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("justify");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

QJsonArray paragraphsJson(const QTextDocument& body) {
    QJsonArray paragraphs;
    for (QTextBlock block = body.begin(); block.isValid(); block = block.next()) {
        QJsonArray runs;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QFont font = format.font().resolve(body.defaultFont());
            runs.append(QJsonObject{
                {"text", fragment.text()},
                {"font", font.family()},
                {"size", font.pointSizeF()},
                {"bold", font.bold()},
                {"italic", font.italic()},
                {"underline", font.underline()},
            });
        }
        paragraphs.append(
            QJsonObject{{"align", alignmentName(block.blockFormat().alignment())}, {"runs", runs}});
    }
    return paragraphs;
}

QJsonObject documentJson(Document& doc) {
    QJsonArray fields;
    for (const QString& name : doc.fieldOrder())
        fields.append(QJsonObject{{"name", name}, {"text", doc.text(name)}});
    const QTextDocument& body = *doc.body();
    QStringList paragraphTexts;
    for (QTextBlock block = body.begin(); block.isValid(); block = block.next())
        paragraphTexts.append(block.text());
    const int words = countBodyWordsInPlace(*doc.body(), bodyLayoutWidth(doc.kind()));
    const QJsonValue date = doc.kindInfo().hasDate() && doc.date().isValid()
                                ? QJsonValue(doc.date().toString(Qt::ISODate))
                                : QJsonValue(QJsonValue::Null);
    return QJsonObject{
        {"kind", kindName(doc.kind())},
        {"fields", fields},
        {"date", date},
        {"body", QJsonObject{{"text", paragraphTexts.join(QLatin1Char('\n'))},
                             {"words", words},
                             {"band", QString::fromUtf8(wordBandSpec(wordBand(words)).name)},
                             {"paragraphs", paragraphsJson(body)}}},
    };
}

} // namespace

int runInspect(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("inspect"), QStringLiteral("Muestra un documento como JSON.")});
    parser.addOption({QStringLiteral("form"),
                      QStringLiteral("Formulario: telegrama, ca, oca o andreani."),
                      QStringLiteral("form")});
    parser.addPositionalArgument(QStringLiteral("archivo"), QStringLiteral("Archivo .frt o .frd"));
    if (!parser.parse(arguments)) {
        printError(parser.errorText());
        return 1;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) {
        printError(QStringLiteral(
            "Uso: correo-veldoran --inspect [--form telegrama|ca|oca|andreani] ARCHIVO"));
        return 1;
    }
    const QString path = files.first();

    std::optional<DocumentKind> kind;
    if (parser.isSet(QStringLiteral("form"))) {
        const QString form = parser.value(QStringLiteral("form")).toLower();
        kind = kindOfFormKey(form);
        if (!kind) {
            printError(QStringLiteral("Formulario desconocido: %1").arg(form));
            return 1;
        }
    } else {
        kind = kindOfFile(path);
    }

    Document doc(*kind);
    try {
        DocumentFile::LoadFromFile(doc, path);
    } catch (const AppError& error) {
        printError(error.message());
        return 1;
    }
    const QByteArray json = QJsonDocument(documentJson(doc)).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return 0;
}
