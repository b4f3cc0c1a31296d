#include "Csv.h"

#include "DocumentFile.h"
#include "Windows1252.h"

#include <QStringDecoder>

namespace csv {

namespace {

QString decode(QByteArrayView bytes, bool& windows1252) {
    windows1252 = false;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    windows1252 = true;
    return cp1252::decode(bytes);
}

AppError lineError(int line, const QString& what) {
    return AppError(QStringLiteral("Línea %1: %2").arg(line).arg(what));
}

// The separator the header row uses more, outside quotes: ',' or ';' (',' when neither).
QChar detectSeparator(QStringView text) {
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

// Splits the text into records of fields, each with the line it starts on.
QList<Row> records(QStringView text, QChar separator) {
    QList<Row> out;
    Row row;
    QString field;
    int line = 1;
    row.line = 1;
    bool fieldStarted = false; // the record has a field under way (even an empty one)
    bool fieldQuoted = false;  // the field under way was quoted
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto endField = [&] {
        row.fields.append(field);
        field.clear();
        fieldStarted = false;
        fieldQuoted = false;
    };
    const auto endRecord = [&] {
        const bool blank = row.fields.isEmpty() && !fieldStarted && field.isEmpty();
        if (!blank) {
            endField();
            out.append(row);
        }
        row = Row();
        field.clear();
        fieldStarted = false;
        fieldQuoted = false;
    };
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            if (fieldQuoted || !field.isEmpty())
                throw lineError(line,
                                QStringLiteral("hay comillas dentro de un campo sin comillas."));
            const int opened = line;
            ++i;
            for (;;) {
                if (i >= n)
                    throw lineError(opened,
                                    QStringLiteral("las comillas abiertas aquí no se cierran."));
                const QChar q = text[i];
                if (q == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (q == QLatin1Char('\n') ||
                    (q == QLatin1Char('\r') && !(i + 1 < n && text[i + 1] == QLatin1Char('\n'))))
                    ++line;
                field += q;
                ++i;
            }
            fieldStarted = true;
            fieldQuoted = true;
            // After the closing quote: a separator, the end of the line or of the file.
            if (i < n && text[i] != separator && text[i] != QLatin1Char('\n') &&
                text[i] != QLatin1Char('\r'))
                throw lineError(line,
                                QStringLiteral("hay texto después de las comillas de cierre."));
            continue;
        }
        if (c == separator) {
            endField();
            fieldStarted = true; // a field follows, even if empty
            ++i;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            endRecord();
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            ++i;
            ++line;
            row.line = line;
            continue;
        }
        field += c;
        ++i;
    }
    endRecord();
    return out;
}

} // namespace

Table read(QByteArrayView bytes) {
    Table table;
    const QString text = decode(bytes, table.windows1252);
    table.separator = detectSeparator(text);
    QList<Row> all = records(text, table.separator);
    if (all.isEmpty())
        throw AppError(QStringLiteral("El archivo de datos está vacío."));
    table.header = all.takeFirst().fields;
    for (QString& name : table.header)
        name = name.trimmed();
    for (Row& row : all) {
        if (row.fields.size() > table.header.size())
            throw lineError(row.line, QStringLiteral("la fila tiene %1 campos y el encabezado %2.")
                                          .arg(row.fields.size())
                                          .arg(table.header.size()));
        while (row.fields.size() < table.header.size())
            row.fields.append(QString());
        for (qsizetype column = 0; column < row.fields.size(); ++column)
            if (row.fields.at(column).size() > kMaxValueLength)
                throw lineError(row.line,
                                QStringLiteral("el valor de «%1» tiene %2 caracteres; el máximo es "
                                               "%3.")
                                    .arg(table.header.value(column))
                                    .arg(row.fields.at(column).size())
                                    .arg(kMaxValueLength));
    }
    if (all.isEmpty())
        throw AppError(QStringLiteral("El archivo de datos no tiene filas."));
    table.rows = std::move(all);
    return table;
}

Table readFile(const QString& path) {
    return read(DocumentFile::readRegularFile(path, kMaxFileSize));
}

} // namespace csv
