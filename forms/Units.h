#pragma once

// Report units: one unit is 1/96 inch, a pixel at 96 dots per inch. Template geometry and
// stored field positions are in units; millimetres and centimetres appear only where a person
// reads or types them (the templates' data files, the position dialog, the positions JSON).
namespace units {

inline constexpr double kPerInch = 96.0;
// 96 / 2.54 to ten significant digits: the factor every stored position and every design
// position of the templates was written with, so that 151.18110236 units read as exactly 4 cm.
inline constexpr double kPerCentimetre = 37.79527559;
inline constexpr double kPerMillimetre = kPerCentimetre / 10;
inline constexpr double kA4Width = 210.0 * kPerMillimetre;
inline constexpr double kA4Height = 297.0 * kPerMillimetre;

constexpr double fromMillimetres(double mm) {
    return mm * kPerMillimetre;
}
constexpr double toMillimetres(double units) {
    return units / kPerMillimetre;
}
constexpr double toCentimetres(double units) {
    return units / kPerCentimetre;
}
// The units of `cm` centimetres: the inverse of toCentimetres, so that a stored position shown
// in centimetres and stored again keeps every bit. Several doubles may give the same
// centimetres; of those, the one with the shortest decimal form wins (the value a table or a
// person wrote), then the one nearest the product. Where none lies a few steps from the product
// (or for infinities and NaN), the product itself.
double fromCentimetres(double cm);

} // namespace units
