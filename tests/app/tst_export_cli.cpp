// `--export-pdf` and `--export-png` end to end: a saved document in, the real program run
// with a scratch configuration, the PDF read back with poppler.
#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "forms/Units.h"
#include "positions/SettingsStore.h"
#include "tests/app/RunProgram.h"
#include "tests/app/SavedDocuments.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <memory>
#include <poppler-qt6.h>

namespace {

// Design units per millimetre; dividing a design position in units by it gives millimetres, the
// same measure wordsOf returns, so the expected and read positions can be compared directly.
constexpr double kUnitsPerMm = units::kPerMillimetre;

// The configuration home each test passes is its own temporary folder, the same one where it
// writes VELDORAN.conf, so a run sees only the positions that test stored.
Run run(const QStringList& args, const QString& configHome) {
    return runProgram(args, configHome);
}

// Where each word stands on the first page, in millimetres from the sheet's corner.
QMultiHash<QString, QPointF> wordsOf(const QString& pdfPath, int* pages = nullptr) {
    // A multi-hash because a word can print more than once, as the name in the upper and the lower
    // block; a PDF that does not load yields no words and leaves *pages untouched, so a caller
    // starting at 0 fails its page check.
    QMultiHash<QString, QPointF> words;
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    if (!pdf)
        return words;
    if (pages)
        *pages = pdf->numPages();
    // Only page 0 is read. Poppler gives boxes in points, 1/72 inch, and 25.4/72 turns them into
    // millimetres: a box 72 points from the corner lands at 25.4 mm.
    for (const std::unique_ptr<Poppler::TextBox>& box : pdf->page(0)->textList())
        words.insert(box->text(), box->boundingBox().topLeft() * 25.4 / 72);
    return words;
}

} // namespace

class TestExportCli : public QObject {
    Q_OBJECT
private slots:
    // The data at its place; the form's printed captions only "con fondo".
    void pdfConAndSinFondo_data() {
        QTest::addColumn<bool>("conFondo");
        QTest::newRow("sin fondo") << false;
        QTest::newRow("con fondo") << true;
    }
    void pdfConAndSinFondo() {
        QFETCH(bool, conFondo);
        QTemporaryDir dir;
        const QString carta = saveCarta(dir.filePath("carta.frd"));
        const QString out = dir.filePath("carta.pdf");
        QStringList args{"--export-pdf", out};
        if (conFondo)
            args << "--con-fondo";
        // The document goes after the options; the Run result carries the exit code and the error
        // output that the checks read.
        const Run r = run(args << carta, dir.path());
        QCOMPARE(r.exitCode, 0);
        int pages = 0;
        const auto words = wordsOf(out, &pages);
        QCOMPARE(pages, 1);
        // RemitenteT's design left is 94.48818898 units; the text starts 2 units inside.
        QVERIFY(words.contains("PEREZJUAN"));
        const QList<QPointF> at = words.values("PEREZJUAN");
        QCOMPARE(at.size(), 2); // the upper and the lower block
        bool upper = false;
        for (const QPointF& p : at)
            upper = upper || qAbs(p.x() - (94.48818898 + 2) / kUnitsPerMm) <= 0.05;
        QVERIFY(upper);
        QVERIFY(words.contains("Intimo"));
        // The printed form's captions appear only with the background, so the word's presence must
        // match conFondo in both rows.
        QCOMPARE(words.contains("DOCUMENTO"), conFondo); // "A.R. CARTA DOCUMENTO"
    }

    // A stored position moves its field, and only that one.
    void storedPositionMovesTheField() {
        QTemporaryDir dir;
        const QString carta = saveCarta(dir.filePath("carta.frd"));
        {
            SettingsStore store(dir.filePath("VELDORAN.conf"));
            // The value is stored in design units, converted from 5 cm, under a key made of form,
            // document kind and field name with the _izq suffix.
            store.WriteFloat("Telegrama\\CartaDocumentoCA\\DestinatarioT_izq",
                             units::fromCentimetres(5.0));
            store.Flush();
        }
        const QString out = dir.filePath("movida.pdf");
        QCOMPARE(run({"--export-pdf", out, carta}, dir.path()).exitCode, 0);
        const auto words = wordsOf(out);
        bool moved = false;
        for (const QPointF& p : words.values("EMPRESASA"))
            moved = moved || qAbs(p.x() - (units::fromCentimetres(5.0) + 2) / kUnitsPerMm) <= 0.05;
        QVERIFY(moved);
        bool stayed = false;
        for (const QPointF& p : words.values("PEREZJUAN"))
            stayed = stayed || qAbs(p.x() - (94.48818898 + 2) / kUnitsPerMm) <= 0.05;
        QVERIFY(stayed);
    }

    void telegramPrintsItsDate() {
        QTemporaryDir dir;
        const QString tel = saveTelegrama(dir.filePath("t.frt"));
        const QString out = dir.filePath("t.pdf");
        QCOMPARE(run({"--export-pdf", out, tel}, dir.path()).exitCode, 0);
        const auto words = wordsOf(out);
        QVERIFY(words.contains("09/12/2026"));
        QVERIFY(words.contains("GOMEZ"));
    }

    void pngAtTheAskedResolution() {
        QTemporaryDir dir;
        const QString carta = saveCarta(dir.filePath("carta.frd"));
        const QString out = dir.filePath("carta.png");
        QCOMPARE(
            run({"--export-png", out, "--dpi", "50", "--form", "oca", carta}, dir.path()).exitCode,
            0);
        const QImage page(out);
        // A4 is 210 x 297 mm; at 50 dpi that is 210 / 25.4 x 50 = 413.4 and 297 / 25.4 x 50 =
        // 584.6 pixels, read here as 413 x 585.
        QCOMPARE(page.size(), QSize(413, 585)); // A4 at 50 dpi
    }

    // Many documents at once, each to its own file in a folder; one broken among them
    // writes nothing.
    void severalDocumentsToAFolder() {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("salida");
        const QString out = dir.filePath("salida");
        const QStringList docs{saveCarta(dir.filePath("uno.frd")),
                               saveCarta(dir.filePath("dos.frd")),
                               saveTelegrama(dir.filePath("tres.frt"))};
        // With a folder as output, each document is written under its own base name with a .pdf
        // suffix; entryList sorts by name, hence dos, tres, uno.
        QCOMPARE(run(QStringList{"--export-pdf", out} + docs, dir.path()).exitCode, 0);
        QCOMPARE(QDir(out).entryList(QDir::Files), (QStringList{"dos.pdf", "tres.pdf", "uno.pdf"}));
        QVERIFY(wordsOf(QDir(out).filePath("tres.pdf")).contains("GOMEZ"));

        QTemporaryDir other;
        QFile broken(dir.filePath("roto.frd"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Two bytes, which the program reports as shorter than a document's header.
        broken.write("\x05\0", 2);
        broken.close();
        // The broken file is appended after the three good documents, yet the other folder must
        // end empty: a bad input stops the whole batch before anything is written.
        const Run r =
            run(QStringList{"--export-png", other.path()} + docs << broken.fileName(), dir.path());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(QString::fromUtf8(r.err).contains(
                     "«" + broken.fileName() + "» está dañado: es más corto que su encabezado."),
                 r.err.constData());
        QVERIFY(QDir(other.path()).isEmpty());
        // Several documents need an existing folder.
        const Run missing =
            run(QStringList{"--export-pdf", dir.filePath("no-existe")} + docs, dir.path());
        QCOMPARE(missing.exitCode, 1);
        QVERIFY(missing.err.contains("no existe"));
    }

    // The test page of the stored positions, from the command line.
    void testPageFromTheCommandLine() {
        QTemporaryDir dir;
        {
            SettingsStore store(dir.filePath("VELDORAN.conf"));
            // Only RemNombre gets a stored left, 12 cm, so the test page must place its label
            // there and leave the other fields at theirs.
            store.WriteFloat("Telegrama\\Telegrama\\RemNombre_izq", units::fromCentimetres(12.0));
            store.Flush();
        }
        const QString out = dir.filePath("prueba.pdf");
        QCOMPARE(
            run({"--export-pdf", out, "--test-page", "--form", "telegrama"}, dir.path()).exitCode,
            0);
        const auto words = wordsOf(out);
        QVERIFY(words.contains("(DestNombre)"));
        QCOMPARE(words.values("(RemNombre)").size(), 1);
        // Its label, "Remitente · Apellido y nombre (RemNombre)", starts at the stored left.
        const QPointF name = words.value("(RemNombre)");
        int atStoredLeft = 0;
        // Counts the "Remitente" words on the same printed line as "(RemNombre)", within 0.5 mm of
        // height, and at the stored left plus 2 units; exactly one means the label starts at the
        // stored position.
        for (const QPointF& word : words.values("Remitente"))
            atStoredLeft +=
                qAbs(word.y() - name.y()) < 0.5 &&
                qAbs(word.x() - (units::fromCentimetres(12.0) + 2) / kUnitsPerMm) <= 0.05;
        QCOMPARE(atStoredLeft, 1);
        // A test page needs its form, and no document.
        QCOMPARE(run({"--export-pdf", out, "--test-page"}, dir.path()).exitCode, 2);
    }

    // Printing from a script: a printer that does not exist, or a broken document among
    // several, prints nothing and says why.
    void printRefusesWhatItCannotPrint_data() {
        // "DOC" in a row stands for the path of a saved letter, swapped in by the test itself.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown printer")
            << QStringList{"--print", "--printer", "NoExisteEstaImpresora", "DOC"} << 1
            << "Impresora desconocida: NoExisteEstaImpresora";
        QTest::newRow("unknown form")
            << QStringList{"--print", "--form", "correo", "DOC"} << 2 << "Formulario desconocido";
        QTest::newRow("no document") << QStringList{"--print"} << 2 << "Uso:";
    }
    void printRefusesWhatItCannotPrint() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // replaceInStrings replaces the text inside every argument, so each "DOC" becomes the
        // saved letter's path.
        args.replaceInStrings("DOC", saveCarta(dir.filePath("carta.frd")));
        const Run r = run(args, dir.path());
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
    }

    // Errors say why, exit non-zero, and leave an existing output file as it was.
    void errorsLeaveTheOutputAlone_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing document") << QStringList{"--export-pdf", "OUT", "no-existe.frd"}
                                          << 1 << "no-existe.frd»: el archivo no existe.";
        QTest::newRow("unknown form")
            << QStringList{"--export-pdf", "OUT", "--form", "correo", "DOC"} << 2
            << "Formulario desconocido: correo";
        QTest::newRow("no document") << QStringList{"--export-pdf", "OUT"} << 2 << "Uso:";
        QTest::newRow("bad dpi") << QStringList{"--export-png", "OUT", "--dpi", "x", "DOC"} << 2
                                 << "Uso:";
    }
    void errorsLeaveTheOutputAlone() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString carta = saveCarta(dir.filePath("carta.frd"));
        const QString out = dir.filePath("previo.pdf");
        // A file already at the output path, whose contents are checked after the failed run to be
        // exactly as written.
        QFile previous(out);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("no tocar");
        previous.close();
        args.replaceInStrings("OUT", out);
        args.replaceInStrings("DOC", carta);
        // The missing document gets a full path in the temporary folder; the expected message
        // matches only its ending, the name and closing quote.
        args.replaceInStrings("no-existe.frd", dir.filePath("no-existe.frd"));
        const Run r = run(args, dir.path());
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
        QVERIFY(previous.open(QIODevice::ReadOnly));
        QCOMPARE(previous.readAll(), QByteArray("no tocar"));
    }
};

// No GUI application is needed here, as every export runs the real program as a separate process.
QTEST_GUILESS_MAIN(TestExportCli)
#include "tst_export_cli.moc"
