#include "documents/DocumentFile.h"

#include "documents/AppError.h"
#include "documents/Document.h"
#include "documents/ReadFailure.h"
#include "documents/RegularFile.h"
#include "documents/Rtf.h"
#include "documents/SafeWrite.h"
#include "documents/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QtEndian>
#include <cerrno>
#include <cmath>
#include <memory>

namespace {

// Bytes that are no document, whatever file they came from: the message says what is wrong
// with them ("El documento está dañado: …"); loading a file names the file instead.
class Damaged : public AppError {
public:
    explicit Damaged(const QString& reason)
        : AppError(QStringLiteral("El documento está dañado: %1.").arg(reason)), m_reason(reason) {}
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};

QByteArray fieldList(const Document& doc) {
    const bool named = doc.kindInfo().fileVariant == FileVariant::Named;
    QString lines;
    for (const QString& name : doc.fieldOrder()) {
        if (named)
            lines += name + QLatin1Char('=');
        lines += doc.text(name);
        lines += QLatin1String("\r\n");
    }
    return cp1252::encode(lines);
}

QByteArray header(const QByteArray& list) {
    QByteArray out(4, '\0');
    qToLittleEndian<qint32>(qint32(list.size()), out.data());
    return out + list;
}

// The field list as text: a byte-order mark picks UTF-8 or UTF-16, else Windows-1252.
QString decodeFieldList(QByteArrayView bytes) {
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.sliced(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                                   : QStringDecoder::Utf16BE);
        text = decoder(bytes.sliced(2));
    } else {
        text = cp1252::decode(bytes);
    }
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

// CR LF, a lone CR and a lone LF each end a line; a break at the very end adds no line.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// The new field texts, in field order, as loading gives them to the document: for each field
// the first line "Name=..." whose name matches it, compared without regard to case. One pass
// over the lines, however many there are.
QList<std::pair<QString, QString>> namedFields(const Document& doc, const QStringList& lines) {
    QHash<QString, qsizetype> fieldIndex;
    for (qsizetype i = 0; i < doc.fieldOrder().size(); ++i)
        fieldIndex.insert(doc.fieldOrder().at(i).toCaseFolded(), i);
    QList<std::pair<QString, QString>> out;
    for (const QString& name : doc.fieldOrder())
        out.append({name, QString()});
    QList<bool> found(out.size(), false);
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const auto it = fieldIndex.constFind(line.left(eq).toCaseFolded());
        if (it == fieldIndex.cend() || found.at(*it))
            continue;
        found[*it] = true;
        out[*it].second = line.mid(eq + 1);
    }
    return out;
}

QList<std::pair<QString, QString>> positionalFields(const Document& doc, const QStringList& lines) {
    QList<std::pair<QString, QString>> out;
    const QStringList& order = doc.fieldOrder();
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (i >= lines.size())
            throw Damaged(QStringLiteral("tiene %1 de los %2 campos de un telegrama")
                              .arg(lines.size())
                              .arg(order.size()));
        out.append({order.at(i), lines.at(i)});
    }
    return out;
}

bool isRtf(QByteArrayView body) {
    return body.size() >= 5 &&
           QByteArrayView(body.first(5)).compare("{\\rtf", Qt::CaseInsensitive) == 0;
}

// Plain text in Windows-1252, one paragraph per line, in the body's default font. Bytes
// that are no text at all (NUL) make it fail, so binary garbage is refused, not shown.
void readPlainText(QByteArrayView bytes, QTextDocument& doc) {
    if (bytes.contains('\0'))
        throw rtf::RtfError("not text");
    // Measured before anything is made of them: each line becomes a paragraph, each byte
    // but the line breaks a character.
    qsizetype lineCount = 1;
    qsizetype breakBytes = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        ++breakBytes;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue; // CR LF ends one line
        if (++lineCount > rtf::kMaxParagraphs)
            throw rtf::LimitError(rtf::tooManyParagraphsMessage().toStdString());
    }
    if (bytes.size() - breakBytes > rtf::kMaxCharacters)
        throw rtf::LimitError(rtf::tooManyCharactersMessage().toStdString());
    doc.clear();
    QTextCursor cursor(&doc);
    cursor.beginEditBlock(); // one change for the whole text, not one per line
    const QStringList lines = splitLines(cp1252::decode(bytes));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.insertText(lines.at(i));
    }
    cursor.endEditBlock();
}

// "El cuerpo tiene…" as the continuation of a sentence: "el cuerpo tiene…".
QString lowerFirst(const QString& sentence) {
    return sentence.left(1).toLower() + sentence.mid(1);
}

QString spanishNumber(qsizetype n) {
    return QLocale(QLocale::Spanish, QLocale::Argentina).toString(n);
}

// Refuses a body with a paragraph longer than kMaxParagraphLength, or a run of text longer
// than kMaxWordLength where no line may break (no space, no break between ideographs): the
// editor would measure the whole run again for every line it wraps. The break opportunities are
// Unicode's, as Qt's own line breaking finds them.
void checkBodyShape(const QTextDocument& body) {
    qsizetype longest = 0;
    for (QTextBlock block = body.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (text.size() > DocumentFile::kMaxParagraphLength)
            throw AppError(
                QStringLiteral("El cuerpo tiene un párrafo de %1 caracteres; el máximo es %2.")
                    .arg(spanishNumber(text.size()),
                         spanishNumber(DocumentFile::kMaxParagraphLength)));
        if (text.size() <= DocumentFile::kMaxWordLength)
            continue;
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        qsizetype previous = 0;
        for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
            qsizetype end = at; // the spaces after a word hang past the line's end
            while (end > previous && text.at(end - 1).isSpace())
                --end;
            longest = qMax(longest, end - previous);
            previous = at;
        }
    }
    if (longest > DocumentFile::kMaxWordLength)
        throw AppError(
            QStringLiteral(
                "El cuerpo tiene un texto de %1 caracteres sin espacios; el máximo es %2.")
                .arg(spanishNumber(longest), spanishNumber(DocumentFile::kMaxWordLength)));
}

void readRtf(QByteArrayView bytes, QTextDocument& doc) {
    rtf::read(bytes, doc);
}

// The body read once, into a document of its own: RTF for "{\rtf", plain text otherwise, each
// falling back to the other. Nothing is shown while it is read, so the text is laid out once,
// when the finished body replaces the old one.
std::unique_ptr<QTextDocument> readBody(const Document& doc, QByteArrayView body) {
    using Reader = void (*)(QByteArrayView, QTextDocument&);
    const Reader first = isRtf(body) ? readRtf : readPlainText;
    const Reader second = first == readRtf ? readPlainText : readRtf;
    for (Reader reader : {first, second}) {
        std::unique_ptr<QTextDocument> scratch = doc.newBody();
        try {
            reader(body, *scratch);
            checkBodyShape(*scratch);
            return scratch;
        } catch (const rtf::LimitError& e) {
            throw AppError(QString::fromUtf8(e.what()));
        } catch (const rtf::RtfError&) {
        }
    }
    throw Damaged(QStringLiteral("su cuerpo no es RTF ni texto"));
}

// "64 MB", "140,3 MB", or the exact count of bytes where tenths of a megabyte would hide the
// difference from the ceiling ("67.108.865 bytes").
QString megabytes(qint64 bytes) {
    constexpr qint64 kMiB = 1024 * 1024;
    const QLocale spanish(QLocale::Spanish, QLocale::Argentina);
    if (bytes % kMiB == 0)
        return spanish.toString(bytes / kMiB) + QStringLiteral(" MB");
    const double mb = double(bytes) / kMiB;
    if (mb - std::floor(mb) < 0.05 || std::ceil(mb) - mb < 0.05)
        return spanish.toString(bytes) + QStringLiteral(" bytes");
    return spanish.toString(mb, 'f', 1) + QStringLiteral(" MB");
}

// Refuses to write what a load would refuse, so every file the program writes opens again:
// the body's shape and counts and the file's sizes, against the limits the load applies.
void checkReadableAgain(const Document& doc, qsizetype fieldListSize, qsizetype fileSize) {
    if (fieldListSize > DocumentFile::kMaxFieldListSize)
        throw AppError(
            QStringLiteral("La lista de campos ocuparía %1; el máximo es %2.")
                .arg(megabytes(fieldListSize), megabytes(DocumentFile::kMaxFieldListSize)));
    if (fileSize > DocumentFile::kMaxFileSize)
        throw AppError(QStringLiteral("El archivo ocuparía %1; el máximo es %2.")
                           .arg(megabytes(fileSize), megabytes(DocumentFile::kMaxFileSize)));
    const QTextDocument& body = *doc.body();
    // The reader counts the \par the writer puts after every paragraph but a last one with
    // text.
    const int paragraphBreaks = body.blockCount() - (body.lastBlock().length() > 1 ? 1 : 0);
    if (paragraphBreaks >= rtf::kMaxParagraphs)
        throw AppError(rtf::tooManyParagraphsMessage());
    // The paragraph breaks and the document's closing one are no characters of the text.
    if (body.characterCount() - body.blockCount() > rtf::kMaxCharacters)
        throw AppError(rtf::tooManyCharactersMessage());
    QSet<QString> families;
    for (QTextBlock block = body.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            for (const QString& family : it.fragment().charFormat().fontFamilies().toStringList())
                families.insert(family);
    if (families.size() > rtf::kMaxFontsUsed)
        throw AppError(rtf::tooManyFontsMessage());
    checkBodyShape(body);
}

} // namespace

namespace DocumentFile {

QByteArray toBytes(const Document& doc) {
    const QByteArray list = fieldList(doc);
    const QByteArray body = rtf::write(*doc.body());
    checkReadableAgain(doc, list.size(), 4 + list.size() + body.size());
    return header(list) + body;
}

void fromBytes(Document& doc, QByteArrayView bytes) {
    // Everything is read and checked before the document changes.
    if (bytes.size() < 4)
        throw Damaged(QStringLiteral("es más corto que su encabezado"));
    const qint32 n = qFromLittleEndian<qint32>(bytes.data());
    if (n <= 0)
        throw Damaged(QStringLiteral("su encabezado no indica ningún campo"));
    if (n > bytes.size() - 4)
        throw Damaged(QStringLiteral("termina antes de lo que indica su encabezado"));
    if (n > kMaxFieldListSize)
        throw AppError(QStringLiteral("La lista de campos ocupa %1; el máximo es %2.")
                           .arg(megabytes(n), megabytes(kMaxFieldListSize)));
    const QStringList lines = splitLines(decodeFieldList(bytes.sliced(4, n)));
    const auto fields = doc.kindInfo().fileVariant == FileVariant::Named
                            ? namedFields(doc, lines)
                            : positionalFields(doc, lines);
    std::unique_ptr<QTextDocument> body = readBody(doc, bytes.sliced(4 + n));

    // Fields in field order, so each lower copy ends with its own stored text.
    for (const auto& [name, value] : fields)
        doc.setText(name, value);
    doc.replaceBody(std::move(body));
}

void SaveToFile(const Document& doc, const QString& aFn) {
    const QByteArray head = header(fieldList(doc));
    const QByteArray body = rtf::write(*doc.body());
    try {
        checkReadableAgain(doc, head.size() - 4, head.size() + body.size());
    } catch (const AppError& e) {
        throw AppError(QStringLiteral("No se guardó «%1»: %2 Un archivo así no podría volver a "
                                      "abrirse; el archivo anterior, si lo había, queda como "
                                      "estaba.")
                           .arg(QFileInfo(aFn).fileName(), lowerFirst(e.message())));
    }
    // A failure names the file and the reason: "No se pudo escribir «carta.frd»: el disco está
    // lleno. …".
    SafeWrite::writeFile(aFn, [&](QFileDevice& file) {
        SafeWrite::writeAll(file, head);
        SafeWrite::writeAll(file, body);
    });
}

void openRegularFile(QFile& file, const QString& path, qint64 maxSize) {
    RegularFile::open(file, path);
    const qint64 size = file.size();
    if (size > maxSize)
        throw FileRefused(path, QStringLiteral("el archivo ocupa %1; el máximo es %2")
                                    .arg(megabytes(size), megabytes(maxSize)));
}

FileRefused grewPastCeiling(const QString& path, qint64 maxSize) {
    return FileRefused(path, QStringLiteral("el archivo ocupa más de %1").arg(megabytes(maxSize)));
}

QByteArray readRegularFile(const QString& path, qint64 maxSize) {
    QFile file;
    openRegularFile(file, path, maxSize);
    // Read to the ceiling and one byte past it: a file that grew since it was measured is
    // refused all the same.
    QByteArray bytes = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw FileRefused(path, readFailureReason(path));
    if (bytes.size() > maxSize)
        throw grewPastCeiling(path, maxSize);
    return bytes;
}

void LoadFromFile(Document& doc, const QString& aFn) {
    const QByteArray bytes = readRegularFile(aFn, kMaxFileSize);
    const QString name = QDir::toNativeSeparators(aFn);
    try {
        fromBytes(doc, bytes);
    } catch (const Damaged& e) {
        throw FileUnread(QStringLiteral("«%1» está dañado: %2.").arg(name, e.reason()),
                         QStringLiteral("el archivo está dañado: %1").arg(e.reason()));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const AppError& e) {
        // A document larger in shape than any letter: "El cuerpo tiene más de …".
        const QString reason = lowerFirst(e.message()).chopped(1);
        throw FileUnread(QStringLiteral("No se abrió «%1»: %2.").arg(name, reason), reason);
    }
}

QString whyNotRead(const QString& path, const AppError& failure) {
    Q_UNUSED(path);
    if (const auto* unread = dynamic_cast<const FileUnread*>(&failure))
        return unread->reason();
    if (const auto* damaged = dynamic_cast<const Damaged*>(&failure))
        return QStringLiteral("el archivo está dañado: %1").arg(damaged->reason());
    QString reason = lowerFirst(failure.message());
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

} // namespace DocumentFile
