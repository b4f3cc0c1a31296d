#include "SettingsStore.h"

#include "AppError.h"
#include "Extended80.h"
#include "SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>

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

QVariant SettingsStore::value(const QString& key) const {
    for (auto change = m_pending.crbegin(); change != m_pending.crend(); ++change) {
        if (change->key == key)
            return change->value; // invalid after a removal
        if (!change->value.isValid() && key.startsWith(change->key + QLatin1Char('/')))
            return QVariant(); // a removed group held it
    }
    return m_settings->value(key);
}

double SettingsStore::ReadFloat(const QString& keyPath, double defaultValue) const {
    requireReadable();
    const QVariant value = this->value(settingsKey(keyPath));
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
    m_pending.append({settingsKey(keyPath), extended80::encode(value)});
}

void SettingsStore::DeleteKey(const QString& keyPath) {
    requireReadable();
    m_pending.append({settingsKey(keyPath), QVariant()});
}

namespace {

void apply(QSettings& settings, const QString& key, const QVariant& value) {
    if (value.isValid())
        settings.setValue(key, value);
    else
        settings.remove(key);
}

// The settings `keys` hold, as `settings` reads them.
bool holdsExactly(const QSettings& settings, const QMap<QString, QVariant>& keys) {
    if (settings.status() != QSettings::NoError || settings.allKeys().size() != keys.size())
        return false;
    for (auto key = keys.cbegin(); key != keys.cend(); ++key)
        if (settings.value(key.key()) != key.value())
            return false;
    return true;
}

} // namespace

void SettingsStore::Flush() {
    requireReadable();
    const QList<Change> changes = std::exchange(m_pending, {});
#ifdef Q_OS_WIN
    for (const Change& change : changes)
        apply(*m_settings, change.key, change.value);
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw AppError(
            QStringLiteral("No se pudieron guardar las posiciones en \"%1\"").arg(location()));
#else
    // QSettings never writes the store's file itself: its save does not notice a failed last
    // write (a full disk), and would leave the file cut short. Qt's own INI text is made in a
    // scratch file, read back whole to be sure of it, and written through the safe write.
    // The lock QSettings itself takes on the file, so that another copy of the program does
    // not write between this read and the write below.
    QDir().mkpath(QFileInfo(location()).absolutePath()); // a first save makes the folder
    QLockFile lock(location() + QStringLiteral(".lock"));
    lock.tryLock(5000);
    m_settings->sync(); // nothing pending here, so this only reads what is on disk now
    const QString failed = QStringLiteral("No se pudieron guardar las posiciones en «%1»: %2. "
                                          "Las posiciones guardadas antes quedan como estaban.");
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw AppError(failed.arg(location(), QStringLiteral("no se pudo crear una carpeta "
                                                             "temporal")));
    QMap<QString, QVariant> keys;
    QByteArray text;
    {
        QSettings draft(scratch.filePath(QStringLiteral("draft.conf")), QSettings::IniFormat);
        for (const QString& key : m_settings->allKeys())
            draft.setValue(key, m_settings->value(key));
        for (const Change& change : changes)
            apply(draft, change.key, change.value);
        for (const QString& key : draft.allKeys())
            keys.insert(key, draft.value(key));
        draft.sync();
        QFile file(draft.fileName());
        if (draft.status() != QSettings::NoError || !file.open(QIODevice::ReadOnly))
            throw AppError(
                failed.arg(location(), QStringLiteral("no hay espacio para prepararlas")));
        text = file.readAll();
    }
    const QString copy = scratch.filePath(QStringLiteral("check.conf"));
    SafeWrite::writeFile(copy, text);
    if (!holdsExactly(QSettings(copy, QSettings::IniFormat), keys))
        throw AppError(failed.arg(location(), QStringLiteral("no hay espacio para prepararlas")));
    SafeWrite::writeFile(location(), text);
    m_settings->sync(); // reads the new file
#endif
}

QString SettingsStore::location() const {
    return m_settings->fileName();
}
