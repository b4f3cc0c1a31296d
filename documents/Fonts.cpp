#include "documents/Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>

namespace {

// The faces the forms and letters name, and the metric-compatible faces that take their place
// where they are not installed (Linux, Wine, a Windows without Office's Arial Narrow): each
// letter of a stand-in is as wide as the original's, so every line breaks and every field
// lands where it does with the original.
struct StandIn {
    const char* family;
    const char* standIn;
};
constexpr StandIn kStandIns[] = {
    {"Arial", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Calibri", "Carlito"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

void addFontsIn(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(dir.filePath(name));
}

} // namespace

void registerFormFonts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // The faces the Windows build ships beside the program.
    addFontsIn(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fonts")));
    // Only the regular face: Wine's "Tahoma Bold" draws strokes as thin as the regular one,
    // so bold text would not look bold. Without it Qt emboldens the regular face, as users
    // of the forms expect to see.
    const QString tahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(tahoma))
        QFontDatabase::addApplicationFont(tahoma);
    for (const StandIn& face : kStandIns) {
        const QString family = QString::fromLatin1(face.family);
        const QString standIn = QString::fromLatin1(face.standIn);
        if (!QFontDatabase::hasFamily(family) && QFontDatabase::hasFamily(standIn))
            QFont::insertSubstitution(family, standIn);
    }
}

QFont withFormHinting(QFont font) {
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QFont pixelFont(const QString& family, int pixels, bool bold, bool italic) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return withFormHinting(font);
}
