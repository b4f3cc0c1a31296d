// The one safe write every file of the program goes through: a failure at any byte, a full
// disk, a link or a device as the target never costs the data already there.

#include "documents/AppError.h"
#include "documents/SafeWrite.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

class TestSafeWrite : public QObject {
    Q_OBJECT
private slots:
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
        SmallDisk disk("size=128k");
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

    // A replaced file keeps its owner, its group and its permissions: a user's private file
    // replaced by root stays the user's, and private.
    void aReplacedFileKeepsItsOwnerGroupAndMode_data() {
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("group");
        QTest::addColumn<uint>("mode");
        QTest::newRow("a user's private file") << 65534u << 65534u << 0600u;
        QTest::newRow("root's, read by a group") << 0u << 65534u << 0640u;
        QTest::newRow("a user's, read by all") << 65534u << 0u << 0644u;
    }
    void aReplacedFileKeepsItsOwnerGroupAndMode() {
        QFETCH(uint, owner);
        QFETCH(uint, group);
        QFETCH(uint, mode);
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root: the owner cases are not run");
        QTemporaryDir dir;
        const QString path = dir.filePath("carta.pdf");
        const QByteArray name = QFile::encodeName(path);
        writePlain(path, "de antes");
        QCOMPARE(::chown(name.constData(), owner, group), 0);
        QCOMPARE(::chmod(name.constData(), mode), 0);
        SafeWrite::writeFile(path, QByteArray("de ahora"));
        QCOMPARE(readAll(path), QByteArray("de ahora"));
        struct stat status {};
        QCOMPARE(::stat(name.constData(), &status), 0);
        QCOMPARE(uint(status.st_uid), owner);
        QCOMPARE(uint(status.st_gid), group);
        QCOMPARE(uint(status.st_mode & 07777), mode);
    }

    // What writers killed on the way left in a folder (hidden files ending ".veldoran.tmp") is
    // removed by the next write into it; a file of that kind a writer still holds locked stays,
    // as do files that are not ours.
    void leftoversOfKilledWritersAreRemoved() {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        writePlain(dir.filePath(".carta.pdf.k3j9x2tq.veldoran.tmp"), "cortado");
        writePlain(dir.filePath(".otra.pdf.a1b2c3.veldoran.tmp"), "en curso");
        writePlain(dir.filePath(".carta.pdf.tmp"), "de otro programa");
        writePlain(dir.filePath("borrador.veldoran.tmp"), "del usuario");
        QVERIFY(folder.mkdir(".carpeta.veldoran.tmp"));
        QFile busy(dir.filePath(".otra.pdf.a1b2c3.veldoran.tmp"));
        QVERIFY(busy.open(QIODevice::ReadOnly));
        QCOMPARE(::flock(busy.handle(), LOCK_EX | LOCK_NB), 0); // its writer is at work

        SafeWrite::writeFile(dir.filePath("carta.pdf"), QByteArray("pdf"));
        QCOMPARE(
            folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
            (QStringList{".carpeta.veldoran.tmp", ".carta.pdf.tmp", ".otra.pdf.a1b2c3.veldoran.tmp",
                         "borrador.veldoran.tmp", "carta.pdf"}));
        QCOMPARE(readAll(dir.filePath(".otra.pdf.a1b2c3.veldoran.tmp")), QByteArray("en curso"));
    }

    // A folder that takes no new file (a small disk with no inode left) holding the target:
    // the target is written in place where the disk has room for the whole new content (on a
    // full disk, what fits in the 4 KiB pages the file already holds), and otherwise left byte
    // for byte, the message saying so.
    void aFolderThatTakesNoNewFile_data() {
        QTest::addColumn<int>("earlier"); // bytes
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("full"); // the rest of the disk used up first
        QTest::addColumn<bool>("written");
        QTest::newRow("shorter") << 1633 << 700 << false << true;
        QTest::newRow("longer, with room") << 1633 << 40000 << false << true;
        QTest::newRow("full disk, within its page") << 1633 << 4096 << true << true;
        QTest::newRow("full disk, past its page") << 1633 << 4097 << true << false;
        QTest::newRow("full disk, past its pages") << 34619 << 45056 << true << false;
    }
    void aFolderThatTakesNoNewFile() {
        QFETCH(int, earlier);
        QFETCH(int, next);
        QFETCH(bool, full);
        QFETCH(bool, written);
        SmallDisk disk("size=256k,nr_inodes=3"); // the folder and two files
        if (!disk.mounted)
            QSKIP("mounting a small tmpfs needs root: the in-place cases are not run");
        const QString path = disk.filePath("VELDORAN.conf");
        const QByteArray before(earlier, 'e');
        writePlain(path, before);
        writePlain(disk.filePath("relleno"), QByteArray(full ? int(disk.free()) : 1, 'r'));
        QVERIFY(!QFile(disk.filePath("otro")).open(QIODevice::WriteOnly)); // no new file
        struct stat was {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &was), 0);
        const QByteArray after(next, 'n');
        const QString message = errorOf([&] { SafeWrite::writeFile(path, after); });
        if (written) {
            QCOMPARE(message, QString());
            QCOMPARE(readAll(path), after);
            struct stat now {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &now), 0);
            QCOMPARE(now.st_ino, was.st_ino); // the same file, written in place
        } else {
            QCOMPARE(message, "No se pudo escribir «" + path +
                                  "»: el disco está lleno. El archivo anterior, si lo había, "
                                  "queda como estaba.");
            QCOMPARE(readAll(path), before);
        }
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"VELDORAN.conf", "relleno"}));
    }

    // "Never replace": a name that exists before the write, or that is taken while the content
    // is being written, is not replaced; the write fails, naming the file, and leaves nothing of
    // its own.
    void neverReplaceKeepsAFileOfItsName_data() {
        QTest::addColumn<bool>("before"); // or taken while writing
        QTest::newRow("there before") << true;
        QTest::newRow("taken while writing") << false;
    }
    void neverReplaceKeepsAFileOfItsName() {
        QFETCH(bool, before);
        QTemporaryDir dir;
        const SafeWrite::OutputFolder folder(dir.path());
        const QString other = dir.filePath("001-ANA.pdf");
        if (before)
            writePlain(other, "del otro lote");
        const QString message = errorOf([&] {
            SafeWrite::writeFile(
                SafeWrite::Target(folder, "001-ANA.pdf", SafeWrite::Replace::Never),
                [&](QFileDevice& file) {
                    SafeWrite::writeAll(file, QByteArray(100000, 'p'));
                    if (!before)
                        writePlain(other, "del otro lote");
                });
        });
        QCOMPARE(message, "No se pudo crear «" + other +
                              "»: ya existe un archivo con ese nombre, y no se reemplaza.");
        QCOMPARE(readAll(other), QByteArray("del otro lote"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"001-ANA.pdf"});
        // Where allowed, the same name is replaced.
        SafeWrite::writeFile(SafeWrite::Target(folder, "001-ANA.pdf", SafeWrite::Replace::Allowed),
                             QByteArray("de este lote"));
        QCOMPARE(readAll(other), QByteArray("de este lote"));
    }

    // A batch's folder is the one its path named when it was opened: swapped meanwhile for a
    // link to another folder, the files still go into it. A link as the folder is refused.
    void aBatchFolderStaysTheFolderItWas() {
        QTemporaryDir work, elsewhere;
        const QString path = work.filePath("salida");
        QVERIFY(QDir().mkpath(path));
        const SafeWrite::OutputFolder folder(path);
        QVERIFY(QDir().rename(path, work.filePath("movida")));
        QVERIFY(QFile::link(elsewhere.path(), path));
        SafeWrite::writeFile(SafeWrite::Target(folder, "carta.pdf", SafeWrite::Replace::Never),
                             QByteArray("pdf"));
        QCOMPARE(readAll(work.filePath("movida/carta.pdf")), QByteArray("pdf"));
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

        QCOMPARE(errorOf([&] { SafeWrite::OutputFolder{path}; }),
                 "La carpeta de salida «" + path +
                     "» es un enlace simbólico: no se escribe a través de él; indique la carpeta "
                     "a la que lleva, «" +
                     elsewhere.path() + "».");
        QCOMPARE(errorOf([&] { SafeWrite::OutputFolder{work.filePath("no-existe")}; }),
                 "La carpeta de salida «" + work.filePath("no-existe") + "» no existe.");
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
