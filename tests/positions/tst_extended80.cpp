// The 10-byte extended encoding of stored positions: known vectors and exact round trips.
#include "positions/Extended80.h"
#include "forms/Units.h"

#include <QRandomGenerator>
#include <QTest>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

class TestExtended80 : public QObject {
    Q_OBJECT
private slots:
    void knownVectors_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("1.0") << 1.0 << hex("00 00 00 00 00 00 00 80 FF 3F");
        QTest::newRow("-0.5") << -0.5 << hex("00 00 00 00 00 00 00 80 FE BF");
        QTest::newRow("0") << 0.0 << hex("00 00 00 00 00 00 00 00 00 00");
        QTest::newRow("-0") << -0.0 << hex("00 00 00 00 00 00 00 00 00 80");
        QTest::newRow("2") << 2.0 << hex("00 00 00 00 00 00 00 80 00 40");
        QTest::newRow("94.48818898") << 94.48818898 << hex("00 38 BC EE E7 F3 F9 BC 05 40");
        QTest::newRow("217.322834645669")
            << 217.322834645669 << hex("00 00 2A 95 4A A5 52 D9 06 40");
        QTest::newRow("smallest subnormal double")
            << std::ldexp(1.0, -1074) << hex("00 00 00 00 00 00 00 80 CD 3B");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity()
                                  << hex("00 00 00 00 00 00 00 80 FF 7F");
    }
    void knownVectors() {
        QFETCH(double, value);
        QFETCH(QByteArray, bytes);
        QCOMPARE(extended80::encode(value).toHex(' '), bytes.toHex(' '));
        const double back = extended80::decode(bytes);
        QCOMPARE(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value));
    }

    // Values written with the full extended precision of their decimal text, as another
    // program keeping these positions stores them, read back as the nearest double.
    void extendedValuesRoundToTheNearestDouble_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<double>("value");
        QTest::newRow("94.48818898") << hex("D1 35 BC EE E7 F3 F9 BC 05 40") << 94.48818898;
        QTest::newRow("217.322834645669")
            << hex("A8 02 2A 95 4A A5 52 D9 06 40") << 217.322834645669;
        QTest::newRow("113.38582677") << hex("00 80 24 1E 16 8B C5 E2 05 40") << 113.38582677;
        // Exactly half-way between 1 and the next double: ties go to the even one, 1.
        QTest::newRow("tie to even") << hex("00 04 00 00 00 00 00 80 FF 3F") << 1.0;
        QTest::newRow("above the tie")
            << hex("01 04 00 00 00 00 00 80 FF 3F") << std::nextafter(1.0, 2.0);
        QTest::newRow("too large")
            << hex("00 00 00 00 00 00 00 80 00 60") << std::numeric_limits<double>::infinity();
        QTest::newRow("too small") << hex("00 00 00 00 00 00 00 80 00 20") << 0.0;
        QTest::newRow("extended denormal") << hex("01 00 00 00 00 00 00 00 00 00") << 0.0;
        QTest::newRow("unnormal 1.0") << hex("00 00 00 00 00 00 00 40 00 40") << 1.0;
    }
    void extendedValuesRoundToTheNearestDouble() {
        QFETCH(QByteArray, bytes);
        QFETCH(double, value);
        QCOMPARE(extended80::decode(bytes), value);
    }

    void nanStaysNan() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(std::isnan(extended80::decode(extended80::encode(nan))));
        QCOMPARE(extended80::encode(nan).size(), 10);
    }

    // Every double survives a write and a read bit for bit: random bit patterns (subnormals
    // among them) and random positions in centimetres.
    void everyDoubleRoundTrips() {
        QRandomGenerator rng(20261212);
        for (int i = 0; i < 200000; ++i) {
            const std::uint64_t bits = rng.generate64();
            const double value = std::bit_cast<double>(bits);
            if (std::isnan(value))
                continue;
            const QByteArray bytes = extended80::encode(value);
            QCOMPARE(bytes.size(), 10);
            const double back = extended80::decode(bytes);
            if (std::bit_cast<std::uint64_t>(back) != bits)
                QFAIL(qPrintable(QStringLiteral("%1 came back as %2")
                                     .arg(value, 0, 'g', 17)
                                     .arg(back, 0, 'g', 17)));
        }
        for (int i = 0; i < 10000; ++i) {
            const double cm = rng.bounded(-3000, 3000) / 100.0;
            const double stored = units::fromCentimetres(cm);
            QCOMPARE(extended80::decode(extended80::encode(stored)), stored);
        }
    }
};

QTEST_APPLESS_MAIN(TestExtended80)
#include "tst_extended80.moc"
