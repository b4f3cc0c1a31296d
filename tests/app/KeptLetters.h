#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// The letters kept for recovery below `folder`, by file name ("ca.frd", "ca.json"), sorted:
// those in every copy's folder and any kept directly in it; not the locks, nor the letters
// set aside in "dañados".
inline QStringList keptFiles(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QDir(folder).relativeFilePath(path).startsWith(QStringLiteral("dañados/")) ||
            path.endsWith(QStringLiteral(".lock")))
            continue;
        out << it.fileName();
    }
    out.sort();
    return out;
}

// The full path of the kept file named `name` below `folder` (outside "dañados"), or empty.
inline QString keptPath(const QString& folder, const QString& name) {
    QDirIterator it(folder, {name}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!QDir(folder).relativeFilePath(path).startsWith(QStringLiteral("dañados/")))
            return path;
    }
    return QString();
}

// The note kept beside a letter ("ca.json"), as its JSON object.
inline QJsonObject keptNote(const QString& folder, const QString& name) {
    QFile file(keptPath(folder, name));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}
