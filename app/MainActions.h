#pragma once

#include <QHash>
#include <QString>
#include <functional>

class Prompter;
class QAction;
class QMainWindow;
class QToolBar;

// The main window's commands, made from the command table with their captions, hints,
// shortcuts and icons, and the menu bar and toolbar that show them. A command runs its handler
// guarded: an error goes to the error box and the window goes on.
class MainActions {
public:
    // Makes every command of the table, owned by `window`.
    MainActions(QMainWindow& window, Prompter& prompter);

    QAction* command(const QString& name) const { return m_commands.value(name); }
    // What the command runs when triggered.
    void onTriggered(const QString& name, const std::function<void()>& handler);
    // The toolbar: the file commands, a gap, then the four forms.
    QToolBar* createToolbar();
    // The menu bar; returns its "Copia Reg" entry, which is no command of the table.
    QAction* createMenus();

private:
    QMainWindow& m_window;
    Prompter& m_prompter;
    QHash<QString, QAction*> m_commands;
};
