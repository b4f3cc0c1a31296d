#include "WordCount.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

class TestWordCount : public QObject {
    Q_OBJECT
private slots:
    void countWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("words");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("one") << "hola" << 1;
        QTest::newRow("one space") << "hola mundo" << 2;
        QTest::newRow("two spaces") << "hola  mundo" << 2;
        QTest::newRow("trailing space") << "hola mundo " << 2;
        QTest::newRow("leading space") << " hola" << 2;
        QTest::newRow("only spaces") << "   " << 1;
        QTest::newRow("only line ends") << "\r\n\r\n" << 1;
        QTest::newRow("tab joins") << "hola\tmundo" << 1;
        QTest::newRow("comma joins") << "hola,mundo" << 1;
        QTest::newRow("lines") << "uno dos\r\ntres\r\n" << 3;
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
        QRandomGenerator random(2026);
        const QString alphabet = QStringLiteral(" \r\nab\t,\u00A0\u2028x");
        for (int round = 0; round < 3000; ++round) {
            QString text;
            const int length = int(random.bounded(40));
            for (int i = 0; i < length; ++i)
                text += alphabet.at(int(random.bounded(alphabet.size())));
            int expected = text.isEmpty() ? 0 : 1;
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
        const QColor green(128, 255, 128), amber(239, 194, 16), red(255, 128, 128);
        QTest::newRow("0") << 0 << int(WordBand::Short) << green;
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
        QCOMPARE(wordBandSpec(wordBand(words)).colour, colour);
    }

    void displayedTextFollowsTheLayout() {
        QTextDocument doc;
        QCOMPARE(displayedText(doc, 300), QString());
        QTextCursor(&doc).insertText("uno dos\ntres");
        QCOMPARE(displayedText(doc, 300), QString("uno dos\r\ntres\r\n"));

        // Wrapping at spaces changes nothing; a word longer than the line splits in two.
        QTextDocument wrapped;
        QTextCursor(&wrapped).insertText(QString("palabra ").repeated(40).trimmed());
        const QString narrow = displayedText(wrapped, 200);
        QVERIFY(narrow.count("\r\n") > 1);
        QCOMPARE(CountWords(narrow), 40);
        QTextDocument longWord;
        QTextCursor(&longWord).insertText(QString("x").repeated(400));
        QCOMPARE(CountWords(displayedText(longWord, 200)) > 1, true);
    }

    void emptyParagraphsCountOne() {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        cursor.insertBlock();
        cursor.insertBlock();
        QCOMPARE(countBodyWords(doc, 300), 1);
    }
};

QTEST_MAIN(TestWordCount)
#include "tst_wordcount.moc"
