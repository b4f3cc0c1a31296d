// `--merge` end to end: a saved letter and a data file in, the real program run with a
// scratch configuration, the PDFs read back with poppler.
#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "forms/Units.h"
#include "positions/SettingsStore.h"
#include "tests/app/RunProgram.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <memory>
#include <poppler-qt6.h>
#include <tuple>
#include <unistd.h>

namespace {

constexpr double kUnitsPerMm = units::kPerMillimetre;

QString saveLetter(const QString& path) {
    Document doc(DocumentKind::CartaDocumentoCA);
    doc.setText("Edit2", "ESTUDIO");
    QTextCursor(doc.body()).insertText("Intimo a {{Nombre}} a presentarse");
    DocumentFile::SaveToFile(doc, path);
    return path;
}

QString saveData(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Where each word of a page stands, in millimetres from the sheet's corner.
QMultiHash<QString, QPointF> wordsOf(Poppler::Document& pdf, int page) {
    QMultiHash<QString, QPointF> words;
    for (const std::unique_ptr<Poppler::TextBox>& box : pdf.page(page)->textList())
        words.insert(box->text(), box->boundingBox().topLeft() * 25.4 / 72);
    return words;
}

bool atLeft(const QMultiHash<QString, QPointF>& words, const QString& word, double units) {
    for (const QPointF& at : words.values(word))
        if (qAbs(at.x() - (units + 2) / kUnitsPerMm) <= 0.05)
            return true;
    return false;
}

const QByteArray kData = "Destinatario;Nombre;Domicilio\n"
                         "ANA;Ana Gomez;Mitre 1\n"
                         "\"LUIS/ROCA\";Luis Roca;\"Roca\n2\"\n"
                         "EVA;Eva Paz;Paz 3\n";

} // namespace

class TestMergeCli : public QObject {
    Q_OBJECT
private slots:
    // A folder: one PDF a row, named from the row and the recipient, each recipient where
    // the stored position puts it, each body with its own name.
    void onePdfPerRowIntoAFolder() {
        QTemporaryDir dir;
        const QString letter = saveLetter(dir.filePath("carta.frd"));
        const QString data = saveData(dir.filePath("datos.csv"), kData);
        {
            SettingsStore store(dir.filePath("VELDORAN.conf"));
            store.WriteFloat("Telegrama\\CartaDocumentoCA\\DestinatarioT_izq",
                             units::fromCentimetres(5.0));
            store.Flush();
        }
        QVERIFY(QDir(dir.path()).mkdir("salida"));
        const Run run = runProgram(
            {"--merge", data, "--export-pdf", dir.filePath("salida"), letter}, dir.path());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains("Fila 2: «Domicilio» tiene saltos de línea"),
                 run.err.constData());
        QCOMPARE(QDir(dir.filePath("salida")).entryList(QDir::Files),
                 (QStringList{"001-ANA.pdf", "002-LUIS_ROCA.pdf", "003-EVA.pdf"}));
        const QStringList recipients{"ANA", "LUIS/ROCA", "EVA"};
        const QStringList names{"Gomez", "Roca", "Paz"};
        const QStringList files{"001-ANA.pdf", "002-LUIS_ROCA.pdf", "003-EVA.pdf"};
        for (int i = 0; i < 3; ++i) {
            std::unique_ptr<Poppler::Document> pdf =
                Poppler::Document::load(dir.filePath("salida/" + files[i]));
            QVERIFY(pdf);
            QCOMPARE(pdf->numPages(), 1);
            const auto words = wordsOf(*pdf, 0);
            QVERIFY2(atLeft(words, recipients[i], units::fromCentimetres(5.0)),
                     qPrintable(files[i]));
            QVERIFY(atLeft(words, "ESTUDIO", 94.48818898)); // the letter's sender stays
            QVERIFY(words.contains(names[i]));              // "{{Nombre}}" in the body
        }
    }

    // A data file pieced from UTF-8 and Windows-1252 still merges, with a warning that names
    // the line of the first byte that is not UTF-8.
    void aMixedEncodingIsWarnedOf() {
        QTemporaryDir dir;
        const QString letter = saveLetter(dir.filePath("carta.frd"));
        const QString data = saveData(dir.filePath("datos.csv"), "Destinatario;Localidad\n"
                                                                 "ANA;C\xC3\xB3rdoba\n"
                                                                 "LUIS;Ca\xF1uelas\n");
        QVERIFY(QDir(dir.path()).mkdir("salida"));
        const Run run = runProgram(
            {"--merge", data, "--export-pdf", dir.filePath("salida"), letter}, dir.path());
        QCOMPARE(run.exitCode, 0);
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains(QStringLiteral("Aviso: El archivo de datos mezcla UTF-8")) &&
                     err.contains(QStringLiteral("línea 3")),
                 qPrintable(err));
        QCOMPARE(QDir(dir.filePath("salida")).entryList(QDir::Files).size(), 2);
    }

    // A list of recipients: the mapping used is printed, every column the recipient's, and
    // a row without a recipient is left out and said.
    void aListOfRecipients() {
        QTemporaryDir dir;
        const QString letter = saveLetter(dir.filePath("carta.frd"));
        const QString data = saveData(dir.filePath("datos.csv"),
                                      "Destinatario;Domicilio;Cód postal;Localidad;Provincia;Nota\n"
                                      "ANA;Mitre 1;1000;Rosario;Santa Fe;x\n"
                                      ";Roca 2;2000;Tandil;Buenos Aires;y\n");
        QVERIFY(QDir(dir.path()).mkdir("salida"));
        const Run run = runProgram(
            {"--merge", data, "--export-pdf", dir.filePath("salida"), letter}, dir.path());
        QCOMPARE(run.exitCode, 0);
        const QString err = QString::fromUtf8(run.err);
        for (const char* line : {"Columna «Destinatario»: Destinatario · Nombre",
                                 "Columna «Domicilio»: Destinatario · Domicilio",
                                 "Columna «Cód postal»: Destinatario · Cód postal",
                                 "Columna «Localidad»: Destinatario · Localidad",
                                 "Columna «Provincia»: Destinatario · Provincia",
                                 "Columna «Nota»: sin campo (solo para {{Nota}} en el texto)",
                                 "Aviso: fila 2: sin destinatario; se omite."})
            QVERIFY2(err.contains(QString::fromUtf8(line)), qPrintable(err));
        QCOMPARE(QDir(dir.filePath("salida")).entryList(QDir::Files), QStringList{"001-ANA.pdf"});
        std::unique_ptr<Poppler::Document> pdf =
            Poppler::Document::load(dir.filePath("salida/001-ANA.pdf"));
        QVERIFY(pdf);
        const auto words = wordsOf(*pdf, 0);
        QVERIFY(atLeft(words, "ANA", 413.85826772));    // the recipient's box
        QVERIFY(atLeft(words, "Mitre", 413.85826772));  // the recipient's address
        QVERIFY(atLeft(words, "ESTUDIO", 94.48818898)); // the sender's stays the letter's
    }

    // Each row's letter goes to the row's recipient alone: the recipient saved in the letter
    // prints nowhere, a field no column fills is empty and said once, a row without an address
    // is left out and said by the number its file would have had, and a body that names the
    // saved recipient is warned of.
    void theRecipientIsEachRowsOwn() {
        QTemporaryDir dir;
        Document saved(DocumentKind::CartaDocumentoCA);
        for (const auto& [field, value] :
             {std::pair{"Edit2", "ESTUDIO"}, std::pair{"Edit11", "JUAN PEREZ"},
              std::pair{"Edit10", "Sarmiento 5"}, std::pair{"Edit9", "9410"},
              std::pair{"Edit8", "Ushuaia"}, std::pair{"Edit7", "Catamarca"}})
            saved.setText(field, value);
        QTextCursor(saved.body()).insertText("Intimo a Juan Pérez a presentarse");
        const QString letter = dir.filePath("carta.frd");
        DocumentFile::SaveToFile(saved, letter);
        const QString data =
            saveData(dir.filePath("datos.csv"), "Apellido y Nombre;Domicilio;Cód postal;Localidad\n"
                                                "ANA;Mitre 1;2000;Rosario\n"
                                                "LUIS;;7000;Tandil\n"
                                                "EVA;Paz 3;4400;Salta\n");
        QVERIFY(QDir(dir.path()).mkdir("salida"));
        const Run run = runProgram(
            {"--merge", data, "--export-pdf", dir.filePath("salida"), letter}, dir.path());
        QCOMPARE(run.exitCode, 0);
        const QString err = QString::fromUtf8(run.err);
        for (const char* line :
             {"Aviso: Ninguna columna llena: Destinatario · Provincia. Queda vacío en cada carta.",
              "Aviso: fila 2: sin domicilio; se omite.",
              "Aviso: El texto nombra a «JUAN PEREZ», el destinatario guardado en la carta: todas "
              "las cartas nombrarían a la misma persona. Escriba en su lugar {{Apellido y "
              "Nombre}}."})
            QVERIFY2(err.contains(QString::fromUtf8(line)), qPrintable(err));
        QCOMPARE(err.count("Ninguna columna llena"), 1);
        QCOMPARE(QDir(dir.filePath("salida")).entryList(QDir::Files),
                 (QStringList{"001-ANA.pdf", "003-EVA.pdf"}));
        // The recipient's upper boxes, in units: name, address and postal code at the block's
        // left, the locality and the province further right on the postal code's line.
        const double block = 413.85826772, locality = 523.46456693, province = 640.62992126;
        for (const auto& [file, name, street, code, town] :
             {std::tuple{"001-ANA.pdf", "ANA", "Mitre", "2000", "Rosario"},
              std::tuple{"003-EVA.pdf", "EVA", "Paz", "4400", "Salta"}}) {
            std::unique_ptr<Poppler::Document> pdf =
                Poppler::Document::load(dir.filePath(QString("salida/") + file));
            QVERIFY(pdf);
            const auto words = wordsOf(*pdf, 0);
            for (const char* word : {name, street, code})
                QVERIFY2(atLeft(words, word, block), word);
            QVERIFY2(atLeft(words, town, locality), town);
            QVERIFY(atLeft(words, "ESTUDIO", 94.48818898)); // the sender's stays the letter's
            for (const QString& word : words.keys())
                QVERIFY2(!atLeft(words, word, province), qPrintable(word));
            for (const char* savedWord : {"Catamarca", "Ushuaia", "Sarmiento", "9410", "JUAN"})
                QVERIFY2(!words.contains(savedWord), savedWord);
        }
    }

    // A file name: one PDF with a page a row, in the rows' order.
    void onePdfWithAPageARow() {
        QTemporaryDir dir;
        const QString letter = saveLetter(dir.filePath("carta.frd"));
        const QString data = saveData(dir.filePath("datos.csv"), kData);
        const QString out = dir.filePath("todas.pdf");
        const Run run =
            runProgram({"--merge", data, "--export-pdf", out, "--con-fondo", letter}, dir.path());
        QCOMPARE(run.exitCode, 0);
        std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(out);
        QVERIFY(pdf);
        QCOMPARE(pdf->numPages(), 3);
        QVERIFY(wordsOf(*pdf, 0).contains("ANA"));
        QVERIFY(wordsOf(*pdf, 1).contains("LUIS/ROCA"));
        QVERIFY(wordsOf(*pdf, 2).contains("EVA"));
        QVERIFY(wordsOf(*pdf, 2).contains("DOCUMENTO")); // con fondo
    }

    // A disk that fills while the one PDF is written: the program stops there, before the
    // rows that follow are even filled (the last row's warning is never given), exits 1
    // naming the file, and the earlier file of that name stays, with nothing left beside it.
    void aFullDiskMidwayKeepsTheEarlierPdf() {
        if (::geteuid() != 0)
            QSKIP("mounting the small disk needs root");
        QTemporaryDir dir;
        const SmallDisk disk("size=256k");
        QVERIFY2(disk.mounted, "mounting a small tmpfs needs root");
        const QString letter = saveLetter(dir.filePath("carta.frd"));
        QByteArray rows = "Destinatario;Nombre;Domicilio\n";
        const int count = 1500;
        for (int n = 1; n < count; ++n)
            rows += "PERSONA " + QByteArray::number(n) + ";Persona;Calle " + QByteArray::number(n) +
                    "\n";
        rows += "ULTIMA;Ultima;\"Calle\nfinal\"\n";
        const QString data = saveData(dir.filePath("datos.csv"), rows);
        const QString out = disk.filePath("cartas.pdf");
        saveData(out, "el PDF anterior");
        const Run run = runProgram({"--merge", data, "--export-pdf", out, letter}, dir.path());
        const QString err = QString::fromUtf8(run.err);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(err.contains("No se pudo escribir «" + out +
                              "»: el disco está lleno. El archivo anterior, si lo había, queda "
                              "como estaba."),
                 qPrintable(err.right(400)));
        QVERIFY2(!err.contains("Fila 1500: «Domicilio» tiene saltos de línea"),
                 "every row was filled before the disk's failure was seen");
        QFile earlier(out);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("el PDF anterior"));
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"cartas.pdf"});
    }

    // A malformed or empty data file: the error with its line, exit 1, nothing written.
    void badDataWritesNothing_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        QTest::newRow("quote left open") << QByteArray("Destinatario;Nombre\nANA;\"Ana\nEVA;Eva\n")
                                         << "Línea 2: las comillas abiertas aquí no se cierran.";
        QTest::newRow("too many fields")
            << QByteArray("Destinatario;Nombre\nANA;Ana\nEVA;Eva;Paz\n")
            << "Línea 3: la fila tiene 3 campos y el encabezado 2.";
        QTest::newRow("empty") << QByteArray() << "El archivo de datos está vacío.";
    }
    void badDataWritesNothing() {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString letter = saveLetter(dir.filePath("carta.frd"));
        const QString csv = saveData(dir.filePath("datos.csv"), data);
        QVERIFY(QDir(dir.path()).mkdir("salida"));
        for (const QString& out : {dir.filePath("salida"), dir.filePath("todas.pdf")}) {
            const Run run = runProgram({"--merge", csv, "--export-pdf", out, letter}, dir.path());
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(QString::fromUtf8(run.err).trimmed(), message);
        }
        QVERIFY(QDir(dir.filePath("salida")).isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("todas.pdf")));
    }

    void wrongCommandLines_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no output") << QStringList{"--merge", "d.csv", "carta.frd"};
        QTest::newRow("both outputs")
            << QStringList{"--merge", "d.csv", "--print", "--export-pdf", "o.pdf", "carta.frd"};
        QTest::newRow("two letters")
            << QStringList{"--merge", "d.csv", "--export-pdf", "o.pdf", "a.frd", "b.frd"};
    }
    void wrongCommandLines() {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        const Run run = runProgram(args, dir.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("Uso: correo-veldoran --merge"));
    }
};

QTEST_GUILESS_MAIN(TestMergeCli)
#include "tst_merge_cli.moc"
