#include "SafeWrite.h"

#include "AppError.h"

#include <QSaveFile>

namespace SafeWrite {

void writeFile(const QString& path, const std::function<void(QFileDevice&)>& write,
               const QString& failedMessage) {
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    write(file);
    // QSaveFile::commit does not report a failed flush of its last buffered block: the flush
    // is made and checked first.
    if (!file.flush() || !file.commit())
        throw AppError(failedMessage);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    writeFile(path, [&bytes](QFileDevice& device) { writeAll(device, bytes); });
}

void writeAll(QIODevice& device, const QByteArray& bytes, const QString& failedMessage) {
    if (device.write(bytes) != bytes.size())
        throw AppError(failedMessage);
}

} // namespace SafeWrite
