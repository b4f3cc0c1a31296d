#include "positions/Extended80.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace extended80 {

namespace {

constexpr int kBias = 16383;
constexpr std::uint16_t kMaxExponent = 0x7FFF;

QByteArray pack(bool negative, std::uint16_t exponent, std::uint64_t significand) {
    QByteArray bytes(10, '\0');
    for (int i = 0; i < 8; ++i)
        bytes[i] = char(significand >> (8 * i));
    const std::uint16_t top = std::uint16_t((negative ? 0x8000 : 0) | exponent);
    bytes[8] = char(top & 0xFF);
    bytes[9] = char(top >> 8);
    return bytes;
}

} // namespace

QByteArray encode(double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = bits >> 63;
    const int exponent = int((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    if (exponent == 0x7FF) // infinity, or a NaN keeping its payload
        return pack(negative, kMaxExponent, (std::uint64_t(1) << 63) | (fraction << 11));
    if (exponent == 0 && fraction == 0)
        return pack(negative, 0, 0);
    if (exponent == 0) {
        // A subnormal double is a normal extended number: move its leading bit to the top.
        const int leading = 63 - std::countl_zero(fraction); // 0..51
        return pack(negative, std::uint16_t(leading - 1074 + kBias), fraction << (63 - leading));
    }
    return pack(negative, std::uint16_t(exponent - 1023 + kBias),
                (std::uint64_t(1) << 63) | (fraction << 11));
}

double decode(QByteArrayView bytes) {
    std::uint64_t significand = 0;
    for (int i = 0; i < 8; ++i)
        significand |= std::uint64_t(std::uint8_t(bytes[i])) << (8 * i);
    const std::uint16_t top = std::uint16_t(std::uint8_t(bytes[8]) | std::uint8_t(bytes[9]) << 8);
    const bool negative = top & 0x8000;
    int exponent = top & kMaxExponent;
    const double sign = negative ? -1.0 : 1.0;

    if (exponent == kMaxExponent) {
        if ((significand << 1) == 0)
            return sign * std::numeric_limits<double>::infinity();
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
    }
    if (significand == 0)
        return sign * 0.0;
    if (exponent == 0)
        exponent = 1; // denormal extended numbers share the smallest exponent
    // Bring the leading bit to the top (unnormal and denormal encodings have it lower).
    const int shiftUp = std::countl_zero(significand);
    significand <<= shiftUp;
    const int power = exponent - kBias - shiftUp; // the value is 1.xxx × 2^power
    if (power > 1023)
        return sign * std::numeric_limits<double>::infinity();

    // Keep 53 bits, fewer where the result is subnormal; round half to even.
    const int kept = power >= -1022 ? 53 : 53 - (-1022 - power);
    if (kept <= -1)
        return sign * 0.0;
    const int dropped = 64 - kept; // 11 .. 65
    std::uint64_t quotient = 0;
    bool roundUp = false;
    if (dropped >= 64) {
        // Only the rounding decides: above half of the smallest subnormal rounds up.
        const std::uint64_t half = dropped == 64 ? (std::uint64_t(1) << 63) : 0;
        roundUp = dropped == 64 && significand > half;
    } else {
        quotient = significand >> dropped;
        const std::uint64_t rest = significand & ((std::uint64_t(1) << dropped) - 1);
        const std::uint64_t half = std::uint64_t(1) << (dropped - 1);
        roundUp = rest > half || (rest == half && (quotient & 1));
    }
    if (roundUp)
        ++quotient;
    // quotient × 2^(power - 63 + dropped) is exact in a double (or overflows to infinity).
    return sign * std::ldexp(double(quotient), power - 63 + dropped);
}

} // namespace extended80
