#pragma once

#include "tests/app/ProcessRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// A Wine prefix of a test's own, in a temporary folder, whose server keeps running across the
// test's cases; Windows programs run in it without Wine's own messages.
class WinePrefix {
public:
    // Makes the prefix and starts its server. False when Wine cannot. The user's folders
    // (Desktop, Documents, ...), which Wine links to the Linux home, become folders of the
    // prefix's own, so that nothing a test does lands in the home.
    bool start() {
        if (!m_dir.isValid() || !server("-p") || run("wineboot", {"-i"}).exitCode != 0)
            return false;
        QDirIterator users(driveC() + "/users", QDir::Dirs | QDir::NoDotAndDotDot);
        while (users.hasNext()) {
            QDirIterator folders(users.next(), QDir::AllEntries | QDir::System);
            while (folders.hasNext()) {
                const QFileInfo folder(folders.next());
                if (folder.isSymLink() &&
                    !(QFile::remove(folder.filePath()) && QDir().mkdir(folder.filePath())))
                    return false;
            }
        }
        return true;
    }
    void stop() { server("-k"); }

    QString path() const { return m_dir.path(); }
    // The Linux folder of the C: drive.
    QString driveC() const { return m_dir.filePath("drive_c"); }

    void startProgram(QProcess& process, const QString& program, const QStringList& args) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("WINEPREFIX", m_dir.path());
        env.insert("WINEDEBUG", "-all");
        // No Mono or Gecko to install, and no Linux menu entries for what a test installs.
        env.insert("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d");
        process.setProcessEnvironment(env);
        process.start("wine", QStringList{program} + args);
    }
    Run run(const QString& program, const QStringList& args, int timeout = 180000) const {
        QProcess process;
        startProgram(process, program, args);
        return finished(process, timeout);
    }

    struct RegistryValue {
        QString type; // "REG_SZ", ...; empty when there is no such value
        QString data; // as `reg query` prints it
    };
    // The value `name` of the registry key `key` ("HKCU\\Software\\..."); an empty name is the
    // key's default value.
    RegistryValue registryValue(const QString& key, const QString& name) const {
        const Run r = run("reg", name.isEmpty() ? QStringList{"query", key, "/ve"}
                                                : QStringList{"query", key, "/v", name});
        const QRegularExpression line("^ {4}(.+?) {4}(REG_[A-Z_]+)(?: {4}(.*?))?\\r?$",
                                      QRegularExpression::MultilineOption);
        const QString shown = name.isEmpty() ? QStringLiteral("(Default)") : name;
        QRegularExpressionMatchIterator it = line.globalMatch(QString::fromLocal8Bit(r.out));
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            if (match.captured(1).compare(shown, Qt::CaseInsensitive) == 0)
                return {match.captured(2), match.captured(3)};
        }
        return {};
    }
    bool hasKey(const QString& key) const { return run("reg", {"query", key}).exitCode == 0; }

    // A Linux path as a Windows program reads it: on Wine's Z: drive.
    static QString onWine(const QString& path) {
        return QStringLiteral("Z:") + QDir::toNativeSeparators(path);
    }

private:
    // The prefix's server: kept running (-p) or stopped (-k). Its output goes nowhere, as it
    // outlives the call.
    bool server(const QString& option) const {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("WINEPREFIX", m_dir.path());
        process.setProcessEnvironment(env);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start("wineserver", {option});
        return process.waitForFinished(180000);
    }

    QTemporaryDir m_dir;
};
