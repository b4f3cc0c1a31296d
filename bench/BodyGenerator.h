#pragma once

#include <QByteArray>
#include <QStringView>
#include <QtGlobal>
#include <map>

class Document;
class QTextDocument;

// Bodies for the benchmarks, the same on every run and every machine.
namespace bench {

// How often each character above U+00FF occurs in a text, by code point.
using CharCounts = std::map<char32_t, qint64>;

CharCounts countNonLatin1(QStringView text);
qint64 total(const CharCounts& counts);
// How many of the characters in `expected` occur in `actual`, each at most as often as
// `expected` has it.
qint64 found(const CharCounts& expected, const CharCounts& actual);

// Which words a generated body holds: Spanish with Cyrillic, Greek, CJK and emoji words among
// them, or Spanish alone, as a letter from Argentina is.
enum class Words { Mixed, Spanish };

// Appends `paragraphs` paragraphs of text to `doc`: runs in several fonts, sizes, colours,
// bold, italic and underline, paragraphs in all four alignments.
void appendMixedParagraphs(QTextDocument& doc, int paragraphs, Words words = Words::Mixed);

struct LargeBody {
    QByteArray rtf;       // as rtf::write writes it
    int paragraphs = 0;   // how many appendMixedParagraphs put in
    CharCounts nonLatin1; // the characters above U+00FF it holds
};

// A body of at least `minParagraphs` paragraphs whose RTF is about `targetBytes` long.
LargeBody makeLargeBody(qint64 targetBytes = 5 * 1024 * 1024, int minParagraphs = 20'000,
                        Words words = Words::Mixed);

// Fills a carta documento as users do: both addresses and a one-page letter of about 350 words
// with a bold heading, an underlined and an italic phrase and a right-aligned signature.
void fillLetter(Document& doc);

} // namespace bench
