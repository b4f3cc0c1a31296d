#pragma once

#include "documents/DocumentKind.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <functional>

class FitWatcher;
class Prompter;
class QAction;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class TFrameBase;

// One form tab: its command, page, panel and the width its panel is designed for. The panel is
// built the first time its form is opened (nullptr until then): only the welcome tab is on
// screen at start, and an unopened form's empty document looks the same.
struct FormTab {
    DocumentKind kind;
    QAction* command;
    QWidget* page;
    TFrameBase* panel;
    int designWidth;
    // Where the panel stands, kept also while it is not built; null while it still fills its
    // tab, before the window's first sizing.
    QRect panelGeometry;
};

// The forms' names in quotes, as a sentence lists them: "«A»", "«A» y «B»", "«A», «B» y «C»".
QString formNames(const QList<DocumentKind>& kinds);

// The tab strip: the welcome tab with its four pictures, and a tab per form in the strip's
// fixed order, each holding its editor panel, built on first use with its fit watcher. Opens
// and closes the forms' tabs, lays the panels out as the window's size changes, and tells on
// each tab the file its letter came from.
class FormTabs : public QObject {
    Q_OBJECT
public:
    // `command` gives the form commands, which the tabs tick and the pictures run.
    FormTabs(QWidget& window, Prompter& prompter,
             const std::function<QAction*(const QString&)>& command);

    QTabWidget* pages() const { return m_pages; }
    QWidget* welcome() const { return m_welcome; }
    // The welcome pictures, left to right: telegram, Correo Argentino, OCA, Andreani.
    const QList<QPushButton*>& pictures() const { return m_pictures; }
    QLabel* logo() const { return m_logo; }

    const QList<FormTab>& tabs() const { return m_tabs; }
    FormTab& tab(DocumentKind kind);
    const FormTab& tab(DocumentKind kind) const;
    // The form tab of the active page, or nullptr while the welcome tab is active.
    const FormTab* activeTab() const;
    bool isOpen(DocumentKind kind) const;
    // The editor panel of a kind, built on first use.
    TFrameBase* panel(DocumentKind kind);
    // Runs on every panel as it is built, before it shows.
    void onPanelBuilt(const std::function<void(FormTab&)>& hook) { m_panelBuilt = hook; }
    FitWatcher* fitWatcher(DocumentKind kind) const { return m_fitWatchers.value(kind); }

    // Opens the form's tab, ticked and active, with the keyboard in its first field; or, when
    // it is open, closes it and shows the welcome tab.
    void toggle(DocumentKind kind);
    // Only the welcome tab, active; no form ticked.
    void showWelcomeOnly();
    // Each form's panel placed in its tab: centred at its design width in a wider tab, or as
    // wide as a narrower one.
    void layoutPanels();
    // The welcome pictures spread evenly across the tab, the logo in its bottom-right corner.
    void layoutWelcome();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createWelcomeTab(const std::function<QAction*(const QString&)>& command);
    void layoutPanel(FormTab& tab);
    void showFileOf(DocumentKind kind);

    Prompter& m_prompter;
    QTabWidget* m_pages = nullptr;
    QWidget* m_pageArea = nullptr; // the tab set's stack of pages: every page's client area
    QWidget* m_welcome = nullptr;
    QList<QPushButton*> m_pictures;
    QLabel* m_logo = nullptr;
    QList<FormTab> m_tabs;
    QHash<DocumentKind, FitWatcher*> m_fitWatchers; // each panel's, made with it
    std::function<void(FormTab&)> m_panelBuilt;
};
