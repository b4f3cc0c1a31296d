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

inline Run runProgram(const QStringList& args, const QString& configHome) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", configHome);
    process.setProcessEnvironment(env);
    process.start(APP_PATH, args);
    if (!process.waitForFinished(60000))
        qFatal("the program did not finish");
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}
