// Opening a file for reading on POSIX systems: without blocking, so that a FIFO is refused
// at once rather than waited on, and checked on the open descriptor itself.

#include "documents/RegularFile.h"

#include "documents/ReadFailure.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void RegularFile::open(QFile& file, const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Told from the refusal itself: a look at the file afterwards checks the real user's
        // rights, which need not be the ones the open had.
        if (errno == EACCES || errno == EPERM)
            throw FileRefused(path, QStringLiteral("no hay permiso para leerlo"));
        throw FileRefused(path, readFailureReason(path));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        throw FileRefused(path, folder ? QStringLiteral("es una carpeta, no un archivo")
                                       : QStringLiteral("no es un archivo común (es una tubería "
                                                        "o un dispositivo)"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw FileRefused(path, readFailureReason(path));
    }
}
