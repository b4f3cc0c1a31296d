#include "SafeWrite.h"

#include "AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <qplatformdefs.h>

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

// Why writing `path` failed, in the user's words rather than the system's English.
QString reasonOf(const QFileDevice& file, const QString& path) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("la carpeta «%1» no existe").arg(folder);
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.isReadOnly())
        return QStringLiteral("el disco es de solo lectura");
    if (file.error() == QFileDevice::ResourceError ||
        (disk.isValid() && disk.bytesAvailable() == 0))
        return QStringLiteral("el disco está lleno");
    if (file.error() == QFileDevice::PermissionsError || !QFileInfo(folder).isWritable() ||
        (target.exists() && !target.isWritable()))
        return QStringLiteral("no hay permiso para escribir allí");
    return QStringLiteral("el sistema no pudo escribir el archivo");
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

void writeFile(const QString& path, const std::function<void(QFileDevice&)>& write,
               const Messages& messages) {
    if (const QString why = refusal(path); !why.isEmpty())
        throw AppError(filled(messages.cannotCreate, path, why));
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(filled(messages.cannotCreate, path, reasonOf(file, path)));
    try {
        write(file);
    } catch (const ShortWrite&) {
        throw AppError(filled(messages.failed, path, reasonOf(file, path)));
    }
    // QSaveFile::commit does not report a failed flush of its last buffered block: the flush
    // is made and checked first.
    if (!file.flush() || !file.commit())
        throw AppError(filled(messages.failed, path, reasonOf(file, path)));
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
