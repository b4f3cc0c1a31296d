#include "RecoveryStore.h"

#include "Document.h"
#include "DocumentFile.h"
#include "FormKeys.h"
#include "SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

RecoveryStore::RecoveryStore()
    : RecoveryStore(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                    QStringLiteral("/VELDORAN/recuperacion")) {}

RecoveryStore::RecoveryStore(const QString& folder) : m_folder(folder) {}

namespace {

QString keyOf(DocumentKind kind) {
    for (const FormKey& form : kFormKeys)
        if (form.kind == kind)
            return QString::fromLatin1(form.name);
    return QString();
}

} // namespace

QString RecoveryStore::letterPath(DocumentKind kind) const {
    return m_folder + QLatin1Char('/') + keyOf(kind) + kindInfo(kind).extension;
}

QString RecoveryStore::notePath(DocumentKind kind) const {
    return m_folder + QLatin1Char('/') + keyOf(kind) + QStringLiteral(".json");
}

void RecoveryStore::keep(const Document& letter, const QString& fileName,
                         const QDateTime& changed) {
    QDir().mkpath(m_folder);
    SafeWrite::writeFile(letterPath(letter.kind()), DocumentFile::toBytes(letter));
    const QJsonObject note{{QStringLiteral("changed"), changed.toString(Qt::ISODateWithMs)},
                           {QStringLiteral("file"), fileName}};
    SafeWrite::writeFile(notePath(letter.kind()), QJsonDocument(note).toJson());
}

void RecoveryStore::forget(DocumentKind kind) {
    QFile::remove(notePath(kind));
    QFile::remove(letterPath(kind));
}

void RecoveryStore::forgetAll() {
    for (const FormKey& form : kFormKeys)
        forget(form.kind);
}

QList<RecoveryStore::Entry> RecoveryStore::entries() const {
    QList<Entry> out;
    for (const FormKey& form : kFormKeys) {
        QFile note(notePath(form.kind));
        if (!QFile::exists(letterPath(form.kind)) || !note.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject fields = QJsonDocument::fromJson(note.read(64 * 1024)).object();
        const QDateTime changed = QDateTime::fromString(
            fields.value(QStringLiteral("changed")).toString(), Qt::ISODateWithMs);
        if (!changed.isValid())
            continue;
        out.append({form.kind, changed, fields.value(QStringLiteral("file")).toString(),
                    letterPath(form.kind)});
    }
    return out;
}
