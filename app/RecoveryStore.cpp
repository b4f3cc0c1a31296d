#include "app/RecoveryStore.h"

#include "documents/UserFolders.h"

#include "documents/AppError.h"
#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "documents/FormKeys.h"
#include "documents/SafeWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <algorithm>
#include <new>

namespace {

// Letters that could not be read go here, a folder for each start that found some.
const QString kDamagedFolder = QStringLiteral("dañados");
// Held while letters an earlier version kept directly in the folder are claimed.
const QString kEarlierLock = QStringLiteral("anteriores.lock");
const QString kLockSuffix = QStringLiteral(".lock");
// A note holds a date and a file name.
constexpr qint64 kMaxNoteSize = 64 * 1024;

QString keyOf(DocumentKind kind) {
    for (const FormKey& form : kFormKeys)
        if (form.kind == kind)
            return QString::fromLatin1(form.name);
    return QString();
}

QString letterPath(const QString& folder, DocumentKind kind) {
    return folder + QLatin1Char('/') + keyOf(kind) + kindInfo(kind).extension;
}

QString notePath(const QString& folder, DocumentKind kind) {
    return folder + QLatin1Char('/') + keyOf(kind) + QStringLiteral(".json");
}

// Whether there is anything at `path`, a broken link included.
bool present(const QString& path) {
    const QFileInfo file(path);
    return file.exists() || file.isSymLink();
}

// A lock that only a copy no longer running (or one on an earlier boot) leaves stale: never
// taken from a running copy however long it has held it.
std::unique_ptr<QLockFile> lockAt(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    return lock;
}

QString lowerFirst(const QString& sentence) {
    QString out = sentence.left(1).toLower() + sentence.mid(1);
    if (out.endsWith(QLatin1Char('.')))
        out.chop(1);
    return out;
}

// Why the folder for this copy's letters, or its lock, could not be made, as the safe write
// tells a failed write.
QString whyNotMade(const QString& folder) {
    QString existing = QFileInfo(folder).absoluteFilePath();
    while (!QFileInfo::exists(existing) && QFileInfo(existing).absolutePath() != existing)
        existing = QFileInfo(existing).absolutePath();
    const QStorageInfo disk(existing);
    if (disk.isValid() && disk.isReadOnly())
        return QStringLiteral("el disco es de solo lectura");
    if (disk.isValid() && disk.bytesAvailable() == 0)
        return QStringLiteral("el disco está lleno");
    if (!QFileInfo(existing).isDir())
        return QStringLiteral("«%1» no es una carpeta").arg(QDir::toNativeSeparators(existing));
    if (!QFileInfo(existing).isWritable())
        return QStringLiteral("no hay permiso para escribir en «%1»")
            .arg(QDir::toNativeSeparators(existing));
    return QStringLiteral("el sistema no pudo crear la carpeta «%1»")
        .arg(QDir::toNativeSeparators(folder));
}

// The safe write's failure told only by its reason: the caller names the letter.
const SafeWrite::Messages kReasonOnly{QStringLiteral("%2"), QStringLiteral("%2")};

void writeKept(const QString& path, const QByteArray& bytes) {
    SafeWrite::writeFile(
        path, [&](QFileDevice& file) { SafeWrite::writeAll(file, bytes); }, kReasonOnly);
}

} // namespace

// A folder of letters claimed from a copy no longer running, locked while it is claimed.
struct RecoveryStore::Source {
    QString folder;
    bool copyFolder; // a copy's own folder, removed once empty; else the main folder
    std::unique_ptr<QLockFile> lock;
};

RecoveryStore::RecoveryStore() : RecoveryStore(UserFolders::recovery()) {}

RecoveryStore::RecoveryStore(const QString& folder) : m_folder(folder) {}

RecoveryStore::~RecoveryStore() {
    m_claims.clear();
    settleSources();
    if (m_ownLock) {
        QDir().rmdir(m_ownFolder); // only when it holds nothing
        m_ownLock->unlock();
    }
}

void RecoveryStore::ensureOwnFolder() {
    if (m_ownLock)
        return;
    if (!QDir().mkpath(m_folder))
        throw AppError(whyNotMade(m_folder));
    const QDir base(m_folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString id = QStringLiteral("%1-%2").arg(
            QString::number(QCoreApplication::applicationPid()),
            QString::number(QRandomGenerator::global()->generate(), 36));
        std::unique_ptr<QLockFile> lock = lockAt(base.filePath(id + kLockSuffix));
        if (!lock->tryLock(0)) {
            if (lock->error() == QLockFile::LockFailedError)
                continue; // the name is taken
            throw AppError(whyNotMade(m_folder));
        }
        // The letters are the user's alone to read.
        if (!base.mkdir(id,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
            if (QFileInfo::exists(base.filePath(id)))
                continue;
            throw AppError(whyNotMade(base.filePath(id)));
        }
        m_ownLock = std::move(lock);
        m_ownFolder = base.filePath(id);
        return;
    }
    throw AppError(whyNotMade(m_folder));
}

void RecoveryStore::keep(const Document& letter, const QString& fileName,
                         const QDateTime& changed) {
    QByteArray bytes;
    try {
        bytes = DocumentFile::toBytes(letter);
    } catch (const AppError& e) {
        throw AppError(lowerFirst(e.message()));
    }
    ensureOwnFolder();
    writeKept(letterPath(m_ownFolder, letter.kind()), bytes);
    const QJsonObject note{{QStringLiteral("changed"), changed.toString(Qt::ISODateWithMs)},
                           {QStringLiteral("file"), fileName}};
    writeKept(notePath(m_ownFolder, letter.kind()), QJsonDocument(note).toJson());
    // Kept here now: the copy it was recovered from is no longer needed.
    dropClaims(letter.kind());
}

void RecoveryStore::forget(DocumentKind kind) {
    if (!m_ownFolder.isEmpty()) {
        QFile::remove(notePath(m_ownFolder, kind));
        QFile::remove(letterPath(m_ownFolder, kind));
    }
    dropClaims(kind);
}

void RecoveryStore::forgetAll() {
    for (const FormKey& form : kFormKeys)
        forget(form.kind);
    if (m_ownLock) {
        QDir().rmdir(m_ownFolder);
        m_ownLock->unlock();
        m_ownLock.reset();
        m_ownFolder.clear();
    }
}

void RecoveryStore::dropClaims(DocumentKind kind) {
    for (qsizetype i = m_claims.size() - 1; i >= 0; --i) {
        const Claim& claim = m_claims.at(i);
        if (claim.entry.kind != kind)
            continue;
        QFile::remove(notePath(claim.source->folder, kind));
        QFile::remove(claim.entry.recovered);
        m_claims.removeAt(i);
    }
    settleSources();
}

void RecoveryStore::discardClaimed() {
    for (const FormKey& form : kFormKeys)
        dropClaims(form.kind);
}

// Lets go of every source no letter is claimed from any more: a copy's folder left with no
// letter is removed with its notes, and its lock released, so that a later start finds what
// is left there.
void RecoveryStore::settleSources() {
    for (auto it = m_sources.begin(); it != m_sources.end();) {
        Source* source = it->get();
        if (std::any_of(m_claims.cbegin(), m_claims.cend(),
                        [&](const Claim& claim) { return claim.source == source; })) {
            ++it;
            continue;
        }
        const bool letters =
            std::any_of(std::begin(kFormKeys), std::end(kFormKeys), [&](const FormKey& form) {
                return present(letterPath(source->folder, form.kind));
            });
        if (!letters) {
            for (const FormKey& form : kFormKeys)
                QFile::remove(notePath(source->folder, form.kind));
            if (source->copyFolder)
                QDir().rmdir(source->folder);
        }
        it = m_sources.erase(it); // unlocks
    }
}

QString RecoveryStore::damagedFolder() {
    if (!m_damagedFolder.isEmpty())
        return m_damagedFolder;
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    const QDir base(m_folder + QLatin1Char('/') + kDamagedFolder);
    QString name = stamp;
    for (int n = 2; present(base.filePath(name)); ++n)
        name = QStringLiteral("%1-%2").arg(stamp).arg(n);
    if (!QDir().mkpath(base.filePath(name)))
        return QString();
    m_damagedFolder = base.filePath(name);
    return m_damagedFolder;
}

// Moves the letter of form `kind` in `folder` (with its note) into the folder of damaged
// letters, under a name no other there has; returns where it went, or empty when it stays.
QString RecoveryStore::moveAside(const QString& folder, DocumentKind kind) {
    const QString target = damagedFolder();
    if (target.isEmpty())
        return QString();
    const QString key = keyOf(kind);
    const QString extension = kindInfo(kind).extension;
    const QString note = QStringLiteral(".json");
    const auto named = [&](const QString& name, const QString& suffix) {
        return target + QLatin1Char('/') + name + suffix;
    };
    QString name = key;
    for (int n = 2; present(named(name, extension)) || present(named(name, note)); ++n)
        name = QStringLiteral("%1-%2").arg(key).arg(n);
    const QString moved = named(name, extension);
    if (!QDir().rename(letterPath(folder, kind), moved))
        return QString();
    if (present(notePath(folder, kind)))
        QDir().rename(notePath(folder, kind), named(name, note));
    return moved;
}

QString RecoveryStore::setAside(const Entry& entry) {
    for (qsizetype i = 0; i < m_claims.size(); ++i) {
        if (m_claims.at(i).entry.recovered != entry.recovered)
            continue;
        const QString moved = moveAside(m_claims.at(i).source->folder, entry.kind);
        m_claims.removeAt(i);
        settleSources();
        return moved.isEmpty() ? entry.recovered : moved;
    }
    return entry.recovered;
}

RecoveryStore::Offer RecoveryStore::claimLeftBehind() {
    Offer offer;
    const QDir base(m_folder);
    if (!base.exists())
        return offer;
    // The folders of copies no longer running; a lock whose folder is gone is cleared.
    QList<std::pair<QString, bool>> folders; // folder, whether a copy's own
    for (const QString& name :
         base.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        if (name != kDamagedFolder && base.filePath(name) != m_ownFolder)
            folders.append({base.filePath(name), true});
    for (const QString& name : base.entryList({QLatin1Char('*') + kLockSuffix}, QDir::Files)) {
        const QString folder = base.filePath(name.chopped(kLockSuffix.size()));
        if (name != kEarlierLock && !present(folder) && folder != m_ownFolder)
            lockAt(base.filePath(name))->tryLock(0); // taken and released at once when stale
    }
    // Letters an earlier version kept directly in the folder.
    if (std::any_of(std::begin(kFormKeys), std::end(kFormKeys), [&](const FormKey& form) {
            return present(letterPath(m_folder, form.kind)) ||
                   present(notePath(m_folder, form.kind));
        }))
        folders.append({m_folder, false});

    QList<Claim> found;
    for (const auto& [folder, copyFolder] : folders) {
        std::unique_ptr<QLockFile> lock =
            lockAt(copyFolder ? folder + kLockSuffix : base.filePath(kEarlierLock));
        if (!lock->tryLock(0))
            continue; // its copy is running
        m_sources.push_back(std::make_unique<Source>(Source{folder, copyFolder, std::move(lock)}));
        Source* source = m_sources.back().get();
        for (const FormKey& form : kFormKeys) {
            const QString letter = letterPath(folder, form.kind);
            if (!present(letter))
                continue;
            // Read whole, as an open would, before it is offered: one that does not read is
            // set aside and the others go on.
            QString reason;
            try {
                Document document(form.kind);
                DocumentFile::fromBytes(
                    document, DocumentFile::readRegularFile(letter, DocumentFile::kMaxFileSize));
            } catch (const AppError& e) {
                reason = DocumentFile::whyNotRead(letter, e);
            } catch (const std::bad_alloc&) {
                reason = lowerFirst(outOfMemoryMessage());
            }
            if (!reason.isEmpty()) {
                const QString moved = moveAside(folder, form.kind);
                offer.damaged.append({form.kind, reason, moved.isEmpty() ? letter : moved});
                continue;
            }
            // Without its note a letter still comes back, as of its file's time.
            QDateTime changed;
            QString fileName;
            try {
                const QJsonObject note =
                    QJsonDocument::fromJson(
                        DocumentFile::readRegularFile(notePath(folder, form.kind), kMaxNoteSize))
                        .object();
                changed = QDateTime::fromString(note.value(QStringLiteral("changed")).toString(),
                                                Qt::ISODateWithMs);
                fileName = note.value(QStringLiteral("file")).toString();
            } catch (const AppError&) {
            }
            if (!changed.isValid())
                changed = QFileInfo(letter).lastModified();
            found.append({{form.kind, changed, fileName, letter}, source});
        }
    }
    // One letter a form is offered, the newest; the others stay for a later start.
    for (const FormKey& form : kFormKeys) {
        const Claim* newest = nullptr;
        for (const Claim& claim : std::as_const(found))
            if (claim.entry.kind == form.kind &&
                (!newest || claim.entry.changed > newest->entry.changed))
                newest = &claim;
        if (newest) {
            m_claims.append(*newest);
            offer.letters.append(newest->entry);
        }
    }
    settleSources();
    offer.damagedFolder = m_damagedFolder;
    return offer;
}
