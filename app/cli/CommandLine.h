#pragma once

#include <QString>
#include <QStringList>

// The program's command-line faces. Its own options count only as the first argument, which
// names the face; otherwise the first argument names a document and the window opens.
enum class StartMode {
    Window,
    Screenshot, // --screenshot [DIR]: the windows and forms as pictures, for the README
    Help,       // --help
    Version,    // --version
    Inspect,    // --inspect
    ExportPositions,
    ImportPositions,
    Export, // --export-pdf, --export-png
    Print,
    Merge,         // --merge
    UnknownOption, // a first argument that starts with "--" and is no option: a usage error
};
StartMode startModeOf(const QStringList& arguments); // arguments without the program's name

// How a face ends, as the process's exit status.
enum class ExitCode : int {
    Done = 0,
    Failed = 1,     // an error, printed on stderr
    Usage = 2,      // a wrong command line: the message and the usage on stderr
    WouldBeCut = 3, // text would not fit its box: nothing written
};

// Runs the face `mode` names, without a window; `arguments` are the program's arguments
// without its name, the face's option first. Returns the exit status.
int runCommandLine(StartMode mode, const QStringList& arguments);

// The command line as data, for --help and the manual page: each usage line (after the
// program's name), each option and each exit status, in Spanish.
struct CommandLineOption {
    QString name;      // without the leading "--"
    QString valueName; // empty for a switch
    QString description;
};
struct ExitStatusInfo {
    int code;
    QString meaning;
};
QStringList usageLines();
QList<CommandLineOption> commandLineOptions();
QList<ExitStatusInfo> exitStatuses();

// What --help prints: every face, every option and the exit statuses, in Spanish.
QString usageText();
// What --version prints: the program's name and its version as its packages carry it,
// major.minor.release.build (the about box shows "major.minor (B release.build)").
QString versionText();
