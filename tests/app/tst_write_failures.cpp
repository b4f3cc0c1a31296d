// Every writer of the program on a disk that fails: writing stops at the first byte, in the
// middle, or in the last buffered block, or the sync or the close fails. The earlier file
// keeps its bytes, the program exits with 1 and says, in Spanish, which file it could not
// write. The failures come from a preloaded library (tests/support/write_failure_shim.cpp)
// that makes writing fail below one folder only. Then the edges of the disk: a folder that
// takes no new file, on a small disk that fills, and batches killed part-way.

#include "documents/AppError.h"
#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "documents/spelling/SpellChecker.h"
#include "positions/SettingsStore.h"
#include "tests/app/RunProgram.h"
#include "tests/app/SavedDocuments.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SmallDisk.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <memory>
#include <optional>
#include <poppler-qt6.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A folder below which the disk makes no unnamed files, as some file systems do; undone when
// it ends.
class NoUnnamedFiles {
public:
    explicit NoUnnamedFiles(const QString& folder) {
        qputenv("CORREO_FAIL_UNDER", QFile::encodeName(folder));
        qputenv("CORREO_NO_UNNAMED", "1");
    }
    ~NoUnnamedFiles() {
        qunsetenv("CORREO_FAIL_UNDER");
        qunsetenv("CORREO_NO_UNNAMED");
    }
};

// The user the program runs as where a folder of root's is closed to it.
constexpr uid_t kUser = 65534;

// The program run as kUser (through setpriv), as a user runs it over a folder of root's.
Run runAsUser(const QStringList& arguments, const QString& configHome) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", configHome);
    env.insert("HOME", configHome);
    // The files the test's environment names may lie where that user cannot read them (a
    // checkout only root may enter): the failing-disk shim is no part of these runs, and the
    // sanitizers' suppressions go along as a copy the user can read.
    env.remove("LD_PRELOAD");
    static QTemporaryDir readable;
    QFile::setPermissions(readable.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther);
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const QString key = QStringLiteral("suppressions=");
        QStringList options = env.value(name).split(':', Qt::SkipEmptyParts);
        for (QString& option : options) {
            if (!option.startsWith(key))
                continue;
            const QString copy = readable.filePath(QString(name) + ".supp");
            QFile::remove(copy);
            QFile::copy(option.mid(key.size()), copy);
            QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ReadOther);
            option = key + copy;
        }
        if (!options.isEmpty())
            env.insert(name, options.join(':'));
    }
    process.setProcessEnvironment(env);
    process.start("setpriv",
                  QStringList{"--reuid=" + QString::number(kUser),
                              "--regid=" + QString::number(kUser), "--clear-groups", APP_PATH} +
                      arguments);
    return finished(process);
}

// The inode of `path` and its owner.
struct stat statusOf(const QString& path) {
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// Whether `path` is a whole PDF of one page.
bool isWholePdf(const QString& path) {
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    return pdf && !pdf->isLocked() && pdf->numPages() == 1 && pdf->page(0);
}

// The last line the program wrote on stderr; under the sanitizers, their symbolizer's
// complaints about files another user may not read are no line of the program's.
QString lastLine(const Run& run) {
    QList<QByteArray> lines = run.err.trimmed().split('\n');
    while (lines.size() > 1 && lines.last().startsWith("LLVMSymbolizer: "))
        lines.removeLast();
    return QString::fromUtf8(lines.last());
}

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

    // A folder that takes no new file, holding the file to write: a small disk with no inode
    // left (the program as root), or a folder of root's holding a file of the user the program
    // runs as. With room on the disk the file is written in place, whole, still the user's;
    // on a full disk it is left byte for byte, and the message says so.
    void aFolderThatTakesNoNewFile_data() {
        QTest::addColumn<bool>("settings");    // or a PDF
        QTest::addColumn<bool>("rootsFolder"); // or a disk with no inode left
        QTest::addColumn<bool>("full");
        for (const bool settings : {false, true})
            for (const bool rootsFolder : {false, true})
                for (const bool full : {false, true})
                    QTest::addRow("%s, %s, %s", settings ? "settings" : "PDF",
                                  rootsFolder ? "a folder of root's" : "no inode left",
                                  full ? "full disk" : "room")
                        << settings << rootsFolder << full;
    }
    void aFolderThatTakesNoNewFile() {
        QFETCH(bool, settings);
        QFETCH(bool, rootsFolder);
        QFETCH(bool, full);
        QTemporaryDir inputs, clean, cleanConfig;
        QCOMPARE(::chmod(QFile::encodeName(inputs.path()).constData(), 0755), 0);
        const QString letter = saveCarta(inputs.filePath("carta.frd"));
        // Every field's position, so that the settings' file grows past a page of the disk.
        const QString positions = inputs.filePath("posiciones.json");
        QCOMPARE(runProgram({"--export-positions", positions}, cleanConfig.path()).exitCode, 0);
        const QString output = settings ? "VELDORAN.conf" : "carta.pdf";
        const QByteArray earlier = settings ? kEarlierSettings : QByteArray("el archivo anterior");
        auto argumentsFor = [&](const QString& folder) {
            return settings ? QStringList{"--import-positions", positions}
                            : QStringList{"--export-pdf", QDir(folder).filePath(output), letter};
        };
        // The file a sound disk gets.
        writePlain(clean.filePath(output), earlier);
        const Run sound = runProgram(argumentsFor(clean.path()), clean.path());
        QVERIFY2(sound.exitCode == 0, sound.err);
        QVERIFY(QFileInfo(clean.filePath(output)).size() > 4096);

        SmallDisk disk(rootsFolder ? "size=512k,mode=0555" : "size=512k,nr_inodes=3");
        if (!disk.mounted)
            QSKIP("mounting a small tmpfs needs root: the in-place cases are not run");
        const QString target = disk.filePath(output);
        writePlain(target, earlier);
        writePlain(disk.filePath("relleno"), QByteArray(full ? int(disk.free()) : 1, 'r'));
        if (rootsFolder)
            QCOMPARE(::chown(QFile::encodeName(target).constData(), kUser, kUser), 0);
        const struct stat before = statusOf(target);
        QTemporaryDir config;
        const QString configHome = settings ? disk.path() : config.path();
        const Run run = rootsFolder ? runAsUser(argumentsFor(disk.path()), configHome)
                                    : runProgram(argumentsFor(disk.path()), configHome);
        if (full) {
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(lastLine(run), "No se pudo escribir «" + target +
                                        "»: el disco está lleno. El archivo anterior, si lo "
                                        "había, queda como estaba.");
            QCOMPARE(readAll(target), earlier);
        } else {
            QVERIFY2(run.exitCode == 0, run.err);
            if (settings)
                QCOMPARE(readAll(target), readAll(clean.filePath(output)));
            else
                QVERIFY(isWholePdf(target));
        }
        const struct stat after = statusOf(target);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{output, "relleno"}));
    }

    // The window's save of a document into a folder with no inode left: written in place when
    // there is room; on a full disk the earlier document stays; and a disk that fails once the
    // document is being written over is told as such, never as an intact earlier file.
    void aDocumentInAFolderThatTakesNoNewFile_data() {
        QTest::addColumn<QString>("disk"); // "room", "full" or "fails"
        QTest::addColumn<QString>("message");
        QTest::newRow("room") << "room" << QString();
        QTest::newRow("full") << "full"
                              << "No se pudo escribir «%1»: el disco está lleno. El archivo "
                                 "anterior, si lo había, queda como estaba.";
        QTest::newRow("fails in place")
            << "fails"
            << "No se pudo escribir «%1»: el disco está lleno. La carpeta no admite archivos "
               "nuevos, así que se escribía sobre el anterior: el archivo quedó incompleto.";
    }
    void aDocumentInAFolderThatTakesNoNewFile() {
        QFETCH(QString, disk);
        QFETCH(QString, message);
        // A letter of more than one 4 KiB page of the disk.
        QTemporaryDir clean;
        Document doc(DocumentKind::CartaDocumentoCA);
        doc.setText("Edit11", "EMPRESASA");
        QTextCursor(doc.body()).insertText(QString("Intimo a usted. ").repeated(400));
        DocumentFile::SaveToFile(doc, clean.filePath("carta.frd"));
        QVERIFY(QFileInfo(clean.filePath("carta.frd")).size() > 4096);
        SmallDisk small("size=256k,nr_inodes=3");
        if (!small.mounted)
            QSKIP("mounting a small tmpfs needs root: the in-place cases are not run");
        const QString target = small.filePath("carta.frd");
        writePlain(target, "el documento anterior");
        writePlain(small.filePath("relleno"),
                   QByteArray(disk == "full" ? int(small.free()) : 1, 'r'));
        QString error;
        {
            std::optional<FailingDisk> failing;
            if (disk == "fails")
                failing.emplace(small.path(), "middle",
                                QFileInfo(clean.filePath("carta.frd")).size());
            try {
                DocumentFile::SaveToFile(doc, target);
            } catch (const AppError& e) {
                error = e.message();
            }
        }
        QCOMPARE(error, QString(message).replace("%1", target));
        if (disk == "room") {
            QCOMPARE(readAll(target), readAll(clean.filePath("carta.frd")));
        } else if (disk == "full") {
            QCOMPARE(readAll(target), QByteArray("el documento anterior"));
        }
    }

    // Batches of 200 files killed (SIGKILL) at random moments leave no file behind but whole
    // PDFs of their names: nothing hidden where the disk makes unnamed files; where it makes
    // none, what the killed ones left is removed by the next batch into the folder.
    void killedBatchesLeaveNothing_data() {
        QTest::addColumn<bool>("merge"); // or an export of 200 letters
        QTest::addColumn<bool>("unnamed");
        for (const bool unnamed : {true, false})
            for (const bool merge : {true, false})
                QTest::addRow("%s, %s", merge ? "merge" : "export",
                              unnamed ? "unnamed files" : "no unnamed files")
                    << merge << unnamed;
    }
    void killedBatchesLeaveNothing() {
        QFETCH(bool, merge);
        QFETCH(bool, unnamed);
        const int kills = 15;
        QTemporaryDir inputs, config, out;
        QStringList names;
        QStringList documents;
        for (int n = 1; n <= 200; ++n) {
            names << (merge ? QStringLiteral("%1-DESTINATARIO %2.pdf")
                                  .arg(n, 3, 10, QLatin1Char('0'))
                                  .arg(n)
                            : QStringLiteral("carta%1.pdf").arg(n, 3, 10, QLatin1Char('0')));
            if (!merge)
                documents << saveCarta(
                    inputs.filePath(QStringLiteral("carta%1.frd").arg(n, 3, 10, QLatin1Char('0'))));
        }
        QByteArray rows = "Destinatario\n";
        for (int n = 1; n <= 200; ++n)
            rows += "DESTINATARIO " + QByteArray::number(n) + "\n";
        const QString data = inputs.filePath("datos.csv");
        writePlain(data, rows);
        const QString letter = saveCarta(inputs.filePath("carta.frd"));
        auto argumentsFor = [&](const QString& folder, bool overwrite) {
            QStringList arguments = merge ? QStringList{"--merge", data, "--export-pdf", folder}
                                          : QStringList{"--export-pdf", folder};
            if (overwrite)
                arguments << "--overwrite";
            return arguments + (merge ? QStringList{letter} : documents);
        };
        // How long a whole batch takes: the kills fall within it.
        QElapsedTimer clock;
        clock.start();
        const QString first = out.filePath("entera");
        QVERIFY(QDir().mkpath(first));
        QCOMPARE(runProgram(argumentsFor(first, false), config.path()).exitCode, 0);
        const qint64 duration = clock.elapsed();

        const std::optional<NoUnnamedFiles> noUnnamed =
            unnamed ? std::nullopt : std::make_optional<NoUnnamedFiles>(out.path());
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("kill moments from seed %u, within %lld ms", seed, duration);
        QRandomGenerator random(seed);
        // Where the disk makes unnamed files, each batch a new folder: with nothing to replace,
        // a killed batch may leave nothing at all. Otherwise one folder, replaced each time.
        const QString kept = out.filePath("lote");
        QHash<QString, QDateTime> whole; // the files found whole, as they were then
        for (int kill = 0; kill < kills; ++kill) {
            const QString folder = unnamed ? out.filePath("lote" + QString::number(kill)) : kept;
            QVERIFY(QDir().mkpath(folder));
            QProcess batch;
            startProgram(batch, argumentsFor(folder, !unnamed), config.path());
            QVERIFY(batch.waitForStarted());
            QTest::qWait(int(random.bounded(quint32(duration))));
            if (batch.state() != QProcess::NotRunning) { // or it ended first
                batch.kill();
                QVERIFY(batch.waitForFinished());
            }
            for (const QString& file :
                 QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
                if (file.startsWith('.')) {
                    QVERIFY2(!unnamed && file.endsWith(".veldoran.tmp"),
                             qPrintable("left behind: " + file));
                    continue;
                }
                QVERIFY2(names.contains(file), qPrintable(file));
                const QString path = QDir(folder).filePath(file);
                const QDateTime written = QFileInfo(path).lastModified();
                if (whole.value(path) != written) {
                    QVERIFY2(isWholePdf(path), qPrintable(file));
                    whole.insert(path, written);
                }
            }
        }
        QVERIFY(QDir().mkpath(kept));
        const Run last = runProgram(argumentsFor(kept, true), config.path());
        QVERIFY2(last.exitCode == 0, last.err);
        QStringList all =
            QDir(kept).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(all.size(), 200);
        for (const QString& file : all)
            QVERIFY2(names.contains(file) && isWholePdf(QDir(kept).filePath(file)),
                     qPrintable(file));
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
        QVERIFY2(message.startsWith("No se pudo escribir «" + target + "»: "), qPrintable(message));
        QVERIFY2(message.endsWith("El archivo anterior, si lo había, queda como estaba."),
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
