// A letter survives a crash: typed, kept a moment later in the data folder, the program
// killed with SIGKILL, and offered back at the next start, as it was and unsaved. A normal
// end and a save leave nothing to recover. Each kept letter comes back on its own, two copies
// running side by side never touch each other's letters, a keep that fails is told, and the
// file a note names is only offered to the save dialog.

#include "app/RecoveryDialog.h"
#include "app/RecoveryStore.h"
#include "documents/DocumentFile.h"
#include "editor/BodyEditor.h"
#include "editor/DocumentoFrame.h"
#include "editor/DocumentoOCAFrame.h"
#include "editor/TelegramaFrame.h"
#include "tests/app/KeptLetters.h"
#include "tests/app/KilledLetter.h"
#include "tests/app/ProgramWindow.h"
#include "tests/support/FileBytes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::unique_ptr<Document> cartaWith(const QString& address, const QString& body) {
    auto letter = std::make_unique<Document>(DocumentKind::CartaDocumentoCA);
    letter->setText("Edit3", address);
    letter->body()->setPlainText(body);
    return letter;
}

// A letter a copy of the program kept and left behind without closing: its lock let go, as
// the end of its process lets it go.
void leaveBehind(const QString& folder, const Document& letter, const QString& fileName = {},
                 const QDateTime& changed = QDateTime::currentDateTime()) {
    RecoveryStore copy(folder);
    copy.keep(letter, fileName, changed);
}

// What the recovery dialog showed.
struct Offered {
    QStringList letters;
    QString damagedCaption;
    QStringList damaged;
    bool recoverShown = false;
};

// Reads the recovery dialog, then presses `button` ("recoverButton" or "discardButton") as the
// user does.
std::function<void(QDialog&)> answer(Offered& offered, const char* button) {
    return [&offered, button](QDialog& dialog) {
        QVERIFY(qobject_cast<RecoveryDialog*>(&dialog));
        dialog.show();
        const auto items = [&](const char* name) {
            QStringList out;
            if (auto* list = dialog.findChild<QListWidget*>(name); list && list->isVisible())
                for (int i = 0; i < list->count(); ++i)
                    out << list->item(i)->text();
            return out;
        };
        offered.letters = items("lettersList");
        offered.damaged = items("damagedList");
        if (auto* caption = dialog.findChild<QLabel*>("damagedLabel");
            caption && caption->isVisible())
            offered.damagedCaption = caption->text();
        offered.recoverShown = dialog.findChild<QPushButton*>("recoverButton")->isVisible();
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    };
}

// The line the dialog gives a Correo Argentino letter, up to its time.
const QString kCartaLine = "Carta Documento (C. Argentino) — último cambio: ";

// This thread reads and writes as an ordinary user does, even as root: without the
// capabilities that pass over a file's permissions, for as long as it lives.
class WithoutOverride {
public:
    WithoutOverride() {
        m_saved = capabilities();
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, m_saved.data, sizeof reduced);
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        set(reduced);
    }
    ~WithoutOverride() { set(m_saved.data); }

private:
    struct Set {
        __user_cap_data_struct data[2];
    };
    static Set capabilities() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        Set out{};
        syscall(SYS_capget, &header, out.data);
        return out;
    }
    static void set(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        syscall(SYS_capset, &header, data);
    }
    Set m_saved;
};

// A small disk of its own (tmpfs) mounted on a scratch folder for as long as it lives.
class SmallDisk {
public:
    explicit SmallDisk(const QString& size) {
        m_mounted = QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=" + size, "tmpfs",
                                                m_folder.path()}) == 0;
    }
    ~SmallDisk() {
        if (m_mounted)
            QProcess::execute("umount", {m_folder.path()});
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_folder.path(); }
    // Writes a file until the disk has no room left.
    void fill() {
        QFile filler(m_folder.filePath("relleno"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    void makeRoom() { QVERIFY(QFile::remove(m_folder.filePath("relleno"))); }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};

// The label telling a failed keep, when the window shows it.
QString keepWarning(const TfrmMain& main) {
    auto* bar = main.findChild<QStatusBar*>();
    auto* label = main.findChild<QLabel*>("LblRecuperacion");
    return bar && bar->isVisible() && label && label->isVisible() ? label->text() : QString();
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT
private slots:
    // Killed after typing: the next start offers the letter, "Recuperar" being the default,
    // and opens it in its tab as it was, unsaved.
    void aKilledProgramsLetterComesBack() {
        QTemporaryDir folder;
        killAfterTypingALetter(folder.path());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(keptFiles(folder.path()), (QStringList{"ca.frd", "ca.json"}));

        Program program;
        program.main->setRecoveryFolder(folder.path());
        QStringList listed;
        QString title;
        bool recoverIsDefault = false;
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* recovery = qobject_cast<RecoveryDialog*>(&dialog);
            QVERIFY(recovery);
            title = dialog.windowTitle();
            auto* letters = recovery->findChild<QListWidget*>("lettersList");
            QVERIFY(letters);
            for (int i = 0; i < letters->count(); ++i)
                listed << letters->item(i)->text();
            recoverIsDefault = recovery->findChild<QPushButton*>("recoverButton")->isDefault();
            dialog.show();
            QTest::keyClick(&dialog, Qt::Key_Return);
        };
        program.start();
        QCOMPARE(title, QString("Recuperar documentos"));
        QCOMPARE(listed.size(), 1);
        QVERIFY2(listed.first().startsWith(kCartaLine), qPrintable(listed.first()));
        QVERIFY(recoverIsDefault);
        TFrameBase* panel = program.main->FrameDocumento1;
        QVERIFY(panel);
        QCOMPARE(program.visibleTabs(),
                 (QStringList{"Bienvenido", "Carta Documento (C. Argentino)"}));
        QCOMPARE(panel->field("Edit3")->text(), QString("Calle 1"));
        QCOMPARE(panel->Editor->toPlainText(), QString("Intimo a usted"));
        QVERIFY(panel->isModified());
        QVERIFY(panel->fileName().isEmpty());
        // Still kept until it is saved or the program ends normally.
        QCOMPARE(keptFiles(folder.path()), (QStringList{"ca.frd", "ca.json"}));
    }

    // "Descartar" forgets the kept letters; the start goes on as usual.
    void discardingForgetsThem() {
        QTemporaryDir folder;
        {
            Program first;
            first.main->setRecoveryFolder(folder.path());
            first.start();
            first.run("ActTelegrama");
            QTest::keyClicks(first.main->FrameTelegrama1->field("Edit2"), "Empleador");
            first.main->keepForRecovery();
            QCOMPARE(keptFiles(folder.path()), (QStringList{"telegrama.frt", "telegrama.json"}));
        } // gone without closing
        Program program;
        program.main->setRecoveryFolder(folder.path());
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* recovery = qobject_cast<RecoveryDialog*>(&dialog);
            QVERIFY(recovery);
            QTest::mouseClick(recovery->findChild<QPushButton*>("discardButton"), Qt::LeftButton);
        };
        program.start();
        QCOMPARE(program.prompter.shown, QStringList{"modal|RecoveryDialog"});
        QCOMPARE(keptFiles(folder.path()), QStringList());
        QCOMPARE(program.visibleTabs(), QStringList{"Bienvenido"});
    }

    // A save, and a normal end, leave nothing to recover; the note of a letter that has a file
    // names it. The letters are kept in a folder only their user may enter.
    void aSaveAndANormalEndLeaveNothing() {
        QTemporaryDir folder, files;
        Program program;
        program.main->setRecoveryFolder(folder.path());
        program.start();
        program.run("ActCartaDocumento");
        QTest::keyClicks(program.main->FrameDocumento1->field("Edit3"), "Calle 1");
        program.main->keepForRecovery();
        QCOMPARE(keptFiles(folder.path()).size(), 2);
        // In a folder of the copy's own that only its user may enter.
        const QFileInfo copy(QFileInfo(keptPath(folder.path(), "ca.frd")).absolutePath());
        QVERIFY(copy.absoluteFilePath() != QFileInfo(folder.path()).absoluteFilePath());
        QCOMPARE(copy.permissions() &
                     ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                       QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 QFileDevice::Permissions());
        program.prompter.fileToGive = files.filePath("carta.frd");
        program.run("ActGuardar");
        QCOMPARE(keptFiles(folder.path()), QStringList());

        QTest::keyClicks(program.main->FrameDocumento1->field("Edit3"), " bis");
        program.main->keepForRecovery();
        QCOMPARE(keptFiles(folder.path()), (QStringList{"ca.frd", "ca.json"}));
        QCOMPARE(keptNote(folder.path(), "ca.json").value("file").toString(),
                 files.filePath("carta.frd"));
        program.prompter.saveAnswer = Prompter::SaveChoice::Discard;
        QVERIFY(program.main->close());
        QCOMPARE(keptFiles(folder.path()), QStringList());
    }

    // Typing keeps nothing at once: the letter is written a moment after the last keystroke.
    void typingWritesNothingAtOnce() {
        QTemporaryDir folder;
        Program program;
        program.main->setRecoveryFolder(folder.path());
        program.start();
        program.run("ActCartaDocumento");
        QTest::keyClicks(program.main->FrameDocumento1->field("Edit3"), "Calle 1");
        QCOMPARE(keptFiles(folder.path()), QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(keptFiles(folder.path()).size(), 2, 10000);
    }

    // A kept telegram that cannot be read, beside a good Correo Argentino letter: the dialog
    // names it with the reason and the folder it was set aside in; "Recuperar" opens the good
    // one, and a normal end afterwards forgets that one but never deletes the other.
    void eachKeptLetterComesBackOnItsOwn_data() {
        QTest::addColumn<QString>("telegram"); // what is kept as the telegram
        QTest::addColumn<QString>("reason");
        QTest::newRow("cut short")
            << "cut"
            << "el archivo está dañado: termina antes de lo que indica su encabezado";
        QTest::newRow("fields missing")
            << "one field"
            << "el archivo está dañado: tiene 1 de los 13 campos de un telegrama";
        QTest::newRow("a body that is no text")
            << "garbage body"
            << "el archivo está dañado: su cuerpo no es RTF ni texto";
        QTest::newRow("100 MB") << "100 MB"
                                << "el archivo ocupa 100 MB; el máximo es 64 MB";
        QTest::newRow("no permission to read it") << "unreadable"
                                                  << "no hay permiso para leerlo";
        QTest::newRow("a folder") << "folder"
                                  << "es una carpeta, no un archivo";
        QTest::newRow("a pipe") << "pipe"
                                << "no es un archivo común (es una tubería o un dispositivo)";
    }
    void eachKeptLetterComesBackOnItsOwn() {
        QFETCH(QString, telegram);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        leaveBehind(folder.path(), *cartaWith("Calle 1", "Intimo a usted"));
        const QString copy = QFileInfo(keptPath(folder.path(), "ca.frd")).absolutePath();
        QVERIFY(!copy.isEmpty());
        const QString bad = copy + "/telegrama.frt";
        writePlain(copy + "/telegrama.json",
                   R"({"changed": "2024-05-02T10:00:00.000", "file": ""})");
        Document good(DocumentKind::Telegrama);
        good.setText("Edit2", "Empleador");
        const QByteArray bytes = DocumentFile::toBytes(good);
        if (telegram == "cut") {
            // The field list's length says more than the 16 bytes that follow it.
            QVERIFY(qFromLittleEndian<qint32>(bytes.constData()) > 16);
            writePlain(bad, bytes.left(20));
        } else if (telegram == "one field") {
            // A telegram's file lists every field, one a line; this one only the first.
            const QByteArray list = "Empleador\r\n";
            QByteArray head(4, '\0');
            qToLittleEndian<qint32>(list.size(), head.data());
            writePlain(bad, head + list + "{\\rtf1 Intimo}");
        } else if (telegram == "garbage body") {
            const qint32 head = qFromLittleEndian<qint32>(bytes.constData());
            writePlain(bad, bytes.left(4 + head) + QByteArray("\0\x01\x02 no text", 11));
        } else if (telegram == "100 MB") {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(100 * 1024 * 1024));
        } else if (telegram == "unreadable") {
            writePlain(bad, bytes);
            QVERIFY(QFile::setPermissions(bad, QFileDevice::WriteOwner));
        } else if (telegram == "folder") {
            QVERIFY(QDir().mkdir(bad));
        } else if (telegram == "pipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
        }
        const QFileInfo planted(bad);
        const bool plantedFolder = planted.isDir(), plantedFile = planted.isFile();
        const qint64 plantedSize = planted.size();

        Program program;
        program.main->setRecoveryFolder(folder.path());
        Offered offered;
        program.prompter.onModal = answer(offered, "recoverButton");
        {
            const WithoutOverride asAUser;
            program.start();
        }
        QCOMPARE(program.prompter.shown, QStringList{"modal|RecoveryDialog"}); // no error box
        QCOMPARE(offered.letters.size(), 1);
        QVERIFY2(offered.letters.first().startsWith(kCartaLine), qPrintable(offered.letters[0]));
        QCOMPARE(offered.damaged, QStringList{"Telegrama 23.789: " + reason});
        const QString opening =
            "Estas copias no se pudieron leer; se apartaron, sin borrarlas, en «";
        QVERIFY2(offered.damagedCaption.startsWith(opening) &&
                     offered.damagedCaption.endsWith("»:"),
                 qPrintable(offered.damagedCaption));
        const QString setAside =
            offered.damagedCaption.mid(opening.size()).chopped(QString("»:").size());
        QVERIFY2(setAside.startsWith(folder.path() + "/dañados/"), qPrintable(setAside));

        // The good letter is open, the bad one never.
        QCOMPARE(program.visibleTabs(),
                 (QStringList{"Bienvenido", "Carta Documento (C. Argentino)"}));
        QCOMPARE(program.main->FrameDocumento1->Editor->toPlainText(), QString("Intimo a usted"));
        QCOMPARE(program.main->FrameDocumento1->field("Edit3")->text(), QString("Calle 1"));
        // The bad one is set aside whole, with its note, and nothing of it is left to offer.
        const QFileInfo moved(setAside + "/telegrama.frt");
        QVERIFY(moved.exists());
        QCOMPARE(moved.isDir(), plantedFolder);
        QCOMPARE(moved.isFile(), plantedFile);
        QCOMPARE(moved.size(), plantedSize);
        QVERIFY(QFileInfo::exists(setAside + "/telegrama.json"));
        QCOMPARE(keptFiles(folder.path()), (QStringList{"ca.frd", "ca.json"}));

        program.prompter.saveAnswer = Prompter::SaveChoice::Discard;
        QVERIFY(program.main->close());
        QCOMPARE(keptFiles(folder.path()), QStringList());
        QVERIFY(QFileInfo(setAside + "/telegrama.frt").exists());
    }

    // Only letters that cannot be read: the dialog says so and has nothing to recover.
    void onlyDamagedLettersAreToldAndKept() {
        QTemporaryDir folder;
        leaveBehind(folder.path(), *cartaWith("Calle 1", "Intimo a usted"));
        const QString letter = keptPath(folder.path(), "ca.frd");
        writePlain(letter, QByteArray("\x02\x00", 2));
        Program program;
        program.main->setRecoveryFolder(folder.path());
        Offered offered;
        program.prompter.onModal = answer(offered, "discardButton");
        program.start();
        QCOMPARE(offered.letters, QStringList());
        QVERIFY(!offered.recoverShown);
        QCOMPARE(offered.damaged, QStringList{"Carta Documento (C. Argentino): el archivo está "
                                              "dañado: es más corto que su encabezado"});
        QCOMPARE(program.visibleTabs(), QStringList{"Bienvenido"});
        QCOMPARE(keptFiles(folder.path()), QStringList());
        QDirIterator aside(folder.path() + "/dañados", {"ca.frd"}, QDir::Files,
                           QDirIterator::Subdirectories);
        QVERIFY(aside.hasNext());
        QCOMPARE(readAll(aside.next()), QByteArray("\x02\x00", 2));
    }

    // A copy that runs while another starts: the second offers only what a copy no longer
    // running left, its "Descartar" and its normal end forget only those and its own, and the
    // first one's letter, once that copy is killed, comes back whole.
    void twoCopiesNeverTouchEachOthersLetters() {
        QTemporaryDir folder;
        KeptLetterChild first;
        first.start(folder.path());
        if (QTest::currentTestFailed())
            return;
        Document telegram(DocumentKind::Telegrama);
        telegram.setText("Edit2", "Empleador");
        leaveBehind(folder.path(), telegram); // a copy that ended without closing
        QCOMPARE(keptFiles(folder.path()),
                 (QStringList{"ca.frd", "ca.json", "telegrama.frt", "telegrama.json"}));

        {
            Program second;
            second.main->setRecoveryFolder(folder.path());
            Offered offered;
            second.prompter.onModal = answer(offered, "discardButton");
            second.start();
            QCOMPARE(offered.letters.size(), 1);
            QVERIFY2(offered.letters.first().startsWith("Telegrama 23.789 — último cambio"),
                     qPrintable(offered.letters.first()));
            QCOMPARE(keptFiles(folder.path()), (QStringList{"ca.frd", "ca.json"}));

            second.run("ActOCACartaDoc");
            QTest::keyClicks(second.main->FrameDocumentoOCA1->field("Edit3"), "Calle 2");
            second.main->keepForRecovery();
            QCOMPARE(keptFiles(folder.path()),
                     (QStringList{"ca.frd", "ca.json", "oca.frd", "oca.json"}));
            second.prompter.saveAnswer = Prompter::SaveChoice::Discard;
            QVERIFY(second.main->close());
            QCOMPARE(keptFiles(folder.path()), (QStringList{"ca.frd", "ca.json"}));
        }

        first.kill();
        if (QTest::currentTestFailed())
            return;
        Program third;
        third.main->setRecoveryFolder(folder.path());
        Offered offered;
        third.prompter.onModal = answer(offered, "recoverButton");
        third.start();
        QCOMPARE(offered.letters.size(), 1);
        QVERIFY2(offered.letters.first().startsWith(kCartaLine),
                 qPrintable(offered.letters.first()));
        QCOMPARE(third.main->FrameDocumento1->Editor->toPlainText(), QString("Intimo a usted"));
        QCOMPARE(third.main->FrameDocumento1->field("Edit3")->text(), QString("Calle 1"));
    }

    // Two copies that ended without closing, each with a Correo Argentino letter: a start
    // offers the newer, and the older waits for the next start.
    void twoLettersOfOneFormComeOneAStart() {
        QTemporaryDir folder;
        leaveBehind(folder.path(), *cartaWith("Calle 1", "La primera"), QString(),
                    QDateTime(QDate(2024, 5, 2), QTime(10, 0)));
        leaveBehind(folder.path(), *cartaWith("Calle 2", "La segunda"), QString(),
                    QDateTime(QDate(2024, 5, 3), QTime(9, 30)));
        for (const char* body : {"La segunda", "La primera"}) {
            Program program;
            program.main->setRecoveryFolder(folder.path());
            Offered offered;
            program.prompter.onModal = answer(offered, "recoverButton");
            program.start();
            QCOMPARE(offered.letters.size(), 1);
            QCOMPARE(program.main->FrameDocumento1->Editor->toPlainText(), QString(body));
            program.prompter.saveAnswer = Prompter::SaveChoice::Discard;
            QVERIFY(program.main->close());
        }
        QCOMPARE(keptFiles(folder.path()), QStringList());
    }

    // Letters kept directly in the folder, as earlier versions kept them, come back too, and
    // are then kept in the copy's own folder.
    void lettersKeptTheEarlierWayComeBack() {
        QTemporaryDir folder;
        DocumentFile::SaveToFile(*cartaWith("Calle 1", "Intimo a usted"),
                                 folder.filePath("ca.frd"));
        writePlain(folder.filePath("ca.json"),
                   R"({"changed": "2024-05-02T10:15:00.000", "file": ""})");
        Program program;
        program.main->setRecoveryFolder(folder.path());
        Offered offered;
        program.prompter.onModal = answer(offered, "recoverButton");
        program.start();
        QCOMPARE(offered.letters, QStringList{kCartaLine + "02/05/2024 10:15"});
        QCOMPARE(program.main->FrameDocumento1->Editor->toPlainText(), QString("Intimo a usted"));
        QVERIFY(!QFileInfo::exists(folder.filePath("ca.frd")));
        QVERIFY(!QFileInfo::exists(folder.filePath("ca.json")));
        QCOMPARE(keptFiles(folder.path()), (QStringList{"ca.frd", "ca.json"}));
    }

    // A keep that fails on a full disk is told in the status bar, tried again at the next
    // change, and the message goes once a keep succeeds.
    void aFailedKeepIsTold_data() {
        QTest::addColumn<bool>("keptBefore"); // whether a keep succeeded before the disk filled
        QTest::newRow("full before the first keep") << false;
        QTest::newRow("full after a keep") << true;
    }
    void aFailedKeepIsTold() {
        QFETCH(bool, keptBefore);
        if (geteuid() != 0)
            QSKIP("mounting a small disk needs root");
        SmallDisk disk("256k");
        QVERIFY(disk.mounted());
        const QString folder = disk.path() + "/recuperacion";
        Program program;
        program.main->setRecoveryFolder(folder);
        program.start();
        program.run("ActCartaDocumento");
        QLineEdit* address = program.main->FrameDocumento1->field("Edit3");
        QTest::keyClicks(address, "Calle 1");
        if (keptBefore) {
            program.main->keepForRecovery();
            QCOMPARE(keptFiles(folder), (QStringList{"ca.frd", "ca.json"}));
        }
        disk.fill();
        QTest::keyClicks(address, " bis");
        program.main->keepForRecovery();
        QCOMPARE(keepWarning(*program.main),
                 QString("No se pudo guardar la copia de recuperación de «Carta Documento (C. "
                         "Argentino)»: el disco está lleno"));
        QCOMPARE(program.prompter.shown, QStringList()); // no box interrupts the typing

        disk.makeRoom();
        QTest::keyClicks(address, " 2");
        QTRY_COMPARE_WITH_TIMEOUT(keepWarning(*program.main), QString(), 10000);
        Document kept(DocumentKind::CartaDocumentoCA);
        DocumentFile::LoadFromFile(kept, keptPath(folder, "ca.frd"));
        QCOMPARE(kept.text("Edit3"), QString("Calle 1 bis 2"));
        program.prompter.saveAnswer = Prompter::SaveChoice::Discard;
        QVERIFY(program.main->close());
    }

    // The file a recovered letter's note names is only offered to the save dialog, and only
    // when it is a document of the letter's kind; "Guardar" on quitting asks for a name, and
    // the file the note names is never written.
    void aNoteOnlySuggestsADocumentFile_data() {
        QTest::addColumn<QString>("noted");   // the note's file; "~" stands for a scratch folder
        QTest::addColumn<QString>("offered"); // what the save dialog offers
        QTest::newRow("a carta documento file") << "~/carta.frd"
                                                << "~/carta.frd";
        QTest::newRow("a system file") << "~/passwd"
                                       << "";
        QTest::newRow("a folder") << "~"
                                  << "";
        QTest::newRow("a telegram's file") << "~/telegrama.frt"
                                           << "";
        QTest::newRow("another kind of file") << "~/carta.txt"
                                              << "";
        QTest::newRow("a name without its folder") << "carta.frd"
                                                   << "";
    }
    void aNoteOnlySuggestsADocumentFile() {
        QFETCH(QString, noted);
        QFETCH(QString, offered);
        QTemporaryDir folder, files;
        noted.replace("~", files.path());
        offered.replace("~", files.path());
        const QByteArray passwd = "root:x:0:0:root:/root:/bin/bash\n";
        writePlain(files.filePath("passwd"), passwd);
        leaveBehind(folder.path(), *cartaWith("Calle 1", "Intimo a usted"), noted);

        Program program;
        program.main->setRecoveryFolder(folder.path());
        Offered shown;
        program.prompter.onModal = answer(shown, "recoverButton");
        program.start();
        QVERIFY(program.main->FrameDocumento1->fileName().isEmpty());
        program.run("ActGuardar"); // the user cancels the dialog
        QCOMPARE(program.prompter.offeredFile, offered);

        program.prompter.shown.clear();
        program.prompter.saveAnswer = Prompter::SaveChoice::Save;
        QVERIFY(!program.main->close()); // the dialog asks for a name; the user cancels
        QCOMPARE(program.prompter.shown.size(), 2);
        QVERIFY2(program.prompter.shown.at(1).startsWith("save|Salvar datos de formulario"),
                 qPrintable(program.prompter.shown.join('\n')));
        QCOMPARE(program.prompter.offeredFile, offered);
        QCOMPARE(readAll(files.filePath("passwd")), passwd);
        QCOMPARE(QDir(files.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"passwd"});
        program.prompter.saveAnswer = Prompter::SaveChoice::Discard;
        QVERIFY(program.main->close());
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kKilledLetterFolder))
        return runKilledLetterChild(argc, argv);
    QApplication app(argc, argv);
    TestRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
