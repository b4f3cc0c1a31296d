#pragma once

#include <QByteArray>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <sys/mount.h>

// A small disk of its own for a test: a tmpfs mounted on a temporary folder (as root, as CI
// runs), with the mount's options ("size=128k", "nr_inodes=3" for a disk that takes only so
// many files, "mode=0555" for a root folder closed to other users). Unmounted at the end.
struct SmallDisk {
    QTemporaryDir dir;
    bool mounted = false;
    explicit SmallDisk(const QByteArray& options) {
        mounted = ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0,
                          options.constData()) == 0;
    }
    ~SmallDisk() {
        if (mounted)
            ::umount(QFile::encodeName(dir.path()).constData());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    QString path() const { return dir.path(); }
    QString filePath(const QString& name) const { return dir.filePath(name); }
    qint64 free() const { return QStorageInfo(dir.path()).bytesAvailable(); }
};
