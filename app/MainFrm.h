#pragma once

#include "documents/DocumentKind.h"
#include "forms/output/PdfOptions.h"
#include "app/Prompter.h"

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QTabWidget;
class QTimer;
class QToolBar;
class QPushButton;
class TFrameBase;
class TFrameDocumento;
class TFrameDocumentoAndreani;
class TFrameDocumentoOCA;
class TFrameTelegrama;
class FormTemplate;
class FitWatcher;
class RecoveryStore;
class SettingsStore;
class SpellChecker;
class TfrmAbout;
class MergeDialog;
class TfrmConfigCarta2;
class PdfOptionsDialog;
class TfrmSelEmpresa;

// The main window: the toolbar, the menus, the welcome tab and one tab per form, each holding
// its editor panel. The active tab decides which document every command works on.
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
    SpellChecker* spellChecker() const { return m_spelling; }
    // The printable form of a kind, read the first time it is needed and kept for the run:
    // the positions a print gives its fields stay on it.
    FormTemplate& formTemplate(DocumentKind kind);
    // The command line, opened at first show.
    void setCommandLine(const QStringList& arguments) { m_arguments = arguments; }

    // One form tab: its command, page, panel and the width its panel is designed for. The
    // panel is built the first time its form is opened (nullptr until then): only the welcome
    // tab is on screen at start, and an unopened form's empty document looks the same.
    struct FormTab {
        DocumentKind kind;
        QAction* command;
        QWidget* page;
        TFrameBase* panel;
        int designWidth;
        // Where the panel stands, kept also while it is not built; null while it still fills
        // its tab, before the window's first sizing.
        QRect panelGeometry;
    };
    const QList<FormTab>& formTabs() const { return m_formTabs; }
    // The form tab of the active page, or nullptr while the welcome tab is active.
    const FormTab* activeFormTab() const;
    QAction* command(const QString& name) const { return m_commands.value(name); }
    // Whether a panel's letter fits its printed form, told beside its word count; nullptr
    // until the panel is built.
    FitWatcher* fitWatcher(DocumentKind kind) const { return m_fitWatchers.value(kind); }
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
    // In the status bar while letters cannot be kept for recovery; null until the first time.
    QLabel* LblRecuperacion = nullptr;
    TfrmSelEmpresa* selEmpresa = nullptr;
    TfrmAbout* about = nullptr;
    TfrmConfigCarta2* configCarta = nullptr; // built the first time "Fija márgenes" runs
    PdfOptionsDialog* pdfOptions = nullptr;  // built at the first PDF export
    MergeDialog* mergeDialog = nullptr;      // built at the first merge
    // The PDF export's options, as last accepted in its dialog; kept for the run.
    PdfOptions frxPDFExport1;
    bool firstime = true;

    // Commands.
    void ActTelegramaExecute();
    void ActCartaDocumentoExecute();
    void ActOCACartaDocExecute();
    void ActAndreaniCartaDocExecute();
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createCommands();
    void createMenus();
    void createToolbar();
    void createTabs();
    void createWelcomeTab();
    QAction* addCommand(const QString& name, void (TfrmMain::*handler)());
    void layoutPanel(FormTab& tab);
    void toggleForm(DocumentKind kind);
    void applyTitle();
    void openCommandLineDocument();
    enum class FileCommand { Open, Save };
    void runFileCommand(FileCommand which);
    // Asks for the file to open from, or save to, for the letter of `tab`; false when the
    // user cancels. A name typed without an extension takes the kind's.
    bool askFileName(const FormTab& tab, FileCommand which, QString& fileName);
    // Saves the letter of `tab`: to its own file, or to one asked for when it has none or
    // `askName`. False when the user cancels; a failed write throws.
    bool saveLetter(const FormTab& tab, bool askName);
    // Before the letters of `tabs` (those with changes not saved) would be replaced or closed:
    // "Guardar" saves each, "No guardar" lets them go. False when nothing may go on.
    bool settleChanges(const QList<const FormTab*>& tabs);
    void outputCommand(bool conFondo, bool enPdf);
    void genera(DocumentKind kind, bool conFondo, bool enPdf);
    // Before an output: when text would be cut or the telegram's date text is no date, the
    // user is told what would be lost and chooses to go on (true) or go back.
    bool confirmWhatPrints(DocumentKind kind, const FormTemplate& form, bool enPdf);
    // The print preview of a filled form; `jobName` names the print job (and the file the
    // print dialog offers).
    void showPreview(const FormTemplate& form, const QString& jobName);
    // The document's file name without its extension, or the form's tab caption while the
    // letter has no file.
    QString jobName(DocumentKind kind) const;
    // After an export: opens the file when asked to, and otherwise (or when no program opens
    // it) says where it went.
    void tellWhereItWent(const QString& path, bool open);
    void exportPdf(const FormTemplate& form);
    void exportPage(const FormTemplate& form, QWidget* parent);
    void writePdfShowingProgress(const FormTemplate& form, const QString& path);
    FormTab& formTab(DocumentKind kind);
    const FormTab& formTab(DocumentKind kind) const;

    Prompter& m_prompter;
    QHash<QString, QAction*> m_commands;
    QList<FormTab> m_formTabs;
    QWidget* m_pageArea = nullptr; // the tab set's stack of pages: every page's client area
    QStringList m_arguments;
    std::unique_ptr<SettingsStore> m_store;
    SpellChecker* m_spelling = nullptr;
    bool m_painted = false; // the spelling dictionary is read after the first paint
    void showSpellingState();
    // Letters with changes are kept a few seconds after the last change, never while typing.
    std::unique_ptr<RecoveryStore> m_recovery;
    QTimer* m_recoveryTimer = nullptr;
    QHash<DocumentKind, QDateTime> m_lastChange;
    // A recovered letter has no file of its own; the one its note named is offered when it is
    // saved.
    QHash<DocumentKind, QString> m_offeredName;
    bool m_loadingRecovered = false; // while a recovered letter is read into its panel
    void offerRecovery();
    // Says in the status bar which letters could not be kept, and why; none: the bar goes.
    void showKeepFailures(const QList<std::pair<DocumentKind, QString>>& failures);
    std::map<DocumentKind, std::unique_ptr<FormTemplate>> m_templates;
    QHash<DocumentKind, FitWatcher*> m_fitWatchers; // each panel's, made with it
    Prompter::FileRequest m_openRequest;
    Prompter::FileRequest m_saveRequest;
    Prompter::FileRequest m_pdfRequest;
    Prompter::FileRequest m_pageRequest; // export from the preview
};
