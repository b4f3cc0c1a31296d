#pragma once

#include "documents/CountWords.h"

#include <QColor>
#include <QString>

class QTextDocument;

// The length bands of a body, shown as the colour of the word-count labels.
enum class WordBand { Short, Medium, Long };

struct WordBandInfo {
    WordBand band;
    int maxWords; // inclusive upper bound; the last band has none
    QColor colour;
    const char* name; // "short", "medium", "long"
};

WordBand wordBand(int words);
const WordBandInfo& wordBandInfo(WordBand band);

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
