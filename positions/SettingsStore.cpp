/*
 * Reads answer from the pending changes over the backend's stored values, while WriteFloat and
 * DeleteKey only append to that pending list, and Flush hands the whole list to the backend in one
 * write. Every public call first asks the backend whether it is usable, so a store that cannot be
 * used is neither read for defaults nor written. Key paths with backslashes become '/' keys before
 * any lookup or change.
 */
#include "positions/SettingsStore.h"

#include "documents/AppError.h"
#include "positions/Extended80.h"
#include "positions/SettingsBackend.h"

#include <QFileInfo>

namespace {

// The store's keys separate levels with '/'; our paths use the registry's backslash.
QString settingsKey(const QString& keyPath) {
    return QString(keyPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

SettingsStore::SettingsStore() : m_backend(SettingsBackend::user()) {}

SettingsStore::SettingsStore(const QString& fileName)
    : m_backend(SettingsBackend::iniFile(fileName)) {}

SettingsStore::~SettingsStore() = default;

void SettingsStore::requireReadable() const {
    const QString unusable = m_backend->unusable();
    if (!unusable.isEmpty())
        throw AppError(QStringLiteral("No se pueden usar las posiciones guardadas en «%1»: %2. "
                                      "El archivo no se modifica; corríjalo o muévalo.")
                           .arg(QFileInfo(location()).absoluteFilePath(), unusable));
}

QVariant SettingsStore::value(const QString& key) const {
    // Searching newest first makes the last change win: after WriteFloat("A\B\c") then
    // DeleteKey("A"), the key "A/B/c" reads as none through the prefix test below, and a later
    // WriteFloat of it shows again.
    for (auto change = m_pending.crbegin(); change != m_pending.crend(); ++change) {
        if (change->key == key)
            return change->value; // invalid after a removal
        if (!change->value.isValid() && key.startsWith(change->key + QLatin1Char('/')))
            return QVariant(); // a removed group held it
    }
    return m_backend->value(key);
}

double SettingsStore::ReadFloat(const QString& keyPath, double defaultValue) const {
    requireReadable();
    const QVariant value = this->value(settingsKey(keyPath));
    if (!value.isValid())
        return defaultValue;
    // Anything but a QByteArray of exactly 10 bytes is refused here, before decode sees it; a
    // registry value of another type arrives as a string and lands in this error.
    if (value.typeId() != QMetaType::QByteArray || value.toByteArray().size() != 10)
        throw AppError(
            QStringLiteral("El valor guardado en \"%1\" no es un número de posición válido "
                           "(se esperaban 10 bytes)")
                .arg(keyPath));
    return extended80::decode(value.toByteArray());
}

void SettingsStore::WriteFloat(const QString& keyPath, double value) {
    requireReadable();
    m_pending.append({settingsKey(keyPath), extended80::encode(value)});
}

void SettingsStore::DeleteKey(const QString& keyPath) {
    requireReadable();
    m_pending.append({settingsKey(keyPath), QVariant()});
}

void SettingsStore::Flush() {
    requireReadable();
    // std::exchange empties m_pending before the backend writes, so when write throws the pending
    // changes are already gone.
    m_backend->write(std::exchange(m_pending, {}));
}

QString SettingsStore::location() const {
    return m_backend->location();
}
