/*
 * Builds the main window and routes its commands. The constructor creates the helpers in a fixed
 * order, since each later helper takes references to earlier ones: the command set, the tabs, the
 * menus, the recovery keeper, the letter files, the output controller and the spelling switch.
 * Each named command is bound to a member through the kHandlers table, and most members just
 * forward to one helper. The print and export commands go through outputCommand to genera, which
 * fills the kind's cached FormTemplate from its panel and then previews it or writes a PDF. Form
 * templates, the settings store and the dialogs are made on first use and kept for the run.
 */
#include "app/MainFrm.h"

#include "app/AboutFrm.h"
#include "app/ErrorBox.h"
#include "app/FocusedTextCommands.h"
#include "app/LetterFiles.h"
#include "app/MainActions.h"
#include "app/ManualWindow.h"
#include "app/MergeDialog.h"
#include "app/OutputController.h"
#include "app/RecoveryKeeper.h"
#include "app/SelEmpresaFrm.h"
#include "app/ShellOpen.h"
#include "app/SpellingSwitch.h"
#include "documents/Fonts.h"
#include "documents/spelling/SpellChecker.h"
#include "editor/DocumentoAndreaniFrame.h"
#include "editor/DocumentoFrame.h"
#include "editor/DocumentoOCAFrame.h"
#include "editor/TelegramaFrame.h"
#include "forms/FormTemplate.h"
#include "positions/FieldPositions.h"
#include "positions/Margenes2Frm.h"
#include "positions/SettingsStore.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The title once the window has shown; applyTitle appends the current tab's caption to it.
const QString kTitlePrefix = QStringLiteral("VELDORAN - CORREO ");

// What each command of the table runs.
struct CommandHandler {
    const char* command;
    void (TfrmMain::*run)();
};
// bindCommands walks this table once, in the constructor; a command absent from it gets no handler
// from here.
constexpr CommandHandler kHandlers[] = {
    {"ActCopy", &TfrmMain::ActCopyExecute},
    {"ActPaste", &TfrmMain::ActPasteExecute},
    {"ActCut", &TfrmMain::ActCutExecute},
    {"Imprimir", &TfrmMain::ImprimirExecute},
    {"Salir", &TfrmMain::SalirExecute},
    {"ActImprimirSinFondo", &TfrmMain::ActImprimirSinFondoExecute},
    {"ActAbrir", &TfrmMain::ActAbrirExecute},
    {"ActGuardar", &TfrmMain::ActGuardarExecute},
    {"ActExportPDF", &TfrmMain::ActExportPDFExecute},
    {"ActCartaDocumento", &TfrmMain::ActCartaDocumentoExecute},
    {"ActTelegrama", &TfrmMain::ActTelegramaExecute},
    {"ActOCACartaDoc", &TfrmMain::ActOCACartaDocExecute},
    {"ActVerCodPostal", &TfrmMain::ActVerCodPostalExecute},
    {"ActAbout", &TfrmMain::ActAboutExecute},
    {"ActAndreaniCartaDoc", &TfrmMain::ActAndreaniCartaDocExecute},
    {"ActExportPDFFondo", &TfrmMain::ActExportPDFFondoExecute},
    // ActAsocFileType runs nothing: the program registers no file types itself.
    {"ActConfigMargen", &TfrmMain::ActConfigMargenExecute},
    {"ActSoporte", &TfrmMain::ActSoporteExecute},
    {"ActNovedades", &TfrmMain::ActNovedadesExecute},
    {"actionMerge", &TfrmMain::openMergeDialog},
    {"actionManual", &TfrmMain::showManual},
    {"actionUndo", &TfrmMain::undoInFocusedText},
    {"actionRedo", &TfrmMain::redoInFocusedText},
    // actionSpelling is a switch: its tick turns the spelling check off and on.
};

} // namespace

TfrmMain::TfrmMain(Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_prompter(prompter) {
    setObjectName(QStringLiteral("TfrmMain"));
    setFont(pixelFont(QStringLiteral("Tahoma"), 13));
    // m_actions must exist before bindCommands and createToolbar, since both look commands up by
    // name; the FormTabs lookup lambda also reads it later.
    m_actions = std::make_unique<MainActions>(*this, m_prompter);
    bindCommands();
    RzToolbar1 = m_actions->createToolbar();

    // FormTabs gets a lookup function rather than the actions object, so it fetches commands by
    // name whenever it needs them.
    m_tabs = new FormTabs(*this, m_prompter,
                          [this](const QString& name) { return m_actions->command(name); });
    PageControl1 = m_tabs->pages();
    setCentralWidget(PageControl1);
    TabBienvenido = m_tabs->welcome();
    TabTelegram = m_tabs->tab(DocumentKind::Telegrama).page;
    TabOCADoc = m_tabs->tab(DocumentKind::CartaDocumentoOCA).page;
    TabAndreaniDoc = m_tabs->tab(DocumentKind::CartaDocumentoAndreani).page;
    TabDocumento = m_tabs->tab(DocumentKind::CartaDocumentoCA).page;
    // The order of pictures() is not the order of the fields: index 2 goes to Button4 and index 3
    // to Button3.
    Button1 = m_tabs->pictures().at(0);
    Button2 = m_tabs->pictures().at(1);
    Button4 = m_tabs->pictures().at(2);
    Button3 = m_tabs->pictures().at(3);
    Image1 = m_tabs->logo();
    // panelBuilt uses m_spelling and m_recovery, which are created further down, so this relies on
    // no panel being built before them.
    m_tabs->onPanelBuilt([this](FormTab& tab) { panelBuilt(tab); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    // The entry returned by createMenus is not in the command table, so it is wired here, under
    // the same runGuarded wrapper the constructor uses for FormCreate.
    MnCopiaReg = m_actions->createMenus();
    connect(MnCopiaReg, &QAction::triggered, this,
            [this] { runGuarded(m_prompter, [this] { MnCopiaRegClick(); }); });

    // The keeper receives toggleForm as its way to open or close a form's tab, which also
    // refreshes the title.
    m_recovery = new RecoveryKeeper(*this, m_prompter, *m_tabs,
                                    [this](DocumentKind kind) { toggleForm(kind); });
    // LetterFiles and SpellingSwitch take references to the tabs and the keeper, so both must
    // already exist.
    m_files = std::make_unique<LetterFiles>(*this, m_prompter, *m_tabs, *m_recovery);
    m_output = std::make_unique<OutputController>(m_prompter, *this);
    m_spelling = new SpellingSwitch(*this, m_prompter, *m_tabs,
                                    *m_actions->command(QStringLiteral("actionSpelling")));
    // setSpellChecker forwards to m_spelling, so it can only run after the switch has been made.
    setSpellChecker(new SpellChecker);
    // The client area is 877 × 418 with the toolbar inside it; the menu bar comes on top.
    resize(877, 418 + menuBar()->sizeHint().height());
    runGuarded(m_prompter, [this] { FormCreate(); });
}

TfrmMain::~TfrmMain() = default;

// The member pointer is copied into each lambda's capture, so the handler does not depend on the
// loop variable after the loop ends.
void TfrmMain::bindCommands() {
    for (const CommandHandler& handler : kHandlers)
        m_actions->onTriggered(QString::fromLatin1(handler.command),
                               [this, run = handler.run] { (this->*run)(); });
}

// Runs once for each kind, when its panel is built. The static_cast relies on tab.kind matching
// the panel's concrete class. The panel then takes whichever checker m_spelling holds at that
// moment, and the keeper starts watching it.
void TfrmMain::panelBuilt(FormTab& tab) {
    switch (tab.kind) {
    case DocumentKind::Telegrama:
        FrameTelegrama1 = static_cast<TFrameTelegrama*>(tab.panel);
        break;
    case DocumentKind::CartaDocumentoCA:
        FrameDocumento1 = static_cast<TFrameDocumento*>(tab.panel);
        break;
    case DocumentKind::CartaDocumentoOCA:
        FrameDocumentoOCA1 = static_cast<TFrameDocumentoOCA*>(tab.panel);
        break;
    case DocumentKind::CartaDocumentoAndreani:
        FrameDocumentoAndreani1 = static_cast<TFrameDocumentoAndreani*>(tab.panel);
        break;
    }
    tab.panel->setSpellChecker(m_spelling->checker());
    m_recovery->watch(tab);
}

void TfrmMain::setDialogs(TfrmSelEmpresa* dialog, TfrmAbout* box) {
    selEmpresa = dialog;
    about = box;
}

const QList<FormTab>& TfrmMain::formTabs() const {
    return m_tabs->tabs();
}

const FormTab* TfrmMain::activeFormTab() const {
    return m_tabs->activeTab();
}

QAction* TfrmMain::command(const QString& name) const {
    return m_actions->command(name);
}

FitWatcher* TfrmMain::fitWatcher(DocumentKind kind) const {
    return m_tabs->fitWatcher(kind);
}

TFrameBase* TfrmMain::panel(DocumentKind kind) {
    return m_tabs->panel(kind);
}

void TfrmMain::FormCreate() {
    // Setting firstime here lets the first showEvent do the first-show work in FormShow; until
    // then the title is kApplicationTitle.
    firstime = true;
    setWindowTitle(kApplicationTitle);
    // The pictures carry no text of their own: the words under them and the tooltip name the
    // form.
    for (QPushButton* button : {Button1, Button2, Button3, Button4}) {
        button->setToolTip(button->text());
        button->setText(QString());
    }
}

// Only the first show does anything. firstime is cleared before the first-show step and the
// recovery offer run, so a show event caused by either of them does not repeat this.
void TfrmMain::FormShow() {
    if (!firstime)
        return;
    m_tabs->showWelcomeOnly();
    firstime = false;
    setWindowTitle(kTitlePrefix);
    if (m_firstShowStep)
        m_firstShowStep();
    m_recovery->offer();
}

void TfrmMain::FormResize() {
    m_tabs->layoutPanels();
}

void TfrmMain::TabBienvenidoResize() {
    m_tabs->layoutWelcome();
}

void TfrmMain::setSpellChecker(SpellChecker* checker) {
    m_spelling->setChecker(checker);
}

SpellChecker* TfrmMain::spellChecker() const {
    return m_spelling->checker();
}

// The spelling switch is told after every paint of the window, not only the first.
void TfrmMain::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    m_spelling->windowPainted();
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The base class handles the show first; FormShow then runs guarded, like the commands.
    runGuarded(m_prompter, [this] { FormShow(); });
}

// Only panels that exist and report changes count as unsaved. With none, a plain yes/no decides.
// Otherwise settleChanges decides under runGuarded: if it fails, quit stays false and the close is
// ignored, so the window stays open.
void TfrmMain::closeEvent(QCloseEvent* event) {
    QList<const FormTab*> unsaved;
    for (const FormTab& tab : formTabs())
        if (tab.panel && tab.panel->isModified())
            unsaved << &tab;
    bool quit = false;
    if (unsaved.isEmpty())
        quit = m_prompter.question(QStringLiteral("Confirmar"), QStringLiteral("¿Desea salir?"));
    else
        runGuarded(m_prompter, [&] { quit = m_files->settleChanges(unsaved); });
    if (quit) {
        // A normal end: every letter was saved or knowingly let go; nothing is left to recover.
        m_recovery->forgetAll();
        event->accept();
    } else {
        event->ignore();
    }
}

void TfrmMain::setRecoveryFolder(const QString& folder) {
    m_recovery->setFolder(folder);
}

void TfrmMain::keepForRecovery() {
    m_recovery->keepNow();
}

// The caption of whichever tab is current is appended to the prefix, including the welcome tab's
// caption.
void TfrmMain::applyTitle() {
    setWindowTitle(kTitlePrefix + PageControl1->tabText(PageControl1->currentIndex()));
}

// The title is refreshed after toggling, because the current tab may have changed; currentChanged
// also calls applyTitle, so the title can be set twice.
void TfrmMain::toggleForm(DocumentKind kind) {
    m_tabs->toggle(kind);
    applyTitle();
}

void TfrmMain::ActTelegramaExecute() {
    toggleForm(DocumentKind::Telegrama);
}

void TfrmMain::ActCartaDocumentoExecute() {
    toggleForm(DocumentKind::CartaDocumentoCA);
}

void TfrmMain::ActOCACartaDocExecute() {
    toggleForm(DocumentKind::CartaDocumentoOCA);
}

void TfrmMain::ActAndreaniCartaDocExecute() {
    toggleForm(DocumentKind::CartaDocumentoAndreani);
}

void TfrmMain::PageControl1Change() {
    applyTitle();
}

void TfrmMain::ActAbrirExecute() {
    m_files->open();
}

void TfrmMain::ActGuardarExecute() {
    m_files->save();
}

void TfrmMain::ActCopyExecute() {
    FocusedTextCommands::run(FocusedTextCommands::Command::Copy);
}

void TfrmMain::ActCutExecute() {
    FocusedTextCommands::run(FocusedTextCommands::Command::Cut);
}

void TfrmMain::ActPasteExecute() {
    FocusedTextCommands::run(FocusedTextCommands::Command::Paste);
}

void TfrmMain::undoInFocusedText() {
    FocusedTextCommands::run(FocusedTextCommands::Command::Undo);
}

void TfrmMain::redoInFocusedText() {
    FocusedTextCommands::run(FocusedTextCommands::Command::Redo);
}

void TfrmMain::SalirExecute() {
    close();
}

void TfrmMain::ActVerCodPostalExecute() {
    shellOpen(HelpLinks::postalCodeLookup());
}

void TfrmMain::ActSoporteExecute() {
    shellOpen(HelpLinks::support());
}

void TfrmMain::ActNovedadesExecute() {
    shellOpen(HelpLinks::news());
}

// The window is made once and reused. When no index.html is found, nothing is kept, so the next
// request searches the folders again.
void TfrmMain::showManual() {
    if (!m_manual) {
        const QString file = ManualWindow::findManual(ManualWindow::manualFolders());
        if (file.isEmpty()) {
            m_prompter.information(
                QStringLiteral("Ayuda"),
                QStringLiteral("No se encontró el manual de uso. Búsquelo en:\n") +
                    ManualWindow::manualFolders().join(QLatin1Char('\n')));
            return;
        }
        m_manual = new ManualWindow(file, this);
    }
    m_manual->show();
    m_manual->raise();
    m_manual->activateWindow();
}

void TfrmMain::ActAboutExecute() {
    // Built the first time it is asked for: nothing of it is on screen before.
    if (!about)
        about = new TfrmAbout(this);
    m_prompter.showModal(*about);
}

void TfrmMain::setSettingsStore(std::unique_ptr<SettingsStore> store) {
    m_store = std::move(store);
}

// Made on first use unless setSettingsStore supplied one, and kept for the run.
SettingsStore& TfrmMain::settingsStore() {
    if (!m_store)
        m_store = std::make_unique<SettingsStore>();
    return *m_store;
}

// operator[] inserts an empty pointer for a kind not seen yet, and the template is read into it.
// Every later call returns the same object, so the values a fill writes stay on it.
FormTemplate& TfrmMain::formTemplate(DocumentKind kind) {
    std::unique_ptr<FormTemplate>& form = m_templates[kind];
    if (!form)
        form = std::make_unique<FormTemplate>(FormTemplate::forKind(kind));
    return *form;
}

// The dialog and its callbacks are built once. The test page is shown through the same output
// controller and PDF options as the print commands.
void TfrmMain::ActConfigMargenExecute() {
    if (!configCarta) {
        configCarta = new TfrmConfigCarta2(
            settingsStore(),
            [this](DocumentKind kind) -> const FormTemplate& { return formTemplate(kind); }, this);
        configCarta->information = [this](const QString& title, const QString& text) {
            m_prompter.information(title, text);
        };
        configCarta->error = [this](const QString& title, const QString& text) {
            m_prompter.error(title, text);
        };
        configCarta->showTestPage = [this](const FormTemplate& page) {
            m_output->showPreview(page, QStringLiteral("Página de prueba"), frxPDFExport1);
        };
    }
    // A store that cannot be read stops here, before the dialog opens.
    configCarta->LevantaMargenes();
    m_prompter.showModal(*configCarta);
}

// The clipboard is cleared and then set from the CartaDocumentoCA template, whatever tab is
// active.
void TfrmMain::MnCopiaRegClick() {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(FieldPositions::CopiaReg(formTemplate(DocumentKind::CartaDocumentoCA)));
}

// The four output commands map to (conFondo, enPdf) as follows: Imprimir (true, false),
// ActImprimirSinFondo (false, false), ActExportPDF (false, true), ActExportPDFFondo (true, true).
void TfrmMain::ImprimirExecute() {
    outputCommand(true, false);
}

void TfrmMain::ActImprimirSinFondoExecute() {
    outputCommand(false, false);
}

void TfrmMain::ActExportPDFExecute() {
    outputCommand(false, true);
}

void TfrmMain::ActExportPDFFondoExecute() {
    outputCommand(true, true);
}

// activeFormTab is nullptr on the welcome tab, so there the command does nothing.
void TfrmMain::outputCommand(bool conFondo, bool enPdf) {
    if (const FormTab* tab = activeFormTab())
        genera(tab->kind, conFondo, enPdf);
}

// Unlike outputCommand, each Genera method works on its fixed kind, whatever tab is shown.
void TfrmMain::GeneraTelegrama(bool ConFondo, bool EnPDF) {
    genera(DocumentKind::Telegrama, ConFondo, EnPDF);
}

void TfrmMain::GeneraCartaCA(bool ConFondo, bool EnPDF) {
    genera(DocumentKind::CartaDocumentoCA, ConFondo, EnPDF);
}

void TfrmMain::GeneraCartaOCA(bool ConFondo, bool EnPDF) {
    genera(DocumentKind::CartaDocumentoOCA, ConFondo, EnPDF);
}

void TfrmMain::GeneraCartaAndreani(bool ConFondo, bool EnPDF) {
    genera(DocumentKind::CartaDocumentoAndreani, ConFondo, EnPDF);
}

// panel(kind) builds the panel if needed. fill writes into the cached template, so the filled
// values remain on it. If confirmWhatPrints returns false, nothing is previewed or written.
// frxPDFExport1 is passed to both paths, so the export options carry over between uses.
void TfrmMain::genera(DocumentKind kind, bool conFondo, bool enPdf) {
    TFrameBase* source = panel(kind);
    FormTemplate& form = formTemplate(kind);
    OutputController::fill(form, *source, settingsStore(), conFondo);
    if (!m_output->confirmWhatPrints(*source, form, enPdf))
        return;
    if (enPdf)
        m_output->exportPdf(form, frxPDFExport1);
    else
        m_output->showPreview(form, jobName(kind), frxPDFExport1);
}

// completeBaseName strips only the last suffix: for example, "carta.final.cd" gives "carta.final".
// With no panel or no file name, the result is the kind's tab caption.
QString TfrmMain::jobName(DocumentKind kind) const {
    const FormTab& tab = m_tabs->tab(kind);
    if (tab.panel && !tab.panel->fileName().isEmpty())
        return QFileInfo(tab.panel->fileName()).completeBaseName();
    return kindInfo(kind).tabCaption;
}

void TfrmMain::openMergeDialog() {
    // The letter of the tab shown; on the welcome tab nothing happens.
    const FormTab* tab = activeFormTab();
    if (!tab)
        return;
    // The panel's typed input is committed first, so the dialog receives the document as it stands
    // after that.
    TFrameBase* source = panel(tab->kind);
    source->commitTypedInput();
    if (!mergeDialog)
        mergeDialog = new MergeDialog(m_prompter, this);
    mergeDialog->setLetter(&source->document(), &settingsStore());
    m_prompter.showModal(*mergeDialog);
}

// The dialog is built on first use. idemp is read after the modal closes, however it was closed.
int TfrmMain::SeleccionaEmpresa() {
    if (!selEmpresa)
        selEmpresa = new TfrmSelEmpresa(this);
    m_prompter.showModal(*selEmpresa);
    return selEmpresa->idemp;
}
