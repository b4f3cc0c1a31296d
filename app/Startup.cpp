#include "app/Startup.h"

#include "app/ErrorBox.h"
#include "app/Translations.h"
#include "documents/Fonts.h"

#include <QApplication>
#include <QIcon>

void configureApplication() {
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setDesktopFileName(QStringLiteral("correo-veldoran"));
    // The 48-pixel picture: what window lists show, decoded at start-up in a fraction of the
    // time the 256-pixel one takes (launchers use the installed icon theme's).
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app/correo-veldoran-48.png")));
    registerFormFonts();
    installSpanishTranslations();
}
