#pragma once

#include "app/cli/CommandLine.h"
#include "documents/DocumentKind.h"
#include "documents/SafeWrite.h"
#include "forms/FitCheck.h"

#include <QCommandLineParser>
#include <QPrinterInfo>
#include <QString>
#include <QStringList>
#include <optional>

// What the faces share: their parsed command line, the usage error, the error line on stderr,
// the printer lookup and the check of an output target.

// A wrong command line: the face prints the message and its usage, and exits with
// ExitCode::Usage.
struct UsageError {
    QString message;
};

// One face's command line, parsed against the one option table: only the options that face
// accepts are known, and any other is a usage error.
class Invocation {
public:
    // Throws UsageError for an unknown option, a missing value or a value that is not valid.
    Invocation(StartMode mode, const QStringList& arguments);

    bool isSet(const char* option) const;
    QString value(const char* option) const;
    // The arguments that are not options: the documents, in order.
    QStringList files() const { return m_parser.positionalArguments(); }
    // The form --form names, if given.
    std::optional<DocumentKind> form() const { return m_form; }
    // --dpi, 150 unless given.
    int dpi() const { return m_dpi; }

private:
    QCommandLineParser m_parser;
    std::optional<DocumentKind> m_form;
    int m_dpi = 150;
};

// The form a document goes on: the one --form names, else its file's.
DocumentKind formOf(const Invocation& invocation, const QString& path);

// The printer --printer names, or the default one; AppError when there is none.
QPrinterInfo findPrinter(const Invocation& invocation);

// Where an export writes: one file, or an existing folder that takes a file per document.
// `many` asks for a folder. AppError when the folder, or the file's folder, does not exist.
struct OutputTarget {
    QString path;
    bool folder = false;
};
OutputTarget outputTarget(const QString& path, bool many);

// What of each document (or merge row) would not print, named for the user.
struct DocumentLosses {
    QString name; // the file, or "fila 3 (Pérez Juan)"
    QList<FitCheck::Loss> losses;
};
// Lists the losses on stderr, one line each. Unless --allow-cut is given and something would be
// lost, returns ExitCode::WouldBeCut, and the face writes nothing; otherwise ExitCode::Done.
ExitCode reportLosses(const Invocation& invocation, const QList<DocumentLosses>& documents);

// The files a batch writes into `folder`, one for each of `names` ("carta.pdf"): a name that
// repeats becomes distinct ("carta-2.pdf"), so no file of the batch replaces another. Unless
// --overwrite is given, any of them that already exists (a file, a link, anything) stops the
// batch before the first is written: AppError listing them; and each file is then put in place
// only if its name is still free, so that a file made under that name meanwhile is not
// replaced either.
QList<SafeWrite::Target> plannedFiles(const Invocation& invocation,
                                      const SafeWrite::OutputFolder& folder,
                                      const QStringList& names);

// The command-line faces write their errors as one line on stderr, for the scripts that read
// it.
void printError(const QString& message);

// The faces; each takes the parsed command line and returns the exit status, throwing
// AppError or UsageError where it stops.
int runInspect(const Invocation& invocation);
int runExport(const Invocation& invocation);
int runPrint(const Invocation& invocation);
int runMerge(const Invocation& invocation);
int runExportPositions(const Invocation& invocation);
int runImportPositions(const Invocation& invocation);
