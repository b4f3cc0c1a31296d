#include "documents/BlockWordCount.h"

#include "documents/CountWords.h"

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
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <deque>

namespace {

// The document layout measures widths in 1/64 pixel; so does this, so that a line's width
// here is the very one it gets there.
constexpr qint64 kUnitsPerPixel = 64;

qint64 units(qreal pixels) {
    return qRound64(pixels * kUnitsPerPixel);
}

// A displayed line that ends at a line separator (Shift+Enter) is shown without it.
bool separatesDisplayedWords(QChar c) {
    return isWordSeparator(c.unicode()) || c == QChar::LineSeparator;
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

// Ideographs, kana, full-width forms, symbols and emoji: each a glyph at most about an em wide
// in whatever font draws it, breaking by the plain Unicode rules (Korean, whose breaks Qt
// tailors, is left out).
bool isWide(char32_t c) {
    return (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2E80 && c <= 0x312F) ||
           (c >= 0x3190 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFF00 && c <= 0xFFEF) || c == 0x200D ||
           (c >= 0x1D400 && c <= 0x1D7FF) || (c >= 0x1F000 && c <= 0x1FAFF);
}

// Upper bounds of glyph widths for the fonts of a document's character formats.
class GlyphBounds {
public:
    explicit GlyphBounds(const QTextDocument& doc) : m_defaultFont(doc.defaultFont()) {
        // Qt puts a tab stop every 80 pixels when the document sets no distance.
        const qreal distance = doc.defaultTextOption().tabStopDistance();
        m_tabStop = distance > 0 ? distance : 80;
    }

    // At least as wide as any one character but a tab in this format; 0 when the format spaces
    // letters or changes them (letter spacing, capitals), so nothing can be bounded.
    qint64 anyCharacter(const QTextFragment& run) { return metricsFor(run).anyCharacter; }
    // The advances of `text` in this format: plain characters as the font has them, wide ones
    // as two line heights, tabs as a whole tab stop. Infinite when nothing can be bounded.
    qreal advance(QStringView text, const QTextFragment& run) {
        Metrics& font = metricsFor(run);
        if (font.anyCharacter == 0)
            return qInf();
        qreal sum = 0;
        for (const QChar c : text) {
            if (c == u'\t')
                sum += m_tabStop;
            else if (isPlain(c.unicode()))
                sum += font.advance(c);
            else if (!c.isLowSurrogate()) // a surrogate pair is one glyph
                sum += 2 * font.height;
        }
        m_tallest = qMax(m_tallest, font.height);
        return sum;
    }
    // An upper bound of the width of text whose advances add up to `advances`: kerning and
    // fallback fonts move glyphs by a fraction of an em at most.
    qint64 upperWidth(qreal advances) const {
        return qIsFinite(advances) ? units(advances * 1.25 + m_tallest) : LLONG_MAX / 4;
    }

private:
    // Asking the font for each character's advance costs more than the rest of the count, so
    // the advances of the Latin letters, which make up most letters, are kept once found.
    struct Metrics {
        QFontMetricsF metrics;
        qint64 anyCharacter;
        qreal height;
        std::array<qreal, 0x180> latinAdvances; // NaN until asked for

        qreal advance(QChar c) {
            if (c.unicode() >= latinAdvances.size())
                return metrics.horizontalAdvance(c);
            qreal& known = latinAdvances[c.unicode()];
            if (std::isnan(known))
                known = metrics.horizontalAdvance(c);
            return known;
        }
    };

    Metrics& metricsFor(const QTextFragment& run) {
        Metrics*& byFormat = m_byFormat[run.charFormatIndex()];
        if (!byFormat)
            byFormat = &metricsFor(run.charFormat().font().resolve(m_defaultFont));
        return *byFormat;
    }

    // Formats that differ only in colour or lines share their font's metrics: measuring a
    // glyph's advance loads it from the font file every time.
    Metrics& metricsFor(QFont font) {
        font.setUnderline(false);
        font.setOverline(false);
        font.setStrikeOut(false);
        Metrics*& byFont = m_byFont[font];
        if (!byFont) {
            const QFontMetricsF metrics(font);
            const bool reshaped = (font.resolveMask() &
                                   (QFont::LetterSpacingResolved | QFont::WordSpacingResolved)) ||
                                  font.capitalization() != QFont::MixedCase;
            // The widest glyph of the font itself, or two line heights, as a wide character or
            // a fallback font's glyph is counted.
            const qint64 widest = units(qMax(metrics.maxWidth(), 2 * metrics.height()));
            byFont = &m_metrics.emplace_back(
                Metrics{metrics, reshaped ? 0 : widest, metrics.height(), {}});
            byFont->latinAdvances.fill(qQNaN());
        }
        return *byFont;
    }

    QFont m_defaultFont;
    qreal m_tabStop;
    qreal m_tallest = 0;
    std::deque<Metrics> m_metrics; // stays in place as it grows
    QHash<QFont, Metrics*> m_byFont;
    QHash<int, Metrics*> m_byFormat;
};

// Whether every character of `text` has a width this can bound and breaks as Qt breaks it.
bool hasOnlyBoundedCharacters(const QString& text, bool customTabs) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isPlain(c.unicode()) || (c == u'\t' && !customTabs))
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() &&
            isWide(QChar::surrogateToUcs4(c, text.at(i + 1)))) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || !isWide(c.unicode()))
            return false;
    }
    return true;
}

// The runs of one paragraph's formats, walked forward piece by piece.
class RunWalk {
public:
    explicit RunWalk(const QTextBlock& block) {
        const int blockStart = block.position();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const qsizetype start = fragment.position() - blockStart;
            m_runs.append(Run{start, start + fragment.length(), fragment});
        }
    }
    // Calls f(run, from, to) for the parts of [from, to) in each run. Walks on from where the
    // last call began, so a paragraph whose pieces come in order is walked once whatever its
    // number of runs.
    template <typename F> void forEach(qsizetype from, qsizetype to, F&& f) {
        while (m_first > 0 && m_runs[m_first - 1].end > from)
            --m_first;
        while (m_first < m_runs.size() && m_runs[m_first].end <= from)
            ++m_first;
        for (qsizetype i = m_first; i < m_runs.size() && m_runs[i].start < to; ++i) {
            const Run& run = m_runs[i];
            f(run.fragment, qMax(from, run.start), qMin(to, run.end));
        }
    }

private:
    struct Run {
        qsizetype start, end;
        QTextFragment fragment;
    };
    QVarLengthArray<Run, 16> m_runs;
    qsizetype m_first = 0;
};

// White space Qt may end a line after: all but the no-break spaces.
bool isBreakingSpace(QChar c) {
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

// The places where Qt may end a line in `text`, in order: the Unicode line-break opportunities,
// and after every character cluster that begins with white space (Qt breaks after a tab even
// before a quotation mark or between two tabs, where the Unicode rules do not, and a variation
// selector or a mark after a space joins the space's cluster).
class BreakPlaces {
public:
    explicit BreakPlaces(const QString& text)
        : m_text(text), m_lineBreaks(QTextBoundaryFinder::Line, text) {
        // Plain letters and signs and tabs are a cluster each; only other text needs the finder.
        const bool plain = std::all_of(text.cbegin(), text.cend(),
                                       [](QChar c) { return isPlain(c.unicode()) || c == u'\t'; });
        if (!plain)
            m_clusters.emplace(QTextBoundaryFinder::Grapheme, text);
    }

    // The next place after the previous one; the text's end last. Not called after that.
    qsizetype next() {
        const qsizetype n = m_text.size();
        while (m_lineBreak <= m_at)
            m_lineBreak = nextBoundary(m_lineBreaks);
        while (m_afterSpace <= m_at && m_afterSpace < n) {
            const qsizetype clusterStart = m_clusterEnd;
            m_clusterEnd = m_clusters ? nextBoundary(*m_clusters) : m_clusterEnd + 1;
            if (m_clusterEnd == n || isBreakingSpace(m_text.at(clusterStart)))
                m_afterSpace = m_clusterEnd;
        }
        m_at = qMin(m_lineBreak, m_afterSpace);
        return m_at;
    }

private:
    qsizetype nextBoundary(QTextBoundaryFinder& finder) const {
        const qsizetype boundary = finder.toNextBoundary();
        return boundary <= 0 ? m_text.size() : qMin(boundary, m_text.size());
    }

    const QString& m_text;
    QTextBoundaryFinder m_lineBreaks;
    std::optional<QTextBoundaryFinder> m_clusters;
    qsizetype m_at = 0, m_lineBreak = 0, m_clusterEnd = 0, m_afterSpace = 0;
};

// Whether laying `block` out could break a line between two word characters: at a break
// opportunity that does not follow a space (after a hyphen or a tab, between ideographs…)
// unless the line it would end surely reaches past it, or inside a piece too wide for a line.
bool mayBreakInsideWords(const QTextBlock& block, const QString& text, qint64 firstLine,
                         qint64 lineWidth, GlyphBounds& bounds) {
    const qint64 narrowestLine = qMin(firstLine, lineWidth);
    if (!hasOnlyBoundedCharacters(text, !block.blockFormat().tabPositions().isEmpty()))
        return true;
    RunWalk runs(block);
    const bool hasTabs = text.contains(u'\t'); // a tab is as wide as the way to its stop
    const auto advances = [&](qsizetype from, qsizetype to) {
        qreal sum = 0;
        runs.forEach(from, to, [&](const QTextFragment& run, qsizetype a, qsizetype b) {
            sum += bounds.advance(QStringView(text).sliced(a, b - a), run);
        });
        return sum;
    };
    const auto fits = [&](qsizetype from, qsizetype to) {
        qint64 quick = 0;
        runs.forEach(from, to, [&](const QTextFragment& run, qsizetype a, qsizetype b) {
            const qint64 widest = bounds.anyCharacter(run);
            quick = widest == 0 ? LLONG_MAX / 4 : qMin(LLONG_MAX / 4, quick + (b - a) * widest);
        });
        return (!hasTabs && quick <= narrowestLine) ||
               bounds.upperWidth(advances(from, to)) <= narrowestLine;
    };

    // A paragraph that surely fits its first line is not broken at all.
    const qsizetype n = text.size();
    if (!text.contains(QChar::LineSeparator) && bounds.upperWidth(advances(0, n)) <= firstLine)
        return false;

    // Lines start at the paragraph's start and after each line separator. While the text from
    // a line's start up to a break place surely fits that line, the line cannot end before it.
    BreakPlaces places(text);
    qint64 lineLimit = firstLine;
    qreal lineAdvances = 0;
    bool onStartedLine = true;   // [lineStart, pieceStart) surely lies on the line started
    bool lineHasGlyphs = false;  // [lineStart, pieceStart) holds more than white space
    bool unsettledBreak = false; // a place between word characters, maybe a line end
    qsizetype leadingSpace = -1; // where white space begins that may start a line
    qsizetype pieceStart = 0;
    for (;;) {
        const qsizetype end = places.next();
        const bool pieceHasGlyphs = std::any_of(text.cbegin() + pieceStart, text.cbegin() + end,
                                                [](QChar c) { return !isBreakingSpace(c); });
        if (onStartedLine) {
            lineAdvances += advances(pieceStart, end);
            if (bounds.upperWidth(lineAdvances) <= lineLimit)
                unsettledBreak = false;
            else if (!lineHasGlyphs)
                return true; // a word too wide for what white space leaves is cut anywhere
            else
                onStartedLine = false;
        }
        // A later line may begin with white space (after a tab); the word after it must fit
        // with it, or Qt cuts the word anywhere. White space alone is never cut.
        if (!onStartedLine &&
            (unsettledBreak ||
             (pieceHasGlyphs && !fits(leadingSpace >= 0 ? leadingSpace : pieceStart, end))))
            return true;
        if (end == n)
            return false;
        if (pieceHasGlyphs) {
            lineHasGlyphs = true;
            leadingSpace = -1;
        }
        if (leadingSpace < 0 && isBreakingSpace(text.at(end)))
            leadingSpace = end;
        if (text.at(end - 1) == QChar::LineSeparator) {
            lineLimit = lineWidth;
            lineAdvances = 0;
            onStartedLine = true;
            lineHasGlyphs = false;
        } else if (!separatesDisplayedWords(text.at(end - 1)) &&
                   !separatesDisplayedWords(text.at(end))) {
            unsettledBreak = true;
        }
        pieceStart = end;
    }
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
        const qint64 firstLine = lineWidth - units(format.textIndent());
        if (!text.isEmpty() && mayBreakInsideWords(block, text, firstLine, lineWidth, bounds)) {
            appendBlock(scratchCursor, block, scratchEmpty);
            scratchEmpty = false;
        }
        text.replace(QChar::LineSeparator, u'\n');
        if (!text.isEmpty()) {
            words += CountWords(text) - 1;
            // A paragraph starts after the previous one's line end.
            if (block != doc.begin() && !isWordSeparator(text.at(0).unicode()))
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
