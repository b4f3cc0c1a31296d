/*
 * Turns a message into the error box's text and shows it through the prompter under the program's
 * title.
 */
#include "app/ErrorBox.h"

#include "app/Prompter.h"

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(Prompter& prompter, const QString& message) {
    prompter.error(kApplicationTitle, errorBoxText(message));
}
