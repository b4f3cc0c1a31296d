/*
 * Helpers the command-line faces call between parsing and writing. Each one answers a question
 * about an Invocation, or throws AppError with a Spanish message that the caller prints on stderr.
 * Together they choose the form and printer, check output folders, decide whether cut text stops a
 * run, and plan a batch's file names.
 */
#include "app/cli/CliSupport.h"

#include "documents/AppError.h"
#include "documents/FormKeys.h"

#include <QFileInfo>
#include <QSet>
#include <cstdio>

DocumentKind formOf(const Invocation& invocation, const QString& path) {
    // --form overrides the kind found from the file, for every document of the run.
    return invocation.form() ? *invocation.form() : kindOfFile(path);
}

QPrinterInfo findPrinter(const Invocation& invocation) {
    if (!invocation.isSet("printer")) {
        const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
        if (printer.isNull())
            throw AppError(QStringLiteral("No hay una impresora predeterminada"));
        return printer;
    }
    const QPrinterInfo printer = QPrinterInfo::printerInfo(invocation.value("printer"));
    if (printer.isNull())
        throw AppError(
            QStringLiteral("Impresora desconocida: %1").arg(invocation.value("printer")));
    return printer;
}

OutputTarget outputTarget(const QString& path, bool many) {
    const QFileInfo info(path);
    // An existing folder is always used as a folder, even for one document. Several documents need
    // one, so with many set a path that is not a folder is an error.
    if (many || info.isDir()) {
        if (!info.isDir())
            throw AppError(QStringLiteral("La carpeta de salida \"%1\" no existe").arg(path));
        return {path, true};
    }
    // For a single file only its folder must exist, and the file itself may be new:
    // "out/carta.pdf" needs "out".
    if (!QFileInfo(info.absolutePath()).isDir())
        throw AppError(
            QStringLiteral("La carpeta de salida \"%1\" no existe").arg(info.absolutePath()));
    return {path, false};
}

void printError(const QString& message) {
    std::fputs(message.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

ExitCode reportLosses(const Invocation& invocation, const QList<DocumentLosses>& documents) {
    QStringList lines;
    for (const DocumentLosses& document : documents)
        for (const FitCheck::Loss& loss : document.losses)
            lines << document.name + QStringLiteral(": ") + FitCheck::describe(loss);
    if (lines.isEmpty())
        return ExitCode::Done;
    // With --allow-cut each loss becomes a warning line and the face goes on.
    if (invocation.isSet("allow-cut")) {
        for (const QString& line : lines)
            printError(QStringLiteral("Aviso: no se imprime todo: ") + line);
        return ExitCode::Done;
    }
    printError(QStringLiteral("No se escribió ni imprimió nada: un texto no entra en su recuadro "
                              "(--allow-cut lo hace igual, cortado)."));
    for (const QString& line : lines)
        printError(line);
    return ExitCode::WouldBeCut;
}

QList<SafeWrite::Target> plannedFiles(const Invocation& invocation,
                                      const SafeWrite::OutputFolder& folder,
                                      const QStringList& names) {
    const SafeWrite::Replace replace =
        invocation.isSet("overwrite") ? SafeWrite::Replace::Allowed : SafeWrite::Replace::Never;
    QList<SafeWrite::Target> targets;
    QSet<QString> taken;
    QStringList existing;
    for (const QString& name : names) {
        const QFileInfo file(name);
        const QString base = file.completeBaseName();
        const QString suffix =
            file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
        QString candidate = name;
        // Names are compared case-folded. "carta.pdf", "Carta.pdf", "carta.pdf" become
        // "carta.pdf", "Carta-2.pdf" and "carta-3.pdf", because "carta-2.pdf" folds to a name
        // already taken.
        for (int n = 2; taken.contains(candidate.toCaseFolded()); ++n)
            candidate = QStringLiteral("%1-%2%3").arg(base).arg(n).arg(suffix);
        taken.insert(candidate.toCaseFolded());
        const QFileInfo there(folder.filePath(candidate));
        // exists() follows a link, so a link pointing nowhere reads as absent; isSymLink counts it
        // as taken too.
        if (there.exists() || there.isSymLink())
            existing << candidate;
        targets.append(SafeWrite::Target(folder, candidate, replace));
    }
    // This is checked after the loop, so the message lists every name already there at once,
    // before any target is written.
    if (!existing.isEmpty() && replace == SafeWrite::Replace::Never)
        throw AppError(QStringLiteral("No se escribió nada: ya existen en «%1»: %2 (--overwrite "
                                      "los reemplaza).")
                           .arg(folder.path(), existing.join(QStringLiteral(", "))));
    return targets;
}
