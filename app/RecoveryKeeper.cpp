#include "app/RecoveryKeeper.h"

#include "app/ErrorBox.h"
#include "app/FormTabs.h"
#include "app/Prompter.h"
#include "app/RecoveryDialog.h"
#include "app/RecoveryStore.h"
#include "documents/DocumentFile.h"
#include "editor/TFrameBase.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTimer>

namespace {

// Whether a recovered letter's note names a file its save may offer: a document file of the
// letter's own kind, by its full path. Anything else (a system file, a folder's name) is
// never offered, let alone written.
bool mayOffer(DocumentKind kind, const QString& fileName) {
    const QFileInfo file(fileName);
    return !fileName.isEmpty() && file.isAbsolute() &&
           QLatin1Char('.') + file.suffix().toLower() == kindInfo(kind).extension;
}

} // namespace

RecoveryKeeper::RecoveryKeeper(QMainWindow& window, Prompter& prompter, FormTabs& tabs,
                               const std::function<void(DocumentKind)>& openForm)
    : QObject(&window), m_window(window), m_prompter(prompter), m_tabs(tabs), m_openForm(openForm),
      m_store(std::make_unique<RecoveryStore>()) {
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(3000);
    connect(m_timer, &QTimer::timeout, this, &RecoveryKeeper::keepNow);
}

RecoveryKeeper::~RecoveryKeeper() = default;

void RecoveryKeeper::setFolder(const QString& folder) {
    m_store = std::make_unique<RecoveryStore>(folder);
}

void RecoveryKeeper::watch(const FormTab& tab) {
    const DocumentKind kind = tab.kind;
    // Every change is kept for recovery a moment after typing stops; a saved letter needs none.
    connect(tab.panel, &TFrameBase::contentChanged, this, [this, kind] {
        m_lastChange.insert(kind, QDateTime::currentDateTime());
        m_timer->start();
    });
    connect(tab.panel, &TFrameBase::fileStateChanged, this, [this, kind] {
        const TFrameBase* panel = m_tabs.tab(kind).panel;
        // A recovered letter is only taken off the disk once it is kept again, or saved.
        if (!panel->isModified() && !m_loadingRecovered)
            m_store->forget(kind);
        if (!panel->fileName().isEmpty())
            m_offeredName.remove(kind); // the letter has a file of its own now
    });
}

void RecoveryKeeper::keepNow() {
    m_timer->stop();
    QList<std::pair<DocumentKind, QString>> failures; // the form, the reason
    for (const FormTab& tab : m_tabs.tabs()) {
        if (!tab.panel)
            continue;
        try {
            if (tab.panel->isModified())
                m_store->keep(tab.panel->document(),
                              tab.panel->fileName().isEmpty() ? m_offeredName.value(tab.kind)
                                                              : tab.panel->fileName(),
                              m_lastChange.value(tab.kind, QDateTime::currentDateTime()));
            else
                m_store->forget(tab.kind);
        } catch (const AppError& e) {
            // The letter on screen is untouched; the next change tries again.
            failures.append({tab.kind, e.message()});
        }
    }
    showKeepFailures(failures);
}

void RecoveryKeeper::forgetAll() {
    m_timer->stop();
    m_store->forgetAll();
}

void RecoveryKeeper::showKeepFailures(const QList<std::pair<DocumentKind, QString>>& failures) {
    if (failures.isEmpty()) {
        if (m_failures) {
            m_failures->clear();
            m_window.statusBar()->hide();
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
    if (!m_failures) {
        // The bar is there only while a keep fails; the label is permanent, so no command's
        // hint hides it.
        m_failures = new QLabel(&m_window);
        m_failures->setObjectName(QStringLiteral("LblRecuperacion"));
        m_window.statusBar()->addPermanentWidget(m_failures, 1);
    }
    m_failures->setText(sentences.join(QStringLiteral(". ")));
    m_window.statusBar()->show();
}

void RecoveryKeeper::offer() {
    const RecoveryStore::Offer offer = m_store->claimLeftBehind();
    if (offer.isEmpty())
        return;
    RecoveryDialog dialog(offer, &m_window);
    m_prompter.showModal(dialog);
    if (dialog.result() != QDialog::Accepted || offer.letters.isEmpty()) {
        m_store->discardClaimed();
        return;
    }
    // Each letter on its own: one that fails to open is set aside, and the others go on.
    QStringList failed;
    for (const RecoveryStore::Entry& entry : offer.letters) {
        const FormTab& tab = m_tabs.tab(entry.kind);
        try {
            if (!m_tabs.isOpen(entry.kind))
                m_openForm(entry.kind);
            const QScopedValueRollback loading(m_loadingRecovered, true);
            tab.panel->LoadFromFile(entry.recovered);
        } catch (const AppError& e) {
            failed << QStringLiteral("%1: %2 (se apartó en «%3»)")
                          .arg(kindInfo(entry.kind).tabCaption,
                               DocumentFile::whyNotRead(entry.recovered, e),
                               QDir::toNativeSeparators(m_store->setAside(entry)));
            continue;
        }
        // As it was: not saved. The file its note names is only offered when it is saved.
        tab.panel->setFileState(QString(), true);
        if (mayOffer(entry.kind, entry.fileName))
            m_offeredName.insert(entry.kind, entry.fileName);
        m_lastChange.insert(entry.kind, entry.changed);
    }
    keepNow(); // kept again here, as loading them counted as no change
    if (!failed.isEmpty())
        m_prompter.error(kApplicationTitle,
                         QStringLiteral("No se pudieron recuperar:\n\n%1").arg(failed.join('\n')));
}
