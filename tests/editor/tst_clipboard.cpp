// Copy and paste of the letter body through the clipboard, with the body editor itself, on the
// offscreen platform: RTF out on copy and cut, RTF first on paste.
#include "documents/Rtf.h"
#include "editor/BodyEditor.h"
#include "tests/documents/FormatChecks.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <memory>

namespace {

using namespace format_checks;

// The editor with its mime-data checks within reach of the tests.
class ProbeEditor : public BodyEditor {
public:
    using BodyEditor::canInsertFromMimeData;
};

// The letter the copy tests select from:
//   "Hola negrita y cursiva" centred, Arial 12, "negrita" bold, "cursiva" italic;
//   "Firma" right-aligned, Times New Roman 14, underlined.
void writeLetter(BodyEditor& editor) {
    // The cursor starts at position 0, so the centred format applies to the first paragraph before
    // any text.
    QTextCursor cursor(editor.document());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    QTextCharFormat plain;
    plain.setFontFamilies({"Arial"});
    plain.setFontPointSize(12);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);
    cursor.insertText("Hola ", plain);
    cursor.insertText("negrita", bold);
    cursor.insertText(" y ", plain);
    cursor.insertText("cursiva", italic);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    QTextCharFormat signature;
    signature.setFontFamilies({"Times New Roman"});
    signature.setFontPointSize(14);
    signature.setFontUnderline(true);
    // The new paragraph starts at position 23, after the 22 characters and the block break.
    // "Firma" fills 23 to 27, so the whole letter spans 0 to 28.
    cursor.insertBlock(right, signature);
    cursor.insertText("Firma", signature);
}

void select(BodyEditor& editor, int from, int to) {
    // textCursor returns a copy, so the moved cursor must be set back for the selection to take
    // effect. The anchor is at from and the position at to.
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

// A body editor as the panels set it up: Tahoma 10 for text without a font of its own.
std::unique_ptr<ProbeEditor> makeEditor() {
    auto editor = std::make_unique<ProbeEditor>();
    QFont font("Tahoma");
    font.setPointSize(10);
    // Both the widget font and the document's default font are set; the test for text without a
    // font expects Tahoma 10 in the copied RTF.
    editor->setFont(font);
    editor->document()->setDefaultFont(font);
    return editor;
}

// Puts `mime` on the clipboard and pastes it into `editor` with its cursor at `at`.
void pasteAt(BodyEditor& editor, int at, QMimeData* mime) {
    // The clipboard takes ownership of mime, which is why callers create it with new and never
    // delete it.
    QApplication::clipboard()->setMimeData(mime);
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(at);
    // The cursor is placed before paste, which inserts at the editor's cursor.
    editor.setTextCursor(cursor);
    editor.paste();
}

} // namespace

class TestClipboard : public QObject {
    Q_OBJECT
private slots:
    void copyOffersRtf_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("checks");
        // 0 to 28 is everything; the paragraph break appears as "\n" in the plain text.
        QTest::newRow("whole letter")
            << 0 << 28 << "Hola negrita y cursiva\nFirma"
            << "font@0=Arial;fs@0=12;!b@4;b@5;b@11;!b@12;!i@14;i@15;i@21;!i@12;!u@21;u@23;"
               "font@23=Times New Roman;fs@23=14;!b@23;align@0=center;align@1=right";
        // 7 to 18 starts inside "negrita" and stops inside "cursiva", so the checks count
        // positions from the start of the copied text.
        QTest::newRow("inside one paragraph")
            << 7 << 18 << "grita y cur"
            << "b@0;b@4;!b@5;!i@7;i@8;i@10;!b@10;font@0=Arial;fs@10=12;!u@0";
        // 16 to 26 runs from inside "cursiva" across the break to "Fir", carrying both paragraphs'
        // alignment.
        QTest::newRow("across paragraphs")
            << 16 << 26 << "ursiva\nFir"
            << "i@0;!b@0;font@0=Arial;!u@5;u@7;!i@7;font@7=Times New Roman;fs@7=14;"
               "align@1=right";
    }
    void copyOffersRtf() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, text);
        QFETCH(QString, checks);
        const auto editor = makeEditor();
        writeLetter(*editor);
        // Clearing first makes sure the mime data read below comes from this copy and not from an
        // earlier test.
        QApplication::clipboard()->clear();
        select(*editor, from, to);
        editor->copy();

        const QMimeData* mime = QApplication::clipboard()->mimeData();
        QVERIFY(mime);
        QVERIFY(mime->hasFormat("text/rtf"));
        QVERIFY(mime->hasFormat("application/rtf"));
        // Both RTF names carry the same bytes.
        QCOMPARE(mime->data("application/rtf"), mime->data("text/rtf"));
        QVERIFY(mime->hasHtml());
        QCOMPARE(mime->text(), text);
        const QByteArray bytes = mime->data("text/rtf");
        QVERIFY2(bytes.startsWith("{\\rtf"), bytes);

        QTextDocument back;
        // The bytes are read back into a fresh document, so the test checks what the RTF says, not
        // its exact spelling.
        rtf::read(bytes, back);
        QCOMPARE(paragraphs(back), text);
        verifyChecks(back, checks);
        QCOMPARE(editor->toPlainText(), "Hola negrita y cursiva\nFirma"); // copy leaves it
    }

    void textWithoutAFontTakesTheBodyFont() {
        const auto editor = makeEditor();
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        // The format sets only the weight, with no family or size, so any Tahoma 10 in the RTF
        // comes from the editor's defaults.
        QTextCursor(editor->document()).insertText("sin fuente", bold);
        editor->selectAll();
        editor->copy();
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        QVERIFY(mime && mime->hasFormat("text/rtf"));
        QTextDocument back;
        rtf::read(mime->data("text/rtf"), back);
        QCOMPARE(paragraphs(back), "sin fuente");
        verifyChecks(back, "font@0=Tahoma;fs@0=10;b@0;b@9");
    }

    void cutOffersRtfAndRemovesTheSelection() {
        const auto editor = makeEditor();
        writeLetter(*editor);
        select(*editor, 5, 12);
        editor->cut();
        // Cutting 5 to 12 removes "negrita" and leaves the two spaces around it side by side.
        QCOMPARE(editor->toPlainText(), "Hola  y cursiva\nFirma");
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        QVERIFY(mime && mime->hasFormat("text/rtf"));
        QTextDocument back;
        rtf::read(mime->data("text/rtf"), back);
        QCOMPARE(paragraphs(back), "negrita");
        verifyChecks(back, "b@0;b@6;font@3=Arial;fs@3=12");
    }

    void pasteRtf_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("checks");
        // Ordinary string literals throughout: moc misreads raw strings holding \'hh.
        QTest::newRow("bold word")
            << QByteArray(
                   "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 hola {\\b negrita}\\par}")
            << "hola negrita"
            << "!b@0;!b@4;b@5;b@11;font@0=Arial;fs@0=12;font@5=Arial";
        // RTF \fs is in half-points, so \fs28 reads as 14 points and \fs20 as 10.
        QTest::newRow("italic, underline, fonts and sizes")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Times New Roman;}{\\f1 Courier New;}}\\f0\\fs28 "
                          "{\\i uno} {\\ul\\f1\\fs20 dos}}")
            << "uno dos"
            << "i@0;i@2;!i@3;!u@3;fs@0=14;font@0=Times New Roman;u@4;u@6;!i@4;font@4=Courier "
               "New;fs@4=10";
        QTest::newRow("alignment")
            << QByteArray("{\\rtf1 \\pard\\qc centro\\par\\pard\\qr derecha\\par\\pard\\qj "
                          "justo\\par}")
            << "centro\nderecha\njusto"
            << "align@0=center;align@1=right;align@2=justify";
        // The colour table, stylesheet, generator and info groups add no text. The escaped byte
        // becomes the ñ of the expected text.
        QTest::newRow("as a word processor writes it")
            << QByteArray(
                   "{\\rtf1\\ansi\\deff4\\adeflang1025{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 "
                   "Times New Roman;}{\\f4\\fswiss\\fprq2\\fcharset0 Liberation Sans;}}"
                   "{\\colortbl;\\red0\\green0\\blue0;}{\\stylesheet{\\s0\\snext0 Normal;}}"
                   "{\\*\\generator LibreOffice}{\\info{\\author Ana}}\\pard\\plain \\s0\\ql"
                   "{\\f4\\fs24 Se\\'f1or: }{\\b\\f4\\fs24 negrita}{\\f4\\fs24 .}\\par}")
            << "Señor: negrita."
            << "!b@0;font@0=Liberation Sans;fs@0=12;b@7;b@13;!b@14;font@10=Liberation Sans";
        // The picture group is dropped and the text on both sides joins.
        QTest::newRow("picture left out")
            << QByteArray("{\\rtf1 antes {\\b x}{\\pict\\pngblip\\picw10\\pich10 "
                          "89504e470d0a1a0a0000000d49484452}despues}")
            << "antes xdespues"
            << "!b@0;b@6;!b@7";
        QTest::newRow("picture with its text alternative left out")
            << QByteArray("{\\rtf1 a{\\*\\shppict{\\pict\\pngblip 89504e47}}{\\nonshppict{\\pict"
                          "\\wmetafile8 0100}}b}")
            << "ab"
            << "";
        // \bin4 takes the next four bytes "}{\x" as binary data. The following "}" closes the
        // picture, leaving "ab".
        QTest::newRow("binary picture left out")
            << QByteArray("{\\rtf1 a{\\pict\\bin4 }{\\x}b}") << "ab"
            << "";
        // The object's \result text "b" goes with it, so only "ac" remains.
        QTest::newRow("embedded object left out")
            << QByteArray("{\\rtf1 a{\\object\\objemb{\\*\\objdata 0102}{\\result b}}c}") << "ac"
            << "";
        QTest::newRow("object character left out")
            << QByteArray("{\\rtf1 a\\u65532?{\\b b}}") << "ab"
            << "b@1;!b@0";
        // Groups left open at the end still paste what came before the cut.
        QTest::newRow("cut short") << QByteArray("{\\rtf1 hola {\\b negr") << "hola negr"
                                   << "!b@4;b@5;b@8";
    }
    void pasteRtf() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QFETCH(QString, checks);
        const auto editor = makeEditor();
        auto* mime = new QMimeData;
        mime->setData("text/rtf", rtf);
        // RTF alone is enough for the editor to accept the data.
        QVERIFY(editor->canInsertFromMimeData(mime));
        pasteAt(*editor, 0, mime);
        QCOMPARE(paragraphs(*editor->document()), text);
        verifyChecks(*editor->document(), checks);
    }

    void pasteGoesAtTheCursor() {
        const auto editor = makeEditor();
        editor->setPlainText("AB");
        auto* mime = new QMimeData;
        // \fs30 is 15 points. The pasted "x" lands at position 1 between A and B.
        mime->setData("application/rtf", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs30 {\\b x}}");
        pasteAt(*editor, 1, mime);
        QCOMPARE(editor->toPlainText(), "AxB");
        verifyChecks(*editor->document(), "!b@0;b@1;fs@1=15;font@1=Arial;!b@2");
        // The cursor ends just after the pasted text.
        QCOMPARE(editor->textCursor().position(), 2);
    }

    // Which of the formats offered together is pasted. Empty strings are formats not offered.
    void formatChoice_data() {
        QTest::addColumn<QString>("rtfFormat");
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("checks");
        const QByteArray good("{\\rtf1 {\\b desde rtf}}");
        const QString html = "<i>desde html</i>";
        const QString text = "desde texto";
        // The editor holds "[]" and the paste goes at 1, so the pasted text lands between the
        // brackets. The checks count from the start of that document, so b@1 is the first pasted
        // letter.
        QTest::newRow("rtf before html and text")
            << "text/rtf" << good << html << text << "[desde rtf]"
            << "b@1;b@9;!i@1;!b@0;!b@10";
        QTest::newRow("application/rtf before html")
            << "application/rtf" << good << html << text << "[desde rtf]"
            << "b@1;!i@1";
        QTest::newRow("rtf before text") << "text/rtf" << good << "" << text << "[desde rtf]"
                                         << "b@1";
        QTest::newRow("html without rtf") << "" << QByteArray() << html << text << "[desde html]"
                                          << "i@1;!b@1";
        QTest::newRow("text only") << "" << QByteArray() << "" << text << "[desde texto]"
                                   << "!b@1;!i@1";
        // \bin999 asks for 999 bytes where only a few follow, so the RTF cannot be read and the
        // paste falls back to the next format.
        const QByteArray badBin("{\\rtf1 {\\b x}\\bin999 abc}");
        QTest::newRow("unreadable rtf, html next")
            << "text/rtf" << badBin << html << text << "[desde html]"
            << "i@1;!b@1";
        QTest::newRow("unreadable rtf, text next")
            << "text/rtf" << badBin << "" << text << "[desde texto]"
            << "!b@1";
        // Bytes under text/rtf that do not form an RTF document fall back to plain text.
        QTest::newRow("markup that is not rtf, text next")
            << "text/rtf" << QByteArray("hola {\\b x}") << "" << text << "[desde texto]"
            << "!b@1";
        QTest::newRow("empty rtf, text next")
            << "text/rtf" << QByteArray() << "" << text << "[desde texto]"
            << "";
        // Opening kMaxGroupDepth + 1 more groups after the header goes past the reader's nesting
        // limit.
        QTest::newRow("nesting too deep, text next")
            << "application/rtf"
            << QByteArray("{\\rtf1 ") + QByteArray(rtf::kMaxGroupDepth + 1, '{') << "" << text
            << "[desde texto]"
            << "";
        // With unreadable RTF and nothing else, the paste still counts as accepted (checked below)
        // but inserts nothing.
        QTest::newRow("unreadable rtf alone") << "text/rtf" << badBin << ""
                                              << ""
                                              << "[]"
                                              << "";
    }
    void formatChoice() {
        QFETCH(QString, rtfFormat);
        QFETCH(QByteArray, rtf);
        QFETCH(QString, html);
        QFETCH(QString, text);
        QFETCH(QString, pasted);
        QFETCH(QString, checks);
        const auto editor = makeEditor();
        editor->setPlainText("[]");
        auto* mime = new QMimeData;
        // Only non-empty columns become formats, so an empty column means that format is absent.
        if (!rtfFormat.isEmpty())
            mime->setData(rtfFormat, rtf);
        if (!html.isEmpty())
            mime->setHtml(html);
        if (!text.isEmpty())
            mime->setText(text);
        QVERIFY(editor->canInsertFromMimeData(mime));
        pasteAt(*editor, 1, mime);
        QCOMPARE(editor->toPlainText(), pasted);
        verifyChecks(*editor->document(), checks);
    }

    void nothingToPaste() {
        const auto editor = makeEditor();
        QMimeData picture;
        // Image data alone is not accepted, nor is RTF offered under an unknown MIME type.
        picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
        QVERIFY(!editor->canInsertFromMimeData(&picture));
        QMimeData other;
        other.setData("application/x-unknown", "{\\rtf1 x}");
        QVERIFY(!editor->canInsertFromMimeData(&other));
    }

    // Copied from one body and pasted into another, the letter keeps its formatting.
    void copyThenPasteKeepsTheFormatting() {
        const auto source = makeEditor();
        writeLetter(*source);
        source->selectAll();
        source->copy();

        const auto target = makeEditor();
        // The target pastes what the source copied, through the one application clipboard.
        target->paste();
        QCOMPARE(paragraphs(*target->document()), "Hola negrita y cursiva\nFirma");
        verifyChecks(*target->document(),
                     "font@0=Arial;fs@0=12;!b@4;b@5;b@11;!b@12;i@15;i@21;!i@14;u@23;!u@21;"
                     "font@23=Times New Roman;fs@23=14;align@0=center;align@1=right");
    }
};

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
