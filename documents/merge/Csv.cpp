#include "documents/merge/Csv.h"

#include "documents/DocumentFile.h"
#include "documents/ReadFailure.h"
#include "documents/Windows1252.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <limits>
#include <optional>

namespace csv {

namespace {

// The piece of the file read at a time.
constexpr qint64 kPieceSize = 64 * 1024;

// A file's bytes a piece at a time, from a chosen offset, refused past the ceiling.
class Pieces {
public:
    Pieces(QIODevice& device, const QString& path, qint64 ceiling)
        : m_device(device), m_path(path), m_ceiling(ceiling) {}
    void restart(qint64 offset) {
        if (!m_device.seek(offset))
            throw failed();
        m_offset = offset;
    }
    // The next piece; empty at the end of the file.
    QByteArray next() {
        QByteArray piece = m_device.read(kPieceSize);
        if (piece.isEmpty() && !m_device.atEnd())
            throw failed();
        m_offset += piece.size();
        if (m_offset > m_ceiling)
            throw DocumentFile::grewPastCeiling(m_path, m_ceiling);
        return piece;
    }

private:
    FileUnread failed() const {
        const QString reason = readFailureReason(m_path);
        return FileUnread(QStringLiteral("No se pudo leer «%1»: %2.")
                              .arg(QDir::toNativeSeparators(m_path), reason),
                          reason);
    }
    QIODevice& m_device;
    QString m_path;
    qint64 m_ceiling;
    qint64 m_offset = 0;
};

// Whether a file's bytes are UTF-8, fed a piece at a time: where UTF-8 first breaks (-1:
// nowhere), and whether some multi-byte sequence is valid UTF-8, which Windows-1252 text almost
// never holds by chance.
class Utf8Scan {
public:
    qint64 firstInvalid = -1;
    bool hasMultiByte = false;

    // `last`: the file ends with this piece, so a sequence cut at its end is broken.
    void feed(QByteArrayView piece, bool last) {
        if (firstInvalid >= 0 && hasMultiByte)
            return; // nothing more to learn
        // Qt's decoder checks a piece five times faster than the scan below, but tells only
        // that something was wrong, not where: the scan runs on a piece it finds fault with,
        // on every piece after that and on the last one, where a cut sequence is broken.
        if (firstInvalid < 0 && !last) {
            const QString text = m_decoder.decode(piece);
            if (!m_decoder.hasError()) {
                if (!hasMultiByte)
                    hasMultiByte = std::any_of(text.cbegin(), text.cend(),
                                               [](QChar c) { return c.unicode() >= 0x80; });
                keepCut(piece);
                return;
            }
        }
        scan(piece, last);
    }

private:
    // After a piece the decoder took whole: the start of a sequence it ends with, which the
    // scan needs should the next piece be at fault.
    void keepCut(QByteArrayView piece) {
        // A cut sequence is at most three bytes, in the last ones of the earlier cut and the
        // piece.
        const qsizetype before = m_cut.size();
        m_cut.append(piece.last(std::min<qsizetype>(3, piece.size())));
        const qsizetype tail = m_cut.size();
        qsizetype cut = 0;
        for (qsizetype k = 1; k <= std::min<qsizetype>(3, tail); ++k) {
            const auto byte = static_cast<unsigned char>(m_cut[tail - k]);
            if (byte >= 0x80 && byte <= 0xBF)
                continue; // a continuation byte
            const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            if (length > k)
                cut = k;
            break;
        }
        m_offset += before + piece.size() - cut;
        m_cut = m_cut.last(cut);
    }

    void scan(QByteArrayView piece, bool last) {
        QByteArray bytes = m_cut;
        bytes.append(piece);
        const qsizetype n = bytes.size();
        qsizetype i = 0;
        while (i < n) {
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
            const qsizetype have = std::min<qsizetype>(length, n - i);
            bool valid = length > 0;
            for (qsizetype k = 1; valid && k < have; ++k) {
                const auto next = static_cast<unsigned char>(bytes[i + k]);
                valid = k == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
            }
            if (valid && have < length) {
                if (!last)
                    break; // the rest of the sequence is in the next piece
                valid = false;
            }
            if (valid) {
                hasMultiByte = true;
                i += length;
            } else {
                if (firstInvalid < 0)
                    firstInvalid = m_offset + i;
                ++i;
            }
        }
        m_cut = bytes.sliced(i);
        m_offset += i;
    }

    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom};
    QByteArray m_cut;    // a sequence begun at the end of the last piece
    qint64 m_offset = 0; // the file offset of m_cut's first byte
};

// The line, from 1, that the byte at `offset` lies on (a line ends at LF, CR LF or a lone CR).
int lineAt(Pieces& pieces, qint64 offset) {
    pieces.restart(0);
    int line = 1;
    bool afterCr = false;
    qint64 at = 0;
    for (QByteArray piece = pieces.next(); !piece.isEmpty() && at < offset; piece = pieces.next())
        for (qsizetype i = 0; i < piece.size() && at < offset; ++i, ++at) {
            if (afterCr && piece[i] != '\n')
                ++line;
            afterCr = piece[i] == '\r';
            if (piece[i] == '\n')
                ++line;
        }
    // The byte at `offset` is no LF: it is not UTF-8.
    return afterCr ? line + 1 : line;
}

AppError lineError(int line, const QString& what) {
    return AppError(QStringLiteral("Línea %1: %2").arg(line).arg(what));
}

// The file's text, decoded a piece at a time, read a character at a time with a look ahead.
class Text {
public:
    Text(Pieces& pieces, qint64 start, bool windows1252)
        : m_pieces(pieces), m_start(start), m_windows1252(windows1252) {
        restart();
    }
    void restart() {
        m_pieces.restart(m_start);
        m_utf8 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        m_text.clear();
        m_at = 0;
    }
    // Whether there is a character `ahead` of the current one (0: the current one).
    bool has(qsizetype ahead = 0) { return m_at + ahead < m_text.size() || fill(ahead); }
    QChar at(qsizetype ahead = 0) const { return m_text.at(m_at + ahead); }
    void advance(qsizetype count = 1) { m_at += count; }

private:
    bool fill(qsizetype ahead) {
        while (m_at + ahead >= m_text.size()) {
            const QByteArray piece = m_pieces.next();
            if (piece.isEmpty())
                return false;
            m_text.remove(0, m_at);
            m_at = 0;
            m_text += m_windows1252 ? cp1252::decode(piece) : m_utf8.decode(piece);
        }
        return true;
    }
    Pieces& m_pieces;
    qint64 m_start;
    bool m_windows1252;
    QStringDecoder m_utf8;
    QString m_text;
    qsizetype m_at = 0;
};

// The separator the header row uses more, outside quotes: ',' or ';' (',' when neither). The
// header is the first line that is not blank, as the records skip blank lines.
QChar detectSeparator(Text& text) {
    int commas = 0, semicolons = 0;
    bool quoted = false;
    bool begun = false;
    for (; text.has(); text.advance()) {
        const QChar c = text.at();
        const bool lineEnd = c == QLatin1Char('\n') || c == QLatin1Char('\r');
        if (!begun && lineEnd)
            continue;
        begun = true;
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && lineEnd)
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

// The text's records of fields, each with the line it starts on, one at a time.
class Records {
public:
    Records(Text& text, QChar separator) : m_text(text), m_separator(separator) {}
    void restart() {
        m_text.restart();
        m_line = 1;
    }
    // The next record into `row` (its fields and line); false at the end of the text. Blank
    // lines are skipped.
    bool next(Row& row);

private:
    Text& m_text;
    QChar m_separator;
    int m_line = 1;
};

bool Records::next(Row& row) {
    row = Row();
    row.line = m_line;
    QString field;
    bool fieldStarted = false; // the record has a field under way (even an empty one)
    bool fieldQuoted = false;  // the field under way was quoted
    const auto blank = [&] { return row.fields.isEmpty() && !fieldStarted && field.isEmpty(); };
    const auto endField = [&] {
        row.fields.append(field);
        field.clear();
        fieldStarted = false;
        fieldQuoted = false;
    };
    for (;;) {
        if (!m_text.has()) {
            if (blank())
                return false;
            endField();
            return true;
        }
        const QChar c = m_text.at();
        if (c == QLatin1Char('"')) {
            if (fieldQuoted || !field.isEmpty())
                throw lineError(m_line,
                                QStringLiteral("hay comillas dentro de un campo sin comillas."));
            const int opened = m_line;
            m_text.advance();
            for (;;) {
                if (!m_text.has())
                    throw lineError(opened,
                                    QStringLiteral("las comillas abiertas aquí no se cierran."));
                const QChar q = m_text.at();
                if (q == QLatin1Char('"')) {
                    if (m_text.has(1) && m_text.at(1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        m_text.advance(2);
                        continue;
                    }
                    m_text.advance();
                    break;
                }
                if (q == QLatin1Char('\n') ||
                    (q == QLatin1Char('\r') &&
                     !(m_text.has(1) && m_text.at(1) == QLatin1Char('\n'))))
                    ++m_line;
                field += q;
                m_text.advance();
            }
            fieldStarted = true;
            fieldQuoted = true;
            // After the closing quote: a separator, the end of the line or of the file.
            if (m_text.has() && m_text.at() != m_separator && m_text.at() != QLatin1Char('\n') &&
                m_text.at() != QLatin1Char('\r'))
                throw lineError(m_line,
                                QStringLiteral("hay texto después de las comillas de cierre."));
            continue;
        }
        if (c == m_separator) {
            endField();
            fieldStarted = true; // a field follows, even if empty
            m_text.advance();
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            const bool blankLine = blank();
            if (c == QLatin1Char('\r') && m_text.has(1) && m_text.at(1) == QLatin1Char('\n'))
                m_text.advance();
            m_text.advance();
            ++m_line;
            if (!blankLine) {
                endField();
                return true;
            }
            row.line = m_line;
            continue;
        }
        field += c;
        m_text.advance();
    }
}

} // namespace

struct Reader::Private {
    QFile file;
    QBuffer buffer;
    std::optional<Pieces> pieces;
    std::optional<Text> text;
    std::optional<Records> records;
    QStringList header;
    QChar separator;
    bool windows1252 = false;
    QStringList warnings;
    int rowsRead = 0;
    qsizetype rowCount = 0;

    void open(QIODevice& device, const QString& path, qint64 ceiling);
};

void Reader::Private::open(QIODevice& device, const QString& path, qint64 ceiling) {
    pieces.emplace(device, path, ceiling);
    const bool byteOrderMark = device.peek(3) == "\xEF\xBB\xBF";
    if (!byteOrderMark) {
        Utf8Scan scan;
        QByteArray piece = pieces->next();
        while (!piece.isEmpty()) {
            QByteArray following = pieces->next();
            scan.feed(piece, following.isEmpty());
            piece = std::move(following);
        }
        if (scan.firstInvalid >= 0) {
            windows1252 = true;
            // Valid UTF-8 beside bytes that are not: a file pieced together from two sources,
            // or damaged. Read as Windows-1252, the UTF-8 parts show as "Ã±"-like pairs, so
            // say where.
            if (scan.hasMultiByte)
                warnings << QStringLiteral("El archivo de datos mezcla UTF-8 con otra "
                                           "codificación y se leyó como Windows-1252; revise los "
                                           "acentos y las eñes (el primer carácter que no es "
                                           "UTF-8 está en la línea %1).")
                                .arg(lineAt(*pieces, scan.firstInvalid));
        }
    }
    text.emplace(*pieces, byteOrderMark ? 3 : 0, windows1252);
    separator = detectSeparator(*text);
    records.emplace(*text, separator);
    records->restart();
    Row headerRow;
    if (!records->next(headerRow))
        throw AppError(QStringLiteral("El archivo de datos está vacío."));
    header = headerRow.fields;
    for (QString& name : header)
        name = name.trimmed();
}

Reader::Reader(const QString& path) : d(std::make_unique<Private>()) {
    DocumentFile::openRegularFile(d->file, path, kMaxFileSize);
    d->open(d->file, path, kMaxFileSize);
    checkEveryRow();
}

Reader::Reader(QByteArrayView bytes) : d(std::make_unique<Private>()) {
    d->buffer.setData(QByteArray::fromRawData(bytes.data(), bytes.size()));
    d->buffer.open(QIODevice::ReadOnly);
    d->open(d->buffer, QString(), std::numeric_limits<qint64>::max());
    checkEveryRow();
}

Reader::~Reader() = default;

void Reader::checkEveryRow() {
    for (Row row; next(row);)
        ++d->rowCount;
    if (d->rowCount == 0)
        throw AppError(QStringLiteral("El archivo de datos no tiene filas."));
    rewind();
}

qsizetype Reader::rowCount() const {
    return d->rowCount;
}

const QStringList& Reader::header() const {
    return d->header;
}

QChar Reader::separator() const {
    return d->separator;
}

bool Reader::windows1252() const {
    return d->windows1252;
}

const QStringList& Reader::warnings() const {
    return d->warnings;
}

bool Reader::next(Row& row) {
    if (!d->records->next(row))
        return false;
    row.number = ++d->rowsRead;
    const QStringList& header = d->header;
    if (row.fields.size() > header.size())
        throw lineError(row.line, QStringLiteral("la fila tiene %1 campos y el encabezado %2.")
                                      .arg(row.fields.size())
                                      .arg(header.size()));
    while (row.fields.size() < header.size())
        row.fields.append(QString());
    for (qsizetype column = 0; column < row.fields.size(); ++column)
        if (row.fields.at(column).size() > kMaxValueLength)
            throw lineError(row.line,
                            QStringLiteral("el valor de «%1» tiene %2 caracteres; el máximo es %3.")
                                .arg(header.value(column))
                                .arg(row.fields.at(column).size())
                                .arg(kMaxValueLength));
    return true;
}

void Reader::rewind() {
    d->records->restart();
    d->rowsRead = 0;
    Row header;
    d->records->next(header);
}

namespace {

Table everyRow(Reader& reader) {
    Table table;
    table.header = reader.header();
    table.separator = reader.separator();
    table.windows1252 = reader.windows1252();
    table.warnings = reader.warnings();
    for (Row row; reader.next(row);)
        table.rows.append(std::move(row));
    return table;
}

} // namespace

Table read(QByteArrayView bytes) {
    Reader reader(bytes);
    return everyRow(reader);
}

Table readFile(const QString& path) {
    Reader reader(path);
    return everyRow(reader);
}

} // namespace csv
