#pragma once

#include <QByteArray>

// The 80-bit extended-precision encoding the stored field positions use: 10 bytes,
// little-endian, a 64-bit significand with its explicit leading bit, then a 16-bit word of
// the sign bit and a 15-bit exponent biased by 16383. Written and read bit by bit, so it
// does not depend on the compiler's long double.
namespace extended80 {

// Every double, subnormals, infinities and NaNs included, has an exact encoding.
QByteArray encode(double value);

// The double nearest to the 10 bytes (ties to even); values beyond the double range become
// infinities or zeros. `bytes` must hold exactly 10 bytes.
double decode(QByteArrayView bytes);

} // namespace extended80
