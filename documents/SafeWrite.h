#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QFileDevice;
class QIODevice;

// The one way the program writes a file: the content goes to a new file beside the target,
// every write and the final flush are checked, and only a complete file is synced and renamed
// over the target. Where the folder allows no new file but the target itself is writable, the
// target is written in place, with the same checks. A target that is a symbolic link or not a
// regular file (a device, a pipe, a folder) is refused before anything is written: a link is
// never followed to write elsewhere, and a device stays a device. On any failure an AppError
// is thrown, naming the file and the reason (the disk is full, no permission, a read-only
// disk, a folder that does not exist), and an existing target keeps its bytes (except in that
// in-place case).
namespace SafeWrite {

// The texts of a failure: `cannotCreate` when the file cannot be made ("%1" the file, "%2"
// the reason), `failed` when writing it fails ("%1" and "%2" likewise, where it has them).
struct Messages {
    QString cannotCreate;
    QString failed;
};
// The program's own: "No se pudo crear «…»: …", "No se pudo escribir «…»: …".
Messages spanishMessages();

// The document file's texts, as its format has them.
inline const QString kFailedToSave = QStringLiteral("Failed to Save Stream");

// Hands the open file to `write`, which puts the whole content into it (writeAll) and may
// throw AppError for a failure of its own.
void writeFile(const QString& path, const std::function<void(QFileDevice&)>& write,
               const Messages& messages = spanishMessages());
// The file holding exactly `bytes`.
void writeFile(const QString& path, const QByteArray& bytes);

// Writes `bytes` to `device` whole; a short write is reported by writeFile with the reason.
void writeAll(QIODevice& device, const QByteArray& bytes);
// The same, throwing AppError(`failedMessage`) when it cannot.
void writeAll(QIODevice& device, const QByteArray& bytes, const QString& failedMessage);

} // namespace SafeWrite
