#pragma once

#include <QString>
#include <stdexcept>

// An operation that fails throws an AppError carrying the text shown to the user.
// The event loop shows it in the general error box; the command line prints it on stderr.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// What the user reads when an operation ran out of memory (a file far too big for its
// shape, say): the operation stops, everything else stays as it was.
inline QString outOfMemoryMessage() {
    return QStringLiteral("No hay memoria suficiente para completar la operación.");
}
