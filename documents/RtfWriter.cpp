// Writes a QTextDocument as RTF.
//
// Each paragraph starts with \pard and its alignment; each run of equal formatting starts with
// its font, size, bold, italic, underline and colour, all written out. \par goes after every
// paragraph but the last, which the reader takes as the last paragraph without needing one.
// Only an empty last paragraph gets its \par too, since the reader drops an empty paragraph
// after the final \par. So read(write(doc)) has the blocks of doc, and writing that again
// gives the same bytes.
//
// Text is Windows-1252 where the code page has the character (\'hh beyond ASCII) and \uN?
// otherwise, one \uN per UTF-16 unit.

#include "documents/Rtf.h"
#include "documents/Windows1252.h"

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace rtf {
namespace {

struct RunProps {
    int font = 0;
    int halfPoints = 24;
    int color = 0; // 0: automatic
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const RunProps&) const = default;
};

constexpr char kHex[] = "0123456789abcdef";

void appendInt(QByteArray& out, int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr - buffer);
}

void appendHexByte(QByteArray& out, unsigned byte) {
    const char escape[4] = {'\\', '\'', kHex[(byte >> 4) & 0xF], kHex[byte & 0xF]};
    out.append(escape, 4);
}

// Appends text as RTF. Inside the font table a ';' would end the name, so it is escaped there.
void appendText(QByteArray& out, QStringView text, bool inFontTable = false) {
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c >= 0x20 && c < 0x7F) {
            if (c == u'\\' || c == u'{' || c == u'}')
                out.append('\\');
            else if (c == u';' && inFontTable) {
                appendHexByte(out, c);
                continue;
            }
            out.append(char(c));
        } else if (c == u'\t') {
            out.append("\\tab ");
        } else if (c == QChar::LineSeparator) {
            out.append("\\line ");
        } else if (const int byte = cp1252::fromUnicode(c); byte >= 0) {
            appendHexByte(out, unsigned(byte));
        } else {
            out.append("\\u");
            appendInt(out, std::int16_t(c));
            out.append('?');
        }
    }
}

const char* alignmentWord(Qt::Alignment alignment) {
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignJustify)
        return "\\qj";
    if (horizontal & Qt::AlignHCenter)
        return "\\qc";
    if (horizontal & Qt::AlignRight)
        return "\\qr";
    return "\\ql";
}

class Writer {
public:
    // Writes the paragraphs before `end` (an invalid block: all of them).
    explicit Writer(const QTextDocument& doc, QTextBlock end = QTextBlock())
        : doc_(doc), end_(end), defaultFont_(doc.defaultFont()) {
        fontIndex(familyOf(defaultFont_)); // \deff0 is the document's default font
    }

    QByteArray write();

private:
    static QString familyOf(const QFont& font);
    int fontIndex(const QString& family);
    int colorIndex(QRgb rgb);
    const RunProps& props(int formatIndex, const QTextCharFormat& format);
    void appendProps(const RunProps& props);

    const QTextDocument& doc_;
    const QTextBlock end_;
    const QFont defaultFont_;
    QHash<QString, int> fontIndexes_;
    QStringList fonts_;
    QHash<QRgb, int> colorIndexes_;
    QList<QRgb> colors_;
    QHash<int, RunProps> propsByFormat_;
    QByteArray body_;
};

QString Writer::familyOf(const QFont& font) {
    QString family = font.families().value(0);
    if (family.isEmpty())
        family = font.family();
    return family;
}

int Writer::fontIndex(const QString& family) {
    const auto it = fontIndexes_.constFind(family);
    if (it != fontIndexes_.cend())
        return *it;
    const int index = int(fonts_.size());
    fonts_.append(family);
    fontIndexes_.insert(family, index);
    return index;
}

int Writer::colorIndex(QRgb rgb) {
    rgb &= RGB_MASK;
    const auto it = colorIndexes_.constFind(rgb);
    if (it != colorIndexes_.cend())
        return *it;
    colors_.append(rgb);
    const int index = int(colors_.size()); // entry 0 is the automatic colour
    colorIndexes_.insert(rgb, index);
    return index;
}

const RunProps& Writer::props(int formatIndex, const QTextCharFormat& format) {
    const auto it = propsByFormat_.constFind(formatIndex);
    if (it != propsByFormat_.cend())
        return *it;

    const QFont font = format.font().resolve(defaultFont_);
    RunProps p;
    p.font = fontIndex(familyOf(font));
    double points = font.pointSizeF();
    if (points <= 0)
        points = font.pixelSize() > 0 ? font.pixelSize() * 0.75 : 12.0;
    p.halfPoints = std::clamp(qRound(points * 2), 2, 3276);
    p.bold = font.weight() > QFont::Medium;
    p.italic = font.italic();
    p.underline = font.underline();
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        const QBrush brush = format.foreground();
        if (brush.style() != Qt::NoBrush)
            p.color = colorIndex(brush.color().rgb());
    }
    return *propsByFormat_.insert(formatIndex, p);
}

void Writer::appendProps(const RunProps& p) {
    body_.append("\\f");
    appendInt(body_, p.font);
    body_.append("\\fs");
    appendInt(body_, p.halfPoints);
    body_.append(p.bold ? "\\b" : "\\b0");
    body_.append(p.italic ? "\\i" : "\\i0");
    body_.append(p.underline ? "\\ul" : "\\ulnone");
    body_.append("\\cf");
    appendInt(body_, p.color);
    body_.append(' ');
}

QByteArray Writer::write() {
    const qsizetype characters =
        end_.isValid() ? qsizetype(end_.position()) : qsizetype(doc_.characterCount());
    const qsizetype paragraphs = end_.isValid() ? end_.blockNumber() : doc_.blockCount();
    body_.reserve(characters * 11 / 10 + paragraphs * 48 + 256);

    const QTextBlock first = doc_.begin();
    for (QTextBlock block = first; block.isValid() && block != end_; block = block.next()) {
        body_.append("\\pard");
        body_.append(alignmentWord(block.blockFormat().alignment()));
        bool hasRun = false;
        RunProps current;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.length() == 0)
                continue;
            const RunProps& p = props(fragment.charFormatIndex(), fragment.charFormat());
            if (!hasRun || p != current) {
                appendProps(p);
                current = p;
                hasRun = true;
            }
            appendText(body_, fragment.text());
        }
        if (!hasRun) // an empty paragraph keeps its size and font for its height
            appendProps(props(block.charFormatIndex(), block.charFormat()));

        const bool last = !block.next().isValid() || block.next() == end_;
        if (!last || (!hasRun && block != first))
            body_.append("\\par");
        body_.append('\n');
    }

    QByteArray out;
    out.reserve(body_.size() + 64 * (fonts_.size() + colors_.size()) + 64);
    out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int i = 0; i < fonts_.size(); ++i) {
        out.append("{\\f");
        appendInt(out, i);
        out.append("\\fnil\\fcharset0 ");
        appendText(out, fonts_.at(i), true);
        out.append(";}");
    }
    out.append("}\n{\\colortbl ;");
    for (const QRgb rgb : std::as_const(colors_)) {
        out.append("\\red");
        appendInt(out, qRed(rgb));
        out.append("\\green");
        appendInt(out, qGreen(rgb));
        out.append("\\blue");
        appendInt(out, qBlue(rgb));
        out.append(';');
    }
    out.append("}\n");
    out.append(body_);
    out.append("}\n");
    return out;
}

} // namespace

QByteArray write(const QTextDocument& doc) {
    return Writer(doc).write();
}

QByteArray writePrefix(const QTextDocument& doc, qsizetype characters, QTextBlock& rest) {
    qsizetype taken = 0;
    rest = doc.begin();
    while (rest.isValid() && taken < characters) {
        taken += rest.length();
        rest = rest.next();
    }
    return Writer(doc, rest).write();
}

} // namespace rtf
