#include "app/MainFrm.h"

#include "app/AboutFrm.h"
#include "editor/BodyEditor.h"
#include "app/CommandTable.h"
#include "editor/DateField.h"
#include "documents/DocumentFile.h"
#include "editor/DocumentoAndreaniFrame.h"
#include "editor/DocumentoFrame.h"
#include "editor/DocumentoOCAFrame.h"
#include "app/ErrorBox.h"
#include "positions/FieldPositions.h"
#include "app/FillForm.h"
#include "forms/FitCheck.h"
#include "app/FitWatcher.h"
#include "documents/Fonts.h"
#include "app/FormPrinter.h"
#include "forms/FormRenderer.h"
#include "forms/FormTemplate.h"
#include "forms/output/ImageFile.h"
#include "assets/ImageList.h"
#include "positions/Margenes2Frm.h"
#include "documents/merge/Merge.h"
#include "app/MergeDialog.h"
#include "app/OutputPrompts.h"
#include "forms/output/PdfBook.h"
#include "app/PdfOptionsDialog.h"
#include "app/PictureButton.h"
#include "app/RecoveryDialog.h"
#include "app/RecoveryStore.h"
#include "app/SelEmpresaFrm.h"
#include "positions/SettingsStore.h"
#include "app/ShellOpen.h"
#include "documents/spelling/SpellChecker.h"
#include "editor/TelegramaFrame.h"
#include "documents/Windows1252.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

const QString kTitlePrefix = QStringLiteral("VELDORAN - CORREO ");

QIcon commandIcon(const CommandInfo& command) {
    return ImageList::icon(QStringList{ImageList::path(ImageList::kCommands32, command.icon32),
                                       ImageList::path(ImageList::kMenu16, command.icon16)});
}

// The forms' names in quotes, as a sentence lists them: "«A»", "«A» y «B»", "«A», «B» y «C»".
QString formNames(const QList<DocumentKind>& kinds) {
    QStringList names;
    for (DocumentKind kind : kinds)
        names << QStringLiteral("«%1»").arg(kindInfo(kind).tabCaption);
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" y ") + last;
}

// Whether a recovered letter's note names a file its save may offer: a document file of the
// letter's own kind, by its full path. Anything else (a system file, a folder's name) is
// never offered, let alone written.
bool mayOffer(DocumentKind kind, const QString& fileName) {
    const QFileInfo file(fileName);
    return !fileName.isEmpty() && file.isAbsolute() &&
           QLatin1Char('.') + file.suffix().toLower() == kindInfo(kind).extension;
}

// Hints may break lines with a lone CR; tooltips break on LF.
QString hintText(const QString& hint) {
    return QString(hint).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

TfrmMain::TfrmMain(Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_prompter(prompter) {
    setObjectName(QStringLiteral("TfrmMain"));
    setFont(pixelFont(QStringLiteral("Tahoma"), 13));
    createCommands();
    createToolbar();
    createTabs();
    createMenus();
    m_recovery = std::make_unique<RecoveryStore>();
    m_recoveryTimer = new QTimer(this);
    m_recoveryTimer->setSingleShot(true);
    m_recoveryTimer->setInterval(3000);
    connect(m_recoveryTimer, &QTimer::timeout, this, &TfrmMain::keepForRecovery);
    QAction* spelling = m_commands.value(QStringLiteral("actionSpelling"));
    spelling->setCheckable(true);
    connect(spelling, &QAction::toggled, this, [this](bool on) {
        if (m_spelling)
            m_spelling->setEnabled(on);
    });
    setSpellChecker(new SpellChecker);
    // The client area is 877 × 418 with the toolbar inside it; the menu bar comes on top.
    resize(877, 418 + menuBar()->sizeHint().height());
    runGuarded(m_prompter, [this] { FormCreate(); });
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::setDialogs(TfrmSelEmpresa* dialog, TfrmAbout* box) {
    selEmpresa = dialog;
    about = box;
}

QAction* TfrmMain::addCommand(const QString& name, void (TfrmMain::*handler)()) {
    const CommandInfo& command = commandInfo(name);
    auto* action = new QAction(commandIcon(command), command.menuText, this);
    action->setObjectName(command.name);
    action->setIconText(command.caption);
    if (!command.shortcut.isEmpty())
        action->setShortcut(QKeySequence(command.shortcut, QKeySequence::PortableText));
    action->setToolTip(hintText(command.hint));
    action->setStatusTip(hintText(command.hint));
    action->setProperty("category", command.category);
    action->setProperty("hint", hintText(command.hint));
    if (handler)
        connect(action, &QAction::triggered, this, [this, handler] {
            runGuarded(m_prompter, [this, handler] { (this->*handler)(); });
        });
    m_commands.insert(name, action);
    return action;
}

void TfrmMain::createCommands() {
    addCommand(QStringLiteral("ActCopy"), &TfrmMain::ActCopyExecute);
    addCommand(QStringLiteral("ActPaste"), &TfrmMain::ActPasteExecute);
    addCommand(QStringLiteral("ActCut"), &TfrmMain::ActCutExecute);
    addCommand(QStringLiteral("Imprimir"), &TfrmMain::ImprimirExecute);
    addCommand(QStringLiteral("Salir"), &TfrmMain::SalirExecute);
    addCommand(QStringLiteral("ActImprimirSinFondo"), &TfrmMain::ActImprimirSinFondoExecute);
    addCommand(QStringLiteral("ActAbrir"), &TfrmMain::ActAbrirExecute);
    addCommand(QStringLiteral("ActGuardar"), &TfrmMain::ActGuardarExecute);
    addCommand(QStringLiteral("ActExportPDF"), &TfrmMain::ActExportPDFExecute);
    addCommand(QStringLiteral("ActCartaDocumento"), &TfrmMain::ActCartaDocumentoExecute);
    addCommand(QStringLiteral("ActTelegrama"), &TfrmMain::ActTelegramaExecute);
    addCommand(QStringLiteral("ActOCACartaDoc"), &TfrmMain::ActOCACartaDocExecute);
    addCommand(QStringLiteral("ActVerCodPostal"), &TfrmMain::ActVerCodPostalExecute);
    addCommand(QStringLiteral("ActAbout"), &TfrmMain::ActAboutExecute);
    addCommand(QStringLiteral("ActAndreaniCartaDoc"), &TfrmMain::ActAndreaniCartaDocExecute);
    addCommand(QStringLiteral("ActExportPDFFondo"), &TfrmMain::ActExportPDFFondoExecute);
    // Kept in the table, reachable from nowhere: the program registers no file types itself.
    addCommand(QStringLiteral("ActAsocFileType"), nullptr);
    addCommand(QStringLiteral("ActConfigMargen"), &TfrmMain::ActConfigMargenExecute);
    addCommand(QStringLiteral("ActSoporte"), &TfrmMain::ActSoporteExecute);
    addCommand(QStringLiteral("ActNovedades"), &TfrmMain::ActNovedadesExecute);
    addCommand(QStringLiteral("actionMerge"), &TfrmMain::openMergeDialog);
    addCommand(QStringLiteral("actionUndo"), &TfrmMain::undoInFocusedText);
    addCommand(QStringLiteral("actionRedo"), &TfrmMain::redoInFocusedText);
    addCommand(QStringLiteral("actionSpelling"), nullptr);
    for (const char* form :
         {"ActTelegrama", "ActCartaDocumento", "ActOCACartaDoc", "ActAndreaniCartaDoc"})
        m_commands.value(QString::fromLatin1(form))->setCheckable(true);
}

void TfrmMain::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto add = [this](QMenu* menu, const char* name) {
        menu->addAction(m_commands.value(QString::fromLatin1(name)));
    };

    QMenu* file = bar->addMenu(QStringLiteral("&Archivo"));
    add(file, "ActAbrir");
    add(file, "ActGuardar");
    add(file, "ActImprimirSinFondo");
    add(file, "Imprimir");
    QMenu* exportMenu =
        file->addMenu(QIcon(ImageList::path(ImageList::kMenu16, 5)), QStringLiteral("&Exportar"));
    add(exportMenu, "ActExportPDF");
    add(exportMenu, "ActExportPDFFondo");
    add(file, "actionMerge");
    file->addSeparator();
    add(file, "ActConfigMargen");
    file->addSeparator();
    add(file, "Salir");

    QMenu* forms = bar->addMenu(QStringLiteral("&Formulario"));
    for (const char* name :
         {"ActTelegrama", "ActCartaDocumento", "ActOCACartaDoc", "ActAndreaniCartaDoc"})
        add(forms, name);

    QMenu* edit = bar->addMenu(QStringLiteral("&Editar"));
    add(edit, "actionUndo");
    add(edit, "actionRedo");
    edit->addSeparator();
    for (const char* name : {"ActCopy", "ActCut", "ActPaste"})
        add(edit, name);
    edit->addSeparator();
    add(edit, "actionSpelling");

    QMenu* help = bar->addMenu(QStringLiteral("A&yuda"));
    add(help, "ActVerCodPostal");
    help->addSeparator();
    add(help, "ActSoporte");
    add(help, "ActNovedades");
    // The Correo Argentino form's current field positions, as text for the clipboard.
    MnCopiaReg = help->addAction(QStringLiteral("Copia &Reg"));
    MnCopiaReg->setObjectName(QStringLiteral("MnCopiaReg"));
    connect(MnCopiaReg, &QAction::triggered, this,
            [this] { runGuarded(m_prompter, [this] { MnCopiaRegClick(); }); });
    add(help, "ActAbout");
}

void TfrmMain::createToolbar() {
    RzToolbar1 = addToolBar(QStringLiteral("RzToolbar1"));
    RzToolbar1->setObjectName(QStringLiteral("RzToolbar1"));
    RzToolbar1->setMovable(false);
    RzToolbar1->setFloatable(false);
    RzToolbar1->setIconSize(QSize(32, 32));
    RzToolbar1->setFixedHeight(36);
    // The buttons run their command but never show its tick, and never take the focus.
    auto button = [this](const char* name) {
        QAction* action = m_commands.value(QString::fromLatin1(name));
        auto* b = new QToolButton(RzToolbar1);
        b->setObjectName(QStringLiteral("Tb") + action->objectName());
        b->setIcon(action->icon());
        b->setIconSize(QSize(32, 32));
        b->setFixedSize(32, 34);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(action->property("hint").toString()); // none for a command without a hint
        b->setEnabled(action->isEnabled());
        connect(action, &QAction::enabledChanged, b, &QToolButton::setEnabled);
        connect(b, &QToolButton::clicked, action, &QAction::trigger);
        RzToolbar1->addWidget(b);
    };
    button("ActAbrir");
    button("ActGuardar");
    button("ActImprimirSinFondo");
    button("Salir");
    auto* spacer = new QWidget(RzToolbar1);
    spacer->setFixedWidth(8);
    RzToolbar1->addWidget(spacer);
    for (const char* name :
         {"ActTelegrama", "ActCartaDocumento", "ActOCACartaDoc", "ActAndreaniCartaDoc"})
        button(name);
}

void TfrmMain::createTabs() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    setCentralWidget(PageControl1);
    // All pages share the stack's area; the panels are laid out when it changes size.
    m_pageArea = PageControl1->findChild<QStackedWidget*>();
    m_pageArea->installEventFilter(this);

    TabBienvenido = new QWidget;
    TabBienvenido->setObjectName(QStringLiteral("TabBienvenido"));
    PageControl1->addTab(TabBienvenido, QStringLiteral("Bienvenido"));
    createWelcomeTab();

    auto addForm = [this](DocumentKind kind, const char* pageName, const char* commandName,
                          int designWidth) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(pageName));
        PageControl1->addTab(page, kindInfo(kind).tabCaption);
        m_formTabs.append({kind,
                           m_commands.value(QString::fromLatin1(commandName)),
                           page,
                           nullptr,
                           designWidth,
                           {}});
        return page;
    };
    // The strip's fixed order; a hidden tab keeps its place. The OCA panel is as wide as its
    // background shape and a margin.
    const Decoration* background = nullptr;
    for (const Decoration& d : panelLayout(DocumentKind::CartaDocumentoOCA).decoration)
        if (d.name == QLatin1String("Shape9"))
            background = &d;
    TabTelegram = addForm(DocumentKind::Telegrama, "TabTelegram", "ActTelegrama", 828);
    TabOCADoc = addForm(DocumentKind::CartaDocumentoOCA, "TabOCADoc", "ActOCACartaDoc",
                        background ? background->rect.width() + 24 : 825);
    TabAndreaniDoc =
        addForm(DocumentKind::CartaDocumentoAndreani, "TabAndreaniDoc", "ActAndreaniCartaDoc", 850);
    TabDocumento =
        addForm(DocumentKind::CartaDocumentoCA, "TabDocumento", "ActCartaDocumento", 832);

    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
}

TFrameBase* TfrmMain::panel(DocumentKind kind) {
    FormTab& tab = formTab(kind);
    if (tab.panel)
        return tab.panel;
    switch (kind) {
    case DocumentKind::Telegrama:
        tab.panel = FrameTelegrama1 = new TFrameTelegrama(tab.page);
        break;
    case DocumentKind::CartaDocumentoCA:
        tab.panel = FrameDocumento1 = new TFrameDocumento(tab.page);
        break;
    case DocumentKind::CartaDocumentoOCA:
        tab.panel = FrameDocumentoOCA1 = new TFrameDocumentoOCA(tab.page);
        break;
    case DocumentKind::CartaDocumentoAndreani:
        tab.panel = FrameDocumentoAndreani1 = new TFrameDocumentoAndreani(tab.page);
        break;
    }
    static const QHash<DocumentKind, QString> names{
        {DocumentKind::Telegrama, QStringLiteral("FrameTelegrama1")},
        {DocumentKind::CartaDocumentoCA, QStringLiteral("FrameDocumento1")},
        {DocumentKind::CartaDocumentoOCA, QStringLiteral("FrameDocumentoOCA1")},
        {DocumentKind::CartaDocumentoAndreani, QStringLiteral("FrameDocumentoAndreani1")}};
    tab.panel->setObjectName(names.value(kind));
    // Where it would stand had it been there from the start.
    tab.panel->setGeometry(tab.panelGeometry.isNull() ? tab.page->rect() : tab.panelGeometry);
    m_fitWatchers.insert(kind, new FitWatcher(*tab.panel, kind));
    tab.panel->setSpellChecker(m_spelling);
    // Every change is kept for recovery a moment after typing stops; a saved letter needs
    // none.
    connect(tab.panel, &TFrameBase::contentChanged, this, [this, kind] {
        m_lastChange.insert(kind, QDateTime::currentDateTime());
        m_recoveryTimer->start();
    });
    connect(tab.panel, &TFrameBase::fileStateChanged, this, [this, kind] {
        const FormTab& shown = formTab(kind);
        // A recovered letter is only taken off the disk once it is kept again, or saved.
        if (!shown.panel->isModified() && !m_loadingRecovered)
            m_recovery->forget(kind);
        if (!shown.panel->fileName().isEmpty())
            m_offeredName.remove(kind); // the letter has a file of its own now
        // The tab tells which file its letter came from or went to.
        const QString file = QDir::toNativeSeparators(shown.panel->fileName());
        PageControl1->setTabToolTip(
            PageControl1->indexOf(shown.page),
            file.isEmpty() ? QString()
                           : (shown.panel->isModified()
                                  ? QStringLiteral("%1 (con cambios sin guardar)").arg(file)
                                  : file));
    });
    tab.panel->show();
    return tab.panel;
}

void TfrmMain::createWelcomeTab() {
    auto picture = [this](const char* name, const char* commandName, int pictureIndex) {
        QAction* action = m_commands.value(QString::fromLatin1(commandName));
        auto* button = new PictureButton(action->iconText(), TabBienvenido);
        button->setText(action->iconText());
        button->setObjectName(QString::fromLatin1(name));
        button->words()->setObjectName(QStringLiteral("Lbl") + button->objectName());
        button->setGeometry(0, 3, 142, 142);
        button->setIcon(ImageList::icon(ImageList::kPictures128, pictureIndex));
        button->setIconSize(QSize(128, 128));
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        return button;
    };
    Button1 = picture("Button1", "ActTelegrama", 3);
    Button2 = picture("Button2", "ActCartaDocumento", 1);
    Button4 = picture("Button4", "ActOCACartaDoc", 2);
    Button3 = picture("Button3", "ActAndreaniCartaDoc", 0);
    Image1 = new QLabel(TabBienvenido);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/maker-logo.png")));
    Image1->resize(250, 95);
    TabBienvenido->installEventFilter(this);
}

void TfrmMain::FormCreate() {
    firstime = true;
    setWindowTitle(kApplicationTitle);
    // The pictures carry no text of their own: the words under them and the tooltip name the
    // form.
    for (QPushButton* button : {Button1, Button2, Button3, Button4}) {
        button->setToolTip(button->text());
        button->setText(QString());
    }
}

void TfrmMain::FormShow() {
    if (!firstime)
        return;
    for (const FormTab& tab : m_formTabs) {
        PageControl1->setTabVisible(PageControl1->indexOf(tab.page), false);
        tab.command->setChecked(false);
    }
    PageControl1->setCurrentWidget(TabBienvenido);
    firstime = false;
    setWindowTitle(kTitlePrefix);
    openCommandLineDocument();
    offerRecovery();
}

void TfrmMain::FormResize() {
    for (DocumentKind kind :
         {DocumentKind::CartaDocumentoCA, DocumentKind::Telegrama, DocumentKind::CartaDocumentoOCA,
          DocumentKind::CartaDocumentoAndreani})
        layoutPanel(formTab(kind));
}

void TfrmMain::layoutPanel(FormTab& tab) {
    const int clientWidth = tab.page->width();
    // Until its first layout the panel fills its tab.
    const int currentWidth = tab.panelGeometry.isNull() ? clientWidth : tab.panelGeometry.width();
    // Compared with the panel's current width: a wider tab centres the panel at its design
    // width, a narrower one gives it the tab's width.
    if (clientWidth > currentWidth)
        tab.panelGeometry =
            QRect((clientWidth - tab.designWidth) / 2, 0, tab.designWidth, tab.page->height());
    else
        tab.panelGeometry = QRect(0, 0, clientWidth, tab.page->height());
    if (tab.panel)
        tab.panel->setGeometry(tab.panelGeometry);
}

void TfrmMain::TabBienvenidoResize() {
    const int gap = (TabBienvenido->width() - 4 * Button1->width()) / 7;
    Button1->move(2 * gap, Button1->y());
    Button2->move(Button1->x() + Button1->width() + gap, Button2->y());
    Button4->move(Button2->x() + Button2->width() + gap, Button4->y());
    Button3->move(Button4->x() + Button4->width() + gap, Button3->y());
    Image1->move(TabBienvenido->width() - Image1->width(),
                 TabBienvenido->height() - Image1->height());
}

void TfrmMain::setSpellChecker(SpellChecker* checker) {
    delete m_spelling;
    m_spelling = checker;
    checker->setParent(this);
    connect(checker, &SpellChecker::writeFailed, this,
            [this](const QString& message) { m_prompter.error(kApplicationTitle, message); });
    connect(checker, &SpellChecker::changed, this, &TfrmMain::showSpellingState);
    for (const FormTab& tab : std::as_const(m_formTabs))
        if (tab.panel)
            tab.panel->setSpellChecker(checker);
    showSpellingState();
    if (m_painted)
        checker->startLoading();
}

void TfrmMain::showSpellingState() {
    QAction* action = m_commands.value(QStringLiteral("actionSpelling"));
    const QSignalBlocker blocker(action);
    action->setChecked(m_spelling->isEnabled());
    action->setEnabled(m_spelling->hasDictionary());
    const CommandInfo& info = commandInfo(action->objectName());
    // Without a dictionary the entry says what is missing, and how to get it.
    action->setText(m_spelling->hasDictionary()
                        ? info.menuText
                        : info.menuText +
                              QStringLiteral(" (falta el diccionario de español: instale el "
                                             "paquete hunspell-es)"));
}

void TfrmMain::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (m_painted)
        return;
    // The dictionary is read on a thread of its own once the window is on screen, so it
    // never delays the start.
    m_painted = true;
    QTimer::singleShot(0, m_spelling, &SpellChecker::startLoading);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    runGuarded(m_prompter, [this] { FormShow(); });
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == TabBienvenido) {
            runGuarded(m_prompter, [this] { TabBienvenidoResize(); });
        } else if (watched == m_pageArea) {
            // The stack sizes only its current page: give the hidden ones the same area, then
            // lay the panels out once for this resize.
            for (const FormTab& tab : m_formTabs)
                tab.page->setGeometry(m_pageArea->rect());
            TabBienvenido->setGeometry(m_pageArea->rect());
            runGuarded(m_prompter, [this] { FormResize(); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    QList<const FormTab*> unsaved;
    for (const FormTab& tab : m_formTabs)
        if (tab.panel && tab.panel->isModified())
            unsaved << &tab;
    bool quit = false;
    if (unsaved.isEmpty())
        quit = m_prompter.question(QStringLiteral("Confirmar"), QStringLiteral("¿Desea salir?"));
    else
        runGuarded(m_prompter, [&] { quit = settleChanges(unsaved); });
    if (quit) {
        // A normal end: every letter was saved or knowingly let go; nothing is left to recover.
        m_recoveryTimer->stop();
        m_recovery->forgetAll();
        event->accept();
    } else {
        event->ignore();
    }
}

bool TfrmMain::settleChanges(const QList<const FormTab*>& tabs) {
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

void TfrmMain::setRecoveryFolder(const QString& folder) {
    m_recovery = std::make_unique<RecoveryStore>(folder);
}

void TfrmMain::keepForRecovery() {
    m_recoveryTimer->stop();
    QList<std::pair<DocumentKind, QString>> failures; // the form, the reason
    for (const FormTab& tab : m_formTabs) {
        if (!tab.panel)
            continue;
        try {
            if (tab.panel->isModified())
                m_recovery->keep(tab.panel->document(),
                                 tab.panel->fileName().isEmpty() ? m_offeredName.value(tab.kind)
                                                                 : tab.panel->fileName(),
                                 m_lastChange.value(tab.kind, QDateTime::currentDateTime()));
            else
                m_recovery->forget(tab.kind);
        } catch (const AppError& e) {
            // The letter on screen is untouched; the next change tries again.
            failures.append({tab.kind, e.message()});
        }
    }
    showKeepFailures(failures);
}

void TfrmMain::showKeepFailures(const QList<std::pair<DocumentKind, QString>>& failures) {
    if (failures.isEmpty()) {
        if (LblRecuperacion) {
            LblRecuperacion->clear();
            statusBar()->hide();
        }
        return;
    }
    // One sentence a reason, naming the forms it stopped.
    QStringList reasons;
    QHash<QString, QList<DocumentKind>> kindsOf;
    for (const auto& [kind, reason] : failures) {
        if (!kindsOf.contains(reason))
            reasons << reason;
        kindsOf[reason] << kind;
    }
    QStringList sentences;
    for (const QString& reason : std::as_const(reasons))
        sentences << QStringLiteral("No se pudo guardar la copia de recuperación de %1: %2")
                         .arg(formNames(kindsOf.value(reason)), reason);
    if (!LblRecuperacion) {
        // The bar is there only while a keep fails; the label is permanent, so no command's
        // hint hides it.
        LblRecuperacion = new QLabel(this);
        LblRecuperacion->setObjectName(QStringLiteral("LblRecuperacion"));
        statusBar()->addPermanentWidget(LblRecuperacion, 1);
    }
    LblRecuperacion->setText(sentences.join(QStringLiteral(". ")));
    statusBar()->show();
}

void TfrmMain::offerRecovery() {
    const RecoveryStore::Offer offer = m_recovery->claimLeftBehind();
    if (offer.isEmpty())
        return;
    RecoveryDialog dialog(offer, this);
    m_prompter.showModal(dialog);
    if (dialog.result() != QDialog::Accepted || offer.letters.isEmpty()) {
        m_recovery->discardClaimed();
        return;
    }
    // Each letter on its own: one that fails to open is set aside, and the others go on.
    QStringList failed;
    for (const RecoveryStore::Entry& entry : offer.letters) {
        const FormTab& tab = formTab(entry.kind);
        try {
            if (!PageControl1->isTabVisible(PageControl1->indexOf(tab.page)))
                toggleForm(entry.kind);
            const QScopedValueRollback loading(m_loadingRecovered, true);
            tab.panel->LoadFromFile(entry.recovered);
        } catch (const AppError& e) {
            failed << QStringLiteral("%1: %2 (se apartó en «%3»)")
                          .arg(kindInfo(entry.kind).tabCaption,
                               DocumentFile::whyNotRead(entry.recovered, e),
                               QDir::toNativeSeparators(m_recovery->setAside(entry)));
            continue;
        }
        // As it was: not saved. The file its note names is only offered when it is saved.
        tab.panel->setFileState(QString(), true);
        if (mayOffer(entry.kind, entry.fileName))
            m_offeredName.insert(entry.kind, entry.fileName);
        m_lastChange.insert(entry.kind, entry.changed);
    }
    keepForRecovery(); // kept again here, as loading them counted as no change
    if (!failed.isEmpty())
        m_prompter.error(kApplicationTitle,
                         QStringLiteral("No se pudieron recuperar:\n\n%1").arg(failed.join('\n')));
}

TfrmMain::FormTab& TfrmMain::formTab(DocumentKind kind) {
    for (FormTab& tab : m_formTabs)
        if (tab.kind == kind)
            return tab;
    Q_UNREACHABLE();
}

const TfrmMain::FormTab& TfrmMain::formTab(DocumentKind kind) const {
    for (const FormTab& tab : m_formTabs)
        if (tab.kind == kind)
            return tab;
    Q_UNREACHABLE();
}

const TfrmMain::FormTab* TfrmMain::activeFormTab() const {
    for (const FormTab& tab : m_formTabs)
        if (tab.page == PageControl1->currentWidget())
            return &tab;
    return nullptr;
}

void TfrmMain::applyTitle() {
    setWindowTitle(kTitlePrefix + PageControl1->tabText(PageControl1->currentIndex()));
}

void TfrmMain::toggleForm(DocumentKind kind) {
    const FormTab& tab = formTab(kind);
    const int index = PageControl1->indexOf(tab.page);
    if (PageControl1->isTabVisible(index)) {
        tab.command->setChecked(false);
        PageControl1->setTabVisible(index, false);
        PageControl1->setCurrentWidget(TabBienvenido);
    } else {
        panel(kind);
        tab.command->setChecked(true);
        PageControl1->setTabVisible(index, true);
        PageControl1->setCurrentWidget(tab.page);
        // The form opens ready to type in.
        tab.panel->focusFirstField();
    }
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

bool TfrmMain::askFileName(const FormTab& tab, FileCommand which, QString& fileName) {
    const bool telegram = tab.kind == DocumentKind::Telegrama;
    Prompter::FileRequest& request = which == FileCommand::Open ? m_openRequest : m_saveRequest;
    request.defaultSuffix = telegram ? QStringLiteral("frt") : QStringLiteral("frd");
    if (telegram)
        request.filter = QStringLiteral("Formularios (telegrama)|*.frt|Cualquiera|*.*");
    else if (which == FileCommand::Open)
        request.filter = QStringLiteral("Formularios (carta documento)|*.frd|Cualquiera|*.*");
    else
        request.filter = QStringLiteral("Formularios (documento)|*.frd|Cualquiera|*.*");
    if (which == FileCommand::Open) {
        request.title = QStringLiteral("Levantar datos de formulario");
        if (!m_prompter.openFile(this, request))
            return false;
    } else {
        request.title = QStringLiteral("Salvar datos de formulario");
        // The file the letter came from or went to last is offered again; a recovered letter
        // has none, only the one its note named.
        if (!tab.panel->fileName().isEmpty())
            request.fileName = tab.panel->fileName();
        else if (m_offeredName.contains(tab.kind))
            request.fileName = m_offeredName.value(tab.kind);
        if (!m_prompter.saveFile(this, request))
            return false;
    }
    if (QFileInfo(request.fileName).suffix().isEmpty())
        request.fileName += QLatin1Char('.') + request.defaultSuffix;
    fileName = request.fileName;
    return true;
}

bool TfrmMain::saveLetter(const FormTab& tab, bool askName) {
    // The file keeps its fields in Windows-1252: characters it cannot hold are listed first,
    // and the user decides.
    const Document& letter = tab.panel->document();
    QStringList changed;
    for (const QString& field : letter.fieldOrder())
        if (const QString lost = cp1252::lostCharacters(letter.text(field)); !lost.isEmpty())
            changed << QStringLiteral("%1: %2").arg(merge::fieldLabel(tab.kind, field), lost);
    if (!changed.isEmpty()) {
        PageControl1->setCurrentWidget(tab.page);
        if (!m_prompter.confirm(
                QStringLiteral("Confirmar"),
                QStringLiteral("El archivo no puede guardar algunos caracteres de «%1»; se "
                               "guardarían así:\n\n%2")
                    .arg(kindInfo(tab.kind).tabCaption, changed.join(QLatin1Char('\n'))),
                QStringLiteral("Guardar igual"), QStringLiteral("Volver")))
            return false;
    }
    QString fileName = tab.panel->fileName();
    if (askName || fileName.isEmpty()) {
        // The letter asked about is the one shown while its name is asked for.
        PageControl1->setCurrentWidget(tab.page);
        if (!askFileName(tab, FileCommand::Save, fileName))
            return false;
    }
    tab.panel->SaveToFile(fileName);
    return true;
}

void TfrmMain::runFileCommand(FileCommand which) {
    const FormTab* tab = activeFormTab();
    if (!tab) {
        m_prompter.warning(QStringLiteral("Requisito"),
                           QStringLiteral("Debe seleccionar un documento o telegrama."));
        return;
    }
    if (which == FileCommand::Save) {
        saveLetter(*tab, true);
        return;
    }
    // Opening replaces the letter on the tab: its changes are saved or let go first.
    if (tab->panel->isModified() && !settleChanges({tab}))
        return;
    QString fileName;
    if (askFileName(*tab, FileCommand::Open, fileName))
        tab->panel->LoadFromFile(fileName);
}

void TfrmMain::ActAbrirExecute() {
    runFileCommand(FileCommand::Open);
}

void TfrmMain::ActGuardarExecute() {
    runFileCommand(FileCommand::Save);
}

namespace {

// The text-entry control that has the focus: a field, the date, the size box or the body.
// The font list and every button are none.
enum class TextCommand { Copy, Cut, Paste, Undo, Redo };

// QLineEdit and QTextEdit name the five commands alike.
template <typename TextControl> void runOn(TextControl& control, TextCommand what) {
    switch (what) {
    case TextCommand::Copy:
        control.copy();
        break;
    case TextCommand::Cut:
        control.cut();
        break;
    case TextCommand::Paste:
        control.paste();
        break;
    case TextCommand::Undo:
        control.undo();
        break;
    case TextCommand::Redo:
        control.redo();
        break;
    }
}

void onFocusedText(TextCommand what) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus))
        focus = spin->findChild<QLineEdit*>();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        if (!qobject_cast<QComboBox*>(line->parentWidget()))
            runOn(*line, what);
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        runOn(*text, what);
    }
}

} // namespace

void TfrmMain::ActCopyExecute() {
    onFocusedText(TextCommand::Copy);
}

void TfrmMain::ActCutExecute() {
    onFocusedText(TextCommand::Cut);
}

void TfrmMain::ActPasteExecute() {
    onFocusedText(TextCommand::Paste);
}

void TfrmMain::undoInFocusedText() {
    onFocusedText(TextCommand::Undo);
}

void TfrmMain::redoInFocusedText() {
    onFocusedText(TextCommand::Redo);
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

void TfrmMain::ActAboutExecute() {
    // Built the first time it is asked for: nothing of it is on screen before.
    if (!about)
        about = new TfrmAbout(this);
    m_prompter.showModal(*about);
}

void TfrmMain::setSettingsStore(std::unique_ptr<SettingsStore> store) {
    m_store = std::move(store);
}

SettingsStore& TfrmMain::settingsStore() {
    if (!m_store)
        m_store = std::make_unique<SettingsStore>();
    return *m_store;
}

FormTemplate& TfrmMain::formTemplate(DocumentKind kind) {
    std::unique_ptr<FormTemplate>& form = m_templates[kind];
    if (!form)
        form = std::make_unique<FormTemplate>(FormTemplate::forKind(kind));
    return *form;
}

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
            showPreview(page, QStringLiteral("Página de prueba"));
        };
    }
    // A store that cannot be read stops here, before the dialog opens.
    configCarta->LevantaMargenes();
    m_prompter.showModal(*configCarta);
}

void TfrmMain::MnCopiaRegClick() {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(FieldPositions::CopiaReg(formTemplate(DocumentKind::CartaDocumentoCA)));
}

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

void TfrmMain::outputCommand(bool conFondo, bool enPdf) {
    // The kind of the tab shown; on the welcome tab nothing happens.
    const FormTab* tab = activeFormTab();
    if (!tab)
        return;
    switch (tab->kind) {
    case DocumentKind::Telegrama:
        GeneraTelegrama(conFondo, enPdf);
        break;
    case DocumentKind::CartaDocumentoCA:
        GeneraCartaCA(conFondo, enPdf);
        break;
    case DocumentKind::CartaDocumentoOCA:
        GeneraCartaOCA(conFondo, enPdf);
        break;
    case DocumentKind::CartaDocumentoAndreani:
        GeneraCartaAndreani(conFondo, enPdf);
        break;
    }
}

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

void TfrmMain::genera(DocumentKind kind, bool conFondo, bool enPdf) {
    TFrameBase* source = panel(kind);
    source->commitTypedInput();
    FormTemplate& form = formTemplate(kind);
    fillForm(form, source->document(), settingsStore(), conFondo);
    if (!confirmWhatPrints(kind, form, enPdf))
        return;
    if (enPdf)
        exportPdf(form);
    else
        showPreview(form, jobName(kind));
}

QString TfrmMain::jobName(DocumentKind kind) const {
    const FormTab& tab = formTab(kind);
    if (tab.panel && !tab.panel->fileName().isEmpty())
        return QFileInfo(tab.panel->fileName()).completeBaseName();
    return kindInfo(kind).tabCaption;
}

bool TfrmMain::confirmWhatPrints(DocumentKind kind, const FormTemplate& form, bool enPdf) {
    QStringList lost;
    const TFrameBase* source = panel(kind);
    if (source->RzDateTimeEdit1 && source->RzDateTimeEdit1->holdsInvalidText())
        lost << QStringLiteral("La fecha «%1» no es una fecha: el telegrama sale sin fecha.")
                    .arg(source->RzDateTimeEdit1->text());
    for (const FitCheck::Loss& loss : FitCheck::check(form))
        lost << FitCheck::describe(loss) + QLatin1Char('.');
    if (lost.isEmpty())
        return true;
    const QString text =
        QStringLiteral("El formulario no saldrá como lo escribió; no entra en el papel:\n\n• ") +
        lost.join(QStringLiteral("\n• ")) +
        QStringLiteral("\n\nPuede volver y acortar el texto, o seguir igual.");
    return m_prompter.confirm(QStringLiteral("Texto que no entra"), text,
                              enPdf ? QStringLiteral("Exportar igual")
                                    : QStringLiteral("Imprimir igual"),
                              QStringLiteral("Volver"));
}

void TfrmMain::showPreview(const FormTemplate& form, const QString& jobName) {
    showFormPreview(
        m_prompter, this, jobName,
        [&form](QPrinter* device) {
            QPainter painter(device);
            FormRenderer::paintPage(form, *device, painter);
        },
        [this, &form](QPrintPreviewDialog& preview) {
            // Export from the preview, as a PDF or a picture of the page.
            auto* toolbar = preview.findChild<QToolBar*>();
            if (!toolbar)
                return;
            QAction* exportAction = toolbar->addAction(ImageList::icon(ImageList::kCommands32, 15),
                                                       QStringLiteral("Exportar"));
            exportAction->setObjectName(QStringLiteral("exportPageAction"));
            exportAction->setToolTip(QStringLiteral("Exportar la página a PDF, PNG o JPG"));
            connect(exportAction, &QAction::triggered, &preview, [this, &form, &preview] {
                runGuarded(m_prompter, [this, &form, &preview] { exportPage(form, &preview); });
            });
        });
}

void TfrmMain::exportPage(const FormTemplate& form, QWidget* parent) {
    Prompter::FileRequest& request = m_pageRequest;
    request.title = QStringLiteral("Exportar");
    request.filter = QStringLiteral(
        "Adobe PDF file (*.pdf)|*.pdf|Imagen PNG (*.png)|*.png|Imagen JPEG (*.jpg)|*.jpg");
    request.defaultSuffix = QStringLiteral("pdf");
    if (!m_prompter.saveFile(parent, request))
        return;
    static const char* const suffixes[] = {"pdf", "png", "jpg"};
    QString suffix = QFileInfo(request.fileName).suffix().toLower();
    if (suffix.isEmpty()) {
        suffix = QString::fromLatin1(suffixes[qBound(0, request.filterIndex, 2)]);
        request.fileName += QLatin1Char('.') + suffix;
    }
    if (suffix == QLatin1String("pdf"))
        FormOutput::writePdf(form, request.fileName, frxPDFExport1);
    else
        FormOutput::writeImage(form, 150, request.fileName);
    tellWhereItWent(request.fileName, false);
}

void TfrmMain::exportPdf(const FormTemplate& form) {
    // The options first, then the file: cancelling either writes nothing.
    if (!pdfOptions)
        pdfOptions = new PdfOptionsDialog(this);
    pdfOptions->setOptions(frxPDFExport1);
    m_prompter.showModal(*pdfOptions);
    if (pdfOptions->result() != QDialog::Accepted)
        return;
    frxPDFExport1 = pdfOptions->options();

    if (!askPdfFileName(m_prompter, this, m_pdfRequest))
        return;
    writePdfShowingProgress(form, m_pdfRequest.fileName);
    tellWhereItWent(m_pdfRequest.fileName, frxPDFExport1.openAfterExport);
}

void TfrmMain::tellWhereItWent(const QString& path, bool open) {
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (open && shellOpenFile(path))
        return; // the user sees it
    m_prompter.information(
        QStringLiteral("Exportar"),
        open ? QStringLiteral("Se guardó «%1», pero no hay un programa para abrirlo en este "
                              "equipo.")
                   .arg(file)
             : QStringLiteral("Se guardó «%1».").arg(file));
}

void TfrmMain::writePdfShowingProgress(const FormTemplate& form, const QString& path) {
    QProgressDialog progress(QStringLiteral("Exportando \"%1\"...").arg(QFileInfo(path).fileName()),
                             QString(), 0, 1, this);
    progress.setObjectName(QStringLiteral("pdfProgress"));
    progress.setWindowTitle(QStringLiteral("Exportar PDF"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    // Painted before the work starts: the page is written in this thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    FormOutput::writePdf(form, path, frxPDFExport1);
    progress.setValue(1);
}

void TfrmMain::openMergeDialog() {
    // The letter of the tab shown; on the welcome tab nothing happens.
    const FormTab* tab = activeFormTab();
    if (!tab)
        return;
    TFrameBase* source = panel(tab->kind);
    source->commitTypedInput();
    if (!mergeDialog)
        mergeDialog = new MergeDialog(m_prompter, this);
    mergeDialog->setLetter(&source->document(), &settingsStore());
    m_prompter.showModal(*mergeDialog);
}

int TfrmMain::SeleccionaEmpresa() {
    if (!selEmpresa)
        selEmpresa = new TfrmSelEmpresa(this);
    m_prompter.showModal(*selEmpresa);
    return selEmpresa->idemp;
}

void TfrmMain::openCommandLineDocument() {
    if (m_arguments.isEmpty())
        return;
    const QString path = m_arguments.first();
    const QFileInfo file(path);
    if (!file.exists() || file.isDir())
        return;
    const QString name = QFileInfo(QLocale().toLower(path)).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    if (extension == QLatin1String(".frt")) {
        ActTelegramaExecute();
        FrameTelegrama1->LoadFromFile(path);
    } else if (extension == QLatin1String(".frd")) {
        switch (SeleccionaEmpresa()) {
        case 1:
            ActCartaDocumentoExecute();
            FrameDocumento1->LoadFromFile(path);
            break;
        case 2:
            ActOCACartaDocExecute();
            FrameDocumentoOCA1->LoadFromFile(path);
            break;
        case 3:
            ActAndreaniCartaDocExecute();
            FrameDocumentoAndreani1->LoadFromFile(path);
            break;
        default:
            break;
        }
    }
}
