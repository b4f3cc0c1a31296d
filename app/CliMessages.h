#pragma once

#include <QString>
#include <cstdio>

// The command-line faces write their errors as one line on stderr, for the scripts that
// read it.
inline void printError(const QString& message) {
    std::fputs(message.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}
