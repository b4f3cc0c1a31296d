#include "documents/AppError.h"
#include "documents/DocumentFile.h"
#include "documents/ReadFailure.h"
#include "documents/SafeWrite.h"
#include "positions/SettingsBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {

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

// The store kept in an INI file, written only through the one safe write.
class IniSettings : public SettingsBackend {
public:
    explicit IniSettings(const QString& path) : m_path(path) {
        m_unusable = unreadable(path);
        // A file that cannot be used is never handed to QSettings: the store then holds
        // nothing, and every use says why.
        m_settings = std::make_unique<QSettings>(m_unusable.isEmpty() ? path : QString(),
                                                 QSettings::IniFormat);
        if (m_unusable.isEmpty() && m_settings->status() != QSettings::NoError)
            m_unusable = QStringLiteral("no es un archivo de configuración (INI)");
    }
    QString location() const override { return m_path; }
    QString unusable() const override { return m_unusable; }
    QVariant value(const QString& key) const override { return m_settings->value(key); }
    void write(const QList<Change>& changes) override;

private:
    QString m_path;
    QString m_unusable;
    std::unique_ptr<QSettings> m_settings;
};

void IniSettings::write(const QList<Change>& changes) {
    const QString path = m_path;
    // QSettings never writes the store's file itself: its save does not notice a failed last
    // write (a full disk), and would leave the file cut short. Qt's own INI text is made in a
    // scratch file, read back whole to be sure of it, and written through the safe write.
    // The lock QSettings itself takes on the file, so that another copy of the program does
    // not write between this read and the write below.
    QDir().mkpath(QFileInfo(path).absolutePath()); // a first save makes the folder
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.tryLock(5000);
    m_settings->sync(); // nothing pending here, so this only reads what is on disk now
    const QString failed = QStringLiteral("No se pudieron guardar las posiciones en «%1»: %2. "
                                          "Las posiciones guardadas antes quedan como estaban.");
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw AppError(failed.arg(path, QStringLiteral("no se pudo crear una carpeta "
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
            throw AppError(failed.arg(path, QStringLiteral("no hay espacio para prepararlas")));
        text = file.readAll();
    }
    const QString copy = scratch.filePath(QStringLiteral("check.conf"));
    SafeWrite::writeFile(copy, text);
    if (!holdsExactly(QSettings(copy, QSettings::IniFormat), keys))
        throw AppError(failed.arg(path, QStringLiteral("no hay espacio para prepararlas")));
    SafeWrite::writeFile(path, text);
    m_settings->sync(); // reads the new file
}

} // namespace

std::unique_ptr<SettingsBackend> SettingsBackend::iniFile(const QString& path) {
    return std::make_unique<IniSettings>(path);
}
