// The 10-byte extended encoding of stored positions: known vectors, and the processor's own
// extended format (an x86 long double) as the reference for every other value.
#include "forms/Units.h"
#include "positions/Extended80.h"

#include <QRandomGenerator>
#include <QTest>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// On x86 a long double is the 80-bit extended format in its first 10 bytes, and the processor
// converts to and from double exactly, rounding to nearest, ties to even.
#if defined(__x86_64__) || defined(__i386__)
constexpr bool kProcessorExtended = std::numeric_limits<long double>::digits == 64;
#else
constexpr bool kProcessorExtended = false;
#endif

// The processor's 10 bytes for `value`.
QByteArray processorBytes(double value) {
    const long double extended = value;
    char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &extended, sizeof extended);
    return QByteArray(bytes, 10);
}

// The double the processor makes of 10 bytes.
double processorDouble(QByteArrayView bytes) {
    long double extended = 0;
    std::memcpy(&extended, bytes.data(), 10);
    return double(extended);
}

std::uint64_t bitsOf(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

QString described(double value) {
    return QString::number(value, 'g', 17) +
           QStringLiteral(" (%1)").arg(bitsOf(value), 16, 16, QLatin1Char('0'));
}

// 10 bytes from a significand and the word of the sign and the exponent.
QByteArray extendedBytes(std::uint64_t significand, std::uint16_t top) {
    QByteArray bytes(10, '\0');
    std::memcpy(bytes.data(), &significand, 8);
    bytes[8] = char(top & 0xFF);
    bytes[9] = char(top >> 8);
    return bytes;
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

    // Values that carry the full extended precision of their decimal text, more than a double
    // holds, read back as the nearest double.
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
        // Bit for bit: QCOMPARE on doubles would let a result one unit off pass.
        QCOMPARE(bitsOf(extended80::decode(bytes)), bitsOf(value));
    }

    // A NaN stays a NaN both ways: the all-ones exponent with a fraction that is not zero.
    void nanStaysNan() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const QByteArray bytes = extended80::encode(nan);
        QCOMPARE(bytes.size(), 10);
        QCOMPARE(bytes.mid(8).toHex(' '), QByteArray("ff 7f"));
        QVERIFY(bytes.left(8) != hex("00 00 00 00 00 00 00 80")); // that would be infinity
        QVERIFY(std::isnan(extended80::decode(hex("00 00 00 00 00 00 00 C0 FF 7F"))));
        QVERIFY(std::isnan(extended80::decode(hex("01 00 00 00 00 00 00 80 FF FF"))));
    }

    // The encoding of a double is the processor's own, byte for byte, and those bytes read back
    // as the same double, bit for bit.
    void encodesAsTheProcessor_data() {
        QTest::addColumn<double>("value");
        const double max = std::numeric_limits<double>::max();
        const double minNormal = std::numeric_limits<double>::min();
        const double minSubnormal = std::numeric_limits<double>::denorm_min();
        QTest::newRow("1") << 1.0;
        QTest::newRow("-1") << -1.0;
        QTest::newRow("0.1") << 0.1;
        QTest::newRow("1/3") << 1.0 / 3.0;
        QTest::newRow("pi") << std::numbers::pi;
        QTest::newRow("-0") << -0.0;
        QTest::newRow("one centimetre") << units::fromCentimetres(1.0);
        QTest::newRow("-29.99 cm") << units::fromCentimetres(-29.99);
        QTest::newRow("largest") << max;
        QTest::newRow("-largest") << -max;
        QTest::newRow("smallest normal") << minNormal;
        QTest::newRow("largest subnormal") << std::nextafter(minNormal, 0.0);
        QTest::newRow("smallest subnormal") << minSubnormal;
        QTest::newRow("-smallest subnormal") << -minSubnormal;
        QTest::newRow("subnormal, two bits") << 3 * minSubnormal;
        QTest::newRow("just below 1") << std::nextafter(1.0, 0.0);
        QTest::newRow("just above 1") << std::nextafter(1.0, 2.0);
        QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity();
    }
    void encodesAsTheProcessor() {
        if (!kProcessorExtended)
            QSKIP("no 80-bit long double on this processor");
        QFETCH(double, value);
        const QByteArray expected = processorBytes(value);
        QCOMPARE(extended80::encode(value).toHex(' '), expected.toHex(' '));
        QCOMPARE(bitsOf(extended80::decode(expected)), bitsOf(value));
    }

    // The same for every power of two a double holds, and for random bit patterns (subnormals
    // among them) and random positions in centimetres.
    void encodesEveryDoubleAsTheProcessor() {
        if (!kProcessorExtended)
            QSKIP("no 80-bit long double on this processor");
        auto check = [](double value) {
            const QByteArray expected = processorBytes(value);
            const QByteArray bytes = extended80::encode(value);
            if (bytes != expected)
                QFAIL(qPrintable(QStringLiteral("%1 encoded as %2, the processor gives %3")
                                     .arg(described(value), QString::fromLatin1(bytes.toHex(' ')),
                                          QString::fromLatin1(expected.toHex(' ')))));
            const double back = extended80::decode(expected);
            if (bitsOf(back) != bitsOf(value))
                QFAIL(qPrintable(
                    QStringLiteral("%1 read back as %2").arg(described(value), described(back))));
        };
        for (int power = -1074; power <= 1023; ++power) {
            check(std::ldexp(1.0, power));
            check(-std::ldexp(1.0, power));
            if (QTest::currentTestFailed())
                return;
        }
        QRandomGenerator rng(20261212);
        for (int i = 0; i < 200000; ++i) {
            const double value = std::bit_cast<double>(rng.generate64());
            if (std::isnan(value))
                continue;
            check(value);
            if (QTest::currentTestFailed())
                return;
        }
        for (int i = 0; i < 10000; ++i) {
            check(units::fromCentimetres(rng.bounded(-3000, 3000) / 100.0));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Extended values that no double holds exactly round as the processor rounds them: random
    // significands across the whole exponent range, weighted to the edges of the doubles'
    // range where a result turns subnormal, zero or infinite; and extended denormals.
    void decodesAsTheProcessor() {
        if (!kProcessorExtended)
            QSKIP("no 80-bit long double on this processor");
        QRandomGenerator rng(20261213);
        const int bias = 16383;
        const int edges[] = {bias - 1022, bias - 1074, bias + 1023};
        for (int i = 0; i < 300000; ++i) {
            // The explicit leading bit is set in every normal extended number.
            std::uint64_t significand = rng.generate64() | (std::uint64_t(1) << 63);
            int exponent = 0;
            switch (i % 4) {
            case 0:
                exponent = 1 + int(rng.bounded(0x7FFE)); // anywhere below infinity
                break;
            case 1:
                exponent = edges[i / 4 % 3] + int(rng.bounded(-70, 71));
                break;
            case 2:
                exponent = bias + int(rng.bounded(-60, 61));
                break;
            default: {
                // Half-way between two doubles, or one unit beside it: a normal result drops 11
                // bits, a subnormal one more, the lower its exponent.
                const int dropped = i / 4 % 2 ? 11 : 12 + int(rng.bounded(52));
                exponent =
                    dropped == 11 ? bias + int(rng.bounded(-1022, 1024)) : bias - 1011 - dropped;
                const std::uint64_t half = std::uint64_t(1) << (dropped - 1);
                const std::uint64_t nearHalf[] = {half - 1, half, half + 1};
                significand = (significand & ~((half << 1) - 1)) | nearHalf[rng.bounded(3)];
                break;
            }
            }
            if (exponent < 1 || exponent > 0x7FFE)
                continue;
            const std::uint16_t top = std::uint16_t(exponent | (i % 2 ? 0x8000 : 0));
            const QByteArray bytes = extendedBytes(significand, top);
            const double expected = processorDouble(bytes);
            const double got = extended80::decode(bytes);
            if (bitsOf(got) != bitsOf(expected))
                QFAIL(qPrintable(QStringLiteral("%1 read as %2, the processor gives %3")
                                     .arg(QString::fromLatin1(bytes.toHex(' ')), described(got),
                                          described(expected))));
        }
        // Extended denormals: exponent 0, no leading bit; all far below any double.
        for (int i = 0; i < 1000; ++i) {
            const std::uint64_t significand = rng.generate64() >> 1;
            const QByteArray bytes = extendedBytes(significand, i % 2 ? 0x8000 : 0);
            QCOMPARE(bitsOf(extended80::decode(bytes)), bitsOf(processorDouble(bytes)));
        }
    }
};

QTEST_APPLESS_MAIN(TestExtended80)
#include "tst_extended80.moc"
