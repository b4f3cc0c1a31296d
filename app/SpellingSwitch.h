#pragma once

#include <QObject>

class FormTabs;
class Prompter;
class QAction;
class QWidget;
class SpellChecker;

// The spelling check of the window's panels: the one checker they share (owned by the window),
// "Revisar ortografía", which turns it off and on and says when the dictionary is missing, and
// reading the dictionary once the window is on screen, so that it never delays the start.
class SpellingSwitch : public QObject {
    Q_OBJECT
public:
    SpellingSwitch(QWidget& window, Prompter& prompter, FormTabs& tabs, QAction& command);

    SpellChecker* checker() const { return m_checker; }
    // Puts `checker` in the place of the one before, on every panel built.
    void setChecker(SpellChecker* checker);
    // The window is painted for the first time: the dictionary is read now, on its own thread.
    void windowPainted();

private:
    void showState();

    QWidget& m_window;
    Prompter& m_prompter;
    FormTabs& m_tabs;
    QAction& m_command;
    SpellChecker* m_checker = nullptr;
    bool m_painted = false; // the dictionary is read after the first paint
};
