#pragma once

#include "DocumentKind.h"

#include <QDateTime>
#include <QList>
#include <QString>

class Document;

// Letters kept for the next start in case this one ends without closing: a crash, a kill, a
// power cut. Each form's letter is a document file in the user's data folder
// (XDG_DATA_HOME/VELDORAN/recuperacion), with a small note beside it: when it last changed
// and the file it had been opened from or saved to. Every file goes through the safe write.
class RecoveryStore {
public:
    // What one form left behind.
    struct Entry {
        DocumentKind kind;
        QDateTime changed; // its last change
        QString fileName;  // the file it came from or went to; empty: none
        QString recovered; // the kept letter, a document file
    };

    // The user's folder; `folder` given: that one (for tests).
    RecoveryStore();
    explicit RecoveryStore(const QString& folder);

    const QString& folder() const { return m_folder; }
    // Keeps the letter of form `kind` as it is now, changed at `changed`.
    void keep(const Document& letter, const QString& fileName, const QDateTime& changed);
    // Forgets what form `kind` left, if anything.
    void forget(DocumentKind kind);
    void forgetAll();
    // What the forms left, in the forms' order; a note or letter that cannot be read is left
    // out (and stays on the disk).
    QList<Entry> entries() const;

private:
    QString letterPath(DocumentKind kind) const;
    QString notePath(DocumentKind kind) const;
    QString m_folder;
};
