#pragma once

#include "forms/FormTemplate.h"

#include <QStringList>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;
namespace rtf {
struct Rest;
}

// How a memo's text and the letter body lie in their boxes. Each is laid out once and then
// drawn by the renderer or read by the fit check, so that what the check says is lost is
// exactly what the page does not show.

// What of a box's text does not show on the page.
struct LostText {
    // The body's lines that do not fit (memos: 0); none when more than kCountedLines do, which
    // are not laid out to be counted.
    std::optional<int> lines = 0;
    int words = 0;          // words wholly or partly lost
    QStringList firstWords; // the first of them, in order (at most kFirstWords)
    bool any() const { return words > 0; }
    static constexpr int kFirstWords = 8;
    static constexpr int kCountedLines = 200;
};

// A memo's text in a box `width` wide and `height` high along its lines (a turned memo's
// height is the object's width). Lines wrap at word boundaries. A line shows when its baseline
// lies within the box; the lines after it are not laid out, and only the lines that show are
// drawn. A word wider than the box is cut at the box's edge.
class MemoText {
public:
    MemoText(const FormObject& memo, double width, double height, QPaintDevice* device);
    void draw(QPainter& painter) const;
    const LostText& lost() const { return m_lost; }

private:
    std::vector<std::unique_ptr<QTextLayout>> m_paragraphs;
    LostText m_lost;
};

// The letter body at the object's width; only whole lines that fit its height show. Only
// the body's start is laid out: the lines that show and the kCountedLines after them.
class BodyText {
public:
    explicit BodyText(const FormObject& body);
    // The body `source` in the box of `body`, whose own text is not read: for the fit check of
    // an open letter, which need not write its whole body to judge it. The part laid out goes
    // through the body's file format as the printed body does, so both break their lines alike.
    BodyText(const FormObject& body, const QTextDocument& source);
    void draw(QPainter& painter) const;
    const LostText& lost() const { return m_lost; }

    // The characters of the first part read; a letter of a few pages is read whole at once.
    static constexpr qsizetype kFirstPart = 4'096;

private:
    void setUp(const FormObject& body);
    // Lays the part read out, `restParagraphs` paragraphs following it. ReadMore when what
    // follows must be read to tell what is lost; RestLost when the words that follow are lost
    // too.
    enum class Outcome { Done, ReadMore, RestLost };
    Outcome layOut(double innerHeight, qsizetype restParagraphs);
    QTextDocument m_document;
    double m_innerWidth = 0;
    double m_shownHeight = 0; // the bottom of the last line that shows
    LostText m_lost;
};

// The insets of memos and the body inside their rectangles, and the gap between memo lines.
namespace textbox {
inline constexpr double kInsetX = 2;
inline constexpr double kInsetY = 1;
inline constexpr double kLineGap = 2;
} // namespace textbox
