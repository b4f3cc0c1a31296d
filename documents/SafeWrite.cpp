#include "SafeWrite.h"

#include "AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <qplatformdefs.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeWrite {

namespace {

// A write that came out short; writeFile says why.
struct ShortWrite {};

// Why `path` may not be written: it is a link (which would be followed to a file elsewhere) or
// something other than a regular file (a device, a pipe, a folder). Empty when it may.
QString refusal(const QString& path) {
    QT_STATBUF status;
    if (QT_LSTAT(QFile::encodeName(path).constData(), &status) != 0)
        return QString(); // nothing there yet
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("es un enlace simbólico: no se escribe a través de él");
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("no es un archivo común (es una carpeta, un dispositivo o una "
                              "tubería): no se reemplaza");
    return QString();
}

// Why writing `path` failed, in the user's words rather than the system's English: from the
// error of the call that failed (`error`, an errno value, 0 when unknown), or else from what
// the folder and the disk show now.
QString reasonOf(int error, const QString& path) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("el disco está lleno");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso para escribir allí");
    default:
        break;
    }
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("la carpeta «%1» no existe").arg(folder);
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.isReadOnly())
        return QStringLiteral("el disco es de solo lectura");
    if (disk.isValid() && disk.bytesAvailable() == 0)
        return QStringLiteral("el disco está lleno");
    if (!QFileInfo(folder).isWritable() || (target.exists() && !target.isWritable()))
        return QStringLiteral("no hay permiso para escribir allí");
    return QStringLiteral("el sistema no pudo escribir el archivo");
}

// The errno value behind a QFile's failure: a full disk is told by Qt as a resource error.
int errorOf(const QFileDevice& file, int error) {
    if (file.error() == QFileDevice::ResourceError)
        return ENOSPC;
    return error;
}

// A new, empty file beside `path` that no other program is using, made with the permissions a
// new file gets (read and write for all, less the user's umask); its name in `created`. -1,
// with errno set, when the folder allows no new file.
int createBeside(const QString& path, QString& created) {
    const QFileInfo target(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                  QLatin1Char('.') + QString::number(QRandomGenerator::global()->generate(), 36) +
                  QStringLiteral(".tmp");
        const int fd = QT_OPEN(QFile::encodeName(created).constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

QString filled(const QString& text, const QString& path, const QString& reason) {
    QString out = text;
    if (out.contains(QLatin1String("%1")))
        out = out.arg(path);
    if (out.contains(QLatin1String("%2")) || out.contains(QLatin1String("%1")))
        out = out.arg(reason);
    return out;
}

} // namespace

Messages spanishMessages() {
    return {QStringLiteral("No se pudo crear «%1»: %2."),
            QStringLiteral("No se pudo escribir «%1»: %2. El archivo anterior, si lo había, "
                           "queda como estaba.")};
}

// QSaveFile is not used: Qt 6.4's commit() reports neither a failed flush of the last
// buffered block nor a failed sync or close (where a network disk tells of a full disk), and
// each of those would put a cut file in place of the earlier one.
void writeFile(const QString& path, const std::function<void(QFileDevice&)>& write,
               const Messages& messages) {
    if (const QString why = refusal(path); !why.isEmpty())
        throw AppError(filled(messages.cannotCreate, path, why));
    const QByteArray target = QFile::encodeName(path);
    QString created;
    int fd = createBeside(path, created);
    bool inPlace = false;
    if (fd < 0) {
        const int error = errno;
        // A folder that allows no new file, with a writable file in it: written in place.
        const QFileInfo existing(path);
        if ((error == EACCES || error == EPERM) && existing.isFile() && existing.isWritable()) {
            fd = QT_OPEN(target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
            inPlace = fd >= 0;
        }
        if (fd < 0)
            throw AppError(filled(messages.cannotCreate, path, reasonOf(error, path)));
    }
    QT_STATBUF earlier;
    if (!inPlace && QT_STAT(target.constData(), &earlier) == 0)
        ::fchmod(fd, earlier.st_mode & 07777); // a replaced file keeps its permissions

    // The descriptor is closed here, not by QFile, so that a failed close is seen.
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        ::close(fd);
        throw AppError(filled(messages.cannotCreate, path, reasonOf(0, path)));
    }
    const auto discard = [&] {
        if (!inPlace)
            ::unlink(QFile::encodeName(created).constData());
    };
    const auto failure = [&](int error) {
        error = errorOf(file, error);
        file.close();
        ::close(fd);
        discard();
        return AppError(filled(messages.failed, path, reasonOf(error, path)));
    };
    try {
        write(file);
    } catch (const ShortWrite&) {
        throw failure(errno);
    } catch (...) {
        failure(0);
        throw;
    }
    if (!file.flush())
        throw failure(errno);
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        throw failure(errno);
    file.close();
    if (::close(fd) != 0) {
        const int error = errno;
        discard();
        throw AppError(filled(messages.failed, path, reasonOf(error, path)));
    }
    if (!inPlace && ::rename(QFile::encodeName(created).constData(), target.constData()) != 0) {
        const int error = errno;
        discard();
        throw AppError(filled(messages.failed, path, reasonOf(error, path)));
    }
    // The new name reaches the disk with the folder's entry.
    const int folder = QT_OPEN(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void writeFile(const QString& path, const QByteArray& bytes) {
    writeFile(path, [&bytes](QFileDevice& device) { writeAll(device, bytes); });
}

void writeAll(QIODevice& device, const QByteArray& bytes) {
    if (device.write(bytes) != bytes.size())
        throw ShortWrite{};
}

void writeAll(QIODevice& device, const QByteArray& bytes, const QString& failedMessage) {
    if (device.write(bytes) != bytes.size())
        throw AppError(failedMessage);
}

} // namespace SafeWrite
