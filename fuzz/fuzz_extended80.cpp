// Decodes arbitrary 10-byte stored values: never a crash, and a decoded number encodes and
// decodes back to itself (a NaN stays a NaN).

#include "positions/Extended80.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size != 10)
        return 0;
    const double value =
        extended80::decode(QByteArrayView(reinterpret_cast<const char*>(data), 10));
    const double again = extended80::decode(extended80::encode(value));
    if (std::isnan(value) ? !std::isnan(again) : again != value) {
        std::fprintf(stderr, "%.17g came back as %.17g\n", value, again);
        std::abort();
    }
    return 0;
}
