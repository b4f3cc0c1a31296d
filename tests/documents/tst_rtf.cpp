/*
 * Tests rtf::read and rtf::write on a QTextDocument, reading back text, formats and alignments.
 * Hand-written snippets give each parsing rule an expected plain text and a checks string for
 * verifyChecks from format_checks: a property, @, a position and perhaps a value, where positions
 * count the paragraph separator, as u@2 on the "b" of "a\nb" shows. Input cut short at any byte
 * must yield the start of the text with its formatting and no error, while the hostile rows, such
 * as a \bin count past the data or two million nested groups, must raise rtf::RtfError. A seeded
 * random round trip writes, reads back and writes again, and requires the same text, block
 * alignments, character looks and bytes.
 */
#include "documents/Rtf.h"
#include "tests/documents/FormatChecks.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <vector>

namespace {

using namespace format_checks;

// What a character looks like, resolved against the document's default font.
struct CharLook {
    QString family;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString color; // empty: automatic
    // Defaulted equality compares all six fields; roundTrip uses it to find the first character
    // whose look differs.
    bool operator==(const CharLook&) const = default;
};

// Used only in the roundTrip failure message, printing the fields in declaration order.
QDebug operator<<(QDebug d, const CharLook& l) {
    return d << l.family << l.points << l.bold << l.italic << l.underline << l.color;
}

CharLook lookOf(const QTextCharFormat& f, const QFont& defaultFont) {
    // Resolving against the document default makes a character with no family or size of its own
    // compare equal to one that names the default explicitly.
    const QFont font = f.font().resolve(defaultFont);
    CharLook l;
    l.family = font.families().value(0, font.family());
    l.points = font.pointSizeF();
    // Any weight above Medium counts as bold, so DemiBold and heavier all read as bold.
    l.bold = font.weight() > QFont::Medium;
    l.italic = font.italic();
    l.underline = font.underline();
    // The colour is recorded only when the format sets a foreground brush with a real style;
    // otherwise it stays empty, meaning automatic.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        l.color = f.foreground().color().name();
    return l;
}

// One look per character of the document's paragraphs, block separators left out.
std::vector<CharLook> looks(const QTextDocument& doc) {
    std::vector<CharLook> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const CharLook l = lookOf(f.charFormat(), doc.defaultFont());
            // A fragment of length 3 adds three equal entries, so the vector lines up character
            // for character with the paragraphs joined without separators.
            out.insert(out.end(), f.length(), l);
        }
    return out;
}

// Returns an empty array when the file cannot be opened; the fixture tests check for that before
// anything else.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

int positionOf(const QTextDocument& doc, const QString& text) {
    // Position of the first case-sensitive match, searching from position 0.
    return doc.find(text, 0, QTextDocument::FindCaseSensitively).selectionStart();
}

int blockOf(const QTextDocument& doc, const QString& text) {
    // Number of the block that holds the first case-sensitive match.
    return doc.find(text, 0, QTextDocument::FindCaseSensitively).block().blockNumber();
}

// A random document for the round trip.
void fillRandomDocument(QTextDocument& doc, QRandomGenerator& rng) {
    static const QStringList pieces = {
        "a",      "b",      "e", "o",  "x",  "Z", " ", " ", "  ", "ñ", "Ñ",   "á",  "é",
        "í",      "ó",      "ú", "ü",  "¿",  "¡", "€", "“", "”",  "…", "‘",   "—",  "α",
        "Ω",      "Ж",      "я", "中", "文", "😀", "0", "7", "\t", "{", "}",   "\\", ";",
        "\u2028", "\u00A0", "'", "\"", "?",  "Š", "œ", "ÿ", "ß",  "·", "\x7F"};
    static const QStringList families = {"Arial", "Times New Roman", "Courier New",
                                         "Liberation Serif", "DejaVu Sans"};
    // 10.5, 13.5 and 16.5 test that sizes in half points keep their fraction through \fs.
    static const double sizes[] = {8, 9, 10, 10.5, 11, 12, 13.5, 14, 16.5, 20, 72};
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                               Qt::AlignJustify};

    QTextCursor cursor(&doc);
    // bounded(8) gives 0 to 7, so each document has 1 to 8 paragraphs.
    const int paragraphCount = 1 + rng.bounded(8);
    for (int p = 0; p < paragraphCount; ++p) {
        QTextBlockFormat block;
        block.setAlignment(alignments[rng.bounded(4)]);
        // The document already owns one block, so the first paragraph reformats it instead of
        // inserting another; blockCount then equals paragraphCount.
        if (p == 0)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        // runCount can be 0, which leaves empty paragraphs for the writer and reader to keep.
        const int runCount = rng.bounded(5);
        for (int r = 0; r < runCount; ++r) {
            QString text;
            const int length = 1 + rng.bounded(12);
            for (int k = 0; k < length; ++k)
                text += pieces.at(rng.bounded(int(pieces.size())));
            QTextCharFormat f;
            if (rng.bounded(8) != 0) // sometimes left to the document's default font
                f.setFontFamilies({families.at(rng.bounded(int(families.size())))});
            f.setFontPointSize(sizes[rng.bounded(int(std::size(sizes)))]);
            f.setFontWeight(rng.bounded(2) ? QFont::Bold : QFont::Normal);
            f.setFontItalic(rng.bounded(2));
            f.setFontUnderline(rng.bounded(2));
            // One run in three gets an explicit colour, the rest stay automatic.
            if (rng.bounded(3) == 0)
                f.setForeground(
                    QColor::fromRgb(rng.bounded(256), rng.bounded(256), rng.bounded(256)));
            cursor.insertText(text, f);
        }
    }
}

// A short letter with a bold and an italic word, whole; the tests cut it short.
const QByteArray kCutShortDocument("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 "
                                   "Hola {\\b negrita} y {\\i cursiva}\\par fin\\par}");

} // namespace

// Most slots read into a fresh QTextDocument; otherCodePages and undoStaysAsItWas read into one
// that already has content, to show that a read replaces it.
class TestRtf : public QObject {
    Q_OBJECT
private slots:
    void snippets_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("checks");

        // Ordinary string literals throughout: moc misreads raw strings holding \'hh.
        QTest::newRow("bold in a group")
            << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 Hello "
                          "{\\b bold} world\\par}")
            << "Hello bold world"
            << "!b@0;b@6;b@9;!b@10;font@0=Arial;fs@0=12";
        // With no font table and no \fs, text is 12 points, plain and without colour.
        QTest::newRow("defaults") << QByteArray("{\\rtf1 x}") << "x"
                                  << "fs@0=12;!b@0;!i@0;!u@0;color@0=none";
        QTest::newRow("uc0") << QByteArray("{\\rtf1\\uc0 a\\u241 b}") << "añb"
                             << "";
        QTest::newRow("uc1") << QByteArray("{\\rtf1 a\\u241?b}") << "añb"
                             << "";
        QTest::newRow("uc2 hex") << QByteArray("{\\rtf1\\uc2 a\\u8364\\'80\\'80b}") << "a€b"
                                 << "";
        QTest::newRow("uc2 text") << QByteArray("{\\rtf1\\uc2 a\\u8364 XYb}") << "a€b"
                                  << "";
        QTest::newRow("uc scoped") << QByteArray("{\\rtf1 {\\uc2 a\\u8364 XY}\\u241?b}") << "a€ñb"
                                   << "";
        QTest::newRow("negative") << QByteArray("{\\rtf1 \\u-3913?x}") << "\uF0B7x"
                                  << "";
        // -10179 and -8704 become 55357 (0xD83D) and 56832 (0xDE00), a surrogate pair that joins
        // into U+1F600.
        QTest::newRow("surrogates") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?!}") << "\U0001F600!"
                                    << "";
        // Of the three fallback characters only "a" is skipped: the closing brace ends the count,
        // so "bcd" stays.
        QTest::newRow("fallback ends at group")
            << QByteArray("{\\rtf1\\uc3 {\\u241 a}bcd}") << "ñbcd"
            << "";
        QTest::newRow("hex") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'e1\\'80}")
                             << "café á€"
                             << "";
        // An unescaped 8-bit byte is read as text rather than dropped.
        QTest::newRow("raw 8-bit") << QByteArray("{\\rtf1 caf\xe9}") << "café"
                                   << "";
        // Of a field only the result is read, with its formatting: underline on "link" (4 to 7)
        // but not on the space at 9.
        QTest::newRow("field") << QByteArray("{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK "
                                             "\"http://x\"}{\\fldrslt {\\ul link}}} now}")
                               << "see link now"
                               << "u@4;!u@9";
        QTest::newRow("starred") << QByteArray("{\\rtf1 a{\\*\\unknown junk {x}}b}") << "ab"
                                 << "";
        // After \bin4 and its space the next four bytes, "}{\x", are raw data and never parsed;
        // the following brace closes the picture group and "b" is text.
        QTest::newRow("bin in picture") << QByteArray("{\\rtf1 a{\\pict\\bin4 }{\\x}b}") << "ab"
                                        << "";
        // The three braces after \bin3 are data, so they neither open groups nor leave the
        // document unbalanced.
        QTest::newRow("bin in text") << QByteArray("{\\rtf1 a\\bin3 {{{b}") << "ab"
                                     << "";
        QTest::newRow("escapes") << QByteArray("{\\rtf1 \\\\\\{\\}}") << "\\{}"
                                 << "";
        // \line reads as U+2028, and \tab and a raw tab byte both read as a tab.
        QTest::newRow("line and tab")
            << QByteArray("{\\rtf1 a\\line b\\tab c\td}") << "a\u2028b\tc\td"
            << "";
        // \pard resets to left, while \qr without \pard still applies to the paragraph it starts.
        QTest::newRow("alignment")
            << QByteArray("{\\rtf1\\pard\\qc one\\par\\pard two\\par\\qr three\\par}")
            << "one\ntwo\nthree"
            << "align@0=center;align@1=left;align@2=right";
        // Alignment given after the last \par belongs to the final paragraph, even though no \par
        // closes it.
        QTest::newRow("last paragraph alignment") << QByteArray("{\\rtf1 a\\par\\qj b}") << "a\nb"
                                                  << "align@0=left;align@1=justify";
        QTest::newRow("alignment in groups")
            << QByteArray("{\\rtf1{\\pard\\qr a\\par}{\\pard\\qc b\\par}}") << "a\nb"
            << "align@0=right;align@1=center";
        QTest::newRow("trailing par") << QByteArray("{\\rtf1 a\\par}") << "a"
                                      << "";
        // One trailing \par adds no paragraph; a second one leaves an empty last paragraph, hence
        // "a\n".
        QTest::newRow("empty last paragraph") << QByteArray("{\\rtf1 a\\par\\par}") << "a\n"
                                              << "";
        QTest::newRow("empty") << QByteArray("{\\rtf1}") << ""
                               << "";
        QTest::newRow("backslash newline") << QByteArray("{\\rtf1 a\\\nb}") << "a\nb"
                                           << "";
        // \fs30 is 15 points; \plain goes back to font 0 given by \deff0, 12 points and no bold,
        // italic or underline.
        QTest::newRow("plain")
            << QByteArray("{\\rtf1\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier "
                          "New;}}\\f1\\fs30\\b\\i\\ul x\\plain y}")
            << "xy"
            << "font@0=Courier New;fs@0=15;b@0;i@0;u@0;font@1=Arial;fs@1=12;!b@1;!i@1;!u@1";
        // \cf indexes the colour table, whose empty first entry means automatic: \cf0 and the
        // missing index 9 both give no colour.
        QTest::newRow("colour") << QByteArray(
                                       "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;"
                                       "\\red0\\green0\\blue255;}\\cf1 r\\cf2 b\\cf0 a\\cf9 z}")
                                << "rbaz"
                                << "color@0=#ff0000;color@1=#0000ff;color@2=none;color@3=none";
        QTest::newRow("half points") << QByteArray("{\\rtf1\\fs21 x}") << "x"
                                     << "fs@0=10.5";
        QTest::newRow("toggles")
            << QByteArray("{\\rtf1\\ul a\\ul0 b\\ul c\\ulnone d\\b e\\b0 f\\i g\\i0 h\\uldb i}")
            << "abcdefghi"
            << "u@0;!u@1;u@2;!u@3;b@4;!b@5;i@6;!i@7;u@8";
        // Ten control symbols give nine characters: \- inserts nothing, \~ gives a no-break space
        // and \_ gives U+2011.
        QTest::newRow("specials")
            << QByteArray(
                   "{\\rtf1 "
                   "\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~\\-\\_}")
            << "—–•‘’“”\u00A0\u2011"
            << "";
        QTest::newRow("skipped destinations")
            << QByteArray(
                   "{\\rtf1{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}{\\header "
                   "H\\par}{\\footer F}{\\*\\generator G;}{\\object{\\result R}}x}")
            << "x"
            << "";
        QTest::newRow("hidden") << QByteArray("{\\rtf1 a{\\v b}c}") << "ac"
                                << "";
        // Everything after the group that the magic opened is ignored, unbalanced brace included.
        QTest::newRow("after the end") << QByteArray("{\\rtf1 a}garbage{") << "a"
                                       << "";
        QTest::newRow("case of magic") << QByteArray("{\\RTF1 a}") << "a"
                                       << "";
        // Escapes inside a font name are decoded, the \*\falt group is left out, and the semicolon
        // ends the name.
        QTest::newRow("font name with escapes")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fnil A\\'e9B{\\*\\falt X};}}\\f0 x}") << "x"
            << "font@0=AéB";
        QTest::newRow("font table without groups")
            << QByteArray("{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\froman Times;}\\f1 x}") << "x"
            << "font@0=Times";

        // Input cut short: what was read stays, as if the open groups had closed.
        QTest::newRow("closing braces missing")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 a{\\b b{\\i c") << "abc"
            << "!b@0;b@1;!i@1;b@2;i@2;font@2=Arial";
        QTest::newRow("only the last brace missing")
            << QByteArray("{\\rtf1\\qc a\\par\\qr {\\ul b}\\par") << "a\nb"
            << "align@0=center;align@1=right;u@2";
        QTest::newRow("magic only") << QByteArray("{\\rtf") << ""
                                    << "";
        QTest::newRow("lone backslash at the end") << QByteArray("{\\rtf1 abc\\") << "abc"
                                                   << "";
        QTest::newRow("cut in a hex escape") << QByteArray("{\\rtf1 caf\\'e") << "caf"
                                             << "";
        QTest::newRow("cut in a unicode escape") << QByteArray("{\\rtf1 a\\u24") << "a"
                                                 << "";
        QTest::newRow("cut in the fallback") << QByteArray("{\\rtf1\\uc2 a\\u241 X") << "añ"
                                             << "";
        QTest::newRow("cut in the font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << ""
                                               << "";
        QTest::newRow("cut in a skipped group")
            << QByteArray("{\\rtf1 a{\\*\\generator Writer 1.0") << "a"
            << "";
        // Hex picture data up to the cut never reaches the text.
        QTest::newRow("cut in a picture")
            << QByteArray("{\\rtf1 a{\\b b}{\\pict\\pngblip 89504e47") << "ab"
            << "!b@0;b@1";
    }
    void snippets() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QFETCH(QString, checks);
        QTextDocument doc;
        // Each row reads into a new document, so rows cannot influence one another.
        rtf::read(rtf, doc);
        QCOMPARE(paragraphs(doc), text);
        verifyChecks(doc, checks);
    }

    void otherCodePages() {
        QTextDocument doc;
        // The code page follows \fcharset of the current font: the same byte reads differently
        // under \f0 and \f1.
        rtf::read(
            QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial;}}"
                       "\\f0\\'c6\\f1\\'c6}"),
            doc);
        // The expected text depends on whether Qt offers a windows-1251 decoder; without one the
        // second byte is read like the first.
        const bool cyrillic = QStringDecoder("windows-1251").isValid();
        QCOMPARE(paragraphs(doc), cyrillic ? QStringLiteral("ÆЖ") : QStringLiteral("ÆÆ"));

        // A double-byte code page: the two bytes of a character arrive as two \'hh.
        if (!QStringDecoder("Shift_JIS").isValid())
            QSKIP("No Shift_JIS decoder");
        rtf::read(QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 "
                             "\\'82\\'a0\\'93\\'fa{\\uc2\\u26412\\'96\\'7b}}"),
                  doc);
        // The same document was reused, and only the new text remains.
        QCOMPARE(paragraphs(doc), "あ日本");
    }

    void undoStaysAsItWas() {
        QTextDocument doc;
        doc.setPlainText("old");
        QVERIFY(doc.isUndoRedoEnabled());
        rtf::read(QByteArray("{\\rtf1 new}"), doc);
        QVERIFY(doc.isUndoRedoEnabled());
        // The read leaves nothing to undo, so an undo cannot bring back the old text or replay the
        // read step by step.
        QVERIFY(!doc.isUndoAvailable());
        QCOMPARE(doc.toPlainText(), "new");
    }

    void writerOutput() {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextCharFormat f;
        f.setFontFamilies({"Arial"});
        f.setFontPointSize(10.5);
        f.setFontWeight(QFont::Bold);
        f.setForeground(QColor(255, 0, 0));
        cursor.insertText("a{\\}\t€\u2028Ж\U0001F600\x01", f);
        const QByteArray out = rtf::write(doc);
        QVERIFY(out.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil"));
        QVERIFY(out.contains("{\\colortbl ;\\red255\\green0\\blue0;}"));
        QVERIFY2(out.contains("\\fs21\\b\\i0\\ulnone\\cf1 a\\{\\\\\\}\\tab \\'80\\line "
                              "\\u1046?\\u-10179?\\u-8704?\\'01"),
                 out);
        QVERIFY(out.endsWith("}\n"));
    }

    void roundTrip() {
        // A fixed seed makes every run produce the same 200 documents, so a failing document
        // number can be reproduced.
        QRandomGenerator rng(20240611);
        for (int n = 0; n < 200; ++n) {
            QTextDocument original;
            fillRandomDocument(original, rng);
            const QByteArray bytes = rtf::write(original);

            QTextDocument copy;
            rtf::read(bytes, copy);
            // The failure context holds the written bytes, so a failing case can be studied
            // without rerunning it.
            const QByteArray context = "document " + QByteArray::number(n) + ":\n" + bytes;
            QVERIFY2(paragraphs(copy) == paragraphs(original), context);
            QCOMPARE(copy.blockCount(), original.blockCount());
            for (int b = 0; b < original.blockCount(); ++b)
                QVERIFY2(alignmentOfBlock(copy, b) == alignmentOfBlock(original, b), context);
            const std::vector<CharLook> want = looks(original);
            const std::vector<CharLook> got = looks(copy);
            QCOMPARE(got.size(), want.size());
            for (std::size_t i = 0; i < want.size(); ++i)
                if (!(got[i] == want[i])) {
                    // Prints the first differing character and stops, rather than repeating the
                    // message for every later one.
                    qWarning() << "character" << i << got[i] << "instead of" << want[i];
                    QFAIL(context.constData());
                }
            // Writing the read copy must give the very same bytes: nothing the writer emits is
            // lost or altered by the reader.
            QVERIFY2(rtf::write(copy) == bytes, context);
        }
    }

    // The fixtures come from tools/make-rtf-fixtures.
    void libreOfficeFixture() {
        const QByteArray bytes = fixture("libreoffice.rtf");
        QVERIFY(!bytes.isEmpty());
        QTextDocument doc;
        rtf::read(bytes, doc);
        const QString text = paragraphs(doc);
        QVERIFY2(text.contains("Año nuevo, canción y pingüino: ¿qué tal? ¡Olé!"), qPrintable(text));
        QVERIFY2(text.contains("Ω Ж € “comillas”"), qPrintable(text));
        // The font names of the fixture's tables must not leak into the text.
        QVERIFY(!text.contains("Liberation")); // nothing from the tables
        QCOMPARE(formatAt(doc, positionOf(doc, "negrita")).fontWeight(), int(QFont::Bold));
        QVERIFY(formatAt(doc, positionOf(doc, "cursiva")).fontItalic());
        QVERIFY(formatAt(doc, positionOf(doc, "subrayado")).fontUnderline());
        QVERIFY(!formatAt(doc, positionOf(doc, "normal")).fontItalic());
        QCOMPARE(formatAt(doc, positionOf(doc, "normal")).fontWeight(), int(QFont::Normal));
        QCOMPARE(formatAt(doc, positionOf(doc, "grande")).fontPointSize(), 16.0);
        QCOMPARE(formatAt(doc, positionOf(doc, "rojo")).foreground().color(), QColor(255, 0, 0));
        QCOMPARE(alignmentOfBlock(doc, blockOf(doc, "Centrado")), "center");
        QCOMPARE(alignmentOfBlock(doc, blockOf(doc, "Justificado")), "justify");
        QCOMPARE(alignmentOfBlock(doc, blockOf(doc, "Derecha")), "right");
        QCOMPARE(alignmentOfBlock(doc, blockOf(doc, "Año")), "left");
        // The last block holds the last line of text, so no empty paragraph is added at the end.
        QVERIFY(doc.findBlockByNumber(doc.blockCount() - 1).text().contains("Derecha"));
    }

    void pandocFixture() {
        const QByteArray bytes = fixture("pandoc.rtf");
        QVERIFY(!bytes.isEmpty());
        QTextDocument doc;
        rtf::read(bytes, doc);
        const QString text = paragraphs(doc);
        QVERIFY2(text.contains("Año nuevo, canción y pingüino: ¿qué tal? ¡Olé!"), qPrintable(text));
        QVERIFY2(text.contains("Ω Ж € “comillas”"), qPrintable(text));
        QCOMPARE(formatAt(doc, positionOf(doc, "negrita")).fontWeight(), int(QFont::Bold));
        QVERIFY(formatAt(doc, positionOf(doc, "cursiva")).fontItalic());
        QVERIFY(formatAt(doc, positionOf(doc, "subrayado")).fontUnderline());
        QCOMPARE(formatAt(doc, positionOf(doc, "normal")).fontWeight(), int(QFont::Normal));
        // The second fixture is checked for text, character styles and the last block, but not for
        // size, colour or alignment.
        QVERIFY(doc.findBlockByNumber(doc.blockCount() - 1).text().contains("Derecha"));
    }

    void hostile_data() {
        QTest::addColumn<QByteArray>("rtf");
        // None of these inputs may fail silently: each must raise rtf::RtfError. Input cut short
        // elsewhere is read without error, but a \bin count past the data, a count that overflows
        // or two million nested groups are refused.
        QTest::newRow("not rtf") << QByteArray("hello");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("short") << QByteArray("{\\rt");
        QTest::newRow("bin past end") << QByteArray("{\\rtf1 a\\bin999999999 abc}");
        QTest::newRow("bin cut short") << QByteArray("{\\rtf1 a{\\pict\\bin10 abc");
        QTest::newRow("bin count at the end") << QByteArray("{\\rtf1 a\\bin5");
        QTest::newRow("huge bin") << QByteArray("{\\rtf1 a\\bin99999999999999999999999 abc}");
        QTest::newRow("too deep") << QByteArray("{\\rtf1 ") + QByteArray(2'000'000, '{') +
                                         QByteArray(2'000'000, '}');
        // The depth is refused even though no group is ever closed.
        QTest::newRow("too deep, never closed")
            << QByteArray("{\\rtf1 ") + QByteArray(2'000'000, '{');
    }
    void hostile() {
        QFETCH(QByteArray, rtf);
        QTextDocument doc;
        // An empty document or partial content is not enough here; only the exception counts.
        QVERIFY_THROWS_EXCEPTION(rtf::RtfError, rtf::read(rtf, doc));
    }

    // One document cut after a number of its bytes, as a file cut short would hold it.
    void cutShort_data() {
        // Byte counts into the 100-byte kCutShortDocument; "after the magic" at 6 is exactly the
        // opening brace and \rtf1.
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("checks");
        QTest::newRow("after the magic") << 6 << ""
                                         << "";
        QTest::newRow("in the font table") << 41 << ""
                                           << "";
        QTest::newRow("before the bold group") << 60 << "Hola "
                                               << "font@0=Arial;fs@0=12;!b@0";
        QTest::newRow("in the bold word") << 67 << "Hola neg"
                                          << "!b@4;b@5;b@7;font@5=Arial;fs@7=12";
        QTest::newRow("before the bold group closes") << 71 << "Hola negrita"
                                                      << "!b@4;b@5;b@11";
        QTest::newRow("after the bold group") << 72 << "Hola negrita"
                                              << "!b@4;b@5;b@11";
        QTest::newRow("in the italic word") << 83 << "Hola negrita y curs"
                                            << "b@11;!b@12;!i@14;i@15;!b@15;i@18";
        QTest::newRow("in a control word") << 90 << "Hola negrita y cursiva"
                                           << "b@5;i@21";
        QTest::newRow("in the last paragraph") << 93 << "Hola negrita y cursiva\nf"
                                               << "b@5;i@15;!i@23;!b@23;font@23=Arial";
        // Cutting only the final brace gives the same result as the whole document in the next
        // row.
        QTest::newRow("only the last brace missing") << 99 << "Hola negrita y cursiva\nfin"
                                                     << "b@5;b@11;i@15;!b@25;!i@25";
        QTest::newRow("whole") << 100 << "Hola negrita y cursiva\nfin"
                               << "b@5;b@11;i@15;!b@25;!i@25";
    }
    void cutShort() {
        QFETCH(int, bytes);
        QFETCH(QString, text);
        QFETCH(QString, checks);
        // The byte counts of the rows assume this exact literal, so any change to it has to be
        // matched in them.
        QCOMPARE(kCutShortDocument.size(), 100);
        QTextDocument doc;
        rtf::read(kCutShortDocument.left(bytes), doc);
        QCOMPARE(paragraphs(doc), text);
        verifyChecks(doc, checks);
    }

    // Wherever the document is cut, what is read is the start of its text with the formatting
    // it has there, and no markup.
    void everyCutReadsTheStart() {
        const QString whole = "Hola negrita y cursiva\nfin";
        // Five bytes is the shortest prefix holding "{\rtf"; the four-byte "{\rt" is a hostile row
        // that must throw.
        for (qsizetype n = 5; n <= kCutShortDocument.size(); ++n) {
            QTextDocument doc;
            try {
                rtf::read(kCutShortDocument.left(n), doc);
            } catch (const rtf::RtfError& e) {
                QFAIL(qPrintable(QString("cut after %1 bytes: %2").arg(n).arg(e.what())));
            }
            const QString text = paragraphs(doc);
            const QByteArray context = "cut after " + QByteArray::number(n) + ": " + text.toUtf8();
            QVERIFY2(whole.startsWith(text), context);
            for (int pos = 0; pos < text.size(); ++pos) {
                // The paragraph separator has no character format of its own to check.
                if (text.at(pos) == u'\n')
                    continue;
                const QTextCharFormat f = formatAt(doc, pos);
                // "negrita" is characters 5 to 11 and "cursiva" 15 to 21 in the whole text, so
                // bold and italic must hold exactly there at every cut.
                QVERIFY2((f.fontWeight() == QFont::Bold) == (pos >= 5 && pos < 12), context);
                QVERIFY2(f.fontItalic() == (pos >= 15 && pos < 22), context);
            }
        }
    }

    void deepButFine() {
        const int depth = 100'000;
        // 100,000 nested groups are accepted, far below the two million of the hostile rows, and
        // the \b inside ends with them.
        const QByteArray bytes = QByteArray("{\\rtf1 a") + QByteArray(depth, '{') + "\\b x" +
                                 QByteArray(depth, '}') + "b}";
        QTextDocument doc;
        rtf::read(bytes, doc);
        QCOMPARE(paragraphs(doc), "axb");
        QCOMPARE(formatAt(doc, 1).fontWeight(), int(QFont::Bold));
        // "x" at 1 is bold, but "b" at 2 follows the closing braces and must be normal again.
        QCOMPARE(formatAt(doc, 2).fontWeight(), int(QFont::Normal));
    }

    void hugeNumbers() {
        QTextDocument doc;
        rtf::read(QByteArray("{\\rtf1\\fs99999999999999999999 a\\u-99999999999 b\\f-99999999999 c"
                             "\\cf99999999999 d{\\uc99999999999 \\u65 xyz}e\\fs-5 f"
                             "\\ansicpg99999999999 \\'e9\\b-99999999999999999999 g}}"),
                  doc);
        // The out-of-range character stands for nothing but still has its fallback "b" skipped.
        QVERIFY(paragraphs(doc).startsWith("acdAef"));
        // A positive size is all that is required; the exact value after the overflowing and
        // negative \fs is not fixed here.
        QVERIFY(formatAt(doc, 0).fontPointSize() > 0);
    }

    void garbageNeverCrashes() {
        QRandomGenerator rng(7);
        // The literal holds the backslash twice, so it is drawn twice as often as other
        // characters; sizeof minus 1 leaves out the terminating NUL.
        static const char alphabet[] = "{}\\\\'uc0123456789-binfsparq *x\xe9";
        // 3000 inputs of 0 to 199 random bytes after the magic; rtf::RtfError is accepted, any
        // other exception or crash fails the test.
        for (int n = 0; n < 3000; ++n) {
            QByteArray bytes = "{\\rtf1 ";
            const int length = rng.bounded(200);
            for (int i = 0; i < length; ++i)
                bytes += alphabet[rng.bounded(int(sizeof alphabet - 1))];
            QTextDocument doc;
            try {
                rtf::read(bytes, doc);
            } catch (const rtf::RtfError&) {
            }
        }
    }
};

// QTEST_MAIN creates the application object and runs the private slots in declaration order.
QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
