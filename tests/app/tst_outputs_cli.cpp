// What a batch writes into a folder: never a file it was not asked to replace, never through
// a link, and never two documents into one file.

#include "../support/FileBytes.h"
#include "Document.h"
#include "DocumentFile.h"
#include "RunProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>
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
