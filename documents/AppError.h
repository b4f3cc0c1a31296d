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
