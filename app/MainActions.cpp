/*
 * Creates one QAction per entry of the command table, parented to the window and stored by name,
 * then builds the menu bar and the toolbar from those actions by name. The constructor has to run
 * before createMenus and createToolbar, because both look actions up through command(). The four
 * form commands are made checkable so their tabs can tick them. onTriggered attaches handlers that
 * run through runGuarded with the prompter.
 */
#include "app/MainActions.h"

#include "app/CommandTable.h"
#include "app/ErrorBox.h"
#include "assets/ImageList.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Passes the command's 32-pixel image and its 16-pixel menu image together to ImageList::icon.
QIcon commandIcon(const CommandInfo& command) {
    return ImageList::icon(QStringList{ImageList::path(ImageList::kCommands32, command.icon32),
                                       ImageList::path(ImageList::kMenu16, command.icon16)});
}

// Hints may break lines with a lone CR; tooltips break on LF.
QString hintText(const QString& hint) {
    // Works on a copy of the hint, so "Abre\runo" becomes "Abre\nuno" and the table entry is left
    // unchanged.
    return QString(hint).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Telegram, Correo Argentino, OCA and Andreani. This same order is used for the tick setup, the
// "Formulario" menu and the toolbar.
constexpr const char* kFormCommands[] = {"ActTelegrama", "ActCartaDocumento", "ActOCACartaDoc",
                                         "ActAndreaniCartaDoc"};

} // namespace

MainActions::MainActions(QMainWindow& window, Prompter& prompter)
    : m_window(window), m_prompter(prompter) {
    // Shortcuts are parsed in portable form, such as "Ctrl+S". The converted hint is also stored
    // as a property, because the toolbar buttons read their tooltips from it.
    for (const CommandInfo& command : commandTable()) {
        auto* action = new QAction(commandIcon(command), command.menuText, &m_window);
        action->setObjectName(command.name);
        action->setIconText(command.caption);
        if (!command.shortcut.isEmpty())
            action->setShortcut(QKeySequence(command.shortcut, QKeySequence::PortableText));
        action->setToolTip(hintText(command.hint));
        action->setStatusTip(hintText(command.hint));
        action->setProperty("category", command.category);
        action->setProperty("hint", hintText(command.hint));
        m_commands.insert(command.name, action);
    }
    for (const char* form : kFormCommands)
        command(QString::fromLatin1(form))->setCheckable(true);
}

// The window is the connection's context, so the connection ends with the window. The handler is
// copied into the lambda.
void MainActions::onTriggered(const QString& name, const std::function<void()>& handler) {
    QObject::connect(command(name), &QAction::triggered, &m_window,
                     [this, handler] { runGuarded(m_prompter, handler); });
}

// Builds the menus from the named actions. The "Copia Reg" item is not in the command table, so it
// is returned for the caller to connect.
QAction* MainActions::createMenus() {
    QMenuBar* bar = m_window.menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto add = [this](QMenu* menu, const char* name) {
        menu->addAction(command(QString::fromLatin1(name)));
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
    for (const char* name : kFormCommands)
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
    add(help, "actionManual");
    help->addSeparator();
    add(help, "ActVerCodPostal");
    help->addSeparator();
    add(help, "ActSoporte");
    add(help, "ActNovedades");
    // The Correo Argentino form's current field positions, as text for the clipboard.
    QAction* copiaReg = help->addAction(QStringLiteral("Copia &Reg"));
    copiaReg->setObjectName(QStringLiteral("MnCopiaReg"));
    add(help, "ActAbout");
    return copiaReg;
}

// Uses QToolButtons rather than adding the actions directly, so the buttons never show a tick and
// never take the focus. An 8-pixel spacer separates the file commands from the form commands.
QToolBar* MainActions::createToolbar() {
    QToolBar* toolbar = m_window.addToolBar(QStringLiteral("RzToolbar1"));
    toolbar->setObjectName(QStringLiteral("RzToolbar1"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(32, 32));
    toolbar->setFixedHeight(36);
    // The buttons run their command but never show its tick, and never take the focus.
    auto button = [this, toolbar](const char* name) {
        QAction* action = command(QString::fromLatin1(name));
        auto* b = new QToolButton(toolbar);
        b->setObjectName(QStringLiteral("Tb") + action->objectName());
        b->setIcon(action->icon());
        b->setIconSize(QSize(32, 32));
        b->setFixedSize(32, 34);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(action->property("hint").toString()); // none for a command without a hint
        b->setEnabled(action->isEnabled());
        // Keeps the button's enabled state in step with the action after it is created; the line
        // above sets the initial state.
        QObject::connect(action, &QAction::enabledChanged, b, &QToolButton::setEnabled);
        QObject::connect(b, &QToolButton::clicked, action, &QAction::trigger);
        toolbar->addWidget(b);
    };
    button("ActAbrir");
    button("ActGuardar");
    button("ActImprimirSinFondo");
    button("Salir");
    auto* spacer = new QWidget(toolbar);
    spacer->setFixedWidth(8);
    toolbar->addWidget(spacer);
    for (const char* name : kFormCommands)
        button(name);
    return toolbar;
}
