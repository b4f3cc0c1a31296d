#include "documents/Windows1252.h"

#include <QList>
#include <QStringDecoder>
#include <QStringList>

namespace cp1252 {
namespace {

// 0x80..0x9F; the five gaps map to the control character of the same value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// Best-fit replacements for characters outside the code page that have no decomposition
// onto a code-page letter.
struct Fallback {
    char32_t codePoint;
    char byte;
};
constexpr Fallback kFallbacks[] = {
    {0x2010, '-'},  {0x2011, '-'}, {0x2012, '-'}, {0x2015, '-'},    {0x2212, '-'},  {0x201B, '\''},
    {0x2032, '\''}, {0x201F, '"'}, {0x2033, '"'}, {0x00A0, ' '},    {0x2002, ' '},  {0x2003, ' '},
    {0x2009, ' '},  {0x200A, ' '}, {0x202F, ' '}, {0x0131, 'i'},    {0x0141, 'L'},  {0x0142, 'l'},
    {0x0110, 'D'},  {0x0111, 'd'}, {0x0126, 'H'}, {0x0127, 'h'},    {0x0166, 'T'},  {0x0167, 't'},
    {0x2044, '/'},  {0x2215, '/'}, {0x2024, '.'}, {0x2219, '\xB7'}, {0x02BC, '\''}, {0x02B9, '\''},
};

} // namespace

QChar toUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHigh[byte - 0x80]);
    return QChar(char16_t(byte));
}

QString decode(QByteArrayView bytes) {
    // Qt's ICU converter gives the same character for all 256 bytes (the five gaps included)
    // and reads a 64 KiB piece in half the time of the table; a Qt built without ICU has no
    // such converter, and the table reads instead.
    QStringDecoder decoder("windows-1252");
    if (decoder.isValid())
        return decoder.decode(bytes);
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (char b : bytes)
        *dst++ = toUnicode(static_cast<unsigned char>(b));
    return out;
}

int fromUnicode(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return 0x80 + i;
    return -1;
}

char substitute(char32_t cp) {
    for (const Fallback& f : kFallbacks)
        if (f.codePoint == cp)
            return f.byte;
    // A letter with marks the code page lacks: fall back to its base letter ("ą" -> "a").
    if (cp <= 0xFFFF) {
        const QString decomposed = QChar(char16_t(cp)).decomposition();
        if (!decomposed.isEmpty()) {
            const char32_t base = decomposed.at(0).unicode();
            const int byte = fromUnicode(base);
            if (byte > 0)
                return char(byte);
            return substitute(base);
        }
    }
    return '?';
}

QByteArray encode(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (char32_t cp : text.toUcs4()) {
        const int byte = fromUnicode(cp);
        out.append(byte >= 0 ? char(byte) : substitute(cp));
    }
    return out;
}

QString lostCharacters(QStringView text) {
    QList<char32_t> seen;
    QStringList changes;
    for (char32_t cp : text.toUcs4()) {
        if (fromUnicode(cp) >= 0 || seen.contains(cp))
            continue;
        seen << cp;
        changes << QStringLiteral("%1 → %2").arg(QString::fromUcs4(&cp, 1),
                                                 toUnicode(uchar(substitute(cp))));
    }
    return changes.join(QStringLiteral(", "));
}

} // namespace cp1252
