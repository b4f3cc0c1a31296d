#pragma once

#include "documents/AppError.h"

#include <QString>
#include <exception>
#include <new>

class Prompter;

inline const QString kApplicationTitle = QStringLiteral("CORREO - VELDORAN");

// The general error box's text: the message, with a "." added when its last character comes
// after "." in character-code order (so "Stream read error" gets one, "x." and "(12)" do not).
QString errorBoxText(const QString& message);

void showErrorBox(Prompter& prompter, const QString& message);

// Runs a command; an error it raises is shown in the general error box and the program goes on.
template <typename Command> void runGuarded(Prompter& prompter, Command&& command) {
    try {
        command();
    } catch (const AppError& e) {
        showErrorBox(prompter, e.message());
    } catch (const std::bad_alloc&) {
        showErrorBox(prompter, outOfMemoryMessage());
    } catch (const std::exception& e) {
        showErrorBox(prompter, QString::fromLocal8Bit(e.what()));
    }
}
