#include "BlockWordCount.h"

#include "WordCount.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QVarLengthArray>
#include <climits>

namespace {

// The document layout measures widths in 1/64 pixel; so does this, so that a line's width
// here is the very one it gets there.
constexpr qint64 kUnitsPerPixel = 64;

qint64 units(qreal pixels) {
    return qRound64(pixels * kUnitsPerPixel);
}

bool isSeparator(QChar c) {
    return c == u' ' || c == u'\r' || c == u'\n';
}

// A displayed line that ends at a line separator (Shift+Enter) is shown without it.
bool separatesDisplayedWords(QChar c) {
    return isSeparator(c) || c == QChar::LineSeparator;
}

// Letters and signs that break by the plain Unicode line-breaking rules, without a script's
// own tailoring, and are drawn one glyph each: Latin, Greek, Cyrillic, punctuation and
// currency. Tabs, soft hyphens and combining marks are left out (their widths or breaks depend
// on the layout).
bool isPlain(char16_t c) {
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0x24F && c != 0xAD) ||
           (c >= 0x370 && c <= 0x3FF) || (c >= 0x400 && c <= 0x482) || (c >= 0x48A && c <= 0x52F) ||
           (c >= 0x1E00 && c <= 0x1EFF) || (c >= 0x2010 && c <= 0x2028) ||
           (c >= 0x2030 && c <= 0x205E) || (c >= 0x20A0 && c <= 0x20C0) ||
           (c >= 0x2100 && c <= 0x214F);
}

// Upper bounds of glyph widths for the fonts of a document's character formats.
class GlyphBounds {
public:
    explicit GlyphBounds(const QTextDocument& doc) : m_defaultFont(doc.defaultFont()) {}

    // At least as wide as any one plain character in this format; 0 when the format spaces
    // letters or changes them (letter spacing, capitals), so nothing can be bounded.
    qint64 anyCharacter(const QTextCharFormat& format, int formatIndex) {
        return metricsFor(format, formatIndex).anyCharacter;
    }
    // At least as wide as `text` drawn in this format, kerning included.
    qint64 text(QStringView text, const QTextCharFormat& format, int formatIndex) {
        const Metrics& font = metricsFor(format, formatIndex);
        if (font.anyCharacter == 0)
            return LLONG_MAX / 4;
        qreal sum = 0;
        for (QChar c : text)
            sum += font.metrics.horizontalAdvance(c);
        // Kerning and fallback fonts move glyphs by a fraction of an em at most.
        return units(sum * 1.25 + font.metrics.height());
    }

private:
    struct Metrics {
        QFontMetricsF metrics;
        qint64 anyCharacter;
    };

    const Metrics& metricsFor(const QTextCharFormat& format, int formatIndex) {
        auto found = m_byFormat.find(formatIndex);
        if (found == m_byFormat.end()) {
            const QFont font = format.font().resolve(m_defaultFont);
            const QFontMetricsF metrics(font);
            const bool reshaped = (font.resolveMask() &
                                   (QFont::LetterSpacingResolved | QFont::WordSpacingResolved)) ||
                                  font.capitalization() != QFont::MixedCase;
            // The widest glyph of the font itself, or a generous em for a fallback font's.
            const qint64 widest = units(qMax(metrics.maxWidth(), 1.5 * metrics.height()));
            found = m_byFormat.insert(formatIndex, Metrics{metrics, reshaped ? 0 : widest});
        }
        return *found;
    }

    QFont m_defaultFont;
    QHash<int, Metrics> m_byFormat;
};

// Whether laying `block` out could break a line between two word characters: at a break
// opportunity that does not follow a space (after a hyphen, between ideographs…), or inside a
// piece too wide for the narrowest of its lines.
bool mayBreakInsideWords(const QTextBlock& block, const QString& text, qint64 narrowestLine,
                         GlyphBounds& bounds) {
    for (QChar c : text)
        if (!isPlain(c.unicode()))
            return true;

    // Each character's format, to bound the width of the pieces between break opportunities.
    struct Run {
        qsizetype start, end;
        QTextCharFormat format;
        int formatIndex;
    };
    QVarLengthArray<Run, 16> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const qsizetype start = fragment.position() - block.position();
        runs.append(Run{start, start + fragment.length(), fragment.charFormat(),
                        fragment.charFormatIndex()});
    }
    const auto fits = [&](qsizetype from, qsizetype to) {
        qint64 quick = 0;
        for (const Run& run : runs) {
            const qsizetype overlap = qMin(to, run.end) - qMax(from, run.start);
            if (overlap > 0) {
                const qint64 widest = bounds.anyCharacter(run.format, run.formatIndex);
                quick = widest == 0 ? LLONG_MAX / 4 : quick + overlap * widest;
            }
        }
        if (quick <= narrowestLine)
            return true;
        qint64 measured = 0;
        for (const Run& run : runs) {
            const qsizetype start = qMax(from, run.start), end = qMin(to, run.end);
            if (end > start)
                measured += bounds.text(QStringView(text).mid(start, end - start), run.format,
                                        run.formatIndex);
        }
        return measured <= narrowestLine;
    };

    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qsizetype pieceStart = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size();
         at = finder.toNextBoundary()) {
        if (!separatesDisplayedWords(text.at(at - 1)) && !separatesDisplayedWords(text.at(at)))
            return true;
        if (!fits(pieceStart, at))
            return true;
        pieceStart = at;
    }
    return !fits(pieceStart, text.size());
}

// Copies `block` to the end of `cursor`'s document with its paragraph and character formats.
void appendBlock(QTextCursor& cursor, const QTextBlock& block, bool first) {
    if (first) {
        cursor.setBlockFormat(block.blockFormat());
        cursor.setBlockCharFormat(block.charFormat());
    } else {
        cursor.insertBlock(block.blockFormat(), block.charFormat());
    }
    for (auto it = block.begin(); !it.atEnd(); ++it)
        cursor.insertText(it.fragment().text(), it.fragment().charFormat());
}

// Lines of a laid-out document that begin between two word characters.
qint64 breaksInsideWords(const QTextDocument& doc) {
    doc.documentLayout()->documentSize();
    qint64 breaks = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        // An empty line shown between two pieces of a word still splits it only once.
        qsizetype previousBreak = 0;
        for (int i = 1; layout && i < layout->lineCount(); ++i) {
            const qsizetype at = layout->lineAt(i).textStart();
            if (at > previousBreak && at < text.size() &&
                !separatesDisplayedWords(text.at(at - 1)) && !separatesDisplayedWords(text.at(at)))
                ++breaks;
            previousBreak = qMax(previousBreak, at);
        }
    }
    return breaks;
}

} // namespace

std::optional<int> countWordsBlockByBlock(const QTextDocument& doc, qreal textWidth) {
    if (doc.characterCount() <= 1)
        return 0;
    const QTextFrame* root = doc.rootFrame();
    if (!root->childFrames().isEmpty())
        return std::nullopt;
    const QTextFrameFormat frame = root->frameFormat();
    const qint64 contentsWidth = units(textWidth) -
                                 2 * (units(frame.border()) + units(frame.padding())) -
                                 units(frame.leftMargin()) - units(frame.rightMargin());

    // The paragraphs that may wrap inside a word go to a scratch document laid out as the
    // editor lays out its own: same width, margins, fonts and wrapping.
    QTextDocument scratch;
    scratch.setDocumentMargin(doc.documentMargin());
    scratch.setDefaultFont(doc.defaultFont());
    scratch.setIndentWidth(doc.indentWidth());
    scratch.setUseDesignMetrics(doc.useDesignMetrics());
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    scratch.setDefaultTextOption(option);
    scratch.rootFrame()->setFrameFormat(frame);
    QTextCursor scratchCursor(&scratch);
    scratchCursor.beginEditBlock();
    bool scratchEmpty = true;

    GlyphBounds bounds(doc);
    qint64 words = 1;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        if (block.textList() || format.nonBreakableLines())
            return std::nullopt;
        QString text = block.text();
        // Images, and line ends an editor would turn into paragraphs, are left to the layout.
        if (text.contains(QChar::ObjectReplacementCharacter) || text.contains(u'\r') ||
            text.contains(u'\n'))
            return std::nullopt;
        const qint64 lineWidth = contentsWidth - units(format.leftMargin()) -
                                 units(format.rightMargin()) -
                                 units(format.indent() * doc.indentWidth());
        const qint64 narrowestLine = lineWidth - qMax<qint64>(0, units(format.textIndent()));
        if (!text.isEmpty() && mayBreakInsideWords(block, text, narrowestLine, bounds)) {
            appendBlock(scratchCursor, block, scratchEmpty);
            scratchEmpty = false;
        }
        text.replace(QChar::LineSeparator, u'\n');
        if (!text.isEmpty()) {
            words += CountWords(text) - 1;
            // A paragraph starts after the previous one's line end.
            if (block != doc.begin() && !isSeparator(text.at(0)))
                ++words;
        }
    }
    scratchCursor.endEditBlock();
    if (!scratchEmpty) {
        scratch.setTextWidth(textWidth);
        words += breaksInsideWords(scratch);
    }
    return int(qMin<qint64>(words, INT_MAX));
}
