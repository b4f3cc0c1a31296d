// Reads RTF into a QTextDocument.
//
// The reader is a single loop over the bytes with an explicit stack of group states, so the
// nesting depth costs heap memory (bounded by kMaxGroupDepth) and never native stack. Text is
// gathered into runs of equal character formatting and inserted run by run.
//
// Paragraphs: every \par ends the paragraph before it and gives it the alignment in effect at
// that point. What follows the last \par is a paragraph only if it holds text, so the \par
// that writers put after their final paragraph does not add an empty one. A document without
// any \par is one paragraph, empty or not.
//
// Input cut short: the end of the bytes closes every group still open, so a document that lost
// its closing braces keeps the text and formatting read so far. A control word or \'hh escape
// that runs into the end is cut and left out. What stays an error: bytes that do not start
// like RTF, nesting beyond kMaxGroupDepth, and a \bin whose data runs past the end.

#include "documents/Rtf.h"

#include "documents/Windows1252.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf {
namespace {

// Where the text of a group goes.
enum class Dest : std::uint8_t { Text, Skip, FontTable, ColorTable };

enum class Align : std::uint8_t { Left, Center, Right, Justify };

struct CharProps {
    int font = -1; // -1: the document's default font (\deff)
    int halfPoints = 24;
    int color = 0; // index into the colour table, 0 = automatic
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const CharProps&) const = default;
};

size_t qHash(const CharProps& p, size_t seed = 0) {
    return qHashMulti(seed, p.font, p.halfPoints, p.color, p.bold, p.italic, p.underline);
}

struct State {
    CharProps chr;
    int uc = 1; // fallback characters that follow a \uN
    Dest dest = Dest::Text;
    Align align = Align::Left;
    bool hidden = false; // \v
};

enum class Kw : std::uint8_t {
    Ansi,
    AnsiCpg,
    B,
    Bin,
    Blue,
    Cell,
    Cf,
    Char, // a control word that stands for one character
    ColorTbl,
    Cpg,
    Deff,
    Destination, // a destination whose content is skipped
    F,
    FCharset,
    FldInst,
    FldRslt,
    FontTbl,
    Fs,
    Green,
    I,
    Line,
    Mac,
    Par,
    Pard,
    Pc,
    Pca,
    Plain,
    Qc,
    Qj,
    Ql,
    Qr,
    Red,
    Tab,
    U,
    Uc,
    Ul,
    UlNone,
    V,
};

struct KwEntry {
    std::string_view name;
    Kw kw;
    char16_t ch = 0;
};

// Kept sorted by name, so that a keyword is easy to find and never listed twice.
constexpr KwEntry kKeywords[] = {
    {"annotation", Kw::Destination},
    {"ansi", Kw::Ansi},
    {"ansicpg", Kw::AnsiCpg},
    {"atnauthor", Kw::Destination},
    {"atndate", Kw::Destination},
    {"atnicn", Kw::Destination},
    {"atnid", Kw::Destination},
    {"atnparent", Kw::Destination},
    {"atnref", Kw::Destination},
    {"atntime", Kw::Destination},
    {"atrfend", Kw::Destination},
    {"atrfstart", Kw::Destination},
    {"author", Kw::Destination},
    {"b", Kw::B},
    {"bin", Kw::Bin},
    {"bkmkend", Kw::Destination},
    {"bkmkstart", Kw::Destination},
    {"blue", Kw::Blue},
    {"bullet", Kw::Char, 0x2022},
    {"buptim", Kw::Destination},
    {"cell", Kw::Cell},
    {"cf", Kw::Cf},
    {"colorschememapping", Kw::Destination},
    {"colortbl", Kw::ColorTbl},
    {"comment", Kw::Destination},
    {"company", Kw::Destination},
    {"cpg", Kw::Cpg},
    {"creatim", Kw::Destination},
    {"datafield", Kw::Destination},
    {"datastore", Kw::Destination},
    {"defchp", Kw::Destination},
    {"deff", Kw::Deff},
    {"defpap", Kw::Destination},
    {"do", Kw::Destination},
    {"doccomm", Kw::Destination},
    {"docvar", Kw::Destination},
    {"dptxbxtext", Kw::Destination},
    {"emdash", Kw::Char, 0x2014},
    {"emspace", Kw::Char, 0x2003},
    {"endash", Kw::Char, 0x2013},
    {"enspace", Kw::Char, 0x2002},
    {"f", Kw::F},
    {"falt", Kw::Destination},
    {"fcharset", Kw::FCharset},
    {"ffdeftext", Kw::Destination},
    {"ffentrymcr", Kw::Destination},
    {"ffexitmcr", Kw::Destination},
    {"ffformat", Kw::Destination},
    {"ffhelptext", Kw::Destination},
    {"ffl", Kw::Destination},
    {"ffname", Kw::Destination},
    {"ffstattext", Kw::Destination},
    {"filetbl", Kw::Destination},
    {"fldinst", Kw::FldInst},
    {"fldrslt", Kw::FldRslt},
    {"fontemb", Kw::Destination},
    {"fontfile", Kw::Destination},
    {"fonttbl", Kw::FontTbl},
    {"footer", Kw::Destination},
    {"footerf", Kw::Destination},
    {"footerl", Kw::Destination},
    {"footerr", Kw::Destination},
    {"footnote", Kw::Destination},
    {"formfield", Kw::Destination},
    {"fs", Kw::Fs},
    {"ftncn", Kw::Destination},
    {"ftnsep", Kw::Destination},
    {"ftnsepc", Kw::Destination},
    {"generator", Kw::Destination},
    {"green", Kw::Green},
    {"header", Kw::Destination},
    {"headerf", Kw::Destination},
    {"headerl", Kw::Destination},
    {"headerr", Kw::Destination},
    {"hlinkbase", Kw::Destination},
    {"i", Kw::I},
    {"info", Kw::Destination},
    {"keywords", Kw::Destination},
    {"latentstyles", Kw::Destination},
    {"ldblquote", Kw::Char, 0x201C},
    {"levelnumbers", Kw::Destination},
    {"leveltext", Kw::Destination},
    {"line", Kw::Line},
    {"listoverridetable", Kw::Destination},
    {"listpicture", Kw::Destination},
    {"listtable", Kw::Destination},
    {"lquote", Kw::Char, 0x2018},
    {"ltrmark", Kw::Char, 0x200E},
    {"mac", Kw::Mac},
    {"manager", Kw::Destination},
    {"nestcell", Kw::Cell},
    {"nestrow", Kw::Par},
    {"nesttableprops", Kw::Destination},
    {"nonesttables", Kw::Destination},
    {"nonshppict", Kw::Destination},
    {"objdata", Kw::Destination},
    {"object", Kw::Destination},
    {"operator", Kw::Destination},
    {"panose", Kw::Destination},
    {"par", Kw::Par},
    {"pard", Kw::Pard},
    {"pc", Kw::Pc},
    {"pca", Kw::Pca},
    {"pgdsctbl", Kw::Destination},
    {"pict", Kw::Destination},
    {"plain", Kw::Plain},
    {"pn", Kw::Destination},
    {"pntxta", Kw::Destination},
    {"pntxtb", Kw::Destination},
    {"printim", Kw::Destination},
    {"private", Kw::Destination},
    {"qc", Kw::Qc},
    {"qd", Kw::Qj},
    {"qj", Kw::Qj},
    {"ql", Kw::Ql},
    {"qmspace", Kw::Char, 0x2005},
    {"qr", Kw::Qr},
    {"rdblquote", Kw::Char, 0x201D},
    {"red", Kw::Red},
    {"revtbl", Kw::Destination},
    {"revtim", Kw::Destination},
    {"row", Kw::Par},
    {"rquote", Kw::Char, 0x2019},
    {"rsidtbl", Kw::Destination},
    {"rtlmark", Kw::Char, 0x200F},
    {"rxe", Kw::Destination},
    {"sect", Kw::Par},
    {"shp", Kw::Destination},
    {"shpinst", Kw::Destination},
    {"shppict", Kw::Destination},
    {"shprslt", Kw::Destination},
    {"shptxt", Kw::Destination},
    {"sp", Kw::Destination},
    {"stylesheet", Kw::Destination},
    {"subject", Kw::Destination},
    {"tab", Kw::Tab},
    {"tc", Kw::Destination},
    {"template", Kw::Destination},
    {"themedata", Kw::Destination},
    {"title", Kw::Destination},
    {"txe", Kw::Destination},
    {"u", Kw::U},
    {"uc", Kw::Uc},
    {"ud", Kw::Destination},
    {"ul", Kw::Ul},
    {"uld", Kw::Ul},
    {"uldash", Kw::Ul},
    {"uldashd", Kw::Ul},
    {"uldashdd", Kw::Ul},
    {"uldb", Kw::Ul},
    {"ulhwave", Kw::Ul},
    {"ulldash", Kw::Ul},
    {"ulnone", Kw::UlNone},
    {"ulth", Kw::Ul},
    {"ulthd", Kw::Ul},
    {"ulthdash", Kw::Ul},
    {"ulthdashd", Kw::Ul},
    {"ulthdashdd", Kw::Ul},
    {"ulthldash", Kw::Ul},
    {"ululdbwave", Kw::Ul},
    {"ulw", Kw::Ul},
    {"ulwave", Kw::Ul},
    {"upr", Kw::Destination},
    {"userprops", Kw::Destination},
    {"v", Kw::V},
    {"wgrffmtfilter", Kw::Destination},
    {"windowcaption", Kw::Destination},
    {"writereservation", Kw::Destination},
    {"xe", Kw::Destination},
    {"xform", Kw::Destination},
    {"xmlattrname", Kw::Destination},
    {"xmlattrvalue", Kw::Destination},
    {"xmlclose", Kw::Destination},
    {"xmlname", Kw::Destination},
    {"xmlnstbl", Kw::Destination},
    {"xmlopen", Kw::Destination},
    {"zwj", Kw::Char, 0x200D},
    {"zwnj", Kw::Char, 0x200C},
};

constexpr bool strictlySorted() {
    for (std::size_t i = 1; i < std::size(kKeywords); ++i)
        if (!(kKeywords[i - 1].name < kKeywords[i].name))
            return false;
    return true;
}
static_assert(strictlySorted());

const KwEntry* findKeyword(std::string_view name) {
    static const std::unordered_map<std::string_view, const KwEntry*> index = [] {
        std::unordered_map<std::string_view, const KwEntry*> map;
        for (const KwEntry& entry : kKeywords)
            map.emplace(entry.name, &entry);
        return map;
    }();
    const auto it = index.find(name);
    return it != index.end() ? it->second : nullptr;
}

// Control words longer than this are no RTF control words; they are read and ignored.
constexpr std::size_t kMaxKeywordLength = 32;

// Numeric parameters saturate here while their digits are read, so any number of digits is
// read in linear time and without overflow.
constexpr std::int64_t kParamCap = 1'000'000'000'000'000;

constexpr int kMinHalfPoints = 2;
constexpr int kMaxHalfPoints = 3276; // 1638 pt, the largest size word processors offer

int clampInt(std::int64_t v, int lo, int hi) {
    return int(std::clamp<std::int64_t>(v, lo, hi));
}

// The code page of a \fcharsetN; 0 means the document's code page.
int codePageOfCharset(int charset) {
    switch (charset) {
    case 2:
        return 1252; // symbol fonts: their bytes read as Windows-1252
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

// Converts the bytes of one code page. Single-byte code pages go through a table built once;
// multi-byte ones through a decoder. Code pages Qt cannot convert read as Windows-1252.
struct CodePage {
    std::array<char16_t, 256> table{};
    std::optional<QStringDecoder> multiByte;
};

std::unique_ptr<CodePage> makeCodePage(int cp) {
    auto page = std::make_unique<CodePage>();
    for (int b = 0; b < 256; ++b)
        page->table[b] = cp1252::toUnicode(uchar(b)).unicode();

    std::vector<const char*> names;
    bool singleByte = true;
    switch (cp) {
    case 1250:
    case 1251:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258:
    case 874:
        break;
    case 437:
        names = {"IBM437", "cp437"};
        break;
    case 850:
        names = {"IBM850", "cp850"};
        break;
    case 866:
        names = {"IBM866", "cp866"};
        break;
    case 10000:
        names = {"macintosh", "macos-0_2-10.2"};
        break;
    case 932:
        names = {"Shift_JIS", "windows-31j"};
        singleByte = false;
        break;
    case 936:
        names = {"GBK", "windows-936"};
        singleByte = false;
        break;
    case 949:
        names = {"windows-949", "cp949", "EUC-KR"};
        singleByte = false;
        break;
    case 950:
        names = {"Big5", "windows-950"};
        singleByte = false;
        break;
    case 65001:
        names = {"UTF-8"};
        singleByte = false;
        break;
    default:
        return page;
    }
    const QByteArray windowsName = "windows-" + QByteArray::number(cp);
    if (names.empty())
        names.push_back(windowsName.constData());

    for (const char* name : names) {
        QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
        if (!decoder.isValid())
            continue;
        if (!singleByte) {
            page->multiByte.emplace(name);
            return page;
        }
        for (int b = 0x80; b < 256; ++b) {
            const char byte = char(b);
            decoder.resetState();
            const QString s = decoder.decode(QByteArrayView(&byte, 1));
            if (s.size() == 1 && !decoder.hasError())
                page->table[b] = s.at(0).unicode();
        }
        return page;
    }
    return page;
}

// Characters that QTextCursor::insertText would turn into structure (new blocks, frames) or
// that have no place in a paragraph.
bool isDroppedChar(char16_t c) {
    return c == 0 || c == u'\n' || c == u'\r' || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

// Far more colours than any document uses (Word writes a few dozen at most).
constexpr std::size_t kMaxColors = 65536;

struct FontEntry {
    QString name;
    int codePage = 0; // 0: the document's
};

Qt::Alignment toQt(Align a) {
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Justify:
        return Qt::AlignJustify;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Bytes that may be gathered into a plain text chunk in one sweep.
constexpr std::array<bool, 256> makePlainTable() {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x7F; ++c)
        t[c] = c != '\\' && c != '{' && c != '}';
    return t;
}
constexpr std::array<bool, 256> kPlain = makePlainTable();

bool isLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    // `prefix`: the paragraph that brings the document to this many characters (each
    // paragraph's end counted as one) is the last one it receives; the text of those after it
    // goes to `rest`.
    Reader(QByteArrayView bytes, QTextDocument& doc, qsizetype prefix = -1, Rest* rest = nullptr)
        : p_(reinterpret_cast<const unsigned char*>(bytes.data())), end_(p_ + bytes.size()),
          cursor_(&doc), prefix_(prefix), rest_(rest) {}

    void run();

private:
    // Parsing.
    void openGroup();
    bool closeGroup(); // true when the document's group has closed
    void controlWord();
    void controlSymbol(unsigned char c);
    void keyword(std::string_view name, bool hasParam, std::int64_t param);
    void skipBinary(std::int64_t count);
    void plainText();

    // Text destinations.
    void addBytes(unsigned char byte);
    void flushBytes();
    void addText(QStringView text);
    void addLatin1(QLatin1StringView text);
    void addChar(char16_t c);
    void fontTableText(QLatin1StringView text);
    void colorTableText(QLatin1StringView text);
    void endFontEntry();
    int currentCodePage() const;
    CodePage& codePage(int cp);

    // Output.
    void beginContent();
    void flushRun();
    void endParagraph();
    void startRestParagraph();
    void finish();
    const QTextCharFormat& format(const CharProps& props);

    const unsigned char* p_;
    const unsigned char* end_;
    QTextCursor cursor_;

    State st_;
    std::vector<State> stack_;
    int fallbackToSkip_ = 0;

    int docCodePage_ = 1252;
    int defaultFont_ = 0;
    QHash<int, FontEntry> fonts_;
    std::vector<QColor> colors_; // invalid colour: automatic
    std::unordered_map<int, std::unique_ptr<CodePage>> codePages_;

    // The font table entry being read.
    int fontNumber_ = 0;
    int fontCodePage_ = 0;
    QString fontName_;
    bool fontEntryOpen_ = false;
    std::size_t fontEntryDepth_ = 0;

    // The colour table entry being read.
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;

    QByteArray pendingBytes_; // \'hh and raw 8-bit bytes not yet decoded
    QString decoded_;

    QString run_;
    CharProps runProps_;
    QHash<CharProps, QTextCharFormat> formats_;

    int paragraphs_ = 0;       // paragraphs ended so far
    qsizetype characters_ = 0; // characters put in the document so far
    QSet<QString> familiesUsed_;
    bool firstBlock_ = true;        // the cursor is still in the document's first block
    bool blockPending_ = false;     // a \par ended a paragraph; the next one has no block yet
    bool paragraphHasText_ = false; // the current paragraph holds text
    Align paragraphAlign_ = Align::Left;

    const qsizetype prefix_;
    Rest* const rest_;
    bool textOnly_ = false; // past the prefix: text to `rest_`, nothing to the document
};

void Reader::run() {
    static constexpr char kMagic[] = "{\\rtf";
    const std::size_t magicLength = sizeof(kMagic) - 1;
    if (std::size_t(end_ - p_) < magicLength)
        throw RtfError("Not an RTF document");
    for (std::size_t i = 0; i < magicLength; ++i)
        if (std::tolower(p_[i]) != kMagic[i])
            throw RtfError("Not an RTF document");

    // Inside an edit block the cursor skips its layout work after every insertion.
    cursor_.beginEditBlock();
    struct EndEditBlock {
        QTextCursor& cursor;
        ~EndEditBlock() { cursor.endEditBlock(); }
    } endEditBlock{cursor_};

    stack_.reserve(64);
    pendingBytes_.reserve(64);
    run_.reserve(1024);

    while (p_ < end_) {
        const unsigned char c = *p_;
        if (c == '{') {
            ++p_;
            openGroup();
        } else if (c == '}') {
            ++p_;
            if (closeGroup()) {
                finish();
                return; // whatever follows the document is not read
            }
        } else if (c == '\\') {
            ++p_;
            controlWord();
        } else {
            plainText();
        }
    }
    // The input ended inside the document: close what is open, as its closing braces would.
    while (!closeGroup()) {
    }
    finish();
}

void Reader::openGroup() {
    flushBytes();
    fallbackToSkip_ = 0;
    if (stack_.size() >= std::size_t(kMaxGroupDepth))
        throw RtfError("The RTF document nests groups too deeply");
    stack_.push_back(st_);
}

bool Reader::closeGroup() {
    flushBytes();
    fallbackToSkip_ = 0;
    // An entry without its ';' ends with its group.
    if (fontEntryOpen_ && stack_.size() == fontEntryDepth_)
        endFontEntry();
    if (stack_.size() <= 1)
        return true;
    st_ = stack_.back();
    stack_.pop_back();
    return false;
}

void Reader::plainText() {
    const unsigned char c = *p_;
    if (kPlain[c]) {
        const unsigned char* start = p_;
        if (fallbackToSkip_ > 0) {
            ++p_;
            --fallbackToSkip_;
            return;
        }
        while (p_ < end_ && kPlain[*p_])
            ++p_;
        const QLatin1StringView text(reinterpret_cast<const char*>(start), p_ - start);
        flushBytes();
        switch (st_.dest) {
        case Dest::Text:
            addLatin1(text);
            break;
        case Dest::FontTable:
            fontTableText(text);
            break;
        case Dest::ColorTable:
            colorTableText(text);
            break;
        case Dest::Skip:
            break;
        }
        return;
    }
    ++p_;
    if (c == '\r' || c == '\n')
        return;
    if (fallbackToSkip_ > 0) {
        --fallbackToSkip_;
        return;
    }
    if (c >= 0x80) {
        addBytes(c);
    } else if (c == '\t') {
        flushBytes();
        addChar(u'\t');
    }
    // Other raw control characters carry nothing.
}

void Reader::controlWord() {
    if (p_ == end_)
        return; // a lone backslash cut by the end of the input
    const unsigned char first = *p_;
    if (!isLetter(first)) {
        ++p_;
        controlSymbol(first);
        return;
    }
    const unsigned char* nameStart = p_;
    while (p_ < end_ && isLetter(*p_))
        ++p_;
    const std::string_view name(reinterpret_cast<const char*>(nameStart), p_ - nameStart);

    bool negative = false;
    if (p_ + 1 < end_ && *p_ == '-' && isDigit(p_[1])) {
        negative = true;
        ++p_;
    }
    bool hasParam = false;
    std::int64_t param = 0;
    while (p_ < end_ && isDigit(*p_)) {
        hasParam = true;
        if (param < kParamCap)
            param = param * 10 + (*p_ - '0');
        ++p_;
    }
    if (negative)
        param = -param;
    // Without its delimiter the word or its number may be cut ("\u24" of "\u241"): it is left
    // out, except \bin, whose data is missing either way.
    const bool cut = p_ == end_;
    if (p_ < end_ && *p_ == ' ')
        ++p_;

    if (name.size() > kMaxKeywordLength)
        return;
    if (cut && name != "bin")
        return;
    if (name == "bin") {
        // The data is read whatever the destination, and counts as one fallback character.
        flushBytes();
        skipBinary(hasParam ? param : 0);
        if (fallbackToSkip_ > 0)
            --fallbackToSkip_;
        return;
    }
    if (fallbackToSkip_ > 0) {
        --fallbackToSkip_;
        return;
    }
    flushBytes();
    keyword(name, hasParam, param);
}

void Reader::skipBinary(std::int64_t count) {
    if (count <= 0)
        return;
    if (count > end_ - p_)
        throw RtfError("Binary data runs past the end of the RTF document");
    p_ += count;
}

void Reader::controlSymbol(unsigned char c) {
    if (c == '\'') {
        int value = 0;
        int digits = 0;
        for (; digits < 2 && p_ < end_; ++digits) {
            const int digit = hexValue(*p_);
            if (digit < 0)
                break;
            value = value * 16 + digit;
            ++p_;
        }
        if (digits < 2 && p_ == end_)
            return; // cut by the end of the input
        if (fallbackToSkip_ > 0) {
            --fallbackToSkip_;
            return;
        }
        addBytes(uchar(value));
        return;
    }
    if (fallbackToSkip_ > 0) {
        --fallbackToSkip_;
        return;
    }
    flushBytes();
    switch (c) {
    case '\\':
    case '{':
    case '}':
        if (st_.dest == Dest::FontTable)
            fontName_.append(QChar(char16_t(c)));
        else
            addChar(char16_t(c));
        break;
    case '~':
        addChar(0x00A0);
        break;
    case '_':
        addChar(0x2011);
        break;
    case '*':
        st_.dest = Dest::Skip;
        break;
    case '\r':
    case '\n':
        keyword("par", false, 0);
        break;
    case '\t':
        addChar(u'\t');
        break;
    default:
        break; // \- (optional hyphen), \| and \: carry no text
    }
}

void Reader::keyword(std::string_view name, bool hasParam, std::int64_t param) {
    const KwEntry* entry = findKeyword(name);
    if (!entry)
        return;
    const Kw kw = entry->kw;
    if (st_.dest == Dest::Skip)
        return;

    // Keywords that matter whatever the destination.
    switch (kw) {
    case Kw::Destination:
    case Kw::FldInst:
        st_.dest = Dest::Skip;
        return;
    case Kw::U: {
        st_.uc = std::max(st_.uc, 0);
        std::int64_t code = param;
        if (code < 0)
            code += 65536;
        if (code >= 0 && code <= 0xFFFF) {
            if (st_.dest == Dest::FontTable)
                fontName_.append(QChar(char16_t(code)));
            else
                addChar(char16_t(code));
        }
        fallbackToSkip_ = st_.uc;
        return;
    }
    case Kw::Uc:
        st_.uc = clampInt(hasParam ? param : 1, 0, 1'000'000);
        return;
    default:
        break;
    }

    if (st_.dest == Dest::FontTable) {
        switch (kw) {
        case Kw::F:
            if (fontEntryOpen_ && !fontName_.isEmpty())
                endFontEntry();
            fontNumber_ = clampInt(param, INT_MIN, INT_MAX);
            fontCodePage_ = 0;
            fontName_.clear();
            fontEntryOpen_ = true;
            fontEntryDepth_ = stack_.size();
            break;
        case Kw::FCharset:
            if (fontCodePage_ == 0)
                fontCodePage_ = codePageOfCharset(clampInt(param, 0, 255));
            break;
        case Kw::Cpg:
            fontCodePage_ = clampInt(param, 0, 65535);
            break;
        default:
            break;
        }
        return;
    }
    if (st_.dest == Dest::ColorTable) {
        const int component = clampInt(param, 0, 255);
        switch (kw) {
        case Kw::Red:
            red_ = component;
            colorSet_ = true;
            break;
        case Kw::Green:
            green_ = component;
            colorSet_ = true;
            break;
        case Kw::Blue:
            blue_ = component;
            colorSet_ = true;
            break;
        default:
            break;
        }
        return;
    }

    const bool on = !hasParam || param != 0;
    switch (kw) {
    case Kw::Ansi:
        docCodePage_ = 1252;
        break;
    case Kw::Mac:
        docCodePage_ = 10000;
        break;
    case Kw::Pc:
        docCodePage_ = 437;
        break;
    case Kw::Pca:
        docCodePage_ = 850;
        break;
    case Kw::AnsiCpg:
        docCodePage_ = clampInt(param, 0, 65535);
        break;
    case Kw::Deff:
        defaultFont_ = clampInt(param, INT_MIN, INT_MAX);
        formats_.clear();
        break;
    case Kw::FontTbl:
        st_.dest = Dest::FontTable;
        fontEntryOpen_ = false;
        break;
    case Kw::ColorTbl:
        st_.dest = Dest::ColorTable;
        colors_.clear();
        colorSet_ = false;
        red_ = green_ = blue_ = 0;
        formats_.clear();
        break;
    case Kw::F:
        st_.chr.font = clampInt(param, INT_MIN, INT_MAX);
        break;
    case Kw::Fs:
        st_.chr.halfPoints =
            hasParam && param > 0 ? clampInt(param, kMinHalfPoints, kMaxHalfPoints) : 24;
        break;
    case Kw::B:
        st_.chr.bold = on;
        break;
    case Kw::I:
        st_.chr.italic = on;
        break;
    case Kw::Ul:
        st_.chr.underline = on;
        break;
    case Kw::UlNone:
        st_.chr.underline = false;
        break;
    case Kw::V:
        st_.hidden = on;
        break;
    case Kw::Cf:
        st_.chr.color = clampInt(param, 0, INT_MAX);
        break;
    case Kw::Plain:
        st_.chr = CharProps();
        st_.hidden = false;
        break;
    case Kw::Pard:
        st_.align = Align::Left;
        break;
    case Kw::Ql:
        st_.align = Align::Left;
        break;
    case Kw::Qc:
        st_.align = Align::Center;
        break;
    case Kw::Qr:
        st_.align = Align::Right;
        break;
    case Kw::Qj:
        st_.align = Align::Justify;
        break;
    case Kw::Par:
        endParagraph();
        break;
    case Kw::Line:
        addChar(QChar::LineSeparator);
        break;
    case Kw::Tab:
    case Kw::Cell:
        addChar(u'\t');
        break;
    case Kw::Char:
        if (entry->ch != 0)
            addChar(entry->ch);
        break;
    case Kw::FldRslt:
        st_.dest = Dest::Text;
        break;
    default:
        break;
    }
}

int Reader::currentCodePage() const {
    int cp = 0;
    if (st_.dest == Dest::FontTable) {
        cp = fontCodePage_;
    } else {
        auto it = fonts_.constFind(st_.chr.font >= 0 ? st_.chr.font : defaultFont_);
        if (it == fonts_.cend())
            it = fonts_.constFind(defaultFont_);
        if (it != fonts_.cend())
            cp = it->codePage;
    }
    return cp != 0 ? cp : docCodePage_;
}

CodePage& Reader::codePage(int cp) {
    auto& slot = codePages_[cp];
    if (!slot)
        slot = makeCodePage(cp);
    return *slot;
}

void Reader::addBytes(unsigned char byte) {
    if (st_.dest == Dest::Skip || st_.dest == Dest::ColorTable || st_.hidden)
        return;
    pendingBytes_.append(char(byte));
}

void Reader::flushBytes() {
    if (pendingBytes_.isEmpty())
        return;
    CodePage& page = codePage(currentCodePage());
    if (page.multiByte) {
        page.multiByte->resetState();
        decoded_ = page.multiByte->decode(pendingBytes_);
    } else {
        decoded_.resize(pendingBytes_.size());
        QChar* out = decoded_.data();
        for (char b : std::as_const(pendingBytes_))
            *out++ = QChar(page.table[uchar(b)]);
    }
    pendingBytes_.resize(0);
    if (st_.dest == Dest::FontTable)
        fontName_.append(decoded_);
    else
        addText(decoded_);
}

void Reader::addText(QStringView text) {
    if (st_.dest != Dest::Text || st_.hidden || text.isEmpty())
        return;
    beginContent();
    for (const QChar c : text)
        if (!isDroppedChar(c.unicode()))
            run_.append(c);
}

void Reader::addChar(char16_t c) {
    if (st_.dest != Dest::Text || st_.hidden || isDroppedChar(c))
        return;
    beginContent();
    run_.append(QChar(c));
}

void Reader::addLatin1(QLatin1StringView text) {
    if (st_.hidden)
        return;
    beginContent();
    run_.append(text);
}

void Reader::fontTableText(QLatin1StringView text) {
    if (!fontEntryOpen_)
        return;
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
    if (semicolon < 0) {
        fontName_.append(text);
        return;
    }
    fontName_.append(text.first(semicolon));
    endFontEntry();
}

void Reader::colorTableText(QLatin1StringView text) {
    for (char c : text) {
        if (c != ';')
            continue;
        // Entries past the ceiling are read and dropped: their \cf numbers mean automatic,
        // and a table of millions of ";" cannot take memory in proportion.
        if (colors_.size() < kMaxColors)
            colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
        formats_.clear();
        colorSet_ = false;
        red_ = green_ = blue_ = 0;
    }
}

void Reader::endFontEntry() {
    FontEntry& font = fonts_[fontNumber_];
    font.name = fontName_.trimmed();
    font.codePage = fontCodePage_;
    fontName_.clear();
    fontEntryOpen_ = false;
    formats_.clear();
}

const QTextCharFormat& Reader::format(const CharProps& props) {
    auto it = formats_.constFind(props);
    if (it != formats_.cend())
        return *it;
    QTextCharFormat f;
    auto font = fonts_.constFind(props.font >= 0 ? props.font : defaultFont_);
    if (font == fonts_.cend())
        font = fonts_.constFind(defaultFont_);
    if (font != fonts_.cend() && !font->name.isEmpty()) {
        f.setFontFamilies({font->name});
        // Counted as they come into use: each one costs the document and the layout a
        // lookup of its own, and formats differing only in typeface share one hash bucket.
        familiesUsed_.insert(font->name);
        if (familiesUsed_.size() > kMaxFontsUsed)
            throw LimitError(tooManyFontsMessage().toStdString());
    }
    f.setFontPointSize(props.halfPoints / 2.0);
    f.setFontWeight(props.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(props.italic);
    f.setFontUnderline(props.underline);
    if (props.color > 0 && std::size_t(props.color) < colors_.size() &&
        colors_[props.color].isValid())
        f.setForeground(colors_[props.color]);
    return *formats_.insert(props, f);
}

// Called before text goes into the current paragraph: gives it its block if it has none yet
// and starts a new run when the formatting changed.
void Reader::beginContent() {
    if (textOnly_) {
        if (blockPending_)
            startRestParagraph();
        paragraphHasText_ = true;
        return;
    }
    if (blockPending_) {
        flushRun();
        cursor_.insertBlock(QTextBlockFormat(), format(st_.chr));
        blockPending_ = false;
    } else if (firstBlock_ && !paragraphHasText_) {
        cursor_.setBlockCharFormat(format(st_.chr));
    }
    if (!run_.isEmpty() && runProps_ != st_.chr)
        flushRun();
    runProps_ = st_.chr;
    paragraphHasText_ = true;
    paragraphAlign_ = st_.align;
}

void Reader::flushRun() {
    if (run_.isEmpty())
        return;
    characters_ += run_.size();
    if (characters_ > kMaxCharacters)
        throw LimitError(tooManyCharactersMessage().toStdString());
    if (textOnly_)
        rest_->text += run_;
    else
        cursor_.insertText(run_, format(runProps_));
    run_.resize(0);
}

void Reader::startRestParagraph() {
    if (rest_->any)
        rest_->text += QLatin1Char('\n');
    rest_->any = true;
    blockPending_ = false;
}

void Reader::endParagraph() {
    if (++paragraphs_ >= kMaxParagraphs)
        throw LimitError(tooManyParagraphsMessage().toStdString());
    flushRun();
    if (textOnly_) {
        if (blockPending_)
            startRestParagraph(); // an empty paragraph
        blockPending_ = true;
        paragraphHasText_ = false;
        return;
    }
    if (blockPending_) {
        // The previous \par left an empty paragraph.
        cursor_.insertBlock(QTextBlockFormat(), format(st_.chr));
    } else if (!paragraphHasText_) {
        cursor_.setBlockCharFormat(format(st_.chr));
    }
    QTextBlockFormat block;
    block.setAlignment(toQt(st_.align));
    cursor_.setBlockFormat(block);
    firstBlock_ = false;
    blockPending_ = true;
    paragraphHasText_ = false;
    textOnly_ = rest_ && characters_ + paragraphs_ >= prefix_;
}

void Reader::finish() {
    flushRun();
    if (blockPending_ || textOnly_)
        return; // the document ended with \par: no further paragraph
    if (!paragraphHasText_) {
        paragraphAlign_ = st_.align;
        cursor_.setBlockCharFormat(format(st_.chr));
    }
    QTextBlockFormat block;
    block.setAlignment(toQt(paragraphAlign_));
    cursor_.setBlockFormat(block);
}

} // namespace

QString tooManyParagraphsMessage() {
    return QStringLiteral("El cuerpo tiene más de %1 párrafos; el máximo es %1.")
        .arg(QLocale(QLocale::Spanish, QLocale::Argentina).toString(kMaxParagraphs));
}

QString tooManyFontsMessage() {
    return QStringLiteral("El cuerpo usa más de %1 tipos de letra; el máximo es %1.")
        .arg(QLocale(QLocale::Spanish, QLocale::Argentina).toString(kMaxFontsUsed));
}

QString tooManyCharactersMessage() {
    return QStringLiteral("El cuerpo tiene más de %1 caracteres; el máximo es %1.")
        .arg(QLocale(QLocale::Spanish, QLocale::Argentina).toString(kMaxCharacters));
}

namespace {

// A document emptied for reading into, its undo history off until the read ends: a body read
// is one change, never thousands of undo steps.
class ReadInto {
public:
    explicit ReadInto(QTextDocument& doc) : m_doc(doc), m_undo(doc.isUndoRedoEnabled()) {
        doc.clear();
        doc.setUndoRedoEnabled(false);
    }
    ~ReadInto() { m_doc.setUndoRedoEnabled(m_undo); }
    ReadInto(const ReadInto&) = delete;
    ReadInto& operator=(const ReadInto&) = delete;

private:
    QTextDocument& m_doc;
    bool m_undo;
};

} // namespace

void read(QByteArrayView bytes, QTextDocument& doc) {
    const ReadInto reading(doc);
    Reader reader(bytes, doc);
    reader.run();
}

Rest readPrefix(QByteArrayView bytes, QTextDocument& doc, qsizetype characters) {
    const ReadInto reading(doc);
    Rest rest;
    Reader reader(bytes, doc, characters, &rest);
    reader.run();
    return rest;
}

} // namespace rtf
