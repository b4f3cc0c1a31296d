// Opening a file for reading where there is no POSIX (Windows): what Qt tells of the path.

#include "documents/RegularFile.h"

#include "documents/ReadFailure.h"

#include <QFile>
#include <QFileInfo>

void RegularFile::open(QFile& file, const QString& path) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw FileRefused(path, info.isDir() ? QStringLiteral("es una carpeta, no un archivo")
                                             : QStringLiteral("no es un archivo común"));
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileRefused(path, readFailureReason(path));
}
