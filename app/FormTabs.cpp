/*
 * Builds the main window's tab strip and keeps it in step with the form commands and the window's
 * size. The constructor adds the welcome tab first, then one page per form in a fixed order, and
 * records each in a FormTab whose panel stays null until panel() builds it. layoutPanel stores
 * each panel's geometry even before the panel exists, so panel() places a new panel where the
 * layout already put it. An event filter on the page stack and on the welcome page re-runs the
 * layouts on every resize. toggle and showWelcomeOnly set each tab's visibility and its command's
 * tick together, and a panel's fileStateChanged refreshes its tab's tooltip.
 */
#include "app/FormTabs.h"

#include "app/ErrorBox.h"
#include "app/FitWatcher.h"
#include "app/PictureButton.h"
#include "assets/ImageList.h"
#include "editor/DocumentoAndreaniFrame.h"
#include "editor/DocumentoFrame.h"
#include "editor/DocumentoOCAFrame.h"
#include "editor/PanelLayout.h"
#include "editor/TelegramaFrame.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>

// Quotes each kind's tab caption, takes the last one off, and joins the rest with commas before "
// y ". For two kinds the names are «A» and «B»: last is «B», the rest is «A», and the result is
// "«A» y «B»". For a single kind the rest is empty, so only that name is returned.
QString formNames(const QList<DocumentKind>& kinds) {
    QStringList names;
    for (DocumentKind kind : kinds)
        names << QStringLiteral("«%1»").arg(kindInfo(kind).tabCaption);
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" y ") + last;
}

// The welcome tab is added first, so it takes index 0, and the form tabs follow it. Each form's
// QAction is looked up by name through `command`.
FormTabs::FormTabs(QWidget& window, Prompter& prompter,
                   const std::function<QAction*(const QString&)>& command)
    : QObject(&window), m_prompter(prompter) {
    // The tab widget is parented to the window, which therefore owns it.
    m_pages = new QTabWidget(&window);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // All pages share the stack's area; the panels are laid out when it changes size.
    m_pageArea = m_pages->findChild<QStackedWidget*>();
    m_pageArea->installEventFilter(this);

    // Created without a parent; addTab reparents the page into the tab widget's stack.
    m_welcome = new QWidget;
    m_welcome->setObjectName(QStringLiteral("TabBienvenido"));
    m_pages->addTab(m_welcome, QStringLiteral("Bienvenido"));
    createWelcomeTab(command);

    // The page is parented by addTab. The FormTab is appended with no panel and a null
    // panelGeometry, so m_tabs holds the forms in strip order.
    auto addForm = [&](DocumentKind kind, const char* pageName, const char* commandName,
                       int designWidth) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(pageName));
        m_pages->addTab(page, kindInfo(kind).tabCaption);
        m_tabs.append(
            {kind, command(QString::fromLatin1(commandName)), page, nullptr, designWidth, {}});
    };
    // The strip's fixed order; a hidden tab keeps its place. The OCA panel is as wide as its
    // background shape and a margin.
    const Decoration* background = nullptr;
    // The OCA design width comes from the layout's decoration named "Shape9" plus a 24-pixel
    // margin: a shape 801 wide gives 825. Without that decoration the width falls back to 825.
    for (const Decoration& d : panelLayout(DocumentKind::CartaDocumentoOCA).decoration)
        if (d.name == QLatin1String("Shape9"))
            background = &d;
    addForm(DocumentKind::Telegrama, "TabTelegram", "ActTelegrama", 828);
    addForm(DocumentKind::CartaDocumentoOCA, "TabOCADoc", "ActOCACartaDoc",
            background ? background->rect.width() + 24 : 825);
    addForm(DocumentKind::CartaDocumentoAndreani, "TabAndreaniDoc", "ActAndreaniCartaDoc", 850);
    addForm(DocumentKind::CartaDocumentoCA, "TabDocumento", "ActCartaDocumento", 832);
}

void FormTabs::createWelcomeTab(const std::function<QAction*(const QString&)>& command) {
    auto picture = [&](const char* name, const char* commandName, int pictureIndex) {
        QAction* action = command(QString::fromLatin1(commandName));
        auto* button = new PictureButton(action->iconText(), m_welcome);
        button->setText(action->iconText());
        button->setObjectName(QString::fromLatin1(name));
        button->words()->setObjectName(QStringLiteral("Lbl") + button->objectName());
        button->setGeometry(0, 3, 142, 142);
        button->setIcon(ImageList::icon(ImageList::kPictures128, pictureIndex));
        button->setIconSize(QSize(128, 128));
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        m_pictures << button;
    };
    picture("Button1", "ActTelegrama", 3);
    picture("Button2", "ActCartaDocumento", 1);
    picture("Button4", "ActOCACartaDoc", 2);
    picture("Button3", "ActAndreaniCartaDoc", 0);
    m_logo = new QLabel(m_welcome);
    m_logo->setObjectName(QStringLiteral("Image1"));
    m_logo->setPixmap(QPixmap(QStringLiteral(":/pictures/maker-logo.png")));
    m_logo->resize(250, 95);
    m_welcome->installEventFilter(this);
}

// Linear search over the form tabs. A kind with no tab is marked unreachable, because the
// constructor adds a tab for each kind it handles.
FormTab& FormTabs::tab(DocumentKind kind) {
    for (FormTab& tab : m_tabs)
        if (tab.kind == kind)
            return tab;
    Q_UNREACHABLE();
}

const FormTab& FormTabs::tab(DocumentKind kind) const {
    for (const FormTab& tab : m_tabs)
        if (tab.kind == kind)
            return tab;
    Q_UNREACHABLE();
}

// Matches the current page by pointer. The welcome page belongs to no FormTab, so it yields
// nullptr.
const FormTab* FormTabs::activeTab() const {
    for (const FormTab& tab : m_tabs)
        if (tab.page == m_pages->currentWidget())
            return &tab;
    return nullptr;
}

// Open means the tab is visible in the strip; a hidden tab can still hold a panel that was built
// earlier.
bool FormTabs::isOpen(DocumentKind kind) const {
    return m_pages->isTabVisible(m_pages->indexOf(tab(kind).page));
}

// Returns the cached panel when there is one. Otherwise it builds the frame class for the kind,
// parents it to the tab's page, names it, places it, attaches its FitWatcher and the optional
// build hook, connects its file-state signal and shows it. The early return guarantees each of
// these steps runs once per kind.
TFrameBase* FormTabs::panel(DocumentKind kind) {
    FormTab& tab = this->tab(kind);
    if (tab.panel)
        return tab.panel;
    switch (kind) {
    case DocumentKind::Telegrama:
        tab.panel = new TFrameTelegrama(tab.page);
        break;
    case DocumentKind::CartaDocumentoCA:
        tab.panel = new TFrameDocumento(tab.page);
        break;
    case DocumentKind::CartaDocumentoOCA:
        tab.panel = new TFrameDocumentoOCA(tab.page);
        break;
    case DocumentKind::CartaDocumentoAndreani:
        tab.panel = new TFrameDocumentoAndreani(tab.page);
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
    // The hook is optional and runs before show(), so anything it sets is in place when the panel
    // first appears.
    if (m_panelBuilt)
        m_panelBuilt(tab);
    // The lambda captures the kind rather than the FormTab, and showFileOf looks the tab up again
    // each time the signal fires.
    connect(tab.panel, &TFrameBase::fileStateChanged, this, [this, kind] { showFileOf(kind); });
    tab.panel->show();
    return tab.panel;
}

// Sets an empty tooltip while the letter has no file name. With a name, the tooltip shows the path
// in native separators and adds " (con cambios sin guardar)" while the letter is modified.
void FormTabs::showFileOf(DocumentKind kind) {
    // The tab tells which file its letter came from or went to.
    const FormTab& shown = tab(kind);
    const QString file = QDir::toNativeSeparators(shown.panel->fileName());
    m_pages->setTabToolTip(m_pages->indexOf(shown.page),
                           file.isEmpty()
                               ? QString()
                               : (shown.panel->isModified()
                                      ? QStringLiteral("%1 (con cambios sin guardar)").arg(file)
                                      : file));
}

// The visibility check decides whether the call closes or opens the tab. On open, the tab is
// ticked, shown and made current, and the keyboard goes to the panel's first field.
void FormTabs::toggle(DocumentKind kind) {
    const FormTab& tab = this->tab(kind);
    const int index = m_pages->indexOf(tab.page);
    if (m_pages->isTabVisible(index)) {
        // setChecked emits toggled, not triggered, so updating the tick here does not run the form
        // command again.
        tab.command->setChecked(false);
        m_pages->setTabVisible(index, false);
        m_pages->setCurrentWidget(m_welcome);
    } else {
        // Makes sure the panel exists, because focusFirstField below dereferences tab.panel. `tab`
        // refers to the same element of m_tabs, so it sees the pointer that panel() stores.
        panel(kind);
        tab.command->setChecked(true);
        m_pages->setTabVisible(index, true);
        m_pages->setCurrentWidget(tab.page);
        // The form opens ready to type in.
        tab.panel->focusFirstField();
    }
}

// Only hides the form tabs and clears their ticks. Panels that were built are kept.
void FormTabs::showWelcomeOnly() {
    for (const FormTab& tab : m_tabs) {
        m_pages->setTabVisible(m_pages->indexOf(tab.page), false);
        tab.command->setChecked(false);
    }
    m_pages->setCurrentWidget(m_welcome);
}

// Lays out every form, built or not, so that a panel built later starts from its current geometry.
void FormTabs::layoutPanels() {
    for (DocumentKind kind :
         {DocumentKind::CartaDocumentoCA, DocumentKind::Telegrama, DocumentKind::CartaDocumentoOCA,
          DocumentKind::CartaDocumentoAndreani})
        layoutPanel(tab(kind));
}

// Worked example for a Telegrama tab (design width 828). A first layout at 1000 pixels finds a
// null geometry, so the current width is 1000, the tab is not wider, and the panel fills (0,
// 1000). A resize to 1200 is wider than 1000, so the panel is centred at x = (1200 − 828) / 2 =
// 186. At 1100 it moves to x = 136. At 700, which is not wider than 828, it fills (0, 700).
void FormTabs::layoutPanel(FormTab& tab) {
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
    // An unbuilt panel only keeps its geometry, which panel() applies when it builds it.
    if (tab.panel)
        tab.panel->setGeometry(tab.panelGeometry);
}

// Uses the first picture's width for all four. The leftover width is split into seven gaps: two on
// the left, one between each pair of pictures, and about two on the right. For a 900-wide tab with
// 142-wide pictures, gap = (900 − 568) / 7 = 47, so the pictures stand at x = 94, 283, 472 and
// 661. The vertical positions are kept.
void FormTabs::layoutWelcome() {
    QPushButton* first = m_pictures.first();
    const int gap = (m_welcome->width() - 4 * first->width()) / 7;
    first->move(2 * gap, first->y());
    for (qsizetype i = 1; i < m_pictures.size(); ++i) {
        const QPushButton* left = m_pictures.at(i - 1);
        m_pictures.at(i)->move(left->x() + left->width() + gap, m_pictures.at(i)->y());
    }
    // The logo's bottom-right corner is placed at the welcome page's bottom-right corner.
    m_logo->move(m_welcome->width() - m_logo->width(), m_welcome->height() - m_logo->height());
}

// Resizes of the welcome page re-place its pictures. Resizes of the page stack re-size every page
// and then lay out all the panels. Both layouts run through runGuarded with the prompter.
bool FormTabs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == m_welcome) {
            runGuarded(m_prompter, [this] { layoutWelcome(); });
        } else if (watched == m_pageArea) {
            // The stack sizes only its current page: give the hidden ones the same area, then
            // lay the panels out once for this resize.
            for (const FormTab& tab : m_tabs)
                tab.page->setGeometry(m_pageArea->rect());
            // The welcome page is given the stack's full area like the form pages.
            m_welcome->setGeometry(m_pageArea->rect());
            runGuarded(m_prompter, [this] { layoutPanels(); });
        }
    }
    // The base filter returns false, so the resize still reaches the watched widget.
    return QObject::eventFilter(watched, event);
}
