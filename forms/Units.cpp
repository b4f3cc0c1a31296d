#include "forms/Units.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

// The length of the shortest decimal form that reads back as `value`.
int shortestLength(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return int(result.ptr - text);
}

} // namespace

namespace units {

double fromCentimetres(double cm) {
    const double product = cm * kPerCentimetre;
    if (!std::isfinite(product))
        return product;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    double best = product;
    int bestLength = toCentimetres(product) == cm ? shortestLength(product) : INT_MAX;
    double above = product;
    double below = product;
    // The candidates in order of their distance from the product, the one above first.
    for (int step = 0; step < 8; ++step) {
        above = std::nextafter(above, infinity);
        below = std::nextafter(below, -infinity);
        for (const double candidate : {above, below}) {
            if (toCentimetres(candidate) != cm)
                continue;
            const int length = shortestLength(candidate);
            if (length < bestLength) {
                best = candidate;
                bestLength = length;
            }
        }
    }
    return best;
}

} // namespace units
