#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

// The Windows-1252 code page, both ways: the five bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D that
// have no letter map to the control characters of the same value, so every byte survives a
// round trip.
namespace cp1252 {

// The character a byte stands for.
QChar toUnicode(unsigned char byte);
QString decode(QByteArrayView bytes);

// The byte for a character, or -1 when the code page has no such character.
int fromUnicode(char32_t codePoint);

// Encodes text; a character the code page lacks becomes its closest equivalent
// (a letter without its accent, a plain quote for a typographic one) or else '?'.
QByteArray encode(QStringView text);

// The closest representable byte for a character the code page lacks, or '?'.
char substitute(char32_t codePoint);

// What the code page makes of the characters of `text` it lacks, each once, in the order
// they first appear: "王 → ?, Ł → L"; empty when the text survives whole.
QString lostCharacters(QStringView text);

} // namespace cp1252
