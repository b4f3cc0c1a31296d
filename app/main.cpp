#include "AboutFrm.h"
#include "ErrorBox.h"
#include "Fonts.h"
#include "Inspect.h"
#include "MainFrm.h"
#include "Screenshots.h"
#include "SelEmpresaFrm.h"
#include "Translations.h"

#include <QApplication>
#include <cstdio>

namespace {

bool hasArgument(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], name) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const bool inspect = hasArgument(argc, argv, "--inspect");
    const bool screenshot = hasArgument(argc, argv, "--screenshot");
    // The command-line faces never open a window, also where there is no display.
    if ((inspect || screenshot) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (inspect) {
        // stderr carries only the error text, for the scripts that read it.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", qPrintable(msg));
        });
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setApplicationDisplayName(kApplicationTitle);
    QApplication::setDesktopFileName(QStringLiteral("correo-veldoran"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app/correo-veldoran.png")));
    registerFormFonts();
    installSpanishTranslations();
    if (inspect)
        return runInspect(QApplication::arguments());
    if (screenshot) {
        const QStringList args = QApplication::arguments();
        const qsizetype at = args.indexOf(QStringLiteral("--screenshot"));
        return runScreenshots(args.value(at + 1, QStringLiteral("screenshots")));
    }

    // The main window first, then the dialogs it uses, all living until the end.
    QtPrompter prompter;
    TfrmMain main(prompter);
    TfrmSelEmpresa selEmpresa(&main);
    TfrmAbout about(&main);
    main.setDialogs(&selEmpresa, &about);
    main.setCommandLine(QApplication::arguments().mid(1));
    main.show();
    return app.exec();
}
