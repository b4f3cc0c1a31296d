// What a batch writes into a folder: never a file it was not asked to replace, never through
// a link, and never two documents into one file.

#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "tests/app/RunProgram.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>
#include <csignal>
#include <poppler-qt6.h>
#include <sys/mount.h>

namespace {

QString saveLetter(const QString& path, const QString& recipient) {
    Document doc(DocumentKind::CartaDocumentoCA);
    doc.setText("Edit2", "ESTUDIO");
    doc.setText("Edit11", recipient);
    QTextCursor(doc.body()).insertText("Intimo a usted");
    DocumentFile::SaveToFile(doc, path);
    return path;
}

QString pageText(const QString& path) {
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    return pdf ? pdf->page(0)->text(QRectF()) : QString();
}

// A letter whose body says `body`, to tell whose file a PDF is.
QString saveLetterSaying(const QString& path, const QString& body) {
    Document doc(DocumentKind::CartaDocumentoCA);
    doc.setText("Edit2", "ESTUDIO");
    QTextCursor(doc.body()).insertText(body);
    DocumentFile::SaveToFile(doc, path);
    return path;
}

// A data file of `rows` recipients, "DESTINATARIO 1" on.
QString saveRecipients(const QString& path, int rows) {
    QByteArray data = "Destinatario\n";
    for (int i = 1; i <= rows; ++i)
        data += "DESTINATARIO " + QByteArray::number(i) + "\n";
    writePlain(path, data);
    return path;
}

// The merge's file for row `row` of 200: "007-DESTINATARIO 7.pdf".
QString mergedName(int row) {
    return QStringLiteral("%1-DESTINATARIO %2.pdf").arg(row, 3, 10, QLatin1Char('0')).arg(row);
}

// The exported file of the `n`th of 200 letters saved as "carta007.frd".
QString exportedName(int n) {
    return QStringLiteral("carta%1.pdf").arg(n, 3, 10, QLatin1Char('0'));
}

} // namespace

class TestOutputsCli : public QObject {
    Q_OBJECT
private slots:
    // A file of a planned name stops the batch before anything is written; --overwrite
    // replaces it.
    void anExistingFileIsNotReplacedUnlessAsked() {
        QTemporaryDir config, work, out;
        const QString uno = saveLetter(work.filePath("uno.frd"), "ANA");
        const QString dos = saveLetter(work.filePath("dos.frd"), "LUIS");
        writePlain(out.filePath("dos.pdf"), "mi archivo");
        const Run run = runProgram({"--export-pdf", out.path(), uno, dos}, config.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("ya existen en") && run.err.contains("dos.pdf") &&
                     run.err.contains("--overwrite"),
                 run.err);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"dos.pdf"});
        QCOMPARE(readAll(out.filePath("dos.pdf")), QByteArray("mi archivo"));

        const Run again =
            runProgram({"--export-pdf", out.path(), "--overwrite", uno, dos}, config.path());
        QCOMPARE(again.exitCode, 0);
        QVERIFY(pageText(out.filePath("dos.pdf")).contains("LUIS"));
        QVERIFY(pageText(out.filePath("uno.pdf")).contains("ANA"));
    }

    // Two documents with one name in different folders become two files.
    void sameNamesBecomeDistinctFiles() {
        QTemporaryDir config, work, out;
        QVERIFY(QDir(work.path()).mkpath("a") && QDir(work.path()).mkpath("b"));
        const QString a = saveLetter(work.filePath("a/carta.frd"), "ANA");
        const QString b = saveLetter(work.filePath("b/carta.frd"), "LUIS");
        const Run run = runProgram({"--export-pdf", out.path(), a, b}, config.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files),
                 (QStringList{"carta-2.pdf", "carta.pdf"}));
        QVERIFY(pageText(out.filePath("carta.pdf")).contains("ANA"));
        QVERIFY(pageText(out.filePath("carta-2.pdf")).contains("LUIS"));
    }

    // A merge into a folder holding a file with a row's name and a link with another's: both
    // stay as they were; with --overwrite the link is still never followed.
    void aMergeNeverReplacesOrFollows() {
        QTemporaryDir config, work, out, elsewhere;
        const QString letter = saveLetter(work.filePath("carta.frd"), "");
        const QString data = work.filePath("datos.csv");
        writePlain(data, "Destinatario\nANA\nLUIS\n");
        writePlain(out.filePath("001-ANA.pdf"), "de antes");
        writePlain(elsewhere.filePath("ajeno.txt"), "de otro");
        QVERIFY(QFile::link(elsewhere.filePath("ajeno.txt"), out.filePath("002-LUIS.pdf")));

        const Run run =
            runProgram({"--merge", data, "--export-pdf", out.path(), letter}, config.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("001-ANA.pdf, 002-LUIS.pdf"), run.err);
        QCOMPARE(readAll(out.filePath("001-ANA.pdf")), QByteArray("de antes"));
        QCOMPARE(readAll(elsewhere.filePath("ajeno.txt")), QByteArray("de otro"));

        const Run forced = runProgram(
            {"--merge", data, "--export-pdf", out.path(), "--overwrite", letter}, config.path());
        QCOMPARE(forced.exitCode, 1);
        QVERIFY2(forced.err.contains("enlace simbólico"), forced.err);
        QCOMPARE(readAll(elsewhere.filePath("ajeno.txt")), QByteArray("de otro"));
        QVERIFY(QFileInfo(out.filePath("002-LUIS.pdf")).isSymLink());
    }

    // Two batches of the same 200 names into one folder, started together without --overwrite:
    // each name is written once. A batch that meets a name the other has written stops, names
    // that file and exits with 1; one that exits with 0 wrote all its files. Either way no file
    // of one is replaced by the other's, and every file is a whole PDF.
    void twoBatchesOfTheSameNamesReplaceNothing_data() {
        QTest::addColumn<bool>("merge"); // or an export of 200 letters
        QTest::newRow("export") << false;
        QTest::newRow("merge") << true;
    }
    void twoBatchesOfTheSameNamesReplaceNothing() {
        QFETCH(bool, merge);
        QTemporaryDir config, work, out;
        const QStringList texts = {"PRIMER LOTE", "SEGUNDO LOTE"};
        QList<QStringList> arguments;
        QStringList names;
        for (int n = 1; n <= 200; ++n)
            names << (merge ? mergedName(n) : exportedName(n));
        for (int batch = 0; batch < 2; ++batch) {
            const QString folder = work.filePath(QString::number(batch));
            QVERIFY(QDir().mkpath(folder));
            if (merge) {
                arguments.append({"--merge", saveRecipients(work.filePath("datos.csv"), 200),
                                  "--export-pdf", out.path(),
                                  saveLetterSaying(folder + "/carta.frd", texts[batch])});
                continue;
            }
            QStringList letters;
            for (int n = 1; n <= 200; ++n)
                letters << saveLetterSaying(
                    folder + QStringLiteral("/carta%1.frd").arg(n, 3, 10, QLatin1Char('0')),
                    texts[batch]);
            arguments.append(QStringList{"--export-pdf", out.path()} + letters);
        }
        QProcess first, second;
        startProgram(first, arguments[0], config.path());
        startProgram(second, arguments[1], config.path());
        const QList<Run> runs = {finished(first, 600000), finished(second, 600000)};

        QMap<QString, int> writerOf; // each file's batch, by its text
        const QStringList files = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& file : files) {
            QVERIFY2(names.contains(file), qPrintable(file));
            const QString text = pageText(out.filePath(file));
            QVERIFY2(text.contains(texts[0]) != text.contains(texts[1]),
                     qPrintable(file + " is no whole PDF of either batch"));
            writerOf[file] = text.contains(texts[0]) ? 0 : 1;
        }
        QVERIFY2(runs[0].exitCode != 0 || runs[1].exitCode != 0,
                 "both batches said they wrote all 200 files");
        for (int batch = 0; batch < 2; ++batch) {
            const Run& run = runs[batch];
            const QString err = QString::fromUtf8(run.err);
            if (run.exitCode == 0) {
                QCOMPARE(files.size(), 200);
                for (const QString& file : files)
                    QVERIFY2(writerOf[file] == batch,
                             qPrintable(file + " of a batch that exited with 0 is the other's"));
                continue;
            }
            QCOMPARE(run.exitCode, 1);
            // The file it stopped at: taken by the other batch, as the message says.
            static const QRegularExpression taken(
                "«[^»]*/([^/»]+\\.pdf)»: ya existe un archivo con ese nombre, y no se "
                "reemplaza|ya existen en «[^»]*»: ([^,]+\\.pdf)");
            const QRegularExpressionMatch match = taken.match(err);
            QVERIFY2(match.hasMatch(), qPrintable(err));
            const QString file =
                match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
            QVERIFY2(writerOf.contains(file) && writerOf[file] != batch, qPrintable(err));
        }
    }

    // A merge writes into the folder it was given: swapped for a link to another folder while
    // the merge runs, the folder still receives every file, and nothing lands where the link
    // leads.
    void aBatchKeepsToItsFolder() {
        QTemporaryDir config, work, elsewhere;
        const QString out = work.filePath("salida");
        QVERIFY(QDir().mkpath(out));
        const QString letter = saveLetterSaying(work.filePath("carta.frd"), "Intimo a usted");
        const int rows = 600;
        QProcess merge;
        startProgram(merge,
                     {"--merge", saveRecipients(work.filePath("datos.csv"), rows), "--export-pdf",
                      out, letter},
                     config.path());
        // Stopped as its first file appears, so that the swap falls inside the run.
        QVERIFY(QTest::qWaitFor([&] { return !QDir(out).entryList({"*.pdf"}).isEmpty(); }, 300000));
        QCOMPARE(::kill(pid_t(merge.processId()), SIGSTOP), 0);
        QCOMPARE(merge.state(), QProcess::Running);
        QVERIFY(QDir().rename(out, work.filePath("movida")));
        QVERIFY(QFile::link(elsewhere.path(), out));
        QCOMPARE(::kill(pid_t(merge.processId()), SIGCONT), 0);
        const Run run = finished(merge, 600000);
        QVERIFY2(run.exitCode == 0, run.err);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(QDir(work.filePath("movida")).entryList({"*.pdf"}, QDir::Files).size(), rows);
    }

    // A folder named by a link is refused, with the folder it leads to; nothing is written.
    void aLinkAsTheFolderIsRefused() {
        QTemporaryDir config, work, elsewhere;
        const QString letter = saveLetterSaying(work.filePath("carta.frd"), "Intimo a usted");
        const QString link = work.filePath("salida");
        QVERIFY(QFile::link(elsewhere.path(), link));
        const Run run = runProgram({"--merge", saveRecipients(work.filePath("datos.csv"), 2),
                                    "--export-pdf", link, letter},
                                   config.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(QString::fromUtf8(run.err.trimmed().split('\n').last()),
                 "La carpeta de salida «" + link +
                     "» es un enlace simbólico: no se escribe a través de él; indique la "
                     "carpeta a la que lleva, «" +
                     elsewhere.path() + "».");
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // "-" writes the one page to standard output, for a script's pipe; a device named as the
    // output is refused and stays a device.
    void standardOutputAndDevices() {
        QTemporaryDir config, work;
        const QString letter = saveLetter(work.filePath("carta.frd"), "ANA");
        const Run pdf = runProgram({"--export-pdf", "-", letter}, config.path());
        QCOMPARE(pdf.exitCode, 0);
        QVERIFY(pdf.out.startsWith("%PDF-"));
        std::unique_ptr<Poppler::Document> read = Poppler::Document::loadFromData(pdf.out);
        QVERIFY(read);
        QVERIFY(read->page(0)->text(QRectF()).contains("ANA"));
        const Run png = runProgram({"--export-png", "-", "--dpi", "20", letter}, config.path());
        QCOMPARE(png.exitCode, 0);
        QVERIFY(png.out.startsWith("\x89PNG"));
        const Run two = runProgram({"--export-pdf", "-", letter, letter}, config.path());
        QCOMPARE(two.exitCode, 2);
        QCOMPARE(two.out, QByteArray());

        const Run device = runProgram({"--export-pdf", "/dev/null", letter}, config.path());
        QCOMPARE(device.exitCode, 1);
        QVERIFY2(device.err.contains("no es un archivo común"), device.err);
        QVERIFY(QFileInfo("/dev/null").exists() && !QFileInfo("/dev/null").isFile());
    }

    // A disk that fills during a merge: the error names the file and the reason, and says how
    // many files were complete before it; those are whole PDFs.
    void aDiskThatFillsDuringAMerge() {
        QTemporaryDir config, work, disk;
        if (::mount("tmpfs", QFile::encodeName(disk.path()).constData(), "tmpfs", 0, "size=256k") !=
            0)
            QSKIP("mounting a small tmpfs needs root: the full-disk merge is not run");
        const auto unmount =
            qScopeGuard([&] { ::umount(QFile::encodeName(disk.path()).constData()); });
        const QString letter = saveLetter(work.filePath("carta.frd"), "");
        QByteArray rows = "Destinatario\n";
        for (int i = 1; i <= 60; ++i)
            rows += "DESTINATARIO " + QByteArray::number(i) + "\n";
        writePlain(work.filePath("datos.csv"), rows);
        const Run run =
            runProgram({"--merge", work.filePath("datos.csv"), "--export-pdf", disk.path(), letter},
                       config.path());
        QCOMPARE(run.exitCode, 1);
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains("No se pudo escribir «" + disk.path()) &&
                     err.contains("el disco está lleno"),
                 qPrintable(err));
        const QRegularExpression complete("Quedaron completos (\\d+) de 60 archivos");
        const QRegularExpressionMatch count = complete.match(err);
        QVERIFY2(count.hasMatch(), qPrintable(err));
        const QStringList files = QDir(disk.path()).entryList({"*.pdf"}, QDir::Files);
        QCOMPARE(files.size(), count.captured(1).toInt());
        QVERIFY(files.size() > 0 && files.size() < 60);
        for (const QString& file : files)
            QVERIFY2(Poppler::Document::load(disk.filePath(file)), qPrintable(file));
    }
};

QTEST_GUILESS_MAIN(TestOutputsCli)
#include "tst_outputs_cli.moc"
