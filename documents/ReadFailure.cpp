/*
 * Finds a Spanish reason a path could not be read by checking, in order, its parent folder, a
 * missing file or dangling link, a folder and read permission, and builds FileRefused's message
 * from it.
 */
#include "documents/ReadFailure.h"

#include <QDir>
#include <QFileInfo>

QString readFailureReason(const QString& path) {
    const QFileInfo file(path);
    if (!QFileInfo(file.absolutePath()).isDir())
        return QStringLiteral("la carpeta «%1» no existe").arg(file.absolutePath());
    // exists() follows links, so a broken link fails it while isSymLink() still holds; that tells
    // a dangling link from a missing file.
    if (!file.exists() && !file.isSymLink())
        return QStringLiteral("el archivo no existe");
    if (!file.exists())
        return QStringLiteral("es un enlace a un archivo que no existe");
    if (file.isDir())
        return QStringLiteral("es una carpeta");
    if (!file.isReadable())
        return QStringLiteral("no hay permiso para leerlo");
    return QStringLiteral("el sistema no pudo leerlo");
}

FileRefused::FileRefused(const QString& path, const QString& reason)
    : FileUnread(
          QStringLiteral("No se pudo abrir «%1»: %2.").arg(QDir::toNativeSeparators(path), reason),
          reason) {}
