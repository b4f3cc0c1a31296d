#pragma once

#include <QString>

namespace WindowsNames {

// Whether Windows takes the file name `name` (no folder) for something other than a file in
// its folder, or refuses it: a device's name ("CON", "PRN", "AUX", "NUL", "COM1"-"COM9",
// "LPT1"-"LPT9", in any case, with any extension and the spaces before it: "con .txt"), a
// character it forbids in names (<>:"/\|?* and the control characters), or a trailing dot or
// space, which it drops. Plain logic, so both systems' builds check it.
bool unusable(const QString& name);

// Whether `name` is a device's name (the first of the cases above).
bool isDevice(const QString& name);

} // namespace WindowsNames
