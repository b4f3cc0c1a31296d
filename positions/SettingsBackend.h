#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// Where the settings store keeps its values: an INI file, or the per-user registry on Windows.
// A key is a path with '/' between its levels, its last level the value's name.
class SettingsBackend {
public:
    // A change to write: a value set, or (an invalid value) a key removed with all below it.
    struct Change {
        QString key;
        QVariant value;
    };

    virtual ~SettingsBackend() = default;

    // Where the values live, for messages: a file's path, or the registry key.
    virtual QString location() const = 0;
    // Why the values cannot be used (read nor written); empty when they can.
    virtual QString unusable() const = 0;
    // The value at `key` as stored: its bytes as a QByteArray, something else for a value of
    // another type, an invalid QVariant for none.
    virtual QVariant value(const QString& key) const = 0;
    // Writes `changes` in order, with what other copies of the program wrote meanwhile; raises
    // an AppError, the stored values as they were, when that fails.
    virtual void write(const QList<Change>& changes) = 0;

    // The store kept in the INI file `path`.
    static std::unique_ptr<SettingsBackend> iniFile(const QString& path);
    // The user's store on this system.
    static std::unique_ptr<SettingsBackend> user();
};
