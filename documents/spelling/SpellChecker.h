#pragma once

#include "documents/spelling/SpellWords.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

class Hunspell;
class QThread;

// The Spanish spelling check of what the user types: Hunspell with the system's Spanish
// dictionary (es_AR, or es_ES where es_AR is missing), the words of the trade, the user's own
// word list and the words ignored in this run. The dictionary is read on a thread of its own
// when startLoading() is called, so that the program starts without waiting for it; until
// then, and without a dictionary, nothing is flagged.
//
// The user's choices live in their configuration folder: the word list in
// "diccionario-personal.dic" (one word a line, UTF-8), whether to check in "ortografia.conf";
// both are written through the safe write.
class SpellChecker : public QObject {
    Q_OBJECT
public:
    // `userFolder` holds the user's word list and choice; `dictionaryFolders` are searched for
    // es_AR.aff/.dic, then es_ES.aff/.dic.
    explicit SpellChecker(const QString& userFolder = defaultUserFolder(),
                          const QStringList& dictionaryFolders = defaultDictionaryFolders(),
                          QObject* parent = nullptr);
    ~SpellChecker() override;

    // $XDG_CONFIG_HOME/VELDORAN.
    static QString defaultUserFolder();
    // CORREO_DICTIONARY_DIRS (folders separated by ':') when set; otherwise Debian's
    // /usr/share/hunspell and /usr/share/myspell/dicts.
    static QStringList defaultDictionaryFolders();

    // The dictionary found ("es_AR", "es_ES"), empty when there is none (or, once read, when
    // it turned out damaged: it knew not even "de").
    const QString& dictionaryName() const { return m_dictionaryName; }
    bool hasDictionary() const { return !m_dictionaryName.isEmpty(); }
    // Starts reading the dictionary (once); changed() follows when it is ready.
    void startLoading();
    bool isReady() const { return m_hunspell != nullptr; }
    // Blocks until the dictionary is read (for tests and benchmarks).
    void waitUntilReady();
    // Dictionaries still being read for checkers already gone: reading one cannot be
    // interrupted, and the program ends without waiting for it (see main()).
    static int abandonedLoads();

    // The user's choice, remembered across runs; on by default.
    bool isEnabled() const { return m_enabled; }
    // Stores the choice; false (and writeFailed) when it could not be stored: the choice holds
    // for this run all the same.
    bool setEnabled(bool enabled);
    // Whether words are being flagged now.
    bool isActive() const { return m_enabled && isReady(); }

    // The misspelt words of text[from, to): empty while not active.
    QList<WordSpan> misspelt(QStringView text, int from = 0, int to = -1) const;
    // Whether one word (as SpellWords gives it) is misspelt; false while not active.
    bool isMisspelt(const QString& word) const;
    // Up to five replacements, the likeliest first.
    QStringList suggestions(const QString& word) const;

    // Adds `word` to the user's list for good. On a failed write, or a list that cannot be
    // read whole as UTF-8 text (it is never written over), the word is not added, the list
    // keeps its bytes, writeFailed tells why, and false is returned.
    bool addToDictionary(const QString& word);
    // Stops flagging `word` until the program ends.
    void ignore(const QString& word);

    QString wordListFile() const;
    QString choiceFile() const;

signals:
    // What is flagged may have changed: the dictionary is ready (or found damaged), the check
    // was turned on or off, a word was added or ignored.
    void changed();
    // A write of the user's list or choice failed; the message names the file and the reason.
    void writeFailed(const QString& message);

private:
    void takeLoaded();
    std::optional<std::string> encoded(const QString& word) const;
    bool dictionaryAccepts(const QString& word) const;

    QString m_userFolder;
    QString m_dictionaryName;
    QString m_affPath;
    QString m_dicPath;
    bool m_enabled = true;
    QSet<QString> m_personalWords;
    QSet<QString> m_ignored;
    std::unique_ptr<Hunspell> m_hunspell;
    // Filled on the loading thread, taken over when it ends.
    // What the reading thread makes, shared with it, so that a checker destroyed while its
    // dictionary is still being read never waits for the thread.
    struct Loaded {
        std::unique_ptr<Hunspell> hunspell;
    };
    std::shared_ptr<Loaded> m_loaded;
    QThread* m_loader = nullptr;
    bool m_utf8 = true;
    mutable QHash<QString, bool> m_verdicts; // word → misspelt
};
