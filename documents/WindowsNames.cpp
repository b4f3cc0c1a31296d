#include "documents/WindowsNames.h"

#include <initializer_list>

namespace WindowsNames {

bool unusable(const QString& name) {
    if (name.isEmpty() || name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return true;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c))
            return true;
    }
    return isDevice(name);
}

bool isDevice(const QString& name) {
    // The device names hold before an extension, spaces before the dot included. Matched by
    // hand: a regular expression's per-thread stack is freed unsafely when a thread of a MinGW
    // build ends, and the safe write that asks this runs on several threads.
    QString base = name.left(name.indexOf(QLatin1Char('.')));
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    base = base.toUpper();
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (base == QLatin1String(device))
            return true;
    if (base.size() != 4 ||
        !(base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))))
        return false;
    // Ports 1 to 9, and the superscripts ¹²³ that Windows also reserves.
    const char16_t port = base.at(3).unicode();
    return (port >= u'1' && port <= u'9') || port == u'\u00B9' || port == u'\u00B2' ||
           port == u'\u00B3';
}

} // namespace WindowsNames
