#include "documents/Windows1252.h"

#include <QHash>
#include <QStringDecoder>
#include <QTest>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// A reference decoder for one code page, not ours, for one byte: Qt's windows-1252 decoder (the
// ICU table) where Qt has ICU; Windows' own code page 1252 where it has none. Their five gaps
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) are the C1 controls of the same value, as ours are.
QString qtDecoded(QByteArrayView bytes) {
#ifdef Q_OS_WIN
    std::wstring wide(size_t(bytes.size()), L'\0');
    const int size = MultiByteToWideChar(1252, 0, bytes.data(), int(bytes.size()), wide.data(),
                                         int(wide.size()));
    return QString::fromWCharArray(wide.data(), size);
#else
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes);
#endif
}

} // namespace

class TestWindows1252 : public QObject {
    Q_OBJECT
private slots:
    // Every byte stands for the character Qt's decoder gives it, one by one and as a whole.
    void everyByteDecodesAsQtDoes() {
        QByteArray all;
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString expected = qtDecoded(QByteArrayView(&byte, 1));
            QCOMPARE(expected.size(), 1);
            if (cp1252::toUnicode(uchar(b)) != expected.at(0))
                QFAIL(qPrintable(
                    QStringLiteral("byte %1 reads as U+%2, Qt reads U+%3")
                        .arg(b, 2, 16, QLatin1Char('0'))
                        .arg(cp1252::toUnicode(uchar(b)).unicode(), 4, 16, QLatin1Char('0'))
                        .arg(expected.at(0).unicode(), 4, 16, QLatin1Char('0'))));
            all.append(byte);
        }
        QCOMPARE(cp1252::decode(all), qtDecoded(all));
    }

    // Exactly the 256 characters Qt's decoder gives have a byte, and it is that byte; every
    // other code point has none.
    void everyCharacterHasQtsByte() {
        QHash<char32_t, int> byteOf;
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            byteOf.insert(qtDecoded(QByteArrayView(&byte, 1)).at(0).unicode(), b);
        }
        QCOMPARE(byteOf.size(), 256);
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            const int expected = byteOf.value(c, -1);
            if (cp1252::fromUnicode(c) != expected)
                QFAIL(qPrintable(QStringLiteral("U+%1 gives %2, not %3")
                                     .arg(uint(c), 4, 16, QLatin1Char('0'))
                                     .arg(cp1252::fromUnicode(c))
                                     .arg(expected)));
        }
    }
    void highRange_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("codePoint");
        QTest::newRow("euro") << 0x80 << 0x20AC;
        QTest::newRow("undefined 81") << 0x81 << 0x0081;
        QTest::newRow("ellipsis") << 0x85 << 0x2026;
        QTest::newRow("S caron") << 0x8A << 0x0160;
        QTest::newRow("undefined 9D") << 0x9D << 0x009D;
        QTest::newRow("left quote") << 0x93 << 0x201C;
        QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
        QTest::newRow("n tilde") << 0xF1 << 0x00F1;
    }
    void highRange() {
        QFETCH(int, byte);
        QFETCH(int, codePoint);
        QCOMPARE(int(cp1252::toUnicode(uchar(byte)).unicode()), codePoint);
    }
    // Decoding a whole text gives, byte for byte, the characters Windows gives: ASCII and
    // 0xA0..0xFF as Latin-1, 0x80..0x9F as the code page's own, its five gaps as the control
    // characters of the same value.
    void decodeEveryByte() {
        QByteArray bytes;
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
        const QString expectedHigh =
            QStringLiteral("\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021"
                           "\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F"
                           "\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014"
                           "\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178");
        const QString text = cp1252::decode(bytes);
        QCOMPARE(text.size(), 256);
        for (int b = 0; b < 256; ++b) {
            const int expected = b >= 0x80 && b <= 0x9F ? expectedHigh.at(b - 0x80).unicode() : b;
            QVERIFY2(text.at(b).unicode() == expected,
                     qPrintable(QStringLiteral("byte %1 gave U+%2")
                                    .arg(b, 2, 16, QLatin1Char('0'))
                                    .arg(int(text.at(b).unicode()), 4, 16, QLatin1Char('0'))));
        }
        QCOMPARE(cp1252::decode("A\xF1o \x80 \x93x\x94"), QStringLiteral("Año € “x”"));
    }
    void substitutes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("spanish stays") << QStringLiteral("Año ñandú €")
                                       << QByteArray("A\xF1o \xF1"
                                                     "and\xFA \x80");
        QTest::newRow("accent dropped") << QStringLiteral("ąćęł") << QByteArray("acel");
        QTest::newRow("non-breaking hyphen") << QStringLiteral("a\u2011b") << QByteArray("a-b");
        QTest::newRow("cyrillic") << QStringLiteral("Жж") << QByteArray("??");
        QTest::newRow("astral") << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
    }
    void substitutes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(cp1252::encode(text), bytes);
    }
};

QTEST_GUILESS_MAIN(TestWindows1252)
#include "tst_windows1252.moc"
