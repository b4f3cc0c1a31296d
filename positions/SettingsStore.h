#pragma once

#include "positions/SettingsBackend.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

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
    // The value at `key` ('/' between levels), the pending changes over the stored ones.
    QVariant value(const QString& key) const;

    // The changes not yet written, kept apart so that the store is written only by Flush.
    QList<SettingsBackend::Change> m_pending;
    std::unique_ptr<SettingsBackend> m_backend;
};
