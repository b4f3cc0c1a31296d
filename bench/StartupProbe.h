#pragma once

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <cstdio>

// Shared by the two start-up programs: once the window is on screen and the first events are
// handled, print the process's peak resident memory and quit.
inline int finishAfterShown(QApplication& app, QWidget& window) {
    window.show();
    QApplication::processEvents();
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                std::printf("peak_rss_kib %s\n",
                            line.mid(6).trimmed().split(' ').first().constData());
    app.quit();
    return 0;
}
