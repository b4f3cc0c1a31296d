#include "app/CommandLineDocument.h"
#include "app/FirstPaintProbe.h"
#include "app/MainFrm.h"
#include "app/PlatformSetup.h"
#include "app/Screenshots.h"
#include "app/Startup.h"
#include "app/cli/CliSupport.h"
#include "app/cli/CommandLine.h"
#include "app/cli/StandardStreams.h"
#include "documents/AppError.h"
#include "documents/spelling/SpellChecker.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <new>

int main(int argc, char** argv) {
    preparePlatform();
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    const StartMode mode = startModeOf(rawArguments);
    // The command-line faces never open a window, also where there is no display.
    if (mode != StartMode::Window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool commandLine = mode != StartMode::Window && mode != StartMode::Screenshot;
    if (commandLine) {
        prepareStandardStreams();
        // stderr carries only the error text, for the scripts that read it.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", qPrintable(msg));
        });
    }

    QApplication app(argc, argv);
    configureApplication();
    const QStringList arguments = QApplication::arguments().mid(1);
    if (commandLine) {
        try {
            return runCommandLine(mode, arguments);
        } catch (const std::exception& e) {
            printError(QString::fromLocal8Bit(e.what()));
            return int(ExitCode::Failed);
        }
    }
    if (mode == StartMode::Screenshot)
        return runScreenshots(arguments.value(1, QStringLiteral("screenshots")));

    // The main window, living until the end; it builds its dialogs and the panels of its
    // forms the first time each is needed, so that start-up makes only what is on screen.
    int status = 0;
    {
        QtPrompter prompter;
        TfrmMain main(prompter);
        // The document named on the command line opens as the window first shows.
        openAtFirstShow(main, arguments);
        FirstPaintProbe::watch(main);
        main.show();
        status = app.exec();
    }
    // A quit right after start never waits for the spelling dictionary still being read: its
    // thread ends with the process. Everything the program keeps was written when it was made.
    if (SpellChecker::abandonedLoads() > 0) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
