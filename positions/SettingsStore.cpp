#include "SettingsStore.h"

#include "AppError.h"
#include "Extended80.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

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

// Why the settings' file cannot be used as the store: a folder, unreadable, or no INI text
// (Qt's reader takes almost anything, and would then give defaults and write over it). Empty
// when it can (also when there is no file yet).
QString unreadable(const QSettings& settings) {
#ifdef Q_OS_WIN
    Q_UNUSED(settings);
    return QString();
#else
    const QFileInfo info(settings.fileName());
    if (info.isDir())
        return QStringLiteral("es una carpeta");
    if (!info.exists())
        return QString();
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no hay permiso para leerlo");
    // Far more than the positions of four forms take.
    const QByteArray bytes = file.read(16 * 1024 * 1024 + 1);
    if (bytes.size() > 16 * 1024 * 1024)
        return QStringLiteral("es demasiado grande para ser el archivo de posiciones");
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError() || bytes.contains('\0'))
        return QStringLiteral("no es un archivo de configuración (INI)");
    int number = 0;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        ++number;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')) ||
            (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) ||
            line.indexOf(QLatin1Char('=')) > 0)
            continue;
        return QStringLiteral("no es un archivo de configuración (INI): la línea %1 no lo es")
            .arg(number);
    }
    if (settings.status() != QSettings::NoError)
        return QStringLiteral("no es un archivo de configuración (INI)");
    return QString();
#endif
}

} // namespace

SettingsStore::SettingsStore()
    : m_settings(userSettings()), m_unreadable(unreadable(*m_settings)) {}

SettingsStore::SettingsStore(const QString& fileName)
    : m_settings(std::make_unique<QSettings>(fileName, QSettings::IniFormat)),
      m_unreadable(unreadable(*m_settings)) {}

SettingsStore::~SettingsStore() = default;

void SettingsStore::requireReadable() const {
    if (!m_unreadable.isEmpty())
        throw AppError(QStringLiteral("No se pueden usar las posiciones guardadas en «%1»: %2. "
                                      "El archivo no se modifica; corríjalo o muévalo.")
                           .arg(QFileInfo(location()).absoluteFilePath(), m_unreadable));
}

double SettingsStore::ReadFloat(const QString& keyPath, double defaultValue) const {
    requireReadable();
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
    requireReadable();
    m_settings->setValue(settingsKey(keyPath), extended80::encode(value));
}

void SettingsStore::DeleteKey(const QString& keyPath) {
    requireReadable();
    m_settings->remove(settingsKey(keyPath));
}

void SettingsStore::Flush() {
    requireReadable();
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw AppError(
            QStringLiteral("No se pudieron guardar las posiciones en \"%1\"").arg(location()));
}

QString SettingsStore::location() const {
    return m_settings->fileName();
}
