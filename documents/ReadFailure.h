#pragma once

#include "AppError.h"

#include <QString>

// Why a file could not be opened or read, in Spanish and in lower case ("el archivo no
// existe"), for the messages that name the file. The system's own text (English, or in
// whatever language the machine is set to) never reaches the user.
QString readFailureReason(const QString& path);

// A file the program was asked to read and refused before reading it (missing, a folder, a
// pipe or a device, too large, unreadable). The message names the file and gives the reason:
// "No se pudo abrir «carta.frd»: el archivo no existe."; reason() is the reason alone.
class FileRefused : public AppError {
public:
    FileRefused(const QString& path, const QString& reason);
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};
