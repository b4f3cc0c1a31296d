#include "SafeWrite.h"

#include "AppError.h"

#include <QFile>
#include <QSaveFile>
#include <qplatformdefs.h>

namespace SafeWrite {

namespace {

// Why `path` may not be written: it is a link (which would be followed to a file elsewhere) or
// something other than a regular file (a device, a pipe, a folder). Empty when it may.
QString refusal(const QString& path) {
    QT_STATBUF status;
    if (QT_LSTAT(QFile::encodeName(path).constData(), &status) != 0)
        return QString(); // nothing there yet
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("Es un enlace simbólico: no se escribe a través de él.");
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("No es un archivo común (es una carpeta, un dispositivo o una "
                              "tubería): no se reemplaza.");
    return QString();
}

} // namespace

void writeFile(const QString& path, const std::function<void(QFileDevice&)>& write,
               const QString& failedMessage) {
    if (const QString why = refusal(path); !why.isEmpty())
        throw AppError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, why));
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    write(file);
    // QSaveFile::commit does not report a failed flush of its last buffered block: the flush
    // is made and checked first.
    if (!file.flush() || !file.commit())
        throw AppError(failedMessage);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    writeFile(path, [&bytes](QFileDevice& device) { writeAll(device, bytes); });
}

void writeAll(QIODevice& device, const QByteArray& bytes, const QString& failedMessage) {
    if (device.write(bytes) != bytes.size())
        throw AppError(failedMessage);
}

} // namespace SafeWrite
