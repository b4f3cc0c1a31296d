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
// is thrown and an existing target keeps its bytes (except in that in-place case).
namespace SafeWrite {

inline const QString kFailedToSave = QStringLiteral("Failed to Save Stream");

// Hands the open file to `write`, which puts the whole content into it and throws AppError on
// a failed write (writeAll does both). A failed final flush or rename gives `failedMessage`.
void writeFile(const QString& path, const std::function<void(QFileDevice&)>& write,
               const QString& failedMessage = kFailedToSave);
// The file holding exactly `bytes`.
void writeFile(const QString& path, const QByteArray& bytes);

// Writes `bytes` to `device` whole; throws AppError(`failedMessage`) when it cannot.
void writeAll(QIODevice& device, const QByteArray& bytes,
              const QString& failedMessage = kFailedToSave);

} // namespace SafeWrite
