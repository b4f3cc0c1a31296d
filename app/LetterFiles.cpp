/*
 * Runs the open and save commands on the letter of the active form tab and settles unsaved changes
 * before a letter is replaced or closed. open and save start from shownLetter, which warns when
 * the welcome tab is active. askFileName fills one of two member FileRequests, so each dialog
 * keeps its folder, name and filter between calls. saveLetter first lists the field characters
 * that Windows-1252 cannot hold and asks whether to go on. settleChanges asks one question for
 * several letters and then saves each one in turn.
 */
#include "app/LetterFiles.h"

#include "app/FormTabs.h"
#include "app/RecoveryKeeper.h"
#include "documents/Windows1252.h"
#include "documents/merge/Merge.h"
#include "editor/TFrameBase.h"

#include <QFileInfo>
#include <QTabWidget>

LetterFiles::LetterFiles(QWidget& window, Prompter& prompter, FormTabs& tabs,
                         const RecoveryKeeper& recovery)
    : m_window(window), m_prompter(prompter), m_tabs(tabs), m_recovery(recovery) {}

// Returns null after the warning, and both callers then stop.
const FormTab* LetterFiles::shownLetter() {
    const FormTab* tab = m_tabs.activeTab();
    if (!tab)
        m_prompter.warning(QStringLiteral("Requisito"),
                           QStringLiteral("Debe seleccionar un documento o telegrama."));
    return tab;
}

// A modified letter is settled first. "No guardar" goes on and discards the changes on load, while
// "Cancelar" or a cancelled save stops before the file dialog.
void LetterFiles::open() {
    const FormTab* tab = shownLetter();
    if (!tab)
        return;
    // Opening replaces the letter on the tab: its changes are saved or let go first.
    if (tab->panel->isModified() && !settleChanges({tab}))
        return;
    QString fileName;
    if (askFileName(*tab, Command::Open, fileName))
        tab->panel->LoadFromFile(fileName);
}

void LetterFiles::save() {
    if (const FormTab* tab = shownLetter())
        saveLetter(*tab, true);
}

// The same request object is reused on each call, so the dialog shows what was chosen last.
// Filters are "label|pattern" pairs. Only a name with no suffix gets the default one: "carta"
// becomes "carta.frd", while "carta.txt" stays as it is.
bool LetterFiles::askFileName(const FormTab& tab, Command which, QString& fileName) {
    const bool telegram = tab.kind == DocumentKind::Telegrama;
    Prompter::FileRequest& request = which == Command::Open ? m_openRequest : m_saveRequest;
    request.defaultSuffix = telegram ? QStringLiteral("frt") : QStringLiteral("frd");
    if (telegram)
        request.filter = QStringLiteral("Formularios (telegrama)|*.frt|Cualquiera|*.*");
    else if (which == Command::Open)
        request.filter = QStringLiteral("Formularios (carta documento)|*.frd|Cualquiera|*.*");
    else
        request.filter = QStringLiteral("Formularios (documento)|*.frd|Cualquiera|*.*");
    if (which == Command::Open) {
        request.title = QStringLiteral("Levantar datos de formulario");
        if (!m_prompter.openFile(&m_window, request))
            return false;
    } else {
        request.title = QStringLiteral("Salvar datos de formulario");
        // The file the letter came from or went to last is offered again; a recovered letter
        // has none, only the one its note named.
        if (!tab.panel->fileName().isEmpty())
            request.fileName = tab.panel->fileName();
        else if (const QString offered = m_recovery.offeredName(tab.kind); !offered.isEmpty())
            request.fileName = offered;
        if (!m_prompter.saveFile(&m_window, request))
            return false;
    }
    if (QFileInfo(request.fileName).suffix().isEmpty())
        request.fileName += QLatin1Char('.') + request.defaultSuffix;
    fileName = request.fileName;
    return true;
}

// Each field's unrepresentable characters are listed as "label: characters" under the form's
// caption. "Volver" aborts the save without writing anything.
bool LetterFiles::saveLetter(const FormTab& tab, bool askName) {
    // The file keeps its fields in Windows-1252: characters it cannot hold are listed first,
    // and the user decides.
    const Document& letter = tab.panel->document();
    QStringList changed;
    for (const QString& field : letter.fieldOrder())
        if (const QString lost = cp1252::lostCharacters(letter.text(field)); !lost.isEmpty())
            changed << QStringLiteral("%1: %2").arg(merge::fieldLabel(tab.kind, field), lost);
    if (!changed.isEmpty()) {
        // Switches to the tab first, so the question is asked over the letter it is about.
        m_tabs.pages()->setCurrentWidget(tab.page);
        if (!m_prompter.confirm(
                QStringLiteral("Confirmar"),
                QStringLiteral("El archivo no puede guardar algunos caracteres de «%1»; se "
                               "guardarían así:\n\n%2")
                    .arg(kindInfo(tab.kind).tabCaption, changed.join(QLatin1Char('\n'))),
                QStringLiteral("Guardar igual"), QStringLiteral("Volver")))
            return false;
    }
    QString fileName = tab.panel->fileName();
    // save() always asks for a name. When settling changes, a name is asked only for a letter that
    // has never had a file.
    if (askName || fileName.isEmpty()) {
        // The letter asked about is the one shown while its name is asked for.
        m_tabs.pages()->setCurrentWidget(tab.page);
        if (!askFileName(tab, Command::Save, fileName))
            return false;
    }
    // SaveToFile is left to report its own failure, and saveLetter returns true once it comes
    // back.
    tab.panel->SaveToFile(fileName);
    return true;
}

// Asks once for all the tabs, with their names joined by formNames, for example "¿Guardar los
// cambios de «A» y «B»?". With "Guardar" the letters are saved in order, and the first cancelled
// save stops the rest; letters already saved stay saved.
bool LetterFiles::settleChanges(const QList<const FormTab*>& tabs) {
    QList<DocumentKind> kinds;
    for (const FormTab* tab : tabs)
        kinds << tab->kind;
    switch (
        m_prompter.askToSave(QStringLiteral("Confirmar"),
                             QStringLiteral("¿Guardar los cambios de %1?").arg(formNames(kinds)))) {
    case Prompter::SaveChoice::Cancel:
        return false;
    case Prompter::SaveChoice::Discard:
        return true;
    case Prompter::SaveChoice::Save:
        break;
    }
    for (const FormTab* tab : tabs)
        if (!saveLetter(*tab, false))
            return false;
    return true;
}
