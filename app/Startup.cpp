#include "Startup.h"

#include "ErrorBox.h"
#include "Fonts.h"
#include "Translations.h"

#include <QApplication>
#include <QIcon>

StartMode startModeOf(const QStringList& arguments) {
    const QString first = arguments.value(0);
    if (first == QLatin1String("--inspect"))
        return StartMode::Inspect;
    if (first == QLatin1String("--screenshot"))
        return StartMode::Screenshot;
    if (first == QLatin1String("--export-positions"))
        return StartMode::ExportPositions;
    if (first == QLatin1String("--import-positions"))
        return StartMode::ImportPositions;
    if (first == QLatin1String("--export-pdf") || first == QLatin1String("--export-png"))
        return StartMode::Export;
    if (first == QLatin1String("--print"))
        return StartMode::Print;
    if (first == QLatin1String("--merge"))
        return StartMode::Merge;
    return StartMode::Window;
}

void configureApplication() {
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setDesktopFileName(QStringLiteral("correo-veldoran"));
    // The 48-pixel picture: what window lists show, decoded at start-up in a fraction of the
    // time the 256-pixel one takes (launchers use the installed icon theme's).
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app/correo-veldoran-48.png")));
    registerFormFonts();
    installSpanishTranslations();
}
