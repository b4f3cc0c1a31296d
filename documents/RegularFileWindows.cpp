// Opening a file for reading on Windows: a name Windows keeps for a device (CON, NUL, COM1...)
// is refused before it is opened, as the open itself could wait on the device; anything the
// open reaches that is not a file on a disk (a pipe, a console) is refused after.

#include "documents/RegularFile.h"

#include "documents/ReadFailure.h"
#include "documents/WindowsNames.h"

#include <QFile>
#include <QFileInfo>
#include <io.h>
#include <windows.h>

void RegularFile::open(QFile& file, const QString& path) {
    const QFileInfo info(path);
    if (WindowsNames::isDevice(info.fileName()))
        throw FileRefused(path, QStringLiteral("es el nombre de un dispositivo, no un archivo"));
    if (info.exists() && !info.isFile())
        throw FileRefused(path, info.isDir() ? QStringLiteral("es una carpeta, no un archivo")
                                             : QStringLiteral("no es un archivo común"));
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileRefused(path, readFailureReason(path));
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) {
        file.close();
        throw FileRefused(path, QStringLiteral("no es un archivo común"));
    }
}
