#include "SettingsStore.h"

#include "AppError.h"
#include "Extended80.h"

#include <QSettings>

namespace {

// QSettings separates levels with '/'; our paths use the registry's backslash.
QString settingsKey(const QString& keyPath) {
    return QString(keyPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The user's store: on Windows the registry branch itself, so that the key paths lie
// directly below it; elsewhere VELDORAN.conf in the user's configuration folder.
std::unique_ptr<QSettings> userSettings() {
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\VELDORAN"),
                                       QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("VELDORAN"));
#endif
}

} // namespace

SettingsStore::SettingsStore() : m_settings(userSettings()) {}

SettingsStore::SettingsStore(const QString& fileName)
    : m_settings(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

double SettingsStore::ReadFloat(const QString& keyPath, double defaultValue) const {
    const QVariant value = m_settings->value(settingsKey(keyPath));
    if (!value.isValid())
        return defaultValue;
    if (value.typeId() != QMetaType::QByteArray || value.toByteArray().size() != 10)
        throw AppError(
            QStringLiteral("El valor guardado en \"%1\" no es un número de posición válido "
                           "(se esperaban 10 bytes)")
                .arg(keyPath));
    return extended80::decode(value.toByteArray());
}

void SettingsStore::WriteFloat(const QString& keyPath, double value) {
    m_settings->setValue(settingsKey(keyPath), extended80::encode(value));
}

void SettingsStore::DeleteKey(const QString& keyPath) {
    m_settings->remove(settingsKey(keyPath));
}

void SettingsStore::Flush() {
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw AppError(
            QStringLiteral("No se pudieron guardar las posiciones en \"%1\"").arg(location()));
}

QString SettingsStore::location() const {
    return m_settings->fileName();
}
