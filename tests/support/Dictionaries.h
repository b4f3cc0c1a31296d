#pragma once

#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

// The system's Spanish dictionaries, which the spelling tests judge words with (tools/setup
// installs them), and a damaged one made from them.
inline const QString kSystemDictionaries = QStringLiteral("/usr/share/hunspell");

inline bool systemDictionaryInstalled() {
    return QFile::exists(kSystemDictionaries + QStringLiteral("/es_AR.dic"));
}

// es_AR in `folder`: the system's rules, and a word list that lists nothing.
inline void writeDamagedDictionary(const QString& folder) {
    QVERIFY(QFile::link(kSystemDictionaries + QStringLiteral("/es_AR.aff"),
                        QDir(folder).filePath(QStringLiteral("es_AR.aff"))));
    writePlain(QDir(folder).filePath(QStringLiteral("es_AR.dic")), "0\n");
}
