/*
 * Sends copy, cut, paste, undo or redo to the line or text edit that has keyboard focus; any other
 * focused widget ignores the command.
 */
#include "app/FocusedTextCommands.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

namespace {

// QLineEdit and QTextEdit name the five commands alike.
template <typename TextControl>
void runOn(TextControl& control, FocusedTextCommands::Command what) {
    using Command = FocusedTextCommands::Command;
    switch (what) {
    case Command::Copy:
        control.copy();
        break;
    case Command::Cut:
        control.cut();
        break;
    case Command::Paste:
        control.paste();
        break;
    case Command::Undo:
        control.undo();
        break;
    case Command::Redo:
        control.redo();
        break;
    }
}

} // namespace

void FocusedTextCommands::run(Command command) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    // A spin box's text lives in its child line edit; if none is found, focus becomes null and
    // nothing runs.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus))
        focus = spin->findChild<QLineEdit*>();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        // The line edit inside a combo box is left alone.
        if (!qobject_cast<QComboBox*>(line->parentWidget()))
            runOn(*line, command);
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        runOn(*text, command);
    }
}
