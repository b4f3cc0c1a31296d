// The safe write and the reading rule on Windows: every file is made beside its target and
// takes its name only when complete; a link, a folder, a read-only file or a device's name is
// refused before anything is written; a full disk, a failed writer or a second writer racing
// for the name never costs the file already there. Run under Wine.

#include "documents/AppError.h"
#include "documents/ReadFailure.h"
#include "documents/RegularFile.h"
#include "documents/SafeWrite.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>
#include <vector>
#include <windows.h>

namespace {

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

std::wstring wide(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

} // namespace

class TestSafeWriteWindows : public QObject {
    Q_OBJECT
private slots:
    // Refused before a byte is written: the earlier file, where there is one, stays whole, and
    // nothing is left beside it.
    void refusedTargets_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "carpeta"
                                  << "folder"
                                  << "no es un archivo común";
        QTest::newRow("a read-only file") << "carta.pdf"
                                          << "read-only"
                                          << "de solo lectura";
        QTest::newRow("the console") << "CON"
                                     << ""
                                     << "Windows no admite ese nombre";
        QTest::newRow("the null device, with an extension") << "nul.pdf"
                                                            << ""
                                                            << "Windows no admite ese nombre";
        QTest::newRow("a serial port") << "COM1.frd"
                                       << ""
                                       << "Windows no admite ese nombre";
        QTest::newRow("a forbidden character") << "a?b.pdf"
                                               << ""
                                               << "Windows no admite ese nombre";
        QTest::newRow("a trailing dot") << "carta."
                                        << ""
                                        << "Windows no admite ese nombre";
    }
    void refusedTargets() {
        QFETCH(QString, name);
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (setup == "folder")
            QVERIFY(QDir(dir.path()).mkdir(name));
        if (setup == "read-only") {
            writePlain(path, "la carta firmada");
            QVERIFY(SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
        }
        const QStringList before = entriesOf(dir.path());
        const QString message =
            errorOf([&] { SafeWrite::writeFile(path, QByteArray("otra cosa")); });
        QVERIFY2(message.startsWith("No se pudo crear «" + path + "»"), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QCOMPARE(entriesOf(dir.path()), before);
        if (setup == "read-only") {
            QCOMPARE(readAll(path), QByteArray("la carta firmada"));
            SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }

    // A symbolic link is not written through, and what it leads to stays as it was.
    void aLinkIsNotFollowed() {
        QTemporaryDir dir;
        const QString target = dir.filePath("original.frd");
        const QString link = dir.filePath("enlace.frd");
        writePlain(target, "el original");
        const bool made = CreateSymbolicLinkW(wide(link).c_str(), wide(target).c_str(), 0);
        const DWORD attributes = GetFileAttributesW(wide(link).c_str());
        if (!made || attributes == INVALID_FILE_ATTRIBUTES ||
            !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            QSKIP("this system makes no symbolic link here");
        const QString message = errorOf([&] { SafeWrite::writeFile(link, QByteArray("x")); });
        QVERIFY2(message.contains("enlace simbólico"), qPrintable(message));
        QCOMPARE(readAll(target), QByteArray("el original"));
    }

    // A disk that fills at the last byte of the new file: the write fails, saying so, and the
    // earlier file is whole. The disk is a small one the test runner mounts and gives Wine a
    // drive for (CORREO_SMALL_DISK).
    void aFullDiskKeepsTheEarlierFile() {
        const QString disk = qEnvironmentVariable("CORREO_SMALL_DISK");
        const QStorageInfo storage(disk);
        if (disk.isEmpty() || !storage.isValid() || storage.bytesTotal() > 16 * 1024 * 1024)
            QSKIP("no small disk was mounted for this run (that takes root)");
        const QString path = QDir(disk).filePath("carta.pdf");
        writePlain(path, "la carta de ayer");
        QStorageInfo now(disk);
        const qint64 free = now.bytesAvailable();
        QVERIFY(free > 0);
        const QString message =
            errorOf([&] { SafeWrite::writeFile(path, QByteArray(qsizetype(free + 1), 'x')); });
        QVERIFY2(message.contains("el disco está lleno"), qPrintable(message));
        QVERIFY2(message.contains("queda como estaba"), qPrintable(message));
        QCOMPARE(readAll(path), QByteArray("la carta de ayer"));
        QCOMPARE(entriesOf(disk), QStringList{"carta.pdf"});
        QFile::remove(path);
    }

    // A file of ours left by a killed writer goes with the next write into its folder; one a
    // writer still holds open stays.
    void leftoversOfKilledWritersAreRemoved() {
        QTemporaryDir dir;
        const QString left = dir.filePath(".carta.pdf.k3j9x2tq.veldoran.tmp");
        const QString busy = dir.filePath(".otra.pdf.a1b2c3.veldoran.tmp");
        writePlain(left, "a medio escribir");
        writePlain(busy, "escribiéndose");
        const HANDLE held =
            CreateFileW(wide(busy).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        SafeWrite::writeFile(dir.filePath("nueva.frd"), QByteArray("nueva"));
        CloseHandle(held);
        QCOMPARE(entriesOf(dir.path()),
                 (QStringList{".otra.pdf.a1b2c3.veldoran.tmp", "nueva.frd"}));
    }

    // Writers racing for one name that none may replace: exactly one makes the file, whole;
    // every other is told the name is taken.
    void racingWritersNeverReplace() {
        QTemporaryDir dir;
        const SafeWrite::OutputFolder folder(dir.path());
        constexpr int kWriters = 8;
        std::atomic<int> made{0};
        std::atomic<int> refused{0};
        std::vector<std::thread> writers;
        for (int i = 0; i < kWriters; ++i)
            writers.emplace_back([&, i] {
                const QByteArray content = QByteArray(200000, char('a' + i));
                const QString message = errorOf([&] {
                    SafeWrite::writeFile({folder, "001-Perez.pdf", SafeWrite::Replace::Never},
                                         content);
                });
                if (message.isEmpty())
                    ++made;
                else if (message.contains("ya existe un archivo con ese nombre"))
                    ++refused;
            });
        for (std::thread& writer : writers)
            writer.join();
        QCOMPARE(made.load(), 1);
        QCOMPARE(refused.load(), kWriters - 1);
        const QByteArray written = readAll(dir.filePath("001-Perez.pdf"));
        QCOMPARE(written.size(), 200000);
        QCOMPARE(written.count(written.at(0)), 200000);
        QCOMPARE(entriesOf(dir.path()), QStringList{"001-Perez.pdf"});
    }

    // A batch's folder is held while the batch writes: it cannot be renamed away under it.
    void aBatchFolderStaysTheFolderItWas() {
        QTemporaryDir dir;
        const QString path = dir.filePath("salida");
        QVERIFY(QDir(dir.path()).mkdir("salida"));
        const SafeWrite::OutputFolder folder(path);
        QVERIFY(!MoveFileExW(wide(path).c_str(), wide(dir.filePath("otra")).c_str(), 0));
        SafeWrite::writeFile({folder, "001.pdf", SafeWrite::Replace::Never}, QByteArray("x"));
        QCOMPARE(readAll(QDir(path).filePath("001.pdf")), QByteArray("x"));
    }

    // Reading: a device's name and a folder are refused with the reason, without waiting on
    // the device; a file is read.
    void readingTakesOnlyFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the console") << "CON"
                                     << "dispositivo";
        QTest::newRow("a serial port, with an extension") << "com1.frd"
                                                          << "dispositivo";
        QTest::newRow("a folder") << "carpeta"
                                  << "carpeta";
        QTest::newRow("a file") << "carta.frd"
                                << "";
    }
    void readingTakesOnlyFiles() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("carpeta"));
        writePlain(dir.filePath("carta.frd"), "una carta");
        QFile file;
        QString message;
        try {
            RegularFile::open(file, dir.filePath(name));
        } catch (const FileRefused& refused) {
            message = refused.message();
        }
        if (reason.isEmpty()) {
            QCOMPARE(message, QString());
            QCOMPARE(file.readAll(), QByteArray("una carta"));
        } else {
            QVERIFY2(message.contains(reason), qPrintable(message));
            QVERIFY(!file.isOpen());
        }
    }
};

QTEST_MAIN(TestSafeWriteWindows)
#include "tst_safewrite_windows.moc"
