#include "forms/TextBoxes.h"

#include "documents/Fonts.h"

#include "documents/AppError.h"
#include "documents/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <cmath>

using namespace textbox;

namespace {

constexpr double kTolerance = 0.01; // units: rounding in the layout never counts as a cut

// Gathers the words of the text that does not show.
class LostWords {
public:
    explicit LostWords(LostText& lost) : m_lost(lost) {}

    // The words of text[from, to), the one `from` falls in counted whole.
    void add(QStringView text, qsizetype from, qsizetype to) {
        if (from >= to)
            return;
        while (from > 0 && !text[from - 1].isSpace())
            --from;
        bool inWord = false;
        qsizetype start = 0;
        for (qsizetype i = from; i <= to; ++i) {
            const bool space = i == to || i >= text.size() || text[i].isSpace();
            if (!space && !inWord) {
                inWord = true;
                start = i;
            } else if (space && inWord) {
                inWord = false;
                // A word running on past `to` is one word, cut where the range ends.
                qsizetype end = i;
                while (i == to && end < text.size() && !text[end].isSpace())
                    ++end;
                addWord(text.sliced(start, end - start));
            }
        }
    }
    // A new text begins: its words are its own.
    void startText() { m_lastEnd = nullptr; }
    // A word the previous range of the same text already counted is not counted again.
    void addWord(QStringView word) {
        if (word.isEmpty() || (m_lastEnd == word.data() + word.size()))
            return;
        m_lastEnd = word.data() + word.size();
        ++m_lost.words;
        if (m_lost.firstWords.size() < LostText::kFirstWords)
            m_lost.firstWords << word.toString();
    }

private:
    LostText& m_lost;
    const QChar* m_lastEnd = nullptr;
};

// A paragraph as it is laid out: each word too long for any line to show whole (a value of
// thousands of letters without a space) kept only to the part that can show, so that a huge
// value costs what a full box costs. Positions in the laid-out text lead back to the
// paragraph's.
class ShownParagraph {
public:
    // `keepChars`: the most characters of one word a line can show; `alignment` says which of
    // them show (the start, the middle or the end).
    ShownParagraph(const QString& paragraph, qsizetype keepChars, Qt::Alignment alignment) {
        qsizetype copied = 0;
        for (qsizetype i = 0; i < paragraph.size();) {
            if (paragraph[i].isSpace()) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < paragraph.size() && !paragraph[end].isSpace())
                ++end;
            if (end - i > keepChars) {
                qsizetype from = i, keep = keepChars;
                if (alignment & Qt::AlignRight) {
                    from = end - keep;
                } else if (alignment & Qt::AlignHCenter) {
                    keep += (end - i - keep) % 2; // the middle kept exactly in the middle
                    from = i + (end - i - keep) / 2;
                }
                // Never half a surrogate pair.
                if (from > i && paragraph[from].isLowSurrogate())
                    ++from;
                qsizetype to = qMin(end, from + keep);
                if (to < end && paragraph[to].isLowSurrogate())
                    ++to;
                if (m_text.isEmpty())
                    m_text.reserve(paragraph.size() / 2);
                m_text += QStringView(paragraph).sliced(copied, i - copied);
                m_words.push_back({m_text.size(), to - from, i, end - i});
                m_text += QStringView(paragraph).sliced(from, to - from);
                copied = end;
            }
            i = end;
        }
        if (m_words.empty())
            m_text = paragraph;
        else
            m_text += QStringView(paragraph).sliced(copied);
    }

    const QString& text() const { return m_text; }

    // The paragraph's position for `at` in the laid-out text, at a word's edge or between
    // words.
    qsizetype original(qsizetype at) const {
        qsizetype shift = 0;
        for (const Shortened& word : m_words) {
            if (at < word.start)
                break;
            if (at <= word.start + word.length)
                return at == word.start ? word.originalStart
                                        : word.originalStart + word.originalLength -
                                              (word.start + word.length - at);
            shift = word.originalStart + word.originalLength - (word.start + word.length);
        }
        return at + shift;
    }

private:
    struct Shortened {
        qsizetype start, length;                 // in the laid-out text
        qsizetype originalStart, originalLength; // in the paragraph
    };
    QString m_text;
    std::vector<Shortened> m_words;
};

} // namespace

MemoText::MemoText(const FormObject& memo, double width, double height, QPaintDevice* device) {
    const QFont font = memo.font.toFont();
    const QFontMetricsF metrics(font, device);
    const double pitch = metrics.height() + kLineGap;
    const double ascent = metrics.ascent();
    const double innerWidth = width - 2 * kInsetX;
    const auto shows = [&](double y) { return y + ascent <= height + kTolerance; };
    LostWords lost(m_lost);
    // No glyph of a typeface for letters is narrower than a twentieth of its height: a word
    // of more characters than that fills a line is cut at the box's edge whatever it holds.
    const qsizetype keepChars =
        qsizetype(std::ceil(qMax(innerWidth, 0.0) / (metrics.height() / 20))) + 2;
    const QStringList paragraphs = memo.text.split(QLatin1Char('\n'));
    double y = kInsetY;
    // A one-line caption of the form whose font is taller than its box (a heading in a 4 mm
    // strip): its ink is centred in the box, not cut by it. Data text never moves.
    if (memo.Tag != 0 && paragraphs.size() == 1) {
        const QRectF ink = metrics.tightBoundingRect(paragraphs.first());
        const double baseline = y + ascent;
        if (baseline + ink.bottom() > height || baseline + ink.top() < 0)
            y = (height - ink.height()) / 2 - ink.top() - ascent;
    }
    for (qsizetype n = 0; n < paragraphs.size(); ++n) {
        const QString& paragraph = paragraphs[n];
        const ShownParagraph shown(paragraph, keepChars, memo.alignment);
        lost.startText();
        if (!shows(y)) {
            for (qsizetype rest = n; rest < paragraphs.size(); ++rest) {
                lost.startText();
                lost.add(paragraphs[rest], 0, paragraphs[rest].size());
            }
            break;
        }
        auto layout = std::make_unique<QTextLayout>(shown.text(), font, device);
        layout->setCacheEnabled(true); // drawn right after: keep the shaped glyphs
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout->setTextOption(option);
        layout->beginLayout();
        QList<int> overflowing;
        qsizetype laidOut = 0; // the paragraph's characters on the lines that show
        for (;;) {
            if (laidOut > 0 && !shows(y)) {
                lost.add(paragraph, shown.original(laidOut), paragraph.size());
                break;
            }
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(innerWidth);
            double x = kInsetX;
            if (memo.alignment & Qt::AlignHCenter)
                x += (innerWidth - line.naturalTextWidth()) / 2;
            else if (memo.alignment & Qt::AlignRight)
                x += innerWidth - line.naturalTextWidth();
            line.setPosition(QPointF(x, y));
            const qsizetype start = line.textStart();
            const qsizetype end = start + line.textLength();
            // A line wider than the box: the rectangle clips it.
            if (x < -kTolerance || x + line.naturalTextWidth() > width + kTolerance)
                overflowing.append(line.lineNumber());
            laidOut = end;
            y += pitch;
        }
        layout->endLayout();
        // The words of an overflowing line (a word longer than the line, which word wrap cannot
        // break) that reach beyond the box's edges, where the rectangle clips them.
        for (int number : overflowing) {
            const QTextLine line = layout->lineAt(number);
            const qsizetype start = line.textStart();
            const qsizetype end = start + line.textLength();
            const QString& text = shown.text();
            const auto edge = [&](qsizetype at) {
                return line.x() + metrics.horizontalAdvance(text.mid(start, at - start));
            };
            for (qsizetype i = start; i < end;) {
                if (text[i].isSpace()) {
                    ++i;
                    continue;
                }
                qsizetype wordEnd = i;
                while (wordEnd < end && !text[wordEnd].isSpace())
                    ++wordEnd;
                if (edge(i) < -kTolerance || edge(wordEnd) > width + kTolerance)
                    lost.add(paragraph, shown.original(i), shown.original(wordEnd));
                i = wordEnd;
            }
        }
        m_paragraphs.push_back(std::move(layout));
        if (laidOut < shown.text().size() && laidOut > 0) {
            for (qsizetype rest = n + 1; rest < paragraphs.size(); ++rest) {
                lost.startText();
                lost.add(paragraphs[rest], 0, paragraphs[rest].size());
            }
            break;
        }
    }
}

void MemoText::draw(QPainter& painter) const {
    for (const auto& layout : m_paragraphs)
        layout->draw(&painter, QPointF(0, 0));
}

void BodyText::setUp(const FormObject& body) {
    m_document.setDocumentMargin(0);
    QFont base(QStringLiteral("Tahoma"));
    base.setPointSize(8);
    m_document.setDefaultFont(withFormHinting(base));
    m_innerWidth = body.Width - 2 * kInsetX;
}

BodyText::BodyText(const FormObject& body) {
    setUp(body);
    // A first part of the body, and larger ones while it ends before the lines that show and
    // the lines that count after them: what follows is only read for its words, never laid
    // out, so a letter of thousands of lines costs about what a full box does.
    for (qsizetype characters = kFirstPart;; characters *= 2) {
        rtf::Rest rest;
        try {
            rest = rtf::readPrefix(body.rtf, m_document, characters);
        } catch (const rtf::RtfError&) {
            throw AppError(
                QStringLiteral("El cuerpo de la carta no se pudo leer para imprimirlo."));
        }
        // Each paragraph that follows is a line at least.
        const qsizetype restParagraphs = rest.any ? rest.text.count(QLatin1Char('\n')) + 1 : 0;
        switch (layOut(body.Height - 2 * kInsetY, restParagraphs)) {
        case Outcome::ReadMore:
            continue;
        case Outcome::RestLost: {
            LostWords lost(m_lost);
            lost.add(rest.text, 0, rest.text.size());
            break;
        }
        case Outcome::Done:
            break;
        }
        return;
    }
}

BodyText::BodyText(const FormObject& body, const QTextDocument& source) {
    setUp(body);
    for (qsizetype characters = kFirstPart;; characters *= 2) {
        QTextBlock rest;
        try {
            rtf::read(rtf::writePrefix(source, characters, rest), m_document);
        } catch (const rtf::RtfError&) {
            throw AppError(
                QStringLiteral("El cuerpo de la carta no se pudo leer para imprimirlo."));
        }
        const qsizetype restParagraphs =
            rest.isValid() ? source.blockCount() - rest.blockNumber() : 0;
        switch (layOut(body.Height - 2 * kInsetY, restParagraphs)) {
        case Outcome::ReadMore:
            continue;
        case Outcome::RestLost: {
            // The words that follow, counted paragraph by paragraph from the letter itself.
            LostWords lost(m_lost);
            for (QTextBlock block = rest; block.isValid(); block = block.next()) {
                const QString text = block.text();
                lost.startText();
                lost.add(text, 0, text.size());
            }
            break;
        }
        case Outcome::Done:
            break;
        }
        return;
    }
}

BodyText::Outcome BodyText::layOut(double innerHeight, qsizetype restParagraphs) {
    // Drawn right after the layout: keep each line's shaped glyphs rather than shaping again.
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    m_document.setTextWidth(m_innerWidth);
    m_document.documentLayout()->documentSize();
    m_lost = LostText();
    m_shownHeight = 0;
    LostWords lost(m_lost);
    int lostLines = 0;
    bool cut = false;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const QRectF blockRect = m_document.documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        lost.startText();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (!cut) {
                const double bottom = blockRect.top() + line.y() + line.height();
                if (bottom <= innerHeight + kTolerance) {
                    m_shownHeight = bottom;
                    continue;
                }
                cut = true;
            }
            ++lostLines;
            lost.add(text, line.textStart(), line.textStart() + line.textLength());
        }
    }
    if (restParagraphs == 0) {
        m_lost.lines =
            lostLines <= LostText::kCountedLines ? std::optional(lostLines) : std::nullopt;
        return Outcome::Done;
    }
    // Before the box is full, or with few enough paragraphs after the part read that the lines
    // lost could still be counted, what follows must be laid out too. Otherwise more lines
    // are lost than are counted, each paragraph that follows being a line at least.
    if (!cut || lostLines + restParagraphs <= LostText::kCountedLines)
        return Outcome::ReadMore;
    m_lost.lines = std::nullopt;
    return Outcome::RestLost;
}

void BodyText::draw(QPainter& painter) const {
    if (m_shownHeight <= 0)
        return;
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, 0, m_innerWidth, m_shownHeight);
    painter.setClipRect(context.clip, Qt::IntersectClip);
    // The layout draws every line its clip touches, and the next line begins where the last
    // one that shows ends: the clip it is given stops short of that edge.
    context.clip.setHeight(m_shownHeight - kTolerance);
    m_document.documentLayout()->draw(&painter, context);
}
