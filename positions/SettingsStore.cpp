#include "positions/SettingsStore.h"

#include "documents/AppError.h"
#include "documents/DocumentFile.h"
#include "documents/ReadFailure.h"
#include "documents/SafeWrite.h"
#include "positions/Extended80.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {

// QSettings separates levels with '/'; our paths use the registry's backslash.
QString settingsKey(const QString& keyPath) {
    return QString(keyPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The user's store on Debian: VELDORAN.conf in the user's configuration folder (where
// QSettings puts an organisation's settings).
QString userSettingsFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("VELDORAN.conf"));
}

// Far more than the positions of four forms take.
constexpr qint64 kMaxStoreSize = 16 * 1024 * 1024;

// Why the settings' file cannot be used as the store: no regular file (a folder, a pipe, a
// device), unreadable, too large, or no INI text (Qt's reader takes almost anything, and
// would then give defaults and write over it). Empty when it can (also when there is no file
// yet). Checked before QSettings ever opens the file: it would wait forever on a pipe.
QString unreadable(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QString();
    QByteArray bytes;
    try {
        bytes = DocumentFile::readRegularFile(path, kMaxStoreSize);
    } catch (const FileRefused& refused) {
        return refused.reason();
    }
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
    return QString();
}

} // namespace

#ifdef Q_OS_WIN
// On Windows the registry branch itself, so that the key paths lie directly below it.
SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(
          QStringLiteral("HKEY_CURRENT_USER\\Software\\VELDORAN"), QSettings::NativeFormat)),
      m_location(m_settings->fileName()) {}
#else
SettingsStore::SettingsStore() : SettingsStore(userSettingsFile()) {}
#endif

SettingsStore::SettingsStore(const QString& fileName) : m_location(fileName) {
    m_unreadable = unreadable(fileName);
    // A file that cannot be used is never handed to QSettings: the store then holds nothing,
    // and every use says why.
    m_settings = std::make_unique<QSettings>(m_unreadable.isEmpty() ? fileName : QString(),
                                             QSettings::IniFormat);
    if (m_unreadable.isEmpty() && m_settings->status() != QSettings::NoError)
        m_unreadable = QStringLiteral("no es un archivo de configuración (INI)");
}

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
    return m_location;
}
