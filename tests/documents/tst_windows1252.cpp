#include "documents/Windows1252.h"

#include <QTest>

class TestWindows1252 : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTrips() {
        for (int b = 0; b < 256; ++b) {
            const QChar c = cp1252::toUnicode(uchar(b));
            QCOMPARE(cp1252::fromUnicode(c.unicode()), b);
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
