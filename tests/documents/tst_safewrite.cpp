// The one safe write every file of the program goes through: a failure at any byte, a full
// disk, a link or a device as the target never costs the data already there.

#include "../support/FileBytes.h"
#include "AppError.h"
#include "SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The message of the AppError `write` throws; empty when it throws none.
template <typename Write> QString errorOf(Write write) {
    try {
        write();
    } catch (const AppError& error) {
        return error.message();
    }
    return QString();
}

// A small disk of its own, a tmpfs mounted on a temporary folder (as root, as CI runs).
struct SmallDisk {
    QTemporaryDir dir;
    bool mounted = false;
    explicit SmallDisk(int kib) {
        const QByteArray options = "size=" + QByteArray::number(kib) + "k";
        mounted = ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0,
                          options.constData()) == 0;
    }
    ~SmallDisk() {
        if (mounted)
            ::umount(QFile::encodeName(dir.path()).constData());
    }
    qint64 free() const { return QStorageInfo(dir.path()).bytesAvailable(); }
};

} // namespace

class TestSafeWrite : public QObject {
    Q_OBJECT
private slots:
    void writesANewFileAndReplacesAnExistingOne() {
        QTemporaryDir dir;
        const QString path = dir.filePath("carta.frd");
        SafeWrite::writeFile(path, QByteArray("primera"));
        QCOMPARE(readAll(path), QByteArray("primera"));
        SafeWrite::writeFile(path, QByteArray("segunda, más larga"));
        QCOMPARE(readAll(path), QByteArray("segunda, más larga"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"carta.frd"});
    }

    // A writer that fails part-way leaves the earlier file as it was, and nothing beside it.
    void aFailedWriteKeepsTheEarlierFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("carta.frd");
        writePlain(path, "la carta de ayer");
        const QString message = errorOf([&] {
            SafeWrite::writeFile(path, [](QFileDevice& file) {
                SafeWrite::writeAll(file, QByteArray(100000, 'x'));
                throw AppError(QStringLiteral("Stream write error"));
            });
        });
        QCOMPARE(message, QString("Stream write error"));
        QCOMPARE(readAll(path), QByteArray("la carta de ayer"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"carta.frd"});
    }

    // A disk that fills at the first byte, in the middle, or at the very last byte (which
    // only the last buffered block's flush meets): an error, the earlier file byte for byte.
    void aFullDiskKeepsTheEarlierFile_data() {
        QTest::addColumn<int>("fill");   // bytes written first to use up the disk
        QTest::addColumn<int>("beyond"); // how far past the free space the new file goes
        QTest::newRow("at the first byte") << -1 << 1;
        QTest::newRow("in the middle") << 0 << 40000;
        QTest::newRow("at the last byte") << 0 << 1;
    }
    void aFullDiskKeepsTheEarlierFile() {
        QFETCH(int, fill);
        QFETCH(int, beyond);
        SmallDisk disk(128);
        if (!disk.mounted)
            QSKIP("mounting a small tmpfs needs root: the full-disk cases are not run");
        const QString path = disk.dir.filePath("calibracion.json");
        const QByteArray earlier(10000, 'e');
        writePlain(path, earlier);
        if (fill < 0) // everything else used up
            writePlain(disk.dir.filePath("relleno"), QByteArray(int(disk.free()), 'r'));
        const QByteArray next(int(disk.free()) + beyond, 'n');
        // In small pieces, as the picture and document writers write: the last piece stays in
        // the file's buffer until the final flush.
        const QString message = errorOf([&] {
            SafeWrite::writeFile(path, [&](QFileDevice& file) {
                for (qsizetype at = 0; at < next.size(); at += 500)
                    SafeWrite::writeAll(file, next.mid(at, 500));
            });
        });
        QVERIFY2(!message.isEmpty(), "a write that did not fit reported success");
        QCOMPARE(message, "No se pudo escribir «" + path +
                              "»: el disco está lleno. El archivo anterior, si lo había, queda "
                              "como estaba.");
        QCOMPARE(readAll(path), earlier);
        QStringList left = QDir(disk.dir.path()).entryList(QDir::Files);
        left.removeAll("relleno");
        QCOMPARE(left, QStringList{"calibracion.json"});
    }

    // The reasons, in Spanish: a folder that does not exist, one that allows no writing.
    void failuresSayWhy() {
        QTemporaryDir dir;
        const QString missing = dir.filePath("no-existe/carta.pdf");
        QCOMPARE(errorOf([&] { SafeWrite::writeFile(missing, QByteArray("x")); }),
                 "No se pudo crear «" + missing + "»: la carpeta «" + dir.filePath("no-existe") +
                     "» no existe.");
        if (::geteuid() == 0)
            QSKIP("root writes in any folder: the permission case is not run");
        QVERIFY(QDir(dir.path()).mkdir("cerrada"));
        QVERIFY(QFile::setPermissions(dir.filePath("cerrada"),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString closed = dir.filePath("cerrada/carta.pdf");
        QCOMPARE(errorOf([&] { SafeWrite::writeFile(closed, QByteArray("x")); }),
                 "No se pudo crear «" + closed + "»: no hay permiso para escribir allí.");
    }

    // A symbolic link is never followed: the file it points to and the link stay as they were.
    void aLinkIsNotFollowed() {
        QTemporaryDir inside, outside;
        const QString target = outside.filePath("ajeno.txt");
        writePlain(target, "de otro");
        const QString link = inside.filePath("carta.pdf");
        QVERIFY(QFile::link(target, link));
        const QString message = errorOf([&] { SafeWrite::writeFile(link, QByteArray("pdf")); });
        QVERIFY2(message.startsWith("No se pudo crear «" + link + "»: es un enlace simbólico"),
                 qPrintable(message));
        QCOMPARE(readAll(target), QByteArray("de otro"));
        QVERIFY(QFileInfo(link).isSymLink());
    }

    // A device, a pipe or a folder as the target is refused; each stays what it was.
    void aTargetThatIsNoFileIsRefused_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("character device") << "device";
        QTest::newRow("pipe") << "fifo";
        QTest::newRow("folder") << "folder";
    }
    void aTargetThatIsNoFileIsRefused() {
        QFETCH(QString, what);
        QTemporaryDir dir;
        const QString path = dir.filePath("salida.pdf");
        const QByteArray name = QFile::encodeName(path);
        if (what == "device" && ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root: the device case is not run");
        if (what == "fifo")
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        if (what == "folder")
            QVERIFY(QDir(dir.path()).mkdir("salida.pdf"));
        const QString message = errorOf([&] { SafeWrite::writeFile(path, QByteArray("pdf")); });
        QVERIFY2(message.startsWith("No se pudo crear «" + path + "»: no es un archivo común"),
                 qPrintable(message));
        struct stat status {};
        QCOMPARE(::lstat(name.constData(), &status), 0);
        if (what == "device")
            QVERIFY(S_ISCHR(status.st_mode));
        else if (what == "fifo")
            QVERIFY(S_ISFIFO(status.st_mode));
        else
            QVERIFY(S_ISDIR(status.st_mode));
    }
};

QTEST_GUILESS_MAIN(TestSafeWrite)
#include "tst_safewrite.moc"
