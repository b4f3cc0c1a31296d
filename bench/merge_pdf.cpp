// The merge into one PDF as a whole process: the program run on a data file of 10,000 and of
// 100,000 rows (or the counts given), each run's time and peak resident memory, and the
// ratios between the largest and the smallest. Memory should stay flat in the rows (within
// 1.2x) and time grow in proportion. Figures only: nothing is asserted.
// Usage: merge_pdf PROGRAM [ROWS...]

#include "documents/Document.h"
#include "documents/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextCursor>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Figures: rows is 0 when run failed. After a successful run main replaces it with the row count,
// which the per-row time divides by.
struct Figures {
    qint64 rows = 0;
    double seconds = 0;
    double peakMib = 0;
    double pdfMib = 0;
};

// A carta documento whose body names each row's recipient.
void saveLetter(const QString& path) {
    // Only the Edit7–Edit11 fields are filled. The body holds one {{Destinatario}} placeholder,
    // which names the first column saveData writes.
    Document doc(DocumentKind::CartaDocumentoCA);
    doc.setText(QStringLiteral("Edit11"), QStringLiteral("DISTRIBUIDORA DEL PLATA S.A."));
    doc.setText(QStringLiteral("Edit10"), QStringLiteral("Bv. Oroño 1250"));
    doc.setText(QStringLiteral("Edit9"), QStringLiteral("S2000"));
    doc.setText(QStringLiteral("Edit8"), QStringLiteral("Rosario"));
    doc.setText(QStringLiteral("Edit7"), QStringLiteral("Santa Fe"));
    QTextCursor(doc.body())
        .insertText(QStringLiteral(
            "Intimo a {{Destinatario}} para que en el plazo de dos días hábiles aclare mi "
            "situación laboral, bajo apercibimiento de considerarme despedido."));
    DocumentFile::SaveToFile(doc, path);
}

// Writes a semicolon-separated table of five columns, so the comma inside each name stays within
// its field. Row n = 1 reads "GÓMEZ, JUAN 1;Av. Hipólito Yrigoyen 101;…", because n % 9000 + 100
// keeps the street number between 100 and 9099. The result returned is flush's.
bool saveData(const QString& path, qint64 rows) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("Destinatario;Domicilio;Cód postal;Localidad;Provincia\n");
    for (qint64 n = 1; n <= rows; ++n)
        file.write(QStringLiteral("GÓMEZ, JUAN %1;Av. Hipólito Yrigoyen %2;B1824;Lanús "
                                  "Oeste;Buenos Aires\n")
                       .arg(n)
                       .arg(n % 9000 + 100)
                       .toUtf8());
    return file.flush();
}

// Runs `program` with `arguments`, its messages into `log`; its time and peak resident memory,
// or rows 0 on failure.
Figures run(const QByteArray& program, const QList<QByteArray>& arguments, const QByteArray& log) {
    // execv takes a null-terminated array of char*. The pointers point into program and arguments,
    // which stay alive until execv has copied them.
    std::vector<char*> argv{const_cast<char*>(program.constData())};
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    // The clock starts before fork, so the time includes starting the process.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        // Only the child runs this. Its stderr goes to the log, truncated first; if the log cannot
        // be opened, stderr stays the parent's. If execv returns, _exit(127) ends the child
        // without running the parent's exit handlers.
        const int messages = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (messages >= 0)
            ::dup2(messages, STDERR_FILENO);
        ::execv(program.constData(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 returns this child's own resource usage. A failed fork, a death by signal or a nonzero
    // exit all give rows 0.
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return {};
    Figures figures;
    figures.rows = 1;
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // For example, 524,288 reported gives 512 MiB.
    figures.peakMib = double(usage.ru_maxrss) / 1024; // kilobytes on Linux
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Usage: merge_pdf PROGRAM [ROWS...]\n");
        return 2;
    }
    const QByteArray program = argv[1];
    QList<qint64> counts;
    for (int i = 2; i < argc; ++i)
        counts << QByteArray(argv[i]).toLongLong();
    // With no counts given, the runs use 10,000 and then 100,000 rows.
    if (counts.isEmpty())
        counts = {10000, 100000};

    QTemporaryDir work;
    // A scratch configuration: no stored positions of the user's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(work.filePath(QStringLiteral("config"))));
    const QString letter = work.filePath(QStringLiteral("carta.frd"));
    saveLetter(letter);
    QList<Figures> all;
    for (const qint64 rows : counts) {
        const QString data = work.filePath(QStringLiteral("datos-%1.csv").arg(rows));
        const QString pdf = work.filePath(QStringLiteral("cartas-%1.pdf").arg(rows));
        const QString log = work.filePath(QStringLiteral("mensajes-%1.txt").arg(rows));
        if (!saveData(data, rows)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(data));
            return 1;
        }
        Figures figures = run(program,
                              {"--merge", QFile::encodeName(data), "--export-pdf",
                               QFile::encodeName(pdf), QFile::encodeName(letter)},
                              QFile::encodeName(log));
        // Prints the last 2,000 bytes of the child's messages, enough to show the error without
        // the whole log.
        if (figures.rows == 0) {
            QFile messages(log);
            messages.open(QIODevice::ReadOnly);
            std::fprintf(stderr, "the merge of %lld rows failed:\n%s\n", rows,
                         messages.readAll().right(2000).constData());
            return 1;
        }
        figures.rows = rows;
        figures.pdfMib = double(QFileInfo(pdf).size()) / (1024 * 1024);
        // Deleted once measured, so large PDFs do not pile up in the scratch folder across runs.
        QFile::remove(pdf);
        // Microseconds a row: 50 s over 100,000 rows gives 500 us.
        std::printf("%8lld rows: %8.1f s, %7.1f us a row, peak %7.1f MiB, PDF %8.1f MiB\n", rows,
                    figures.seconds, figures.seconds * 1e6 / double(rows), figures.peakMib,
                    figures.pdfMib);
        std::fflush(stdout);
        all << figures;
    }
    // Compares the first and last counts in the order given, so they are the smallest and largest
    // only if the counts were given in rising order. A peak of 240 against 200 MiB is 1.20x, a
    // PASS. 1.2 ms a row against 1.0 ms a row is 1.20x.
    if (all.size() >= 2) {
        const Figures& small = all.first();
        const Figures& large = all.last();
        const double memory = large.peakMib / small.peakMib;
        const double time =
            (large.seconds / double(large.rows)) / (small.seconds / double(small.rows));
        std::printf("peak memory %lld rows / %lld rows: %.2fx (goal <= 1.2x): %s\n", large.rows,
                    small.rows, memory, memory <= 1.2 ? "PASS" : "MISS");
        std::printf("time a row %lld rows / %lld rows: %.2fx (linear: about 1x)\n", large.rows,
                    small.rows, time);
    }
    return 0;
}
