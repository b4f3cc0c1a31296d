#pragma once

#include "documents/AppError.h"

#include <QString>

// Why a file could not be opened or read, in Spanish and in lower case ("el archivo no
// existe"), for the messages that name the file. The system's own text (English, or in
// whatever language the machine is set to) never reaches the user.
QString readFailureReason(const QString& path);

// A file the program could not read: the message names the file and gives the reason;
// reason() is the reason alone, as the end of a sentence that names the file itself.
class FileUnread : public AppError {
public:
    FileUnread(const QString& message, const QString& reason)
        : AppError(message), m_reason(reason) {}
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};

// A file the program was asked to read and refused before reading it (missing, a folder, a
// pipe or a device, too large, unreadable): "No se pudo abrir «carta.frd»: el archivo no
// existe."
class FileRefused : public FileUnread {
public:
    FileRefused(const QString& path, const QString& reason);
};
