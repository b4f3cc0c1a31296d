#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

// A small memory disk (tmpfs) of `size` ("2m", "512k") mounted on a new folder `name` inside
// `parent`, unmounted when it goes: a real full disk, with the system's own ENOSPC. Mounting
// needs root; error() says why it could not be had.
class SmallDisk {
public:
    SmallDisk(const QString& parent, const QString& name, const QByteArray& size)
        : m_path(QDir(parent).filePath(name)) {
        QDir(parent).mkpath(name);
        if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0,
                    ("size=" + size).constData()) == 0)
            m_mounted = true;
        else
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return QDir(m_path).filePath(name); }

private:
    QString m_path;
    QString m_error;
    bool m_mounted = false;
};
