// What the safe write is on every platform: its texts, its targets and the checked write of the
// content. How a file is made and put in place is the platform's (SafeWritePosix.cpp,
// SafeWriteWindows.cpp).

#include "documents/SafeWrite.h"

#include "documents/AppError.h"
#include "documents/SafeWriteDetail.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QStorageInfo>

namespace SafeWrite {

namespace Detail {

QString filled(const QString& text, const QString& path, const QString& reason) {
    QString out = text;
    if (out.contains(QLatin1String("%1")))
        out = out.arg(path);
    if (out.contains(QLatin1String("%2")) || out.contains(QLatin1String("%1")))
        out = out.arg(reason);
    return out;
}

QString reasonSeen(const QString& path) {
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

QString linkRefused() {
    return QStringLiteral("es un enlace simbólico: no se escribe a través de él");
}

QString notAFile() {
    return QStringLiteral("no es un archivo común (es una carpeta, un dispositivo o una "
                          "tubería): no se reemplaza");
}

QString nameTaken() {
    return QStringLiteral("ya existe un archivo con ese nombre, y no se reemplaza");
}

QString readOnlyRefused() {
    return QStringLiteral("el archivo es de solo lectura: no se reemplaza");
}

QString nameUnusable() {
    return QStringLiteral("Windows no admite ese nombre de archivo (es el de un dispositivo, "
                          "como CON o NUL, tiene alguno de los caracteres <>:\"/\\|?* o "
                          "termina en punto o espacio)");
}

QString folderIsALink(const QString& path, const QString& leadsTo) {
    return QStringLiteral("La carpeta de salida «%1» es un enlace simbólico: no se escribe a "
                          "través de él; indique la carpeta a la que lleva, «%2».")
        .arg(path, leadsTo);
}

QString folderMissing(const QString& path) {
    return QStringLiteral("La carpeta de salida «%1» no existe.").arg(path);
}

QString folderUnusable(const QString& path, const QString& reason) {
    return QStringLiteral("No se pudo abrir la carpeta de salida «%1»: %2.").arg(path, reason);
}

} // namespace Detail

Messages spanishMessages() {
    return {QStringLiteral("No se pudo crear «%1»: %2."),
            QStringLiteral("No se pudo escribir «%1»: %2. El archivo anterior, si lo había, "
                           "queda como estaba.")};
}

OutputFolder::~OutputFolder() = default;
OutputFolder::OutputFolder(const OutputFolder&) = default;
OutputFolder& OutputFolder::operator=(const OutputFolder&) = default;

QString OutputFolder::filePath(const QString& name) const {
    return QDir(m_path).filePath(name);
}

Target::Target(const QString& path)
    : m_folderPath(QFileInfo(path).absolutePath()), m_name(QFileInfo(path).fileName()),
      m_shown(path) {}

Target::Target(const OutputFolder& folder, const QString& name, Replace replace)
    : m_folderPath(folder.path()), m_name(name), m_shown(folder.filePath(name)), m_replace(replace),
      m_folder(folder.m_handle) {}

void writeFile(const Target& target, const QByteArray& bytes) {
    writeFile(target, [&bytes](QFileDevice& device) { writeAll(device, bytes); });
}

void writeAll(QIODevice& device, const QByteArray& bytes) {
    if (device.write(bytes) != bytes.size())
        throw Detail::ShortWrite{};
}

void writeAll(QIODevice& device, const QByteArray& bytes, const QString& failedMessage) {
    if (device.write(bytes) != bytes.size())
        throw AppError(failedMessage);
}

} // namespace SafeWrite
