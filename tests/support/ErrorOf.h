#pragma once

#include "documents/AppError.h"

#include <QString>

// The message of the AppError `action` throws; empty when it throws none.
template <typename Action> QString errorOf(Action action) {
    try {
        action();
    } catch (const AppError& error) {
        return error.message();
    }
    return QString();
}
