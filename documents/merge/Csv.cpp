#include "Csv.h"

#include "DocumentFile.h"
#include "Windows1252.h"

namespace csv {

namespace {

// Where UTF-8 first breaks in `bytes` (-1: nowhere), and whether some multi-byte sequence
// before or after it is valid UTF-8, which Windows-1252 text almost never holds by chance.
struct Utf8Scan {
    qsizetype firstInvalid = -1;
    bool hasMultiByte = false;
};

Utf8Scan scanUtf8(QByteArrayView bytes) {
    Utf8Scan scan;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF; // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            valid = k == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
        }
        if (valid) {
            scan.hasMultiByte = true;
            i += length;
        } else {
            if (scan.firstInvalid < 0)
                scan.firstInvalid = i;
            ++i;
        }
    }
    return scan;
}

// The line, from 1, that the byte at `offset` lies on (a line ends at LF, CR LF or a lone CR).
int lineAt(QByteArrayView bytes, qsizetype offset) {
    int line = 1;
    for (qsizetype i = 0; i < offset; ++i)
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    return line;
}

QString decode(QByteArrayView bytes, Table& table) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    const Utf8Scan scan = scanUtf8(bytes);
    if (scan.firstInvalid < 0)
        return QString::fromUtf8(bytes);
    table.windows1252 = true;
    // Valid UTF-8 beside bytes that are not: a file pieced together from two sources, or
    // damaged. Read as Windows-1252, the UTF-8 parts show as "Ã±"-like pairs, so say where.
    if (scan.hasMultiByte)
        table.warnings << QStringLiteral("El archivo de datos mezcla UTF-8 con otra codificación "
                                         "y se leyó como Windows-1252; revise los acentos y las "
                                         "eñes (el primer carácter que no es UTF-8 está en la "
                                         "línea %1).")
                              .arg(lineAt(bytes, scan.firstInvalid));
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
    const QString text = decode(bytes, table);
    table.separator = detectSeparator(text);
    QList<Row> all = records(text, table.separator);
    if (all.isEmpty())
        throw AppError(QStringLiteral("El archivo de datos está vacío."));
    table.header = all.takeFirst().fields;
    for (QString& name : table.header)
        name = name.trimmed();
    int number = 0;
    for (Row& row : all) {
        row.number = ++number;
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
