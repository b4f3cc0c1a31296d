#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

class QTextDocument;

// Words are what lies between spaces, CRs and LFs; every other character (tab and
// punctuation included) belongs to a word. An empty text has 0 words, any other text at
// least 1, so a leading separator counts as one more word: this is the count users of the
// original forms know, and it is kept as it is.
int CountWords(QStringView text);
// Whether `c` separates words: a space, a CR or an LF.
constexpr bool isWordSeparator(char16_t c) {
    return c == u' ' || c == u'\r' || c == u'\n';
}

// The length bands of a body, shown as the colour of the word-count labels.
enum class WordBand { Short, Medium, Long };

struct WordBandSpec {
    WordBand band;
    int maxWords; // inclusive upper bound; the last band has none
    QColor colour;
    const char* name; // "short", "medium", "long"
};

WordBand wordBand(int words);
const WordBandSpec& wordBandSpec(WordBand band);

// The body as the editor shows it: every displayed line (a paragraph, or a piece of one
// where the layout wraps it) followed by CR LF, the last one too; empty for an empty body.
// The first form uses the document's current layout; the second lays a copy out at
// `textWidth` pixels, as the panel's editor would.
QString displayedText(const QTextDocument& doc);
QString displayedText(const QTextDocument& doc, qreal textWidth);

// The number of words the panel shows for a body laid out at `textWidth`.
int countBodyWords(const QTextDocument& doc, qreal textWidth);
// The same, laying out `doc` itself rather than a copy when it must lay the whole body out:
// for a document no editor shows (the command line's), where copying a large body would cost
// as much as laying it out.
int countBodyWordsInPlace(QTextDocument& doc, qreal textWidth);
