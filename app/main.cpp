#include "Fonts.h"
#include "Inspect.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    bool inspect = false;
    for (int i = 1; i < argc; ++i)
        inspect = inspect || qstrcmp(argv[i], "--inspect") == 0;
    // The command-line face never opens a window, also where there is no display.
    if (inspect) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // stderr carries only the error text, for the scripts that read it.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", qPrintable(msg));
        });
    }

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("CORREO - VELDORAN"));
    registerFormFonts();
    if (inspect)
        return runInspect(QGuiApplication::arguments());

    std::fputs("Uso: correo-veldoran --inspect [--form telegrama|ca|oca|andreani] ARCHIVO\n",
               stderr);
    return 2;
}
