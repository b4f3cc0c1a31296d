// Every writer of the program on a disk that fails: writing stops at the first byte, in the
// middle, or in the last buffered block, or the sync or the close fails. The earlier file
// keeps its bytes, the program exits with 1 and says, in Spanish, which file it could not
// write. The failures come from a preloaded library (tests/support/write_failure_shim.cpp)
// that makes writing fail below one folder only.

#include "../support/FileBytes.h"
#include "AppError.h"
#include "Document.h"
#include "DocumentFile.h"
#include "RunProgram.h"
#include "SavedDocuments.h"
#include "SettingsStore.h"
#include "SpellChecker.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

namespace {

// The shim's settings for one case, undone when it ends; without them nothing fails.
class FailingDisk {
public:
    // `fault`: "first byte", "middle", "last block" (of a file of `size` bytes), "sync" or
    // "close".
    FailingDisk(const QString& folder, const QString& fault, qint64 size) {
        static int run = 0;
        qputenv("CORREO_FAIL_UNDER", QFile::encodeName(folder));
        qputenv("CORREO_FAIL_RUN", QByteArray::number(++run));
        if (fault == "first byte")
            qputenv("CORREO_FAIL_WRITE_AT", "0");
        else if (fault == "middle")
            qputenv("CORREO_FAIL_WRITE_AT", QByteArray::number(size / 2));
        else if (fault == "last block")
            qputenv("CORREO_FAIL_WRITE_AT", QByteArray::number(size - 1));
        else if (fault == "sync")
            qputenv("CORREO_FAIL_FSYNC", "1");
        else if (fault == "close")
            qputenv("CORREO_FAIL_CLOSE", "1");
        else
            qFatal("unknown fault");
    }
    ~FailingDisk() {
        for (const char* name : {"CORREO_FAIL_UNDER", "CORREO_FAIL_RUN", "CORREO_FAIL_WRITE_AT",
                                 "CORREO_FAIL_FSYNC", "CORREO_FAIL_CLOSE"})
            qunsetenv(name);
    }
};

const QStringList kFaults = {"first byte", "middle", "last block", "sync", "close"};

// A saved positions file that moves one field, for the settings' import.
const QByteArray kPositions = R"({"telegrama": {"DestNombre": {"left_cm": 2.5, "top_cm": 3}}})";

// The settings' file before the import: valid INI text that the import must not lose.
const QByteArray kEarlierSettings = "[General]\nnota=antes\n";

} // namespace

class TestWriteFailures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(qEnvironmentVariable("LD_PRELOAD").contains("write_failure_shim"),
                 "the test runs with the shim preloaded");
    }

    // The command line's writers. `output` is the file written, in the failing folder;
    // "@letter" and "@data" stand for a saved letter and a data file, "@positions" for a
    // positions file. For the settings, the failing folder is the configuration folder.
    void commandLineWriters_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("fault");
        const QList<std::pair<const char*, QStringList>> writers = {
            {"PDF", {"--export-pdf", "@out", "@letter"}},
            {"PDF con fondo", {"--export-pdf", "@out", "--con-fondo", "@letter"}},
            {"PNG", {"--export-png", "@out", "@letter"}},
            {"JPEG", {"--export-png", "@out", "@letter"}},
            {"positions JSON", {"--export-positions", "@out"}},
            {"merged PDF", {"--merge", "@data", "--export-pdf", "@out", "@letter"}},
            {"settings", {"--import-positions", "@positions"}},
        };
        const QMap<QString, QString> outputs = {
            {"PDF", "carta.pdf"},           {"PDF con fondo", "carta.pdf"},
            {"PNG", "carta.png"},           {"JPEG", "carta.jpg"},
            {"positions JSON", "pos.json"}, {"merged PDF", "cartas.pdf"},
            {"settings", "VELDORAN.conf"},
        };
        for (const auto& [writer, arguments] : writers)
            for (const QString& fault : kFaults)
                QTest::addRow("%s, %s", writer, qPrintable(fault))
                    << arguments << outputs.value(writer) << fault;
    }
    void commandLineWriters() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QFETCH(QString, fault);
        QTemporaryDir inputs, clean, failing;
        const QString letter = saveCarta(inputs.filePath("carta.frd"));
        const QString data = inputs.filePath("datos.csv");
        writePlain(data, "Destinatario\nANA\nLUIS\n");
        const QString positions = inputs.filePath("pos.json");
        writePlain(positions, kPositions);
        const bool settings = output == "VELDORAN.conf";
        // The same run on a sound disk: the size the file comes to.
        auto argumentsFor = [&](const QString& folder) {
            QStringList out = arguments;
            out.replaceInStrings("@out", QDir(folder).filePath(output));
            out.replaceInStrings("@letter", letter);
            out.replaceInStrings("@data", data);
            out.replaceInStrings("@positions", positions);
            return out;
        };
        if (settings)
            writePlain(clean.filePath(output), kEarlierSettings);
        QTemporaryDir cleanConfig;
        const Run sound =
            runProgram(argumentsFor(clean.path()), settings ? clean.path() : cleanConfig.path());
        QVERIFY2(sound.exitCode == 0, sound.err);
        const qint64 size = QFileInfo(clean.filePath(output)).size();
        QVERIFY(size > 1);

        const QString target = failing.filePath(output);
        const QByteArray earlier = settings ? kEarlierSettings : QByteArray("el archivo anterior");
        writePlain(target, earlier);
        QTemporaryDir config;
        Run run;
        {
            const FailingDisk disk(failing.path(), fault, size);
            run =
                runProgram(argumentsFor(failing.path()), settings ? failing.path() : config.path());
        }
        QCOMPARE(run.exitCode, 1);
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains(QStringLiteral("No se pud")) && err.contains("«" + target + "»"),
                 qPrintable(err));
        QCOMPARE(readAll(target), earlier);
        QCOMPARE(QDir(failing.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{output}); // no half-written file left beside it
    }

    // The window's save of a document: the document file keeps the texts its format gives.
    void documentSave_data() {
        QTest::addColumn<QString>("fault");
        for (const QString& fault : kFaults)
            QTest::newRow(qPrintable(fault)) << fault;
    }
    void documentSave() {
        QFETCH(QString, fault);
        QTemporaryDir clean, failing;
        const QString sound = saveCarta(clean.filePath("carta.frd"));
        Document doc(DocumentKind::CartaDocumentoCA);
        DocumentFile::LoadFromFile(doc, sound);
        const QString target = failing.filePath("carta.frd");
        writePlain(target, "el documento anterior");
        QString message;
        {
            const FailingDisk disk(failing.path(), fault, QFileInfo(sound).size());
            try {
                DocumentFile::SaveToFile(doc, target);
            } catch (const AppError& error) {
                message = error.message();
            }
        }
        QVERIFY2(message == "Failed to Save Stream" || message == "Stream write error",
                 qPrintable(message));
        QCOMPARE(readAll(target), QByteArray("el documento anterior"));
    }

    // The user's spelling files: the word list ("Agregar al diccionario") and the choice
    // ("Revisar ortografía"). Neither is cut; the user is told which file failed.
    void spellingFiles_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("wordList"); // or the choice
        for (const QString& fault : kFaults) {
            QTest::newRow(qPrintable("word list, " + fault)) << fault << true;
            QTest::newRow(qPrintable("choice, " + fault)) << fault << false;
        }
    }
    void spellingFiles() {
        QFETCH(QString, fault);
        QFETCH(bool, wordList);
        QTemporaryDir failing;
        const QString list = failing.filePath("diccionario-personal.dic");
        const QString choice = failing.filePath("ortografia.conf");
        writePlain(list, "Alfonsina\n");
        writePlain(choice, "revisar=si\n");
        SpellChecker checker(failing.path(), {}); // no dictionary needed to store them
        QSignalSpy failed(&checker, &SpellChecker::writeFailed);
        {
            // "Alfonsina\nZanetti\n" or "revisar=no\n".
            const FailingDisk disk(failing.path(), fault, wordList ? 18 : 11);
            QVERIFY(!(wordList ? checker.addToDictionary("Zanetti") : checker.setEnabled(false)));
        }
        QCOMPARE(failed.size(), 1);
        const QString message = failed.first().first().toString();
        QVERIFY2(message.startsWith("No se pudo") && message.contains(wordList ? list : choice),
                 qPrintable(message));
        QCOMPARE(readAll(list), QByteArray("Alfonsina\n"));
        QCOMPARE(readAll(choice), QByteArray("revisar=si\n"));
        QCOMPARE(QDir(failing.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"diccionario-personal.dic", "ortografia.conf"}));
    }
};

QTEST_MAIN(TestWriteFailures)
#include "tst_write_failures.moc"
