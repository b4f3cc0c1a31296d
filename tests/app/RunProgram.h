#pragma once

#include "tests/app/ProcessRun.h"

#include <QProcess>
#include <QStringList>

// The program itself, run from a test with `configHome` as the user's configuration folder
// (so its field positions' store is a scratch one). APP_PATH names the executable.
// The program started and left running, for a test that runs two at once or kills it.
inline void startProgram(QProcess& process, const QStringList& args, const QString& configHome) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", configHome);
    process.setProcessEnvironment(env);
    process.start(APP_PATH, args);
}

inline Run runProgram(const QStringList& args, const QString& configHome) {
    QProcess process;
    startProgram(process, args, configHome);
    return finished(process);
}
