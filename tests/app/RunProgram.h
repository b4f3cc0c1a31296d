#pragma once

#include <QProcess>
#include <QStringList>

// The program itself, run from a test with `configHome` as the user's configuration folder
// (so its field positions' store is a scratch one). APP_PATH names the executable.
struct Run {
    int exitCode; // -1 when it crashed
    QByteArray out;
    QByteArray err;
};

// The program started and left running, for a test that runs two at once or kills it.
inline void startProgram(QProcess& process, const QStringList& args, const QString& configHome) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", configHome);
    process.setProcessEnvironment(env);
    process.start(APP_PATH, args);
}

// How a started program ended, once it has.
inline Run finished(QProcess& process, int timeout = 60000) {
    if (!process.waitForFinished(timeout))
        qFatal("the program did not finish");
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

inline Run runProgram(const QStringList& args, const QString& configHome) {
    QProcess process;
    startProgram(process, args, configHome);
    return finished(process);
}
