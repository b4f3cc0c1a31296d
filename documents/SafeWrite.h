#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QFileDevice;
class QIODevice;

// The one way the program writes a file: the content goes to a new file beside the target, and
// only a complete, synced file takes the target's name (keeping a replaced file's permissions,
// owner and group). A symbolic link or anything but a regular file is refused, never written
// through. Every failure throws AppError naming the file and the reason, and leaves an existing
// target as it was.
namespace SafeWrite {

// The texts of a failure: `cannotCreate` when the file cannot be made ("%1" the file, "%2"
// the reason), `failed` when writing it fails ("%1" and "%2" likewise, where it has them).
struct Messages {
    QString cannotCreate;
    QString failed;
};
// The program's own: "No se pudo crear «…»: …", "No se pudo escribir «…»: …".
Messages spanishMessages();

// Whether a write may take the place of a file that already has its name. With `Never` the
// file is put in place by a step that fails when the name exists, so that of two programs
// writing one name, the second fails instead of replacing the first one's file.
enum class Replace { Allowed, Never };

// A folder opened once for a run of writes (a batch): every file goes into the folder the path
// named when it was opened, even if the path is meanwhile swapped for a link or another folder.
// Opening it removes what killed writers of this program left there. Copies share the folder;
// usable from several threads.
class OutputFolder {
public:
    // Throws AppError when `path` is no folder, cannot be opened, or is a symbolic link (which
    // is not followed, as no link is).
    explicit OutputFolder(const QString& path);
    ~OutputFolder();
    OutputFolder(const OutputFolder&);
    OutputFolder& operator=(const OutputFolder&);

    const QString& path() const { return m_path; }
    // The path of the file `name` in the folder, for messages.
    QString filePath(const QString& name) const;

    struct Handle; // the platform's open folder

private:
    friend class Target;
    QString m_path;
    std::shared_ptr<const Handle> m_handle;
};

// Where one file goes: a path, its folder opened for this write alone and an existing file
// replaced; or a name in an OutputFolder, replaced only where allowed.
class Target {
public:
    Target(const QString& path); // NOLINT(google-explicit-constructor): a path is a target
    Target(const OutputFolder& folder, const QString& name, Replace replace);

    // The file's path, as messages name it.
    const QString& path() const { return m_shown; }
    const QString& name() const { return m_name; }
    Replace replace() const { return m_replace; }
    // The folder, or null when it is opened by the write itself.
    const OutputFolder::Handle* folder() const { return m_folder.get(); }
    // The folder's path.
    const QString& folderPath() const { return m_folderPath; }

private:
    QString m_folderPath;
    QString m_name;
    QString m_shown;
    Replace m_replace = Replace::Allowed;
    std::shared_ptr<const OutputFolder::Handle> m_folder;
};

// Hands the open file to `write`, which puts the whole content into it (writeAll) and may
// throw AppError for a failure of its own.
void writeFile(const Target& target, const std::function<void(QFileDevice&)>& write,
               const Messages& messages = spanishMessages());
// The file holding exactly `bytes`.
void writeFile(const Target& target, const QByteArray& bytes);

// Writes `bytes` to `device` whole; a short write is reported by writeFile with the reason.
void writeAll(QIODevice& device, const QByteArray& bytes);
// The same, throwing AppError(`failedMessage`) when it cannot.
void writeAll(QIODevice& device, const QByteArray& bytes, const QString& failedMessage);

} // namespace SafeWrite
