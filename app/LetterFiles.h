#pragma once

#include "app/Prompter.h"

#include <QList>

class FormTabs;
class QWidget;
class RecoveryKeeper;
struct FormTab;

// Opening and saving the letter on the tab shown, and settling a letter's unsaved changes
// before it would be replaced or closed ("Guardar", "No guardar", "Cancelar"). The open and
// save dialogs keep their last folder, name and filter for the run.
class LetterFiles {
public:
    LetterFiles(QWidget& window, Prompter& prompter, FormTabs& tabs,
                const RecoveryKeeper& recovery);

    // "Abrir": a file into the letter of the tab shown, its changes settled first.
    void open();
    // "Guardar": the letter of the tab shown, to a file asked for.
    void save();
    // Before the letters of `tabs` (those with changes not saved) would be replaced or closed:
    // "Guardar" saves each, "No guardar" lets them go. False when nothing may go on.
    bool settleChanges(const QList<const FormTab*>& tabs);

private:
    enum class Command { Open, Save };
    // The form tab shown; none (the welcome tab): the user is told to pick one.
    const FormTab* shownLetter();
    // Asks for the file to open from, or save to, for the letter of `tab`; false when the
    // user cancels. A name typed without an extension takes the kind's.
    bool askFileName(const FormTab& tab, Command which, QString& fileName);
    // Saves the letter of `tab`: to its own file, or to one asked for when it has none or
    // `askName`. False when the user cancels; a failed write throws.
    bool saveLetter(const FormTab& tab, bool askName);

    QWidget& m_window;
    Prompter& m_prompter;
    FormTabs& m_tabs;
    const RecoveryKeeper& m_recovery;
    Prompter::FileRequest m_openRequest;
    Prompter::FileRequest m_saveRequest;
};
