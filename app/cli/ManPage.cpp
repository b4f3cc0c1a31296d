/*
 * Builds the groff source of the manual page as one string, section by section: header, name,
 * synopsis, description, options, exit statuses, files, environment, examples and see-also. The
 * synopsis, options and exit statuses are read from usageLines, commandLineOptions and
 * exitStatuses, the tables --help also prints. The rest is fixed Spanish text. Text taken from
 * those tables and the examples passes through escaped(), and synopsisLine() sets the option words
 * of a usage line in bold.
 */
#include "app/cli/ManPage.h"

#include "app/cli/CommandLine.h"

#include <QStringList>

namespace {

// Text as groff prints it: backslashes and hyphens as themselves (a hyphen in an option must
// not become a typographic dash), and no line taken for a request.
QString escaped(const QString& text) {
    QString out = text;
    // Backslashes must be replaced before hyphens. Otherwise the backslash each hyphen gains would
    // be turned into "\e" too. For example, "a-b\c" becomes "a\-b\ec", where the reverse order
    // would give "a\e-b\ec".
    out.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    out.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // Only the start of the whole text is tested. A leading '.' or '\'' would make groff read the
    // line as a request, and "\&" is a zero-width character placed before it.
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

// A usage line with its options in bold and the rest as it is.
QString synopsisLine(const QString& line) {
    QStringList words;
    // Words are split on single spaces. Only those starting with "--" or "[--" are treated as
    // options, and each of the rest is only escaped.
    for (const QString& word : line.split(QLatin1Char(' '))) {
        if (word.startsWith(QLatin1String("--")) || word.startsWith(QLatin1String("[--"))) {
            // start is 0 for "--x" and 1 for "[--x", so word.left(start) keeps an opening bracket
            // outside the bold.
            const qsizetype start = word.indexOf(QLatin1String("--"));
            QString name = word.mid(start);
            QString tail;
            // Trailing ']' and '|' are moved into tail so they print in roman type.
            // "[--con-fondo]" becomes "[\fB\-\-con\-fondo\fR]".
            while (name.endsWith(QLatin1Char(']')) || name.endsWith(QLatin1Char('|'))) {
                tail.prepend(name.back());
                name.chop(1);
            }
            words << escaped(word.left(start)) + QStringLiteral("\\fB") + escaped(name) +
                         QStringLiteral("\\fR") + escaped(tail);
        } else {
            words << escaped(word);
        }
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

QString manPage(const QString& version, const QString& date) {
    QString page;
    // Every piece ends with a newline, so each groff request starts its own input line, as groff
    // requires.
    const auto line = [&page](const QString& text) { page += text + QLatin1Char('\n'); };
    // An entry of a list: its term (already marked up), then what it means.
    const auto item = [&line](const QString& term, const QString& meaning) {
        line(QStringLiteral(".TP"));
        line(term);
        line(meaning);
    };
    // The header is title, section 1, date, source and manual name. The version is escaped, and
    // the date goes in as given.
    line(QStringLiteral(".TH CORREO\\-VELDORAN 1 \"%1\" \"correo\\-veldoran %2\" "
                        "\"Manual de usuario\"")
             .arg(date, escaped(version)));
    // Options are never hyphenated at a line's end.
    line(QStringLiteral(".nh"));
    line(QStringLiteral(".SH NOMBRE"));
    line(QStringLiteral("correo\\-veldoran \\- redacta e imprime telegramas Ley 23.789 y cartas "
                        "documento"));

    line(QStringLiteral(".SH SINOPSIS"));
    for (const QString& usage : usageLines()) {
        // ".br" breaks the output line, so each usage line prints on its own line within the
        // synopsis paragraph.
        line(QStringLiteral(".br"));
        // The program name is already marked up here and does not pass through escaped(), which
        // would escape its backslashes again.
        line(QStringLiteral("\\fBcorreo\\-veldoran\\fR ") + synopsisLine(usage));
    }

    line(QStringLiteral(".SH DESCRIPCIÓN"));
    line(QStringLiteral("\\fBcorreo\\-veldoran\\fR completa el telegrama laboral Ley 23.789 y la "
                        "carta documento de Correo Argentino, OCA y Andreani: remitente, "
                        "destinatario y el texto de la carta, con formato. Imprime solo los "
                        "datos sobre el formulario preimpreso del correo (sin fondo) o los datos "
                        "con el dibujo del formulario completo sobre una hoja A4 en blanco (con "
                        "fondo), o los exporta a PDF. La posición de cada dato se calibra por "
                        "formulario, en centímetros."));
    line(QStringLiteral(".PP"));
    line(QStringLiteral("Sin opciones abre la ventana, con el documento nombrado si lo hay "
                        "(un telegrama \\fI.frt\\fR o una carta documento \\fI.frd\\fR). Las "
                        "opciones valen solo como primer argumento: cada una nombra una tarea "
                        "que se hace sin ventana."));

    line(QStringLiteral(".SH OPCIONES"));
    for (const CommandLineOption& option : commandLineOptions()) {
        // The table's names carry no leading "--", so the escaped "\-\-" is added here in bold. A
        // value name is set in italics and appended only when it is not empty, that is, for
        // options that take a value.
        QString term = QStringLiteral("\\fB\\-\\-") + escaped(option.name) + QStringLiteral("\\fR");
        if (!option.valueName.isEmpty())
            term += QStringLiteral(" \\fI") + escaped(option.valueName) + QStringLiteral("\\fR");
        item(term, escaped(option.description));
    }

    line(QStringLiteral(".SH ESTADO DE SALIDA"));
    // Each exit status code is the bold term, and its meaning is escaped.
    for (const ExitStatusInfo& status : exitStatuses())
        item(QStringLiteral("\\fB%1\\fR").arg(status.code), escaped(status.meaning));

    line(QStringLiteral(".SH ARCHIVOS"));
    const QList<QPair<QString, QString>> files = {
        {QStringLiteral("~/.config/VELDORAN.conf"),
         QStringLiteral("Las posiciones de los campos de cada formulario (la calibración).")},
        {QStringLiteral("~/.config/VELDORAN/diccionario-personal.dic"),
         QStringLiteral("Las palabras agregadas al diccionario.")},
        {QStringLiteral("~/.config/VELDORAN/ortografia.conf"),
         QStringLiteral("Si la revisión ortográfica está activada.")},
        {QStringLiteral("~/.local/share/VELDORAN/recuperacion/"),
         QStringLiteral("Las cartas guardadas para recuperarlas tras un cierre inesperado.")},
        {QStringLiteral("/usr/share/doc/correo-veldoran/manual/index.html"),
         QStringLiteral("El manual de uso, que abre \\fBF1\\fR en la ventana.")},
    };
    // Paths are escaped, but meanings go in unescaped because the last one carries its own "\fB"
    // markup.
    for (const auto& [path, meaning] : files)
        item(QStringLiteral("\\fI") + escaped(path) + QStringLiteral("\\fR"), meaning);
    line(QStringLiteral(".SH ENTORNO"));
    // One list entry names both variables together, because they share one explanation.
    item(QStringLiteral("\\fBXDG_CONFIG_HOME\\fR, \\fBXDG_DATA_HOME\\fR"),
         QStringLiteral("Reemplazan \\fI~/.config\\fR y \\fI~/.local/share\\fR."));

    line(QStringLiteral(".SH EJEMPLOS"));
    const QList<QPair<QString, QString>> examples = {
        {QStringLiteral("Exportar una carta documento de OCA a PDF, con el dibujo del "
                        "formulario:"),
         QStringLiteral("correo-veldoran --export-pdf carta.pdf --con-fondo --form oca "
                        "carta.frd")},
        {QStringLiteral("Imprimir una página de prueba para calibrar el formulario de Correo "
                        "Argentino:"),
         QStringLiteral("correo-veldoran --export-pdf prueba.pdf --test-page --form ca")},
        {QStringLiteral("Una carta a cada fila de una planilla, en una carpeta de PDF:"),
         QStringLiteral("correo-veldoran --merge datos.csv --export-pdf cartas/ modelo.frd")},
        {QStringLiteral("Guardar la calibración para llevarla a otra computadora:"),
         QStringLiteral("correo-veldoran --export-positions posiciones.json")},
    };
    // Each example is a paragraph of description followed by its command, indented between .RS and
    // .RE and set in bold. The command is escaped, so its hyphens print as plain hyphens a reader
    // can copy.
    for (const auto& [what, command] : examples) {
        line(QStringLiteral(".PP"));
        line(escaped(what));
        line(QStringLiteral(".PP"));
        line(QStringLiteral(".RS"));
        line(QStringLiteral("\\fB") + escaped(command) + QStringLiteral("\\fR"));
        line(QStringLiteral(".RE"));
    }
    line(QStringLiteral(".SH VÉASE TAMBIÉN"));
    line(QStringLiteral("El manual de uso, en \\fI/usr/share/doc/correo\\-veldoran/manual/\\fR, "
                        "y el soporte en \\fIhttps://www.veldoran.com.ar/soporte\\fR."));
    // The string is returned whole. Writing it to a file is left to the caller.
    return page;
}
