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
    return StartMode::Window;
}

void configureApplication() {
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setDesktopFileName(QStringLiteral("correo-veldoran"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app/correo-veldoran.png")));
    registerFormFonts();
    installSpanishTranslations();
}
