// The user's folders on Linux: the XDG configuration and data folders.

#include "documents/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace UserFolders {

QString settings() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("VELDORAN"));
}

QString recovery() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("VELDORAN/recuperacion"));
}

} // namespace UserFolders
