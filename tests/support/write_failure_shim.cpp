// Loaded with LD_PRELOAD into the program (or a test) to make writing fail as a faulty or
// full disk does, for files below one folder only; everything else is passed through.
//
//   CORREO_FAIL_UNDER     the folder; without it nothing fails
//   CORREO_FAIL_WRITE_AT  the count of bytes (all such files together) written before
//                         write() fails with ENOSPC; the write that crosses it comes out short
//   CORREO_FAIL_FSYNC     "1": fsync() and fdatasync() fail with EIO
//   CORREO_FAIL_CLOSE     "1": close() of a file written to fails with EIO (it is closed)
//   CORREO_FAIL_RUN       a name for the current case: the count of bytes restarts when it
//                         changes (for a test that changes the settings as it goes)
//   CORREO_NO_UNNAMED     "1": the folder makes no unnamed files (O_TMPFILE fails with
//                         EOPNOTSUPP), as some file systems do
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

long long g_written; // bytes written to matching files so far
unsigned char g_wasWritten[65536];

// Whether `path` lies below CORREO_FAIL_UNDER.
int isUnder(const char* path) {
    const char* under = getenv("CORREO_FAIL_UNDER");
    if (!under || !*under)
        return 0;
    const size_t length = strlen(under);
    return strncmp(path, under, length) == 0 && path[length] == '/';
}

// The path `fd` was opened with, in `out`; false when it has none.
bool pathOf(int fd, char* out, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, out, size - 1);
    if (n <= 0)
        return false;
    out[n] = '\0';
    return true;
}

// Whether `fd` is a file below CORREO_FAIL_UNDER.
int matches(int fd) {
    char target[4096];
    return fd >= 0 && pathOf(fd, target, sizeof target) && isUnder(target);
}

long long writeLimit(void) {
    const char* at = getenv("CORREO_FAIL_WRITE_AT");
    return at && *at ? atoll(at) : -1;
}

bool flagSet(const char* name) {
    const char* value = getenv(name);
    return value && strcmp(value, "1") == 0;
}

// How many of `count` bytes may go to `fd` now: -1 when none may (errno is set).
ssize_t allowed(int fd, size_t count) {
    if (!matches(fd))
        return (ssize_t)count;
    if (fd < (int)sizeof g_wasWritten)
        g_wasWritten[fd] = 1;
    static char run[256];
    const char* current = getenv("CORREO_FAIL_RUN");
    if (current && strncmp(run, current, sizeof run - 1) != 0) {
        strncpy(run, current, sizeof run - 1);
        __atomic_store_n(&g_written, 0, __ATOMIC_SEQ_CST);
    }
    const long long limit = writeLimit();
    if (limit < 0)
        return (ssize_t)count;
    const long long room = limit - __atomic_load_n(&g_written, __ATOMIC_SEQ_CST);
    if (room <= 0) {
        errno = ENOSPC;
        return -1;
    }
    return (ssize_t)((long long)count < room ? (long long)count : room);
}

// Whether an open of `path` (relative to `folder`) with `flags` asks for an unnamed file below
// CORREO_FAIL_UNDER while CORREO_NO_UNNAMED is set.
bool refusedUnnamed(int folder, const char* path, int flags) {
    if ((flags & O_TMPFILE) != O_TMPFILE || !flagSet("CORREO_NO_UNNAMED"))
        return false;
    char full[8192];
    if (path[0] == '/') {
        snprintf(full, sizeof full, "%s/", path);
    } else {
        char base[4096];
        if (folder == AT_FDCWD ? !getcwd(base, sizeof base) : !pathOf(folder, base, sizeof base))
            return false;
        snprintf(full, sizeof full, "%s/%s/", base, path);
    }
    return isUnder(full);
}

// The mode argument of an open that creates a file.
mode_t modeOf(int flags, va_list arguments) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int))
                                                                 : 0;
}

} // namespace

extern "C" {

#define CORREO_OPENAT(NAME)                                                                        \
    int NAME(int folder, const char* path, int flags, ...) {                                       \
        static int (*real)(int, const char*, int, ...);                                            \
        if (!real)                                                                                 \
            real = reinterpret_cast<int (*)(int, const char*, int, ...)>(dlsym(RTLD_NEXT, #NAME)); \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = modeOf(flags, arguments);                                              \
        va_end(arguments);                                                                         \
        if (refusedUnnamed(folder, path, flags)) {                                                 \
            errno = EOPNOTSUPP;                                                                    \
            return -1;                                                                             \
        }                                                                                          \
        return real(folder, path, flags, mode);                                                    \
    }
CORREO_OPENAT(openat)
CORREO_OPENAT(openat64)

#define CORREO_OPEN(NAME)                                                                          \
    int NAME(const char* path, int flags, ...) {                                                   \
        static int (*real)(const char*, int, ...);                                                 \
        if (!real)                                                                                 \
            real = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, #NAME));      \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = modeOf(flags, arguments);                                              \
        va_end(arguments);                                                                         \
        if (refusedUnnamed(AT_FDCWD, path, flags)) {                                               \
            errno = EOPNOTSUPP;                                                                    \
            return -1;                                                                             \
        }                                                                                          \
        return real(path, flags, mode);                                                            \
    }
CORREO_OPEN(open)
CORREO_OPEN(open64)

ssize_t write(int fd, const void* buffer, size_t count) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real)
        real = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
    const ssize_t room = allowed(fd, count);
    if (room < 0)
        return -1;
    const ssize_t done = real(fd, buffer, (size_t)room);
    if (done > 0 && matches(fd))
        __atomic_add_fetch(&g_written, done, __ATOMIC_SEQ_CST);
    return done;
}

ssize_t writev(int fd, const iovec* vector, int count) {
    static ssize_t (*real)(int, const iovec*, int);
    if (!real)
        real = reinterpret_cast<ssize_t (*)(int, const iovec*, int)>(dlsym(RTLD_NEXT, "writev"));
    if (!matches(fd))
        return real(fd, vector, count);
    // Written piece by piece, so that the limit falls where it would.
    ssize_t total = 0;
    for (int i = 0; i < count; ++i) {
        const ssize_t done = write(fd, vector[i].iov_base, vector[i].iov_len);
        if (done < 0)
            return total > 0 ? total : -1;
        total += done;
        if ((size_t)done < vector[i].iov_len)
            break;
    }
    return total;
}

static bool failedSync(int fd) {
    if (flagSet("CORREO_FAIL_FSYNC") && matches(fd)) {
        errno = EIO;
        return 1;
    }
    return 0;
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real)
        real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return failedSync(fd) ? -1 : real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real)
        real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    return failedSync(fd) ? -1 : real(fd);
}

int close(int fd) {
    static int (*real)(int);
    if (!real)
        real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "close"));
    const int written = fd >= 0 && fd < (int)sizeof g_wasWritten && g_wasWritten[fd];
    const int fail = written && flagSet("CORREO_FAIL_CLOSE") && matches(fd);
    if (fd >= 0 && fd < (int)sizeof g_wasWritten)
        g_wasWritten[fd] = 0;
    const int result = real(fd);
    if (fail && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}

} // extern "C"
