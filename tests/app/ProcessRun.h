#pragma once

#include <QByteArray>
#include <QProcess>

// How a program a test started ended.
struct Run {
    int exitCode; // -1 when it crashed
    QByteArray out;
    QByteArray err;
};

// How a started program ended, once it has.
inline Run finished(QProcess& process, int timeout = 60000) {
    if (!process.waitForFinished(timeout))
        qFatal("the program did not finish");
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}
