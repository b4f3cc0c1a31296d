#include "WordCount.h"

#include "BlockWordCount.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtAlgorithms>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const WordBandSpec kBands[] = {
    {WordBand::Short, 15, QColor(128, 255, 128), "short"},
    {WordBand::Medium, 25, QColor(239, 194, 16), "medium"},
    {WordBand::Long, INT_MAX, QColor(255, 128, 128), "long"},
};

} // namespace

namespace {

// Places in s[from, n) where a word starts after a separator: s[i-1] is one, s[i] is not.
qsizetype wordStartsScalar(const char16_t* s, qsizetype from, qsizetype n) {
    qsizetype starts = 0;
    for (qsizetype i = from; i < n; ++i)
        starts += isWordSeparator(s[i - 1]) && !isWordSeparator(s[i]);
    return starts;
}

#if defined(__SSE2__)
// Eight characters at a time; the compilers do not vectorise the scalar loop.
__m128i separatorMask(__m128i chars) {
    const __m128i space = _mm_set1_epi16(' '), cr = _mm_set1_epi16('\r'), lf = _mm_set1_epi16('\n');
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(chars, space), _mm_cmpeq_epi16(chars, cr)),
                        _mm_cmpeq_epi16(chars, lf));
}

qsizetype wordStarts(const char16_t* s, qsizetype n) {
    qsizetype starts = 0;
    qsizetype i = 1;
    for (; i + 8 <= n; i += 8) {
        const __m128i previous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 1));
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i start = _mm_andnot_si128(separatorMask(current), separatorMask(previous));
        // Each starting character sets the two bytes of its lane.
        starts += qPopulationCount(uint(_mm_movemask_epi8(start))) / 2;
    }
    return starts + wordStartsScalar(s, i, n);
}
#else
qsizetype wordStarts(const char16_t* s, qsizetype n) {
    return wordStartsScalar(s, 1, n);
}
#endif

} // namespace

int CountWords(QStringView text) {
    if (text.isEmpty())
        return 0;
    // 1 plus every place where a non-separator follows a separator.
    return int(1 + wordStarts(text.utf16(), text.size()));
}

WordBand wordBand(int words) {
    for (const WordBandSpec& band : kBands)
        if (words <= band.maxWords)
            return band.band;
    return WordBand::Long;
}

const WordBandSpec& wordBandSpec(WordBand band) {
    return kBands[static_cast<int>(band)];
}

QString displayedText(const QTextDocument& doc) {
    if (doc.characterCount() <= 1) // only the final paragraph mark
        return QString();
    doc.documentLayout()->documentSize(); // make sure every block is laid out
    QString out;
    out.reserve(doc.characterCount() + doc.blockCount() * 2);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        const int lines = layout ? layout->lineCount() : 0;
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
    std::unique_ptr<QTextDocument> copy(doc.clone());
    layOutAsTheEditor(*copy, textWidth);
    return displayedText(*copy);
}

int countBodyWordsInPlace(QTextDocument& doc, qreal textWidth) {
    if (const std::optional<int> words = countWordsBlockByBlock(doc, textWidth))
        return *words;
    layOutAsTheEditor(doc, textWidth);
    return CountWords(displayedText(doc));
}

int countBodyWords(const QTextDocument& doc, qreal textWidth) {
    if (const std::optional<int> words = countWordsBlockByBlock(doc, textWidth))
        return *words;
    return CountWords(displayedText(doc, textWidth));
}
