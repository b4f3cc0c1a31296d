#pragma once

#include "documents/DocumentKind.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class Document;
class QLockFile;

// Letters kept for the next start in case this one ends without closing: a crash, a kill, a
// power cut. Each running copy of the program keeps its letters in a folder of its own below
// the user's data folder (XDG_DATA_HOME/VELDORAN/recuperacion/<copy>/), held by a lock file
// beside it (<copy>.lock) for the copy's life: one document file per form with a small note
// beside it (when it last changed, and the file it had been opened from or saved to). Every
// file goes through the safe write, and every file read through the documents' input rule.
//
// A start claims what copies no longer running left (their lock stale or not held), and
// letters kept directly in the folder by earlier versions; the letters of a running copy are
// never touched. A letter that cannot be read is set aside in "dañados/<time>/", never deleted.
class RecoveryStore {
public:
    // A letter a copy left behind.
    struct Entry {
        DocumentKind kind;
        QDateTime changed; // its last change
        QString fileName;  // the file its note says it came from or went to; empty: none
        QString recovered; // the kept letter, a document file
    };
    // A letter that could not be read, and where it is now.
    struct Damaged {
        DocumentKind kind;
        QString reason; // Spanish, the end of a sentence: "el archivo está incompleto o dañado"
        QString path;   // set aside here, or where it was when it could not be moved
    };
    // What a start found: the letters to offer (at most one a form, the newest; the others stay
    // for a later start), and those that could not be read.
    struct Offer {
        QList<Entry> letters;
        QList<Damaged> damaged;
        QString damagedFolder; // where they were set aside
        bool isEmpty() const { return letters.isEmpty() && damaged.isEmpty(); }
    };

    // The user's folder; `folder` given: that one (for tests). Nothing is made on the disk
    // before the first letter is kept.
    RecoveryStore();
    explicit RecoveryStore(const QString& folder);
    // Lets go of this copy's lock and its claims; letters not forgotten stay for a later start.
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    const QString& folder() const { return m_folder; }

    // Keeps the letter of form `kind` as it is now, changed at `changed`; a letter claimed for
    // that form is forgotten once this one is kept. Throws AppError with the reason, in Spanish
    // as the end of a sentence ("el disco está lleno").
    void keep(const Document& letter, const QString& fileName, const QDateTime& changed);
    // Forgets what form `kind` left here, and a letter claimed for it.
    void forget(DocumentKind kind);
    // A normal end: forgets every letter this copy kept or claimed, and its folder.
    void forgetAll();

    // Claims the letters of copies no longer running: those that read are offered, those that
    // do not are set aside. The offered ones stay claimed (no other copy offers them) until
    // kept again here, forgotten, discarded or set aside.
    Offer claimLeftBehind();
    // Forgets every claimed letter ("Descartar").
    void discardClaimed();
    // Sets a claimed letter aside as damaged; returns where it went.
    QString setAside(const Entry& entry);

private:
    struct Source;
    struct Claim {
        Entry entry;
        Source* source;
    };
    void ensureOwnFolder();
    void dropClaims(DocumentKind kind);
    void settleSources();
    QString damagedFolder();
    QString moveAside(const QString& folder, DocumentKind kind);

    QString m_folder;
    std::unique_ptr<QLockFile> m_ownLock;
    QString m_ownFolder;
    std::vector<std::unique_ptr<Source>> m_sources; // claimed copies' folders, each locked
    QList<Claim> m_claims;
    QString m_damagedFolder; // made the first time a letter is set aside
};
