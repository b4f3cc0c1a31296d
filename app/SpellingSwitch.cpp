/*
 * Keeps one spell checker, the panels of the form tabs and a checkable command in step. The
 * command's toggles switch the checker on and off, and the checker's changed signal redraws the
 * command through showState. Loading the dictionary waits for the first paint.
 */
#include "app/SpellingSwitch.h"

#include "app/CommandTable.h"
#include "app/ErrorBox.h"
#include "app/FormTabs.h"
#include "app/Prompter.h"
#include "documents/spelling/SpellChecker.h"
#include "editor/TFrameBase.h"

#include <QAction>
#include <QTimer>

SpellingSwitch::SpellingSwitch(QWidget& window, Prompter& prompter, FormTabs& tabs,
                               QAction& command)
    : QObject(&window), m_window(window), m_prompter(prompter), m_tabs(tabs), m_command(command) {
    m_command.setCheckable(true);
    // Toggles that come before any checker is set are ignored; setChecker then shows the checker's
    // own state.
    connect(&m_command, &QAction::toggled, this, [this](bool on) {
        if (m_checker)
            m_checker->setEnabled(on);
    });
}

void SpellingSwitch::setChecker(SpellChecker* checker) {
    // The old checker is destroyed here, so panels must be given the new one before they touch it
    // again.
    delete m_checker;
    m_checker = checker;
    checker->setParent(&m_window);
    connect(checker, &SpellChecker::writeFailed, this,
            [this](const QString& message) { m_prompter.error(kApplicationTitle, message); });
    connect(checker, &SpellChecker::changed, this, &SpellingSwitch::showState);
    for (const FormTab& tab : m_tabs.tabs())
        if (tab.panel)
            tab.panel->setSpellChecker(checker);
    showState();
    if (m_painted)
        checker->startLoading();
}

void SpellingSwitch::windowPainted() {
    if (m_painted)
        return;
    m_painted = true;
    // A zero-delay timer runs startLoading once control returns to the event loop, so the paint in
    // progress finishes first. A checker set later starts loading directly in setChecker, because
    // m_painted is already true.
    QTimer::singleShot(0, m_checker, &SpellChecker::startLoading);
}

void SpellingSwitch::showState() {
    // Blocking the action's signals keeps setChecked from emitting toggled, which would call
    // setEnabled on the checker again.
    const QSignalBlocker blocker(&m_command);
    m_command.setChecked(m_checker->isEnabled());
    m_command.setEnabled(m_checker->hasDictionary());
    const CommandInfo& info = commandInfo(m_command.objectName());
    // Without a dictionary the entry says what is missing, and how to get it.
    m_command.setText(m_checker->hasDictionary()
                          ? info.menuText
                          : info.menuText +
                                QStringLiteral(" (falta el diccionario de español: instale el "
                                               "paquete hunspell-es)"));
}
