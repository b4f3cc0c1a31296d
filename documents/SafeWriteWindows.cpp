// The safe write on Windows. The new content goes to a hidden file of ours beside the target,
// made with CREATE_NEW and held open without sharing (but for the rename) while it is written
// and flushed (FlushFileBuffers); only then does it take the target's name, by MoveFileExW with
// MOVEFILE_WRITE_THROUGH (and MOVEFILE_REPLACE_EXISTING where the target may be replaced,
// else the move fails when the name exists). A file of ours that no writer holds open was left
// by a killed writer, and the next write into that folder removes it. A folder of a batch is
// held open without delete sharing, so that its path names it until the batch ends.
//
// A target that is a reparse point (a symbolic link or a junction), a folder, read-only, or a
// name Windows keeps for a device (CON, NUL, COM1...) is refused before anything is written.

#include "documents/SafeWrite.h"

#include "documents/AppError.h"
#include "documents/SafeWriteDetail.h"
#include "documents/WindowsNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <optional>
#include <windows.h>

namespace SafeWrite {

using namespace Detail;

struct OutputFolder::Handle {
    Handle(HANDLE opened, const QString& native) : handle(opened), path(native) {}
    ~Handle() { CloseHandle(handle); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    const HANDLE handle;
    const QString path; // the folder, as Windows writes it
};

namespace {

using Writer = std::function<void(QFileDevice&)>;

std::wstring wide(const QString& text) {
    return QDir::toNativeSeparators(text).toStdWString();
}

// Why writing `path` failed, in the user's words: from the system's error code of the call
// that failed (0 when unknown), or else from what the folder and the disk show now.
QString reasonOf(DWORD error, const QString& path) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return QStringLiteral("el disco está lleno");
    case ERROR_WRITE_PROTECT:
        return QStringLiteral("el disco es de solo lectura");
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("no hay permiso para escribir allí");
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return QStringLiteral("otro programa tiene el archivo abierto");
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return nameTaken();
    default:
        break;
    }
    return reasonSeen(path);
}

// The system's error behind a failed write through `file`: a full disk is told by Qt as a
// resource error, or by the C library's errno, where the system's own code may be gone.
DWORD writeError(const QFileDevice& file) {
    if (file.error() == QFileDevice::ResourceError || errno == ENOSPC)
        return ERROR_DISK_FULL;
    return GetLastError();
}

// The name of a file of ours in the making: ".carta.pdf.k3j9x2tq.veldoran.tmp", recognisable
// as ours by its ending.
const wchar_t kOursPattern[] = L".*.veldoran.tmp";

QString nameInTheMaking(const QString& name) {
    return QLatin1Char('.') + name.left(120) + QLatin1Char('.') +
           QString::number(QRandomGenerator::global()->generate64(), 36) +
           QStringLiteral(".veldoran.tmp");
}

// Removes the files of ours that killed writers left in `folder`: those no writer holds open.
// Opening one without sharing fails while its writer has it.
void removeLeftovers(const QString& folder) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((wide(folder) + L"\\" + kOursPattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const std::wstring path = wide(folder) + L"\\" + found.cFileName;
        const HANDLE file =
            CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                        FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Opens the folder `path` and holds it: it cannot be renamed or removed while open. A link is
// followed only with `followLink`. INVALID_HANDLE_VALUE and GetLastError() when it cannot.
HANDLE openFolder(const QString& path, bool followLink) {
    return CreateFileW(wide(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT),
                       nullptr);
}

// The new file, made with CREATE_NEW under a name of ours; its path in `made`.
HANDLE createNew(const QString& folder, const QString& name, DWORD attributes, QString& made) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = QDir(folder).filePath(nameInTheMaking(name));
        const HANDLE file =
            CreateFileW(wide(made).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                        CREATE_NEW, attributes | FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Runs `write` on `file` through a QFile, then checks the flush to the system and to the
// disk. The system's error of what failed (0 when unknown), or nothing when all went well.
// A failure of the writer's own (an AppError) passes on. `file` stays open.
std::optional<DWORD> writeContent(HANDLE file, const Writer& write) {
    HANDLE copy = INVALID_HANDLE_VALUE;
    if (!DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return GetLastError();
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(copy);
        return DWORD(0);
    }
    std::optional<DWORD> failed;
    {
        QFile device;
        if (!device.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
            _close(fd);
            return DWORD(0);
        }
        SetLastError(ERROR_SUCCESS);
        errno = 0;
        try {
            write(device);
        } catch (const ShortWrite&) {
            failed = writeError(device);
        } catch (...) {
            device.close();
            _close(fd);
            throw;
        }
        if (!failed && !device.flush())
            failed = writeError(device);
        device.close();
    }
    _close(fd);
    if (!failed && !FlushFileBuffers(file))
        failed = GetLastError();
    return failed;
}

} // namespace

OutputFolder::OutputFolder(const QString& path) : m_path(path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const HANDLE folder = openFolder(absolute, false);
    if (folder == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            throw AppError(folderMissing(path));
        throw AppError(folderUnusable(path, reasonOf(error, path)));
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(folder, &info)) {
        const DWORD error = GetLastError();
        CloseHandle(folder);
        throw AppError(folderUnusable(path, reasonOf(error, path)));
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        CloseHandle(folder);
        const QFileInfo link(path);
        throw AppError(
            folderIsALink(path, link.isSymLink() ? link.symLinkTarget() : link.junctionTarget()));
    }
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(folder);
        throw AppError(folderMissing(path));
    }
    m_handle = std::make_shared<const Handle>(folder, QDir::toNativeSeparators(absolute));
    removeLeftovers(absolute);
}

void writeFile(const Target& target, const Writer& write, const Messages& messages) {
    const QString& shown = target.path();
    const auto cannotCreate = [&](const QString& reason) {
        return AppError(filled(messages.cannotCreate, shown, reason));
    };
    // The batch's folder, or the target's, held for this write alone.
    std::optional<OutputFolder::Handle> ownFolder;
    QString folder;
    if (target.folder()) {
        folder = target.folder()->path;
    } else {
        folder = QFileInfo(target.folderPath()).absoluteFilePath();
        const HANDLE opened = openFolder(folder, true);
        if (opened == INVALID_HANDLE_VALUE)
            throw cannotCreate(reasonOf(GetLastError(), shown));
        ownFolder.emplace(opened, folder);
        removeLeftovers(folder);
    }

    if (target.name().isEmpty()) // a path that ends in a folder
        throw cannotCreate(notAFile());
    if (WindowsNames::unusable(target.name()))
        throw cannotCreate(nameUnusable());
    const QString path = QDir(folder).filePath(target.name());
    const DWORD earlier = GetFileAttributesW(wide(path).c_str());
    const bool exists = earlier != INVALID_FILE_ATTRIBUTES;
    if (exists && (earlier & FILE_ATTRIBUTE_REPARSE_POINT))
        throw cannotCreate(linkRefused());
    if (exists && (earlier & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        throw cannotCreate(notAFile());
    if (exists && target.replace() == Replace::Never)
        throw cannotCreate(nameTaken());
    if (exists && (earlier & FILE_ATTRIBUTE_READONLY))
        throw cannotCreate(readOnlyRefused());

    // A replaced file's hidden and system marks stay.
    const DWORD kept = exists ? earlier & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM) : 0;
    QString made;
    const HANDLE file = createNew(folder, target.name(), kept, made);
    if (file == INVALID_HANDLE_VALUE)
        throw cannotCreate(reasonOf(GetLastError(), shown));
    const auto discard = [&] {
        CloseHandle(file);
        DeleteFileW(wide(made).c_str());
    };
    std::optional<DWORD> failed;
    try {
        failed = writeContent(file, write);
    } catch (...) {
        discard();
        throw;
    }
    if (failed) {
        // Said while the new file still holds its place, so a disk it filled shows full.
        const QString reason = reasonOf(*failed, shown);
        discard();
        throw AppError(filled(messages.failed, shown, reason));
    }
    const DWORD replace = target.replace() == Replace::Allowed ? MOVEFILE_REPLACE_EXISTING : 0;
    if (!MoveFileExW(wide(made).c_str(), wide(path).c_str(), replace | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        discard();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            throw cannotCreate(nameTaken());
        throw AppError(filled(messages.failed, shown, reasonOf(error, shown)));
    }
    CloseHandle(file);
}

} // namespace SafeWrite
