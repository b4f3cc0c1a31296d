// The user's settings store where there is no registry: VELDORAN.conf in the user's
// configuration folder (where QSettings puts an organisation's settings).

#include "positions/SettingsBackend.h"

#include <QDir>
#include <QStandardPaths>

std::unique_ptr<SettingsBackend> SettingsBackend::user() {
    return iniFile(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                       .filePath(QStringLiteral("VELDORAN.conf")));
}
