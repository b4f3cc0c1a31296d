#pragma once

#include <QString>

// Why a file could not be opened or read, in Spanish and in lower case ("el archivo no
// existe"), for the messages that name the file. The system's own text (English, or in
// whatever language the machine is set to) never reaches the user.
QString readFailureReason(const QString& path);
