#include "documents/WindowsNames.h"

#include <QRegularExpression>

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
    // The device names hold before an extension, spaces before the dot included; the digits
    // include the superscripts ¹²³ that Windows also reserves.
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9\u00B9\u00B2\u00B3]|LPT[1-9\u00B9\u00B2\u00B3])"
                       " *(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

} // namespace WindowsNames
