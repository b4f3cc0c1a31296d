// The safe write on Linux and other POSIX systems: every file is made and put in place relative
// to its folder's open handle.
//
// The new content goes to an unnamed file in the target's folder (O_TMPFILE), linked under the
// target's name only once it is complete: a writer killed on the way leaves nothing. Where the
// file system has no unnamed files, it goes to a hidden file of ours, locked (flock) for as long
// as its writer works on it; one left unlocked was left by a killed writer, and the next write
// into that folder removes it.
//
// QSaveFile is not used: Qt 6.4's commit() reports neither a failed flush of the last buffered
// block nor a failed sync or close (where a network disk tells of a full disk), and each of
// those would put a cut file in place of the earlier one.

#include "documents/SafeWrite.h"

#include "documents/AppError.h"
#include "documents/SafeWriteDetail.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace SafeWrite {

using namespace Detail;

// An open folder. O_PATH where there is one: a folder the user may write but not list is still
// written.
struct OutputFolder::Handle {
    explicit Handle(int descriptor) : fd(descriptor) {}
    ~Handle() { ::close(fd); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    const int fd;
};

namespace {

using Writer = std::function<void(QFileDevice&)>;

#ifdef O_PATH
constexpr int kFolderAccess = O_PATH;
#else
constexpr int kFolderAccess = O_RDONLY;
#endif

// A descriptor, closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    explicit operator bool() const { return m_fd >= 0; }
    // Closes it now: 0, or the errno of a failed close (where a network disk reports a full
    // disk).
    int close() {
        if (m_fd < 0)
            return 0;
        return ::close(std::exchange(m_fd, -1)) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

QByteArray encoded(const QString& text) {
    return QFile::encodeName(text);
}

// Why writing `path` failed, in the user's words rather than the system's English: from the
// error of the call that failed (`error`, an errno value, 0 when unknown), or else from what
// the folder and the disk show now.
QString reasonOf(int error, const QString& path) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("el disco está lleno");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso para escribir allí");
    case EEXIST:
        return nameTaken();
    default:
        break;
    }
    return reasonSeen(path);
}

// The errno value behind a QFile's failure: a full disk is told by Qt as a resource error.
int errorOf(const QFileDevice& file, int error) {
    if (file.error() == QFileDevice::ResourceError)
        return ENOSPC;
    return error;
}

// The name of a file of ours in the making: ".carta.pdf.k3j9x2tq.veldoran.tmp", hidden, and
// recognisable as ours by its ending.
const char kOursEnding[] = ".veldoran.tmp";

QByteArray nameInTheMaking(const QString& name) {
    // Cut short, so that the longest name a folder takes still leaves room for the rest.
    return encoded(QLatin1Char('.') + name.left(120) + QLatin1Char('.') +
                   QString::number(QRandomGenerator::global()->generate64(), 36)) +
           kOursEnding;
}

bool isOurs(const char* name) {
    const size_t length = std::strlen(name);
    const size_t ending = sizeof kOursEnding - 1;
    return name[0] == '.' && length > ending + 1 &&
           std::strcmp(name + length - ending, kOursEnding) == 0;
}

// Removes the files of ours that killed writers left in `folder`: those no writer holds locked.
// A writer locks its file from its creation until it is in place or removed.
void removeLeftovers(int folder) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return; // a folder the user may not list keeps what it has
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (!isOurs(entry->d_name))
            continue;
        const Fd file(
            ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        struct stat named {};
        if (!file || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue; // not a file, or its writer is at work
        // Removed only if the name still is that file.
        if (::fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

// Unnamed files are linked into place through /proc.
bool canLinkUnnamed() {
    static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
    return procMounted;
}

// A new unnamed file in `folder`, made with the permissions a new file gets (read and write
// for all, less the user's umask).
Fd createUnnamed(int folder) {
#ifdef O_TMPFILE
    if (canLinkUnnamed())
        return Fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
#else
    Q_UNUSED(folder);
#endif
    errno = EOPNOTSUPP;
    return Fd();
}

// A new hidden file of ours beside the target, locked; its name in `created`. Invalid, with
// errno set, when the folder allows no new file.
Fd createNamed(int folder, const QString& name, QByteArray& created) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = nameInTheMaking(name);
        Fd file(
            ::openat(folder, created.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!file) {
            const int error = errno;
            if (error == EEXIST)
                continue;
            created.clear();
            errno = error;
            return file;
        }
        // Another writer's clean-up may have found it before it was locked, and removed it.
        struct stat status {};
        if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(file.get(), &status) == 0 &&
            status.st_nlink > 0)
            return file;
    }
    created.clear();
    errno = EEXIST;
    return Fd();
}

// Links the complete unnamed file `fd` as `name` in `folder`; fails with EEXIST when the name
// is taken. 0 or the errno.
int linkUnnamed(int fd, int folder, const char* name) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, path, folder, name, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// Renames `from` to `to` in `folder` unless `to` exists (EEXIST). 0 or the errno.
int renameUnlessTaken(int folder, const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
#endif
    // A link fails where the name is taken; the file's own name then goes.
    if (::linkat(folder, from, folder, to, 0) == 0) {
        ::unlinkat(folder, from, 0);
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP)
        return errno;
    // A file system with neither: checked just before.
    struct stat status {};
    if (::fstatat(folder, to, &status, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(folder, from, folder, to) == 0 ? 0 : errno;
}

// Puts the complete new file in place as `name`: the unnamed file `fd`, or the one named
// `created`. With Replace::Never, the step fails (EEXIST) when the name exists. 0 or the errno.
int putInPlace(int folder, int fd, const QByteArray& created, const QByteArray& name,
               Replace replace) {
    if (!created.isEmpty()) {
        if (replace == Replace::Never)
            return renameUnlessTaken(folder, created.constData(), name.constData());
        return ::renameat(folder, created.constData(), folder, name.constData()) == 0 ? 0 : errno;
    }
    const int linked = linkUnnamed(fd, folder, name.constData());
    if (linked != EEXIST || replace == Replace::Never)
        return linked;
    // A file to replace: the new one takes a name of ours for a moment, then the target's.
    // A writer killed in between leaves that name, which the next write removes (the lock on
    // `fd` keeps it from being removed while this writer lives).
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray moment = nameInTheMaking(QString::fromLocal8Bit(name));
        const int error = linkUnnamed(fd, folder, moment.constData());
        if (error == EEXIST)
            continue;
        if (error != 0)
            return error;
        if (::renameat(folder, moment.constData(), folder, name.constData()) == 0)
            return 0;
        const int renamed = errno;
        ::unlinkat(folder, moment.constData(), 0);
        return renamed;
    }
    return EEXIST;
}

// The new file takes the replaced one's permissions, and its owner and group where the writer
// may give them (root may give any; a user a group of theirs).
void keepOwnership(int fd, const struct stat& earlier) {
    if (::fchown(fd, earlier.st_uid, earlier.st_gid) != 0 &&
        ::fchown(fd, uid_t(-1), earlier.st_gid) != 0) {
        // The new file stays the writer's, as any file it makes.
    }
    ::fchmod(fd, earlier.st_mode & 07777); // after chown, which clears the set-id bits
}

// Runs `write` on `fd` through a QFile and checks the flush, the sync (with `sync`) and the
// close; `fd` is closed. The errno of what failed (0 when unknown), or nothing when all went
// well. A failure of the writer's own (an AppError) passes on, `fd` closed.
std::optional<int> writeContent(Fd& fd, const Writer& write, bool sync) {
    QFile file;
    if (!file.open(fd.get(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        fd.close();
        return 0;
    }
    const auto failure = [&](int error) {
        error = errorOf(file, error);
        file.close();
        fd.close();
        return error;
    };
    try {
        write(file);
    } catch (const ShortWrite&) {
        return failure(errno);
    } catch (...) {
        failure(0);
        throw;
    }
    if (!file.flush())
        return failure(errno);
    file.close();
    if (sync && ::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS)
        return failure(errno);
    if (const int error = fd.close())
        return error;
    return std::nullopt;
}

// Writes `size` bytes read from `from` to `to`, from the start; 0 or the errno.
int copyContent(int from, int to, off_t size) {
    if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0)
        return errno;
    char buffer[65536];
    for (off_t left = size; left > 0;) {
        const ssize_t got = ::read(from, buffer, size_t(qMin<off_t>(left, sizeof buffer)));
        if (got <= 0)
            return got < 0 ? errno : EIO;
        for (ssize_t at = 0; at < got;) {
            const ssize_t put = ::write(to, buffer + at, size_t(got - at));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return put < 0 ? errno : EIO;
            at += put;
        }
        left -= got;
    }
    return 0;
}

// The folder allows no new file (`refused`, the errno it gave): the target `name` is written
// in place, with its owner, group and permissions. The whole content is made first (in
// memory); the space for it is reserved in the target before its first byte changes, the
// content is written over the earlier one without cutting it first, and the file is cut to
// the new length only at the end. Where the space cannot be reserved, the target is not
// touched.
void writeInPlace(int folder, const QByteArray& name, const QString& shown, const Writer& write,
                  const Messages& messages, int refused) {
    const auto untouched = [&](int error) {
        return AppError(filled(messages.failed, shown, reasonOf(error, shown)));
    };
    Fd target(::openat(folder, name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!target || ::fstat(target.get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw AppError(filled(messages.cannotCreate, shown, reasonOf(refused, shown)));
#ifdef __linux__
    Fd content(::memfd_create("veldoran", MFD_CLOEXEC));
#else
    Fd content;
    errno = EOPNOTSUPP;
#endif
    if (!content)
        throw AppError(filled(messages.cannotCreate, shown, reasonOf(refused, shown)));
    Fd written(::fcntl(content.get(), F_DUPFD_CLOEXEC, 0));
    if (!written)
        throw untouched(errno);
    if (const std::optional<int> failed = writeContent(written, write, false))
        throw untouched(*failed);
    const off_t size = ::lseek(content.get(), 0, SEEK_END);
    if (size < 0)
        throw untouched(errno);
#ifdef __linux__
    if (size > 0 && ::fallocate(target.get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0) {
        const int error = errno;
        if (error == ENOSPC || error == EDQUOT)
            throw untouched(error);
        throw AppError(filled(messages.failed, shown,
                              QStringLiteral("la carpeta no admite archivos nuevos y el disco no "
                                             "permite reservar el lugar para escribirlo en su "
                                             "sitio")));
    }
#else
    throw AppError(filled(messages.failed, shown,
                          QStringLiteral("la carpeta no admite archivos nuevos y el disco no "
                                         "permite reservar el lugar para escribirlo en su sitio")));
#endif
    int error = copyContent(content.get(), target.get(), size);
    if (error == 0 && ::ftruncate(target.get(), size) != 0)
        error = errno;
    if (error == 0 && ::fsync(target.get()) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    if (error == 0)
        error = target.close();
    if (error != 0)
        throw AppError(QStringLiteral("No se pudo escribir «%1»: %2. La carpeta no admite "
                                      "archivos nuevos, así que se escribía sobre el anterior: "
                                      "el archivo quedó incompleto.")
                           .arg(shown, reasonOf(error, shown)));
}

// Errors of a folder that allows no new file.
bool refusesNewFiles(int error) {
    return error == EACCES || error == EPERM || error == ENOSPC || error == EDQUOT;
}

} // namespace

OutputFolder::OutputFolder(const QString& path) : m_path(path) {
    const QByteArray name = encoded(path);
    const int fd = ::open(name.constData(), kFolderAccess | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        const QFileInfo info(path);
        if (info.isSymLink())
            throw AppError(folderIsALink(path, info.symLinkTarget()));
        if (error == ENOENT || error == ENOTDIR)
            throw AppError(folderMissing(path));
        throw AppError(folderUnusable(path, reasonOf(error, path)));
    }
    m_handle = std::make_shared<const Handle>(fd);
    removeLeftovers(fd);
}

void writeFile(const Target& target, const Writer& write, const Messages& messages) {
    const QString& shown = target.path();
    const auto cannotCreate = [&](const QString& reason) {
        return AppError(filled(messages.cannotCreate, shown, reason));
    };
    // The batch's folder, or the target's, opened for this write alone.
    std::optional<Fd> ownFolder;
    int folder = target.folder() ? target.folder()->fd : -1;
    if (folder < 0) {
        ownFolder.emplace(::open(encoded(target.folderPath()).constData(),
                                 kFolderAccess | O_DIRECTORY | O_CLOEXEC));
        if (!*ownFolder)
            throw cannotCreate(reasonOf(errno, shown));
        folder = ownFolder->get();
        removeLeftovers(folder);
    }

    if (target.name().isEmpty()) // a path that ends in a folder
        throw cannotCreate(notAFile());
    const QByteArray name = encoded(target.name());
    struct stat earlier {};
    const bool exists = ::fstatat(folder, name.constData(), &earlier, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISLNK(earlier.st_mode))
        throw cannotCreate(linkRefused());
    if (exists && !S_ISREG(earlier.st_mode))
        throw cannotCreate(notAFile());
    if (exists && target.replace() == Replace::Never)
        throw cannotCreate(nameTaken());

    QByteArray created; // the new file's name, where it has one
    Fd file = createUnnamed(folder);
    if (!file)
        file = createNamed(folder, target.name(), created);
    if (!file) {
        const int error = errno;
        if (exists && target.replace() == Replace::Allowed && refusesNewFiles(error)) {
            writeInPlace(folder, name, shown, write, messages, error);
            return;
        }
        throw cannotCreate(reasonOf(error, shown));
    }
    if (exists)
        keepOwnership(file.get(), earlier);

    // A second descriptor keeps the lock, and the unnamed file, until the file is in place.
    const Fd kept(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
    const auto discard = [&] {
        if (!created.isEmpty())
            ::unlinkat(folder, created.constData(), 0);
    };
    if (!kept || (created.isEmpty() && ::flock(kept.get(), LOCK_EX | LOCK_NB) != 0)) {
        const int error = errno;
        discard();
        throw cannotCreate(reasonOf(error, shown));
    }
    std::optional<int> failed;
    try {
        failed = writeContent(file, write, true);
    } catch (...) {
        discard();
        throw;
    }
    if (failed) {
        discard();
        throw AppError(filled(messages.failed, shown, reasonOf(*failed, shown)));
    }
    if (const int error = putInPlace(folder, kept.get(), created, name, target.replace())) {
        discard();
        if (error == EEXIST)
            throw cannotCreate(nameTaken());
        throw AppError(filled(messages.failed, shown, reasonOf(error, shown)));
    }
    // The new name reaches the disk with the folder's entry.
    const Fd synced(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (synced)
        ::fsync(synced.get());
}

} // namespace SafeWrite
