/*
 * Sorts word counts into length bands and rebuilds a body's text as the layout breaks it into
 * lines, so that a wrapped piece of a paragraph counts as its own line. The body counts first try
 * countWordsBlockByBlock; only when it gives no answer is the whole body laid out at the editor's
 * width, in a copy or in place, and its displayed text passed to CountWords.
 */
#include "documents/WordCount.h"

#include "documents/BlockWordCount.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtAlgorithms>
#include <memory>

namespace {

// The rows must stay in the order of WordBand's values, as wordBandInfo indexes this table by
// them. The first band whose bound holds wins: 15 words is Short, 16 is Medium, 26 is Long.
const WordBandInfo kBands[] = {
    {WordBand::Short, 15, QColor(128, 255, 128), "short"},
    {WordBand::Medium, 25, QColor(239, 194, 16), "medium"},
    {WordBand::Long, INT_MAX, QColor(255, 128, 128), "long"},
};

} // namespace

WordBand wordBand(int words) {
    for (const WordBandInfo& band : kBands)
        if (words <= band.maxWords)
            return band.band;
    return WordBand::Long;
}

const WordBandInfo& wordBandInfo(WordBand band) {
    return kBands[static_cast<int>(band)];
}

QString displayedText(const QTextDocument& doc) {
    if (doc.characterCount() <= 1) // only the final paragraph mark
        return QString();
    doc.documentLayout()->documentSize(); // make sure every block is laid out
    QString out;
    // Room for the text plus a CR LF per block; extra wrapped lines may grow it.
    out.reserve(doc.characterCount() + doc.blockCount() * 2);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        const int lines = layout ? layout->lineCount() : 0;
        // A block with no laid-out line goes out whole, as one displayed line.
        if (lines == 0) {
            out += text;
            out += QLatin1String("\r\n");
            continue;
        }
        for (int i = 0; i < lines; ++i) {
            const QTextLine line = layout->lineAt(i);
            // A line separator (Shift+Enter) ends a displayed line; show it as the break it is.
            QStringView piece = QStringView(text).mid(line.textStart(), line.textLength());
            if (piece.endsWith(QChar::LineSeparator))
                piece.chop(1);
            out += piece;
            out += QLatin1String("\r\n");
        }
    }
    return out;
}

namespace {

// Wrap as the body editor does: at word boundaries, inside a word only where it must.
void layOutAsTheEditor(QTextDocument& doc, qreal textWidth) {
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);
    doc.setTextWidth(textWidth);
}

} // namespace

QString displayedText(const QTextDocument& doc, qreal textWidth) {
    // The clone takes the wrap mode and width, so the caller's document keeps its own layout.
    std::unique_ptr<QTextDocument> copy(doc.clone());
    layOutAsTheEditor(*copy, textWidth);
    return displayedText(*copy);
}

int countBodyWordsInPlace(QTextDocument& doc, qreal textWidth) {
    if (const std::optional<int> words = countWordsBlockByBlock(doc, textWidth))
        return *words;
    // This leaves `doc` with the editor's wrap mode and `textWidth` after the call.
    layOutAsTheEditor(doc, textWidth);
    return CountWords(displayedText(doc));
}

int countBodyWords(const QTextDocument& doc, qreal textWidth) {
    if (const std::optional<int> words = countWordsBlockByBlock(doc, textWidth))
        return *words;
    return CountWords(displayedText(doc, textWidth));
}
