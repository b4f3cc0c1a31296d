// The Windows installer, run under Wine as an office runs it: silently (/S), for all users (an
// administrator's default) and for the current user alone (/CurrentUser). It puts the program
// and nothing else in its folder, adds the Start menu entry, the .frt and .frd file types that
// open the program, and the entry among the installed programs; its uninstaller takes all of
// that away and leaves the user's letters, calibration, word list and kept letters as they
// were; a newer version installs over an older one in place. Built where tools/windows-test
// names the installer (CORREO_WINDOWS_INSTALLER), an older version's (CORREO_WINDOWS_OLDER_
// INSTALLER, which carries a file the newer has not) and the laid-out program it installs
// (CORREO_WINDOWS_LAYOUT).

#include "tests/app/ProcessRun.h"
#include "tests/app/SavedDocuments.h"
#include "tests/app/WinePrefix.h"
#include "tests/support/FileBytes.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <functional>
#include <memory>
#include <poppler-qt6.h>

namespace {

const QString kCalibrationKey =
    QStringLiteral("HKCU\\Software\\VELDORAN\\Telegrama\\CartaDocumentoCA");
const QString kUninstallKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\CORREO - VELDORAN");

// Every file below `folder`, as paths relative to it.
QSet<QString> filesBelow(const QString& folder) {
    QSet<QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

qint64 bytesBelow(const QString& folder) {
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size();
}

QString pdfText(const QString& path) {
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    return pdf && pdf->numPages() > 0 ? pdf->page(0)->text(QRectF()) : QString();
}

// The words of a PDF's first page with where they are, in points.
QList<QPair<QString, QRectF>> wordsOf(const QString& path) {
    QList<QPair<QString, QRectF>> words;
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    if (pdf && pdf->numPages() > 0)
        for (const std::unique_ptr<Poppler::TextBox>& box : pdf->page(0)->textList())
            words.append({box->text(), box->boundingBox()});
    return words;
}

// The program and the arguments of a command line as the registry keeps one: a quoted program,
// then arguments separated by spaces.
QStringList splitCommand(const QString& command) {
    QStringList parts;
    if (!command.startsWith('"'))
        return parts;
    const qsizetype close = command.indexOf('"', 1);
    parts << command.mid(1, close - 1);
    parts << command.mid(close + 1).split(' ', Qt::SkipEmptyParts);
    return parts;
}

// The subsystem a Windows program's header names: 2 for a windowed program, 3 for one that
// needs a console; 0 when `path` is no Windows program.
int subsystemOf(const QString& path) {
    const QByteArray exe = readAll(path);
    if (exe.size() < 0x40 || !exe.startsWith("MZ"))
        return 0;
    const quint32 header = qFromLittleEndian<quint32>(exe.constData() + 0x3c);
    // The signature "PE\0\0", the 20-byte file header, then the optional header, whose
    // subsystem field is at offset 68.
    const qsizetype field = qsizetype(header) + 4 + 20 + 68;
    if (exe.size() < field + 2 || exe.mid(header, 4) != QByteArray("PE\0\0", 4))
        return 0;
    return qFromLittleEndian<quint16>(exe.constData() + field);
}

// The top-level windows of the X display, each as its title and the program it belongs to,
// leaving out the invisible ones every Wine program has.
QList<QPair<QString, QString>> visibleWindows() {
    QProcess xwininfo;
    xwininfo.start("xwininfo", {"-root", "-tree"});
    xwininfo.waitForFinished(30000);
    const QRegularExpression line(
        "^\\s*0x[0-9a-f]+ \"(.*)\": \\(\"([^\"]*)\" \"[^\"]*\"\\)\\s+(\\d+)x(\\d+)",
        QRegularExpression::MultilineOption);
    QList<QPair<QString, QString>> windows;
    QRegularExpressionMatchIterator it = line.globalMatch(QString::fromUtf8(xwininfo.readAll()));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(3).toInt() > 1 && match.captured(4).toInt() > 1)
            windows.append({match.captured(1), match.captured(2)});
    }
    return windows;
}

// Asks `done` every half second until it answers true, for at most a minute.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 60000)
            return false;
        QThread::msleep(500);
    }
    return true;
}

// Where an installation goes, by mode, as typed from Windows' own layout.
struct Mode {
    QStringList options;
    QString folder;    // the program's folder, below drive C:
    QString root;      // the registry root of its keys
    QString startMenu; // its Start menu entry, below drive C:
    QString desktop;   // its desktop shortcut, when asked for, below drive C:
};

} // namespace

class TestWindowsInstaller : public QObject {
    Q_OBJECT

    WinePrefix m_wine;
    QString m_installer;
    QString m_olderInstaller;
    QString m_layout;
    QString m_user; // Wine's user, whose folders are C:\users\<user>
    QTemporaryDir m_scratch;
    QString m_storedCalibration; // the value storeUsersData() left in the registry

    QString c(const QString& belowDriveC) const { return m_wine.driveC() + '/' + belowDriveC; }
    // A folder below drive C: as Windows names it.
    static QString windowsPath(const QString& belowDriveC) {
        return "C:\\" + QString(belowDriveC).replace('/', '\\');
    }
    QString userFolder(const QString& below) const { return "users/" + m_user + '/' + below; }

    Mode allUsers() const {
        return {{"/S"},
                "Program Files/CORREO - VELDORAN",
                "HKLM",
                "ProgramData/Microsoft/Windows/Start Menu/Programs/CORREO - VELDORAN.lnk",
                "users/Public/Desktop/CORREO - VELDORAN.lnk"};
    }
    Mode currentUser() const {
        return {{"/S", "/CurrentUser"},
                userFolder("AppData/Local/Programs/CORREO - VELDORAN"),
                "HKCU",
                userFolder("AppData/Roaming/Microsoft/Windows/Start Menu/Programs/"
                           "CORREO - VELDORAN.lnk"),
                userFolder("Desktop/CORREO - VELDORAN.lnk")};
    }
    Mode modeNamed(const QString& name) const {
        return name == "currentUser" ? currentUser() : allUsers();
    }

    QString value(const Mode& mode, const QString& key, const QString& name = QString()) const {
        return m_wine.registryValue(mode.root + '\\' + key, name).data;
    }

    void install(const QString& installer, const Mode& mode) {
        const Run r = m_wine.run(installer, mode.options);
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }

    // Runs the uninstaller as the installed programs' list does, quietly, and waits for it: it
    // copies itself out of the folder it removes and goes on from there, so the call returns
    // before it has finished, which its last step, removing its entry, shows.
    void uninstall(const Mode& mode) {
        const QStringList command =
            splitCommand(value(mode, kUninstallKey, "QuietUninstallString"));
        QVERIFY2(command.size() > 1, qPrintable(command.join(' ')));
        QCOMPARE(m_wine.run(command[0], command.mid(1)).exitCode, 0);
        QVERIFY2(waitFor([&] { return !m_wine.hasKey(mode.root + '\\' + kUninstallKey); }),
                 "the uninstaller did not finish");
    }

    // The program installed in `mode` exports `letter` as a PDF: the words of the letter are on
    // its page.
    QString exportWithInstalled(const Mode& mode, const QString& letter, const QString& pdf) {
        const Run r =
            m_wine.run(c(mode.folder) + "/correo-veldoran.exe",
                       {"--export-pdf", WinePrefix::onWine(pdf), WinePrefix::onWine(letter)});
        return r.exitCode == 0 ? pdfText(pdf) : QString::fromLocal8Bit(r.err);
    }

    // What the user keeps, stored before an uninstall: a calibration, a word list, a kept
    // letter and a letter of theirs on drive C:.
    void storeUsersData(const Mode& mode) {
        QVERIFY(writeFile(m_scratch.filePath("posiciones.json"),
                          R"({"ca": {"RemitenteT": {"left_cm": 6.25, "top_cm": 9.5}}})"));
        const Run r = m_wine.run(
            c(mode.folder) + "/correo-veldoran.exe",
            {"--import-positions", WinePrefix::onWine(m_scratch.filePath("posiciones.json"))});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        m_storedCalibration = m_wine.registryValue(kCalibrationKey, "RemitenteT_izq").data;
        QCOMPARE(m_storedCalibration.size(), 20);
        QVERIFY(writeFile(c(userFolder("AppData/Roaming/VELDORAN/diccionario-personal.dic")),
                          "VELDORAN\nintimación\n"));
        QVERIFY(writeFile(c(userFolder("AppData/Local/VELDORAN/recuperacion/carta.frd")),
                          readAll(saveCarta(m_scratch.filePath("guardada.frd")))));
        QVERIFY(writeFile(c("cartas/despido.frd"), readAll(m_scratch.filePath("guardada.frd"))));
    }
    void checkUsersDataKept() {
        const WinePrefix::RegistryValue left =
            m_wine.registryValue(kCalibrationKey, "RemitenteT_izq");
        QCOMPARE(left.type, QString("REG_BINARY"));
        QCOMPARE(left.data, m_storedCalibration);
        QCOMPARE(readAll(c(userFolder("AppData/Roaming/VELDORAN/diccionario-personal.dic"))),
                 QByteArray("VELDORAN\nintimación\n"));
        const QByteArray letter = readAll(m_scratch.filePath("guardada.frd"));
        QVERIFY(!letter.isEmpty());
        QCOMPARE(readAll(c(userFolder("AppData/Local/VELDORAN/recuperacion/carta.frd"))), letter);
        QCOMPARE(readAll(c("cartas/despido.frd")), letter);
    }

    // Nothing of the program is left on drive C: or in the registry but the user's own: their
    // settings' folders and HKCU\Software\VELDORAN.
    void checkNothingLeft() {
        const QStringList usersOwn = {c(userFolder("AppData/Roaming/VELDORAN")),
                                      c(userFolder("AppData/Local/VELDORAN"))};
        QDirIterator files(m_wine.driveC(),
                           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const bool ours = files.fileName().contains("veldoran", Qt::CaseInsensitive);
            bool kept = false;
            for (const QString& folder : usersOwn)
                kept |= path == folder || path.startsWith(folder + '/');
            QVERIFY2(!ours || kept, qPrintable(path + " is left"));
        }

        const QString exported = m_scratch.filePath("registro.reg");
        QCOMPARE(m_wine.run("regedit", {"/E", WinePrefix::onWine(exported)}).exitCode, 0);
        const QByteArray utf16 = readAll(exported);
        const QString registry = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(utf16.constData()), utf16.size() / 2);
        QVERIFY(registry.size() > 100000);
        QString key;
        for (const QString& line : registry.split('\n')) {
            if (line.startsWith('['))
                key = line.trimmed();
            const bool ours = line.contains("veldoran", Qt::CaseInsensitive) ||
                              line.contains(".frt", Qt::CaseInsensitive) ||
                              line.contains(".frd", Qt::CaseInsensitive);
            const bool usersSettings =
                key.contains(QRegularExpression("^\\[HKEY_(USERS\\\\[^\\\\]+|CURRENT_USER)"
                                                "\\\\Software\\\\VELDORAN[\\\\\\]]"));
            QVERIFY2(!ours || usersSettings, qPrintable(key + ": " + line.trimmed()));
        }
    }

    // What the installer installs is the laid-out program and its uninstaller, nothing more.
    void checkInstalledFiles(const Mode& mode) {
        QSet<QString> expected = filesBelow(m_layout);
        QVERIFY(expected.contains("correo-veldoran.exe"));
        expected << "desinstalar.exe";
        QCOMPARE(filesBelow(c(mode.folder)), expected);
    }

private slots:
    void initTestCase() {
        m_installer = qEnvironmentVariable("CORREO_WINDOWS_INSTALLER");
        m_olderInstaller = qEnvironmentVariable("CORREO_WINDOWS_OLDER_INSTALLER");
        m_layout = qEnvironmentVariable("CORREO_WINDOWS_LAYOUT");
        for (const QString& file :
             {m_installer, m_olderInstaller, m_layout + "/correo-veldoran.exe"})
            QVERIFY2(QFile::exists(file), qPrintable(file));
        QVERIFY(m_scratch.isValid());
        QVERIFY(m_wine.start());
        const QStringList users =
            QDir(m_wine.driveC() + "/users").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& user : users)
            if (user != "Public")
                m_user = user;
        QVERIFY2(!m_user.isEmpty(), qPrintable(users.join(',')));
    }
    void cleanupTestCase() { m_wine.stop(); }
    // Every case starts from a user with nothing stored, and leaves nothing installed even
    // when it fails.
    void init() {
        m_wine.run("reg", {"delete", "HKCU\\Software\\VELDORAN", "/f"});
        for (const QString& folder :
             QStringList{"AppData/Roaming/VELDORAN", "AppData/Local/VELDORAN"})
            QDir(c(userFolder(folder))).removeRecursively();
    }
    void cleanup() {
        for (const Mode& m : {allUsers(), currentUser()})
            if (m_wine.hasKey(m.root + '\\' + kUninstallKey))
                uninstall(m);
    }

    void installsAndUninstallsCleanly_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("desktop");
        QTest::newRow("para todos los usuarios") << "allUsers" << false;
        QTest::newRow("solo para el usuario, con acceso directo") << "currentUser" << true;
    }
    void installsAndUninstallsCleanly() {
        QFETCH(QString, mode);
        QFETCH(bool, desktop);
        Mode m = modeNamed(mode);
        if (desktop)
            m.options << "/ESCRITORIO";
        install(m_installer, m);
        checkInstalledFiles(m);
        // A windowed program: started from the Start menu it opens no console window.
        QCOMPARE(subsystemOf(c(m.folder) + "/correo-veldoran.exe"), 2);
        QVERIFY(QFile::exists(c(m.startMenu)));
        QCOMPARE(QFile::exists(c(m.desktop)), desktop);
        QVERIFY(
            !QFile::exists(c(modeNamed(mode == "allUsers" ? "currentUser" : "allUsers").desktop)));

        // The entry among the installed programs.
        const QString exe = windowsPath(m.folder) + "\\correo-veldoran.exe";
        QCOMPARE(value(m, kUninstallKey, "DisplayName"), QString("CORREO - VELDORAN"));
        QCOMPARE(value(m, kUninstallKey, "DisplayVersion"), QString(CORREO_VERSION));
        QCOMPARE(value(m, kUninstallKey, "Publisher"), QString("VELDORAN"));
        QCOMPARE(value(m, kUninstallKey, "DisplayIcon"), exe + ",0");
        QCOMPARE(value(m, kUninstallKey, "InstallLocation"), windowsPath(m.folder));
        const QStringList uninstaller = splitCommand(value(m, kUninstallKey, "UninstallString"));
        QCOMPARE(uninstaller.value(0), windowsPath(m.folder) + "\\desinstalar.exe");
        // Its size in KiB, as the list shows it: the program's files, within 2 %.
        bool ok = false;
        const double kib = value(m, kUninstallKey, "EstimatedSize").toUInt(&ok, 16);
        QVERIFY(ok);
        const double expected = bytesBelow(c(m.folder)) / 1024.0;
        QVERIFY2(std::abs(kib - expected) < expected * 0.02,
                 qPrintable(QString("%1 KiB against %2").arg(kib).arg(expected)));

        // The file types, each opening the installed program with the program's icon; the
        // open command exports a letter when given the export options before the file.
        QTemporaryDir dir;
        const QString letter = saveCarta(dir.filePath("carta.frd"));
        for (const auto& [extension, description] :
             {std::pair{".frt", "Telegrama Ley 23.789"}, {".frd", "Carta documento"}}) {
            const QString progId = value(m, QString("Software\\Classes\\") + extension);
            QVERIFY2(!progId.isEmpty(), extension);
            // Wine shows only the machine's classes under HKCR, where Windows adds the user's.
            if (m.root == "HKLM")
                QCOMPARE(m_wine.registryValue(QString("HKCR\\") + extension, "").data, progId);
            QCOMPARE(value(m, "Software\\Classes\\" + progId), QString(description));
            QCOMPARE(value(m, "Software\\Classes\\" + progId + "\\DefaultIcon"), exe + ",0");
            const QString open =
                value(m, "Software\\Classes\\" + progId + "\\shell\\open\\command");
            QCOMPARE(open, '"' + exe + "\" \"%1\"");
            const QString pdf = dir.filePath(QString("abierta%1.pdf").arg(extension));
            const Run r =
                m_wine.run(splitCommand(open)[0],
                           {"--export-pdf", WinePrefix::onWine(pdf), WinePrefix::onWine(letter)});
            QVERIFY2(r.exitCode == 0, r.err.constData());
            QVERIFY2(pdfText(pdf).contains("PEREZJUAN"), qPrintable(pdfText(pdf)));
        }

        storeUsersData(m);
        uninstall(m);
        QVERIFY(!QFileInfo::exists(c(m.folder)));
        checkNothingLeft();
        checkUsersDataKept();
    }

    // What a clerk does first: the Start menu entry opens the main window, and a double click
    // on a letter opens the program on it (a carta documento first asks whose form it is); no
    // other window shows, a console least of all.
    void startsFromTheStartMenuAndFromALetter_data() {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("el menú Inicio")
            << windowsPath(allUsers().startMenu) << QStringList{"VELDORAN - CORREO "};
        QTest::newRow("una carta documento")
            << QStringLiteral("C:\\cartas\\despido.frd")
            << QStringList{"Seleccionar Empresa", "VELDORAN - CORREO "};
        QTest::newRow("un telegrama") << QStringLiteral("C:\\cartas\\renuncia.frt")
                                      << QStringList{"VELDORAN - CORREO Telegrama 23.789"};
    }
    void startsFromTheStartMenuAndFromALetter() {
        QFETCH(QString, open);
        QFETCH(QStringList, titles);
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display (the test runs under xvfb-run)");
        const Mode m = allUsers();
        install(m_installer, m);
        QVERIFY(writeFile(c("cartas/despido.frd"),
                          readAll(saveCarta(m_scratch.filePath("despido.frd")))));
        QVERIFY(writeFile(c("cartas/renuncia.frt"),
                          readAll(saveTelegrama(m_scratch.filePath("renuncia.frt")))));
        QStringList expected;
        for (const QString& title : titles)
            expected << "correo-veldoran.exe: " + title;
        expected.sort();
        // The windows on the display, once those of an earlier start are gone.
        const auto windowsShown = [] {
            QStringList shown;
            for (const auto& [title, program] : visibleWindows())
                shown << program + ": " + title;
            shown.sort();
            return shown;
        };
        QVERIFY(waitFor([&] { return windowsShown().isEmpty(); }));
        // As Explorer opens a shortcut or a file: through the shell and its file types.
        QCOMPARE(m_wine.run("start", {open}).exitCode, 0);
        waitFor([&] { return windowsShown() == expected; });
        // Another window (a console) would show with the program's own; a moment later the
        // same windows are there, and only they.
        QThread::msleep(1000);
        const QStringList shown = windowsShown();
        m_wine.run("taskkill", {"/F", "/IM", "correo-veldoran.exe"});
        QVERIFY(waitFor([&] { return windowsShown().isEmpty(); }));
        QVERIFY2(shown == expected, qPrintable(shown.join("; ")));
    }

    // A calibration stored with one installation is the next one's: the page the reinstalled
    // program prints has the sender's name where the calibration moved it.
    void calibrationSurvivesUninstallAndReinstall() {
        const Mode m = allUsers();
        install(m_installer, m);
        const QString letter = saveCarta(m_scratch.filePath("calibrada.frd"));
        QVERIFY(
            exportWithInstalled(m, letter, m_scratch.filePath("sin.pdf")).contains("PEREZJUAN"));
        storeUsersData(m);
        QVERIFY(
            exportWithInstalled(m, letter, m_scratch.filePath("antes.pdf")).contains("PEREZJUAN"));
        const auto uncalibrated = wordsOf(m_scratch.filePath("sin.pdf"));
        const auto calibrated = wordsOf(m_scratch.filePath("antes.pdf"));
        QVERIFY2(uncalibrated != calibrated, "the calibration should move the sender's name");
        uninstall(m);
        install(m_installer, m);
        checkUsersDataKept();
        QVERIFY(exportWithInstalled(m, letter, m_scratch.filePath("despues.pdf"))
                    .contains("PEREZJUAN"));
        QVERIFY(wordsOf(m_scratch.filePath("despues.pdf")) == calibrated);
        uninstall(m);
    }

    // A newer version installed over an older one: in the same folder, with only its own files
    // (the older one's file that this one has not is gone), one entry with the new version, and
    // the user's data as it was.
    void newerVersionReplacesOlderInPlace() {
        const Mode m = allUsers();
        install(m_olderInstaller, m);
        const QSet<QString> older = filesBelow(c(m.folder));
        QVERIFY2(!(older - filesBelow(m_layout) - QSet<QString>{"desinstalar.exe"}).isEmpty(),
                 "the older version should carry a file the newer has not");
        QVERIFY(value(m, kUninstallKey, "DisplayVersion") != QString(CORREO_VERSION));
        storeUsersData(m);

        install(m_installer, m);
        checkInstalledFiles(m);
        QCOMPARE(value(m, kUninstallKey, "DisplayVersion"), QString(CORREO_VERSION));
        QCOMPARE(value(m, kUninstallKey, "InstallLocation"), windowsPath(m.folder));
        QVERIFY(!m_wine.hasKey("HKCU\\" + kUninstallKey));
        checkUsersDataKept();
        uninstall(m);
        checkNothingLeft();
    }
};

QTEST_MAIN(TestWindowsInstaller)
#include "tst_windows_installer.moc"
