// The safe write where there is no POSIX (Windows): Qt's own files. A replaced file goes
// through QSaveFile (a new file renamed over the target); a file that may replace none is made
// beside the target and renamed to its name, which Qt refuses where the name exists. The
// folder of a batch is kept by its path.

#include "documents/SafeWrite.h"

#include "documents/AppError.h"
#include "documents/SafeWriteDetail.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>

namespace SafeWrite {

using namespace Detail;

struct OutputFolder::Handle {
    QString path;
};

namespace {

using Writer = std::function<void(QFileDevice&)>;

// Why writing `path` failed, from what the folder and the disk show now.
QString reasonOf(const QString& path) {
    return reasonSeen(path);
}

// Runs `write` on `file` and flushes it; false when a write or the flush failed.
bool writeContent(QFileDevice& file, const Writer& write) {
    try {
        write(file);
    } catch (const ShortWrite&) {
        return false;
    }
    return file.flush();
}

} // namespace

OutputFolder::OutputFolder(const QString& path) : m_path(path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        throw AppError(folderIsALink(path, info.symLinkTarget()));
    if (!info.isDir())
        throw AppError(folderMissing(path));
    m_handle = std::make_shared<const Handle>(Handle{info.absoluteFilePath()});
}

void writeFile(const Target& target, const Writer& write, const Messages& messages) {
    const QString& shown = target.path();
    const QString folder = target.folder() ? target.folder()->path : target.folderPath();
    const QString path = QDir(folder).filePath(target.name());
    const QFileInfo info(path);
    if (info.isSymLink())
        throw AppError(filled(messages.cannotCreate, shown, linkRefused()));
    if (info.exists() && !info.isFile())
        throw AppError(filled(messages.cannotCreate, shown, notAFile()));
    if (info.exists() && target.replace() == Replace::Never)
        throw AppError(filled(messages.cannotCreate, shown, nameTaken()));

    if (target.replace() == Replace::Allowed) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw AppError(filled(messages.cannotCreate, shown, reasonOf(path)));
        if (!writeContent(file, write) || !file.commit())
            throw AppError(filled(messages.failed, shown, reasonOf(path)));
        return;
    }
    QTemporaryFile file(QDir(folder).filePath(QLatin1Char('.') + target.name() +
                                              QStringLiteral(".XXXXXX.veldoran.tmp")));
    if (!file.open())
        throw AppError(filled(messages.cannotCreate, shown, reasonOf(path)));
    if (!writeContent(file, write))
        throw AppError(filled(messages.failed, shown, reasonOf(path)));
    file.close();
    if (!file.rename(path)) // Qt renames onto no existing file
        throw AppError(filled(messages.cannotCreate, shown,
                              QFileInfo::exists(path) ? nameTaken() : reasonOf(path)));
    file.setAutoRemove(false);
}

} // namespace SafeWrite
