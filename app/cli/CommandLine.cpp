/*
 * Builds every command-line face from two tables. kOptions holds each option's name, value name
 * and help text. faces() says, for each StartMode, which options name it as the first argument,
 * which others it accepts, and its usage lines. startModeOf picks the mode from the first argument
 * alone. Invocation then parses all arguments with a QCommandLineParser that knows only that
 * face's options, and it checks --form and --dpi. runCommandLine dispatches to the face's run
 * function, turning UsageError, AppError and std::bad_alloc into a stderr line and an exit code,
 * and the help text is derived from the same tables.
 */
#include "app/cli/CommandLine.h"

#include "app/AboutFrm.h"
#include "app/ErrorBox.h"
#include "app/cli/CliSupport.h"
#include "documents/AppError.h"
#include "documents/FormKeys.h"

#include <QPrinterInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Every option of every face: its name, the name of its value (none for a switch) and what it
// does.
struct OptionInfo {
    // Written without the leading dashes, as QCommandLineParser takes it and as matched after
    // "--".
    const char* name;
    // Null for a switch; valueError and Invocation read it to tell whether the option takes a
    // value.
    const char* valueName;
    const char* description;
};
const OptionInfo kOptions[] = {
    {"inspect", nullptr, "Muestra un documento guardado como JSON."},
    {"export-pdf", "salida", "Exporta a PDF: un archivo, o una carpeta con uno por documento."},
    {"export-png", "salida", "Exporta a PNG (o JPG, según la extensión), como --export-pdf."},
    {"dpi", "n", "Resolución de la imagen, de 10 a 1200 (150 si no se indica)."},
    {"test-page", nullptr,
     "Página de prueba: cada recuadro de datos donde se imprimirá, con una regla."},
    {"con-fondo", nullptr, "Con el dibujo del formulario (sin él, solo los datos)."},
    {"form", "formulario",
     "telegrama, ca, oca o andreani (si no, el telegrama para .frt y ca para .frd)."},
    {"allow-cut", nullptr,
     "Escribe o imprime aunque un texto no entre en su recuadro (y lo avisa)."},
    {"overwrite", nullptr,
     "Reemplaza los archivos que ya existan en la carpeta de salida (si no, no escribe nada)."},
    {"print", nullptr, "Imprime sin diálogo."},
    {"printer", "nombre", "La impresora (si no, la predeterminada)."},
    {"merge", "datos", "Una carta a cada fila de un archivo de datos (CSV)."},
    {"export-positions", "archivo", "Escribe las posiciones de los campos como JSON."},
    {"import-positions", "archivo", "Guarda las posiciones de los campos de un JSON."},
    {"help", nullptr, "Muestra este texto."},
    {"version", nullptr, "Muestra la versión del programa."},
};

// Each face: the options that name it as the first argument, the other options it takes and
// its usage lines.
struct FaceInfo {
    StartMode mode;
    // Any of these as the first argument selects the face; Export has two, one per output format.
    QList<const char*> naming;
    // Options accepted after the naming one; each must also be listed in kOptions, or optionInfo
    // finds nothing.
    QList<const char*> options;
    const char* usage;
};
// A function-local static, built on the first call and shared by every later lookup.
const QList<FaceInfo>& faces() {
    static const QList<FaceInfo> table = {
        {StartMode::Inspect, {"inspect"}, {"form"}, "--inspect [--form FORMULARIO] ARCHIVO"},
        {StartMode::Export,
         {"export-pdf", "export-png"},
         {"dpi", "test-page", "con-fondo", "form", "allow-cut", "overwrite"},
         "--export-pdf SALIDA [--con-fondo] [--form FORMULARIO] [--allow-cut] [--overwrite] "
         "ARCHIVO...\n"
         "--export-png SALIDA [--dpi N] [--con-fondo] [--form FORMULARIO] [--allow-cut] "
         "[--overwrite] ARCHIVO...\n"
         "--export-pdf|--export-png SALIDA --test-page --form FORMULARIO"},
        {StartMode::Print,
         {"print"},
         {"printer", "con-fondo", "form", "allow-cut"},
         "--print [--printer NOMBRE] [--con-fondo] [--form FORMULARIO] [--allow-cut] ARCHIVO..."},
        {StartMode::Merge,
         {"merge"},
         {"export-pdf", "print", "printer", "con-fondo", "form", "allow-cut", "overwrite"},
         "--merge DATOS.csv --export-pdf SALIDA [--con-fondo] [--form FORMULARIO] [--allow-cut] "
         "[--overwrite] CARTA\n"
         "--merge DATOS.csv --print [--printer NOMBRE] [--con-fondo] [--form FORMULARIO] "
         "[--allow-cut] CARTA"},
        {StartMode::ExportPositions, {"export-positions"}, {}, "--export-positions ARCHIVO.json"},
        {StartMode::ImportPositions, {"import-positions"}, {}, "--import-positions ARCHIVO.json"},
        {StartMode::Help, {"help"}, {}, "--help"},
        {StartMode::Version, {"version"}, {}, "--version"},
    };
    return table;
}

const FaceInfo& faceInfo(StartMode mode) {
    for (const FaceInfo& face : faces())
        if (face.mode == mode)
            return face;
    // Modes with no row, such as Window or Screenshot, get the first face, Inspect, so a reference
    // to a real row is always returned.
    return faces().first();
}

const OptionInfo& optionInfo(const char* name) {
    for (const OptionInfo& option : kOptions)
        if (qstrcmp(option.name, name) == 0)
            return option;
    // Every name passed in comes from faces(), and each of those is listed in kOptions; a name
    // missing from kOptions reaches Q_UNREACHABLE.
    Q_UNREACHABLE();
}

const QString kProgram = QStringLiteral("correo-veldoran");

// Why QCommandLineParser refused arguments whose options all exist: an option that takes a
// value is last with none after it, or a switch is given one ("--con-fondo=1").
QString valueError(const FaceInfo& face, const QStringList& arguments) {
    // Walks the arguments as the parser would, skipping each option's separate value so that the
    // value is not read as an option itself.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // After "--" every argument is positional, so no later option can be at fault.
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(QLatin1String("--")))
            continue;
        // For "--dpi=300" the name is "dpi" and hasValue is true; for a bare "--dpi" the value, if
        // any, is the next argument.
        const QString name = argument.mid(2).section(QLatin1Char('='), 0, 0);
        const bool hasValue = argument.contains(QLatin1Char('='));
        for (const QList<const char*>& names : {face.naming, face.options})
            for (const char* known : names) {
                if (name != QLatin1String(known))
                    continue;
                const bool takesValue = optionInfo(known).valueName != nullptr;
                // For example, "--export-pdf" as the last argument has nothing after it, so the
                // message names --export-pdf.
                if (takesValue && !hasValue && i + 1 == arguments.size())
                    return QStringLiteral("Falta el valor de --%1").arg(name);
                if (!takesValue && hasValue)
                    return QStringLiteral("--%1 no lleva valor").arg(name);
                if (takesValue && !hasValue)
                    ++i; // its value
            }
    }
    // None of the rules above explains the refusal, so the message stays general.
    return QStringLiteral("Argumentos no válidos");
}

// The usage lines of a face, each after "Uso:" or its indent.
QString usageLines(const FaceInfo& face) {
    QString text;
    // The first line follows "Uso: " and each later one five spaces, so the program names line up
    // under each other.
    for (const QString& line : QString::fromUtf8(face.usage).split(QLatin1Char('\n')))
        text += (text.isEmpty() ? QStringLiteral("Uso: ") : QStringLiteral("\n     ")) + kProgram +
                QLatin1Char(' ') + line;
    return text;
}

// Writes `text` to standard output; a failed write (a full disk, a closed pipe) is a failure
// of the face, said on stderr.
int printOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // fflush is checked as well, because buffered bytes may only fail to reach a closed pipe or a
    // full disk when flushed.
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0) {
        printError(QStringLiteral("No se pudo escribir en la salida estándar: %1.")
                       .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return int(ExitCode::Failed);
    }
    return int(ExitCode::Done);
}

// An argument as a message quotes it: at most its first 80 characters.
QString quoted(const QString& argument) {
    constexpr qsizetype kLongest = 80;
    // A 200-character argument becomes its first 80 characters and an ellipsis, so a long mistyped
    // argument does not swamp the message.
    return argument.size() <= kLongest ? argument : argument.left(kLongest) + QStringLiteral("…");
}

} // namespace

StartMode startModeOf(const QStringList& arguments) {
    const QString first = arguments.value(0);
    // --screenshot is tested before the face table, which has no row for it, so it never becomes
    // UnknownOption.
    if (first == QLatin1String("--screenshot"))
        return StartMode::Screenshot;
    for (const FaceInfo& face : faces())
        for (const char* name : face.naming)
            if (first == QLatin1String("--") + QLatin1String(name))
                return face.mode;
    // "--exportpdf x.pdf carta.frd" is a mistyped option, never a document's name.
    if (first.startsWith(QLatin1String("--")))
        return StartMode::UnknownOption;
    // An argument that does not start with "--", or no argument at all, opens the window.
    return StartMode::Window;
}

QStringList usageLines() {
    // The window's own form heads the list. Each face then adds one line per usage line, so Export
    // adds three and Merge two.
    QStringList lines{QStringLiteral("[ARCHIVO.frt|ARCHIVO.frd]")};
    for (const FaceInfo& face : faces())
        lines << QString::fromUtf8(face.usage).split(QLatin1Char('\n'));
    return lines;
}

QList<CommandLineOption> commandLineOptions() {
    QList<CommandLineOption> options;
    // A value name is shown upper-cased, so "salida" appears as SALIDA, as in the usage lines; a
    // switch gets an empty value name.
    for (const OptionInfo& option : kOptions)
        options.append(
            {QLatin1String(option.name),
             option.valueName ? QString::fromUtf8(option.valueName).toUpper() : QString(),
             QString::fromUtf8(option.description)});
    return options;
}

QList<ExitStatusInfo> exitStatuses() {
    return {{int(ExitCode::Done), QStringLiteral("hecho")},
            {int(ExitCode::Failed), QStringLiteral("error (el motivo, en la salida de errores)")},
            {int(ExitCode::Usage), QStringLiteral("línea de órdenes incorrecta")},
            {int(ExitCode::WouldBeCut),
             QStringLiteral("un texto no entra en su recuadro: no se escribió ni imprimió nada "
                            "(la lista, en la salida de errores)")}};
}

QString usageText() {
    const QStringList lines = usageLines();
    // lines.first() is the window's line, which usageLines always puts first.
    QString text = QStringLiteral("Uso: %1 %2").arg(kProgram, lines.first());
    for (const QString& line : lines.mid(1))
        text += QStringLiteral("\n     ") + kProgram + QLatin1Char(' ') + line;
    text += QStringLiteral("\n\nSin opciones abre la ventana, con el documento nombrado si lo "
                           "hay. Las opciones valen solo como primer argumento.\n\nOpciones:");
    for (const CommandLineOption& option : commandLineOptions()) {
        QString name = QStringLiteral("--") + option.name;
        if (!option.valueName.isEmpty())
            name += QLatin1Char(' ') + option.valueName;
        // Names are padded to 28 characters to form a column; leftJustified does not cut a longer
        // name, which only pushes its description right.
        text += QStringLiteral("\n  %1 %2").arg(name.leftJustified(28), option.description);
    }
    text += QStringLiteral("\n\nEstado de salida:\n");
    for (const ExitStatusInfo& status : exitStatuses())
        text += QStringLiteral("  %1  %2\n").arg(status.code).arg(status.meaning);
    return text;
}

QString versionText() {
    QString text;
    quint16 major = 0, minor = 0, release = 0, build = 0;
    // The four parts start at zero and are shown as major.minor.release.build after the program's
    // title.
    LeeVersionArchivo(programFileVersion(), text, major, minor, release, build);
    return kApplicationTitle +
           QStringLiteral(" %1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

Invocation::Invocation(StartMode mode, const QStringList& arguments) {
    const FaceInfo& face = faceInfo(mode);
    // Registering only this face's naming and accepted options is what makes, for example, --dpi
    // an unknown option under --print.
    for (const QList<const char*>& names : {face.naming, face.options})
        for (const char* name : names) {
            const OptionInfo& option = optionInfo(name);
            m_parser.addOption(option.valueName
                                   ? QCommandLineOption(QString::fromLatin1(option.name),
                                                        QString::fromUtf8(option.description),
                                                        QString::fromUtf8(option.valueName))
                                   : QCommandLineOption(QString::fromLatin1(option.name),
                                                        QString::fromUtf8(option.description)));
        }
    // QCommandLineParser takes the program's name first. Its own error texts are English (or
    // whatever translation is installed), so the reason is worked out here.
    if (!m_parser.parse(QStringList{kProgram} + arguments)) {
        // A one-character name is shown with a single dash, as a short option, and longer names
        // with two.
        const QStringList unknown = m_parser.unknownOptionNames();
        throw UsageError{
            unknown.isEmpty()
                ? valueError(face, arguments)
                : QStringLiteral("Opción desconocida: %1%2")
                      .arg(unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"),
                           unknown.first())};
    }
    // The parser accepts an empty value, as in "--export-pdf=", so each naming option that takes a
    // value is checked again here.
    for (const char* name : face.naming)
        if (m_parser.isSet(QString::fromLatin1(name)) && optionInfo(name).valueName &&
            m_parser.value(QString::fromLatin1(name)).isEmpty())
            throw UsageError{QStringLiteral("Falta el valor de --%1").arg(QLatin1String(name))};
    if (m_parser.isSet(QStringLiteral("form"))) {
        const QString key = m_parser.value(QStringLiteral("form"));
        // The key is lower-cased first, so "--form CA" names the same form as "--form ca", while
        // the message quotes the key as typed.
        m_form = kindOfFormKey(key.toLower());
        if (!m_form)
            throw UsageError{QStringLiteral("Formulario desconocido: %1").arg(key)};
    }
    if (m_parser.isSet(QStringLiteral("dpi"))) {
        bool ok = false;
        m_dpi = m_parser.value(QStringLiteral("dpi")).toInt(&ok);
        // toInt fails for "abc" or "150dpi", and 5 or 2000 fall outside the range; either way this
        // is a usage error, never a clamp.
        if (!ok || m_dpi < 10 || m_dpi > 1200)
            throw UsageError{QStringLiteral("--dpi debe ser un número de 10 a 1200: %1")
                                 .arg(m_parser.value(QStringLiteral("dpi")))};
    }
}

bool Invocation::isSet(const char* option) const {
    return m_parser.isSet(QString::fromLatin1(option));
}

QString Invocation::value(const char* option) const {
    return m_parser.value(QString::fromLatin1(option));
}

int runCommandLine(StartMode mode, const QStringList& arguments) {
    // An unknown first option is reported before any parsing, since no face's table applies to it;
    // at most 80 characters of it are quoted.
    if (mode == StartMode::UnknownOption) {
        printError(QStringLiteral("Opción desconocida: %1\nUso: %2 [ARCHIVO.frt|ARCHIVO.frd]\n"
                                  "%2 --help muestra todas las opciones.")
                       .arg(quoted(arguments.value(0)), kProgram));
        return int(ExitCode::Usage);
    }
    try {
        // It is built inside the try, so its UsageError gets the face's usage lines and the usage
        // exit code.
        const Invocation invocation(mode, arguments);
        switch (mode) {
        case StartMode::Help:
            return printOut(usageText());
        case StartMode::Version:
            return printOut(versionText() + QLatin1Char('\n'));
        case StartMode::Inspect:
            return runInspect(invocation);
        case StartMode::Export:
            return runExport(invocation);
        case StartMode::Print:
            return runPrint(invocation);
        case StartMode::Merge:
            return runMerge(invocation);
        case StartMode::ExportPositions:
            return runExportPositions(invocation);
        case StartMode::ImportPositions:
            return runImportPositions(invocation);
        case StartMode::Window:
        case StartMode::Screenshot:
        case StartMode::UnknownOption:
            break;
        }
        // Window, Screenshot and UnknownOption have no face to run here, so they end as a usage
        // error.
        return int(ExitCode::Usage);
    } catch (const UsageError& error) {
        // The usage shown is that of the face asked for, followed by a pointer to --help.
        printError(error.message + QLatin1Char('\n') + usageLines(faceInfo(mode)) +
                   QStringLiteral("\n%1 --help muestra todas las opciones.").arg(kProgram));
        return int(ExitCode::Usage);
    } catch (const AppError& error) {
        printError(error.message());
        return int(ExitCode::Failed);
    } catch (const std::bad_alloc&) {
        // A face that runs out of memory says so and fails; it never aborts.
        printError(outOfMemoryMessage());
        return int(ExitCode::Failed);
    }
}
