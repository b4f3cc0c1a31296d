#pragma once

#include "documents/DocumentKind.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <functional>
#include <memory>

class FormTabs;
class Prompter;
class QLabel;
class QMainWindow;
class QTimer;
class RecoveryStore;
struct FormTab;

// Keeps the letters with changes for recovery after a crash, a few seconds after the last
// change (never while typing), and forgets each once it is saved or let go; says in the status
// bar while a letter cannot be kept. At start it offers the letters a copy no longer running
// left behind, and puts back the ones the user takes, unsaved, as they were.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // `openForm` opens a form's tab, as its command does.
    RecoveryKeeper(QMainWindow& window, Prompter& prompter, FormTabs& tabs,
                   const std::function<void(DocumentKind)>& openForm);
    ~RecoveryKeeper() override;

    // Where letters are kept; by default the user's data folder.
    void setFolder(const QString& folder);
    // Follows the changes of a panel just built.
    void watch(const FormTab& tab);
    // Keeps now every letter with changes, and forgets the others.
    void keepNow();
    // Offers the letters left behind, and puts back those taken.
    void offer();
    // A normal end: every letter was saved or knowingly let go; nothing is left to recover.
    void forgetAll();
    // The file a recovered letter's note named, offered when it is saved; empty: none.
    QString offeredName(DocumentKind kind) const { return m_offeredName.value(kind); }

private:
    // Says in the status bar which letters could not be kept, and why; none: the bar goes.
    void showKeepFailures(const QList<std::pair<DocumentKind, QString>>& failures);

    QMainWindow& m_window;
    Prompter& m_prompter;
    FormTabs& m_tabs;
    std::function<void(DocumentKind)> m_openForm;
    std::unique_ptr<RecoveryStore> m_store;
    QTimer* m_timer = nullptr;
    QHash<DocumentKind, QDateTime> m_lastChange;
    // A recovered letter has no file of its own; the one its note named is offered when it is
    // saved.
    QHash<DocumentKind, QString> m_offeredName;
    bool m_loadingRecovered = false; // while a recovered letter is read into its panel
    QLabel* m_failures = nullptr;    // in the status bar while letters cannot be kept
};
