#include "documents/Fonts.h"

#include <QFile>
#include <QFontDatabase>

void registerFormFonts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // Only the regular face: Wine's "Tahoma Bold" draws strokes as thin as the regular one,
    // so bold text would not look bold. Without it Qt emboldens the regular face, as users
    // of the forms expect to see.
    const QString tahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(tahoma))
        QFontDatabase::addApplicationFont(tahoma);
}

QFont pixelFont(const QString& family, int pixels, bool bold, bool italic) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
