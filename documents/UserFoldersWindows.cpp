// The user's folders on Windows: the roaming and the local application data, as the system
// names them (Qt's generic locations are both the local one).

#include "documents/UserFolders.h"

#include <QDir>
#include <QStandardPaths>
#include <shlobj.h>
#include <windows.h>

namespace UserFolders {

namespace {

// The known folder `id`; empty when the system has none.
QString knownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return folder;
}

} // namespace

QString settings() {
    QString roaming = knownFolder(FOLDERID_RoamingAppData);
    if (roaming.isEmpty())
        roaming = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(roaming).filePath(QStringLiteral("VELDORAN"));
}

QString recovery() {
    QString local = knownFolder(FOLDERID_LocalAppData);
    if (local.isEmpty())
        local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(local).filePath(QStringLiteral("VELDORAN/recuperacion"));
}

} // namespace UserFolders
