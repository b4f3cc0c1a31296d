#pragma once

#include "app/FormTabs.h"
#include "app/Prompter.h"
#include "documents/DocumentKind.h"
#include "forms/output/PdfOptions.h"

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QTabWidget;
class QToolBar;
class QPushButton;
class TFrameBase;
class TFrameDocumento;
class TFrameDocumentoAndreani;
class TFrameDocumentoOCA;
class TFrameTelegrama;
class FormTemplate;
class FitWatcher;
class LetterFiles;
class MainActions;
class OutputController;
class RecoveryKeeper;
class SettingsStore;
class SpellChecker;
class SpellingSwitch;
class TfrmAbout;
class ManualWindow;
class MergeDialog;
class TfrmConfigCarta2;
class TfrmSelEmpresa;

// The main window: the toolbar, the menus, the welcome tab and one tab per form, each holding
// its editor panel. The active tab decides which document every command works on. Each job is a
// class of its own (MainActions, FormTabs, SpellingSwitch, RecoveryKeeper, LetterFiles,
// OutputController, FocusedTextCommands); the window's operations call them, and the window
// opens its dialogs itself.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(Prompter& prompter, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The company dialog and the about box, when made outside (the tests, the screenshots);
    // otherwise each is built, as a child of the window, the first time it is shown.
    void setDialogs(TfrmSelEmpresa* selEmpresa, TfrmAbout* about);
    // The field positions' store: the user's unless one is given (the tests give a scratch one).
    void setSettingsStore(std::unique_ptr<SettingsStore> store);
    // Where letters are kept for recovery after a crash; by default the user's data folder.
    void setRecoveryFolder(const QString& folder);
    // Keeps now, rather than a moment after the last change, every letter with changes.
    void keepForRecovery();
    SettingsStore& settingsStore();
    // The spelling check of every panel: the user's unless one is given (the tests give one
    // with a scratch folder). Its dictionary is read after the window first shows; the window
    // owns it.
    void setSpellChecker(SpellChecker* checker);
    SpellChecker* spellChecker() const;
    // The printable form of a kind, read the first time it is needed and kept for the run:
    // the positions a print gives its fields stay on it.
    FormTemplate& formTemplate(DocumentKind kind);
    // A last step of the first show, before the letters kept for recovery are offered: the
    // document named on the command line opens there.
    void setFirstShowStep(const std::function<void()>& step) { m_firstShowStep = step; }

    using FormTab = ::FormTab;
    const QList<FormTab>& formTabs() const;
    // The form tab of the active page, or nullptr while the welcome tab is active.
    const FormTab* activeFormTab() const;
    QAction* command(const QString& name) const;
    // Whether a panel's letter fits its printed form, told beside its word count; nullptr
    // until the panel is built.
    FitWatcher* fitWatcher(DocumentKind kind) const;
    // The editor panel of a kind, built on first use.
    TFrameBase* panel(DocumentKind kind);

    QToolBar* RzToolbar1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabBienvenido = nullptr;
    QWidget* TabTelegram = nullptr;
    QWidget* TabOCADoc = nullptr;
    QWidget* TabAndreaniDoc = nullptr;
    QWidget* TabDocumento = nullptr;
    // The panels, set when each is built (see FormTab).
    TFrameTelegrama* FrameTelegrama1 = nullptr;
    TFrameDocumento* FrameDocumento1 = nullptr;
    TFrameDocumentoOCA* FrameDocumentoOCA1 = nullptr;
    TFrameDocumentoAndreani* FrameDocumentoAndreani1 = nullptr;
    QAction* MnCopiaReg = nullptr;
    QPushButton* Button1 = nullptr; // welcome pictures: telegram, Correo Argentino, Andreani, OCA
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* Image1 = nullptr;
    TfrmSelEmpresa* selEmpresa = nullptr;
    TfrmAbout* about = nullptr;
    TfrmConfigCarta2* configCarta = nullptr; // built the first time "Fija márgenes" runs
    MergeDialog* mergeDialog = nullptr;      // built at the first merge
    ManualWindow* m_manual = nullptr;        // built the first time the manual is asked for
    // The PDF export's options, as last accepted in its dialog; kept for the run.
    PdfOptions frxPDFExport1;
    bool firstime = true;

    // Commands.
    void ActTelegramaExecute();
    void ActCartaDocumentoExecute();
    void ActOCACartaDocExecute();
    void ActAndreaniCartaDocExecute();
    // The form command of a kind: opens its tab, or closes it when open; the title follows.
    void toggleForm(DocumentKind kind);
    void PageControl1Change();
    void ActAbrirExecute();
    void ActGuardarExecute();
    void ActCopyExecute();
    void ActCutExecute();
    void ActPasteExecute();
    // Deshacer and Rehacer: in the field or the letter that has the focus.
    void undoInFocusedText();
    void redoInFocusedText();
    void SalirExecute();
    void ActVerCodPostalExecute();
    void ActSoporteExecute();
    void ActNovedadesExecute();
    void ActAboutExecute();
    void ActConfigMargenExecute();
    void ImprimirExecute();
    void ActImprimirSinFondoExecute();
    void ActExportPDFExecute();
    void ActExportPDFFondoExecute();
    void openMergeDialog();
    // "Manual de uso" (F1): the manual in a window beside this one; where it cannot be found,
    // says where it was looked for.
    void showManual();
    // Filling a kind's form from its panel, then the preview or a PDF file.
    void GeneraTelegrama(bool ConFondo, bool EnPDF);
    void GeneraCartaCA(bool ConFondo, bool EnPDF);
    void GeneraCartaOCA(bool ConFondo, bool EnPDF);
    void GeneraCartaAndreani(bool ConFondo, bool EnPDF);
    void MnCopiaRegClick();
    int SeleccionaEmpresa();

    // Window events.
    void FormCreate();
    void FormShow();
    void FormResize();
    void TabBienvenidoResize();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void bindCommands();
    void panelBuilt(FormTab& tab);
    void applyTitle();
    // The print and export commands: the form of the tab shown; on the welcome tab, nothing.
    void outputCommand(bool conFondo, bool enPdf);
    // Fills the kind's form from its panel and, unless the user goes back from what would be
    // cut, shows the preview or writes a PDF.
    void genera(DocumentKind kind, bool conFondo, bool enPdf);
    // The document's file name without its extension, or the form's tab caption while the
    // letter has no file.
    QString jobName(DocumentKind kind) const;

    Prompter& m_prompter;
    std::unique_ptr<MainActions> m_actions;
    FormTabs* m_tabs = nullptr;
    SpellingSwitch* m_spelling = nullptr;
    RecoveryKeeper* m_recovery = nullptr;
    std::unique_ptr<LetterFiles> m_files;
    std::unique_ptr<OutputController> m_output;
    std::unique_ptr<SettingsStore> m_store;
    std::map<DocumentKind, std::unique_ptr<FormTemplate>> m_templates;
    std::function<void()> m_firstShowStep;
};
