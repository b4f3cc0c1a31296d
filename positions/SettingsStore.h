#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

// The per-user store of the field positions, organisation "VELDORAN": the registry key
// HKEY_CURRENT_USER\Software\VELDORAN on Windows, the user's configuration folder
// (XDG_CONFIG_HOME) elsewhere. A value's path is a key path with backslashes, its last
// component the value's name: "Telegrama\CartaDocumentoCA\RemitenteT_izq". Every value is a
// number in the 10-byte extended encoding. Changes are kept until Flush writes them, with
// whatever other copies of the program wrote meanwhile, through the one safe write: the file
// is replaced whole, so a crash or a full disk during a write leaves the earlier values.
class SettingsStore {
public:
    // The user's store.
    SettingsStore();
    // The store kept in one settings file (an INI file), for tests and checks.
    explicit SettingsStore(const QString& fileName);
    ~SettingsStore();

    // A store whose file cannot be read as settings (it is no INI text, a folder, or not
    // readable) is never used for defaults nor written over: every read and write raises an
    // AppError naming the file.
    //
    // The number at `keyPath`, or `defaultValue` where there is none. A value of another
    // type or size raises an AppError naming the path.
    double ReadFloat(const QString& keyPath, double defaultValue) const;
    // Stores `value` at `keyPath`, creating the keys on the way.
    void WriteFloat(const QString& keyPath, double value);
    // Removes a key with every value and key below it.
    void DeleteKey(const QString& keyPath);
    // Writes what is pending to the store, through the one safe write; raises an AppError
    // when that fails, and then the store's file keeps its bytes and the changes are dropped.
    void Flush();

    // Where the store lives (a file, or the registry path on Windows).
    QString location() const;

private:
    // Raises the AppError of an unreadable store, if this one is.
    void requireReadable() const;
    // The value at `key` (QSettings's path), the pending changes over the file's.
    QVariant value(const QString& key) const;

    // A change not yet written: a value set, or (an invalid value) a key removed with all
    // below it. They are kept apart, so that QSettings never writes the file itself.
    struct Change {
        QString key;
        QVariant value;
    };
    QList<Change> m_pending;
    std::unique_ptr<QSettings> m_settings;
    QString m_location;
    QString m_unreadable; // why the store's file cannot be used, found when it is opened
};
