/*
 * Tests the word counter and the pieces built on it. CountWords counts one for any non-empty text,
 * plus one for each place where a space, CR or LF is followed by any other character.
 * displayedText turns a document into the lines it lays out at a given width, each ended by CR LF.
 * countBodyWords and countBodyWordsInPlace must give CountWords of that text, which the tests
 * check on fixed shapes at several widths, on seeded random bodies and on bodies read from fixture
 * files. The word bands and their colours are checked on both sides of each band edge.
 */
#include "documents/WordCount.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <functional>

#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "documents/Rtf.h"
#include <QFile>

class TestWordCount : public QObject {
    Q_OBJECT
private slots:
    void countWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("words");
        // The empty text is the only one that counts zero; every non-empty text starts at one.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("one") << "hola" << 1;
        QTest::newRow("one space") << "hola mundo" << 2;
        QTest::newRow("two spaces") << "hola  mundo" << 2;
        QTest::newRow("trailing space") << "hola mundo " << 2;
        // " hola" gives 2: one for the non-empty text plus one where the space is followed by h. A
        // leading space therefore adds a word.
        QTest::newRow("leading space") << " hola" << 2;
        // Three spaces count 1 because no separator is followed by a non-separator. Only the
        // starting one is left.
        QTest::newRow("only spaces") << "   " << 1;
        QTest::newRow("only line ends") << "\r\n\r\n" << 1;
        // Tab, comma and non-breaking space are not among the three separators, so they join their
        // neighbours into one word.
        QTest::newRow("tab joins") << "hola\tmundo" << 1;
        QTest::newRow("comma joins") << "hola,mundo" << 1;
        QTest::newRow("lines") << "uno dos\r\ntres\r\n" << 3;
        // Traced: 1 for the text, plus 1 for CR followed by b, plus 1 for LF followed by c, gives
        // 3.
        QTest::newRow("lone CR and LF") << "a\rb\nc" << 3;
        QTest::newRow("non-breaking space joins") << "a\u00A0b" << 1;
    }
    void countWords() {
        QFETCH(QString, text);
        QFETCH(int, words);
        QCOMPARE(CountWords(text), words);
    }

    // The counter works eight characters at a time; compare it with the rule, character by
    // character, on texts of every length around the block edges.
    void countWordsMatchesTheRuleOnRandomTexts() {
        // A fixed seed makes every run draw the same 3000 texts, so a failure can be repeated.
        QRandomGenerator random(2026);
        // The alphabet mixes the three separators with characters that are not separators (tab,
        // comma, non-breaking space, U+2028). This tests the separator set from both sides.
        const QString alphabet = QStringLiteral(" \r\nab\t,\u00A0\u2028x");
        for (int round = 0; round < 3000; ++round) {
            QString text;
            // bounded(40) gives lengths 0 to 39, so the empty text and every remainder after
            // blocks of eight occur.
            const int length = int(random.bounded(40));
            for (int i = 0; i < length; ++i)
                text += alphabet.at(int(random.bounded(alphabet.size())));
            int expected = text.isEmpty() ? 0 : 1;
            // The reference rule character by character: for " a b" it gives 1, plus 1 at "a",
            // plus 1 at "b", which is 3.
            auto separator = [](QChar c) { return c == ' ' || c == '\r' || c == '\n'; };
            for (int i = 1; i < text.size(); ++i)
                expected += separator(text.at(i - 1)) && !separator(text.at(i));
            QCOMPARE(CountWords(text), expected);
        }
    }

    void bands_data() {
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("band");
        QTest::addColumn<QColor>("colour");
        // The colours are compared as exact RGB values.
        const QColor green(128, 255, 128), amber(239, 194, 16), red(255, 128, 128);
        QTest::newRow("0") << 0 << int(WordBand::Short) << green;
        // 15 and 16, then 25 and 26, sit on both sides of each edge: Short ends at 15 and Medium
        // at 25.
        QTest::newRow("15") << 15 << int(WordBand::Short) << green;
        QTest::newRow("16") << 16 << int(WordBand::Medium) << amber;
        QTest::newRow("25") << 25 << int(WordBand::Medium) << amber;
        QTest::newRow("26") << 26 << int(WordBand::Long) << red;
        QTest::newRow("100000") << 100000 << int(WordBand::Long) << red;
    }
    void bands() {
        QFETCH(int, words);
        QFETCH(int, band);
        QFETCH(QColor, colour);
        QCOMPARE(int(wordBand(words)), band);
        QCOMPARE(wordBandInfo(wordBand(words)).colour, colour);
    }

    void displayedTextFollowsTheLayout() {
        QTextDocument doc;
        // An empty document gives an empty string, not a lone CR LF.
        QCOMPARE(displayedText(doc, 300), QString());
        QTextCursor(&doc).insertText("uno dos\ntres");
        // The "\n" in insertText starts a new paragraph, and every displayed line, the last
        // included, ends in CR LF.
        QCOMPARE(displayedText(doc, 300), QString("uno dos\r\ntres\r\n"));

        // Wrapping at spaces changes nothing; a word longer than the line splits in two.
        QTextDocument wrapped;
        // Forty copies of "palabra" joined by single spaces. At width 200 wrapping turns some
        // spaces into CR LF, which is still a separator, so the count stays 40.
        QTextCursor(&wrapped).insertText(QString("palabra ").repeated(40).trimmed());
        const QString narrow = displayedText(wrapped, 200);
        QVERIFY(narrow.count("\r\n") > 1);
        QCOMPARE(CountWords(narrow), 40);
        QTextDocument longWord;
        // Four hundred x's with no space must be cut inside the word. The CR LF inside it then
        // makes at least two words.
        QTextCursor(&longWord).insertText(QString("x").repeated(400));
        QCOMPARE(CountWords(displayedText(longWord, 200)) > 1, true);
    }

    // The count skips laying out paragraphs that can only wrap after a space; it must still
    // be the count of the lines the editor shows. Each shape is laid out whole and compared
    // at widths from wide to narrow.
    void countWithoutLayoutMatchesTheLayout_data() {
        using Build = std::function<void(QTextDocument&)>;
        // Each row stores a function that builds the body, so the test can build separate
        // documents the same way.
        QTest::addColumn<Build>("build");
        const auto text = [](const QString& t) {
            return Build([t](QTextDocument& doc) { QTextCursor(&doc).insertText(t); });
        };
        const QString sentence = QStringLiteral("Intimo a Ud. para que en el plazo de 48 horas ");
        QTest::newRow("plain paragraphs") << text(sentence.repeated(30) + "\n" + sentence);
        QTest::newRow("hyphens") << text(QString("contra-reclamo ").repeated(40));
        QTest::newRow("hyphens without spaces")
            << text(QString("a-b-c-d-e-f-g-h-i-j-k-").repeated(30));
        QTest::newRow("slashes and dates") << text(QString("12/05/2026 y/o ").repeated(40));
        QTest::newRow("tabs") << text(QString("art.\t245\tLCT ").repeated(40));
        QTest::newRow("tabs before quotation marks")
            << text(QString("carta\t«cita» ‘simples’\t‘otra’ ").repeated(30));
        QTest::newRow("line separator, spaces and a long word")
            << text("carta\u2028" + QString(" ").repeated(30) + QString("z").repeated(30) + " fin");
        QTest::newRow("ideographic space before a quotation mark")
            << text(QString("法律\u3000「通知」 ").repeated(40));
        QTest::newRow("long word") << text("Domicilio " + QString("x").repeated(300) + " fin");
        QTest::newRow("long words in a row")
            << text(QString("y").repeated(90).append(' ').repeated(9));
        QTest::newRow("line separators")
            << text(QString("uno\u2028dos tres\u2028\u2028cuatro ").repeated(30));
        QTest::newRow("soft hyphens") << text(QString("indemni\u00ADzación ").repeated(60));
        QTest::newRow("em dashes") << text(QString("plazo—días–hábiles ").repeated(40));
        QTest::newRow("ideographs") << text(QString("郵便文書東京法律契約通知").repeated(30));
        QTest::newRow("emoji") << text(
            QString("carta📨documento👍⚖️🇦🇷 ").repeated(40));
        QTest::newRow("en spaces") << text(QString("uno\u2002dos\u2003tres ").repeated(50));
        QTest::newRow("non-breaking spaces") << text(QString("art.\u00A0245 ").repeated(60));
        QTest::newRow("combining marks") << text(QString("Pen\u0303a ").repeated(70));
        QTest::newRow("leading and double spaces")
            << text(QString("  uno  dos   ").repeated(40) + "\n  tres");
        QTest::newRow("paragraph margins and indents") << Build([sentence](QTextDocument& doc) {
            QTextCursor cursor(&doc);
            // Each inner row sets left margin, right margin, indent and text indent, including a
            // negative text indent. Each paragraph ends with a long spaceless word that may not
            // fit.
            const qreal settings[][4] = {
                {40, 30, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 60}, {0, 0, 0, -30}, {150, 150, 1, 25}};
            for (const auto& s : settings) {
                QTextBlockFormat format;
                format.setLeftMargin(s[0]);
                format.setRightMargin(s[1]);
                format.setIndent(int(s[2]));
                format.setTextIndent(s[3]);
                cursor.insertBlock(format);
                cursor.insertText(sentence.repeated(6) + "palabrasinespaciosmuylarga");
            }
        });
        // Size cycles every four runs, every third run is bold, and families alternate. Glyph
        // widths therefore change within one paragraph.
        QTest::newRow("large and mixed fonts") << Build([](QTextDocument& doc) {
            QTextCursor cursor(&doc);
            const qreal sizes[] = {8, 28, 48, 72};
            for (int i = 0; i < 60; ++i) {
                QTextCharFormat format;
                format.setFontPointSize(sizes[i % 4]);
                format.setFontWeight(i % 3 ? QFont::Normal : QFont::Bold);
                format.setFontFamilies({i % 2 ? QStringLiteral("Liberation Mono")
                                              : QStringLiteral("Liberation Serif")});
                cursor.insertText(QStringLiteral("remuneración%1 ").arg(i), format);
            }
        });
        // Absolute letter spacing of 12 widens each character, and the capitalized run is drawn
        // differently from its stored characters. The laid-out width then departs from the plain
        // glyph widths.
        QTest::newRow("letter spacing and capitals") << Build([](QTextDocument& doc) {
            QTextCursor cursor(&doc);
            QTextCharFormat spaced;
            spaced.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            spaced.setFontLetterSpacing(12);
            cursor.insertText(QString("notificación ").repeated(30), spaced);
            QTextCharFormat capitals;
            capitals.setFontCapitalization(QFont::AllUppercase);
            cursor.insertText(QString("ßßßßßßßßßßßßßßßßß ").repeated(12), capitals);
        });
        QTest::newRow("list") << Build([sentence](QTextDocument& doc) {
            QTextCursor cursor(&doc);
            cursor.insertList(QTextListFormat::ListDecimal);
            cursor.insertText(sentence.repeated(5) + "palabrasinespaciosmuylargaaaaaaa");
        });
        QTest::newRow("table") << Build([sentence](QTextDocument& doc) {
            QTextCursor cursor(&doc);
            cursor.insertText(sentence);
            // A one-row, two-column table follows the paragraph; only the first cell gets text.
            QTextTable* table = cursor.insertTable(1, 2);
            table->cellAt(0, 0).firstCursorPosition().insertText(sentence.repeated(3));
        });
        QTest::newRow("inline image") << Build([sentence](QTextDocument& doc) {
            QImage picture(120, 20, QImage::Format_RGB32);
            picture.fill(Qt::black);
            // The image is registered as a resource under "sello", so insertImage can refer to it
            // by that name.
            doc.addResource(QTextDocument::ImageResource, QUrl("sello"), picture);
            QTextCursor cursor(&doc);
            cursor.insertText(sentence.repeated(2));
            cursor.insertImage("sello");
            cursor.insertText(QString("z").repeated(50));
        });
        QTest::newRow("right to left paragraph") << Build([sentence](QTextDocument& doc) {
            QTextCursor cursor(&doc);
            QTextBlockFormat format;
            format.setLayoutDirection(Qt::RightToLeft);
            cursor.setBlockFormat(format);
            cursor.insertText(sentence.repeated(4) + QString("q").repeated(80));
        });
    }
    void countWithoutLayoutMatchesTheLayout() {
        using Build = std::function<void(QTextDocument&)>;
        QFETCH(Build, build);
        QTextDocument doc;
        build(doc);
        // Widths run from 600 down to 150 and each is compared on its own.
        for (const qreal width : {600.0, 560.0, 308.0, 150.0}) {
            const int laidOut = CountWords(displayedText(doc, width));
            QCOMPARE(countBodyWords(doc, width), laidOut);
            // countBodyWordsInPlace gets its own freshly built document for each width, not the
            // one just measured.
            QTextDocument inPlace;
            build(inPlace);
            QCOMPARE(countBodyWordsInPlace(inPlace, width), laidOut);
        }
    }

    // Random paragraphs in random fonts at random widths, every other one of plain Latin words
    // and spaces only (counted without layout unless a word may not fit), the others with
    // hyphens, tabs, ideographs and line separators too: the two counts never differ.
    void countWithoutLayoutMatchesTheLayoutOnRandomBodies() {
        // A fixed seed keeps the 80 random bodies the same from run to run.
        QRandomGenerator random(1723);
        const QStringList pieces = {"carta",  "documento", " ",    "  ",     "-", "/",     "\t",
                                    "\u2028", "días",      "法律", "😀",      "x", "ÑANDÚ", "—",
                                    "(",      ")",         "?",    "!",      "%", "10.5",  "\u00AD",
                                    "«",      "»",         "‘",    "\u3000", "「"};
        // The plain pieces hold only letters, digits, spaces and a comma: no hyphen, slash, tab,
        // dash or line separator.
        const QStringList plainPieces = {"carta", " ", "  ", "días", "x", "ÑANDÚ", "10.5", ","};
        const QStringList families = {"Liberation Serif", "Liberation Sans", "Liberation Mono",
                                      "DejaVu Sans"};
        for (int round = 0; round < 80; ++round) {
            QTextDocument doc;
            QTextCursor cursor(&doc);
            const int paragraphs = 1 + int(random.bounded(6));
            for (int p = 0; p < paragraphs; ++p) {
                if (p > 0)
                    cursor.insertBlock();
                const int runs = 1 + int(random.bounded(8));
                for (int r = 0; r < runs; ++r) {
                    QTextCharFormat format;
                    format.setFontFamilies({families.at(int(random.bounded(families.size())))});
                    // Point sizes run from 6 to 45.
                    format.setFontPointSize(6 + random.bounded(40));
                    format.setFontItalic(random.bounded(2) == 1);
                    QString text;
                    const int count = int(random.bounded(40));
                    for (int i = 0; i < count; ++i) {
                        // Odd rounds draw from the plain pieces, even rounds from the full set.
                        const QStringList& from = round % 2 ? plainPieces : pieces;
                        const QString& piece = from.at(int(random.bounded(from.size())));
                        text +=
                            piece == "x" ? QString("x").repeated(int(random.bounded(60))) : piece;
                    }
                    cursor.insertText(text, format);
                }
            }
            // Widths run from 60 to 759.
            const qreal width = 60 + random.bounded(700);
            QCOMPARE(countBodyWords(doc, width), CountWords(displayedText(doc, width)));
        }
    }

    // Bodies fuzzing found hard for the count without layout, which must match the lines shown:
    // a long word after leading spaces (Qt cuts it anywhere), a line ending between two tabs,
    // one ending after a variation selector that joined a space, and a line that begins with
    // the spaces after a tab. Each at the width it was found at.
    void countWithoutLayoutMatchesOnFoundBodies_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qreal>("width");
        QTest::newRow("leading spaces, long word") << "leading-spaces-long-word.rtf" << 308.0;
        QTest::newRow("tab after tab") << "tab-after-tab.frd" << 560.0;
        QTest::newRow("variation selector after a space")
            << "space-variation-selector.rtf" << 172.0;
        QTest::newRow("line starting with spaces after a tab")
            << "line-starting-with-spaces.rtf" << 151.0;
    }
    void countWithoutLayoutMatchesOnFoundBodies() {
        QFETCH(QString, file);
        QFETCH(qreal, width);
        // FIXTURES_DIR is a string macro joined to the literal by adjacent-literal concatenation.
        QFile input(QStringLiteral(FIXTURES_DIR "/wordcount/") + file);
        QVERIFY(input.open(QIODevice::ReadOnly));
        QTextDocument rtfBody;
        Document doc(DocumentKind::Telegrama);
        // body points at the RTF document by default and is moved to the Telegrama document's body
        // for other files.
        const QTextDocument* body = &rtfBody;
        if (file.endsWith(".rtf")) {
            rtf::read(input.readAll(), rtfBody);
        } else {
            DocumentFile::fromBytes(doc, input.readAll());
            body = doc.body();
        }
        const int laidOut = CountWords(displayedText(*body, width));
        // More than one word guards against a file that failed to read passing with an empty body.
        QVERIFY(laidOut > 1);
        QCOMPARE(countBodyWords(*body, width), laidOut);
    }

    void emptyParagraphsCountOne() {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        // Two insertBlock calls leave three empty paragraphs. Their displayed text is only CR LF
        // pairs, which counts one, like "only line ends" above.
        cursor.insertBlock();
        cursor.insertBlock();
        QCOMPARE(countBodyWords(doc, 300), 1);
    }
};

QTEST_MAIN(TestWordCount)
#include "tst_wordcount.moc"
