// A letter survives a crash: typed, kept a moment later in the data folder, the program
// killed with SIGKILL, and offered back at the next start, as it was and unsaved. A normal
// end and a save leave nothing to recover.

#include "BodyEditor.h"
#include "DocumentoFrame.h"
#include "KilledLetter.h"
#include "ProgramWindow.h"
#include "RecoveryDialog.h"
#include "TelegramaFrame.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// The files kept in `folder`.
QStringList keptFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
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
            for (int i = 0; i < recovery->LstFormularios->count(); ++i)
                listed << recovery->LstFormularios->item(i)->text();
            recoverIsDefault = recovery->BtnRecuperar->isDefault();
            dialog.show();
            QTest::keyClick(&dialog, Qt::Key_Return);
        };
        program.start();
        QCOMPARE(title, QString("Recuperar documentos"));
        QCOMPARE(listed.size(), 1);
        QVERIFY2(listed.first().startsWith("Carta Documento (C. Argentino) — último cambio: "),
                 qPrintable(listed.first()));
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
            QTest::mouseClick(recovery->BtnDescartar, Qt::LeftButton);
        };
        program.start();
        QCOMPARE(program.prompter.shown, QStringList{"modal|RecoveryDialog"});
        QCOMPARE(keptFiles(folder.path()), QStringList());
        QCOMPARE(program.visibleTabs(), QStringList{"Bienvenido"});
    }

    // A save, and a normal end, leave nothing to recover; a letter that came from a file
    // comes back belonging to it.
    void aSaveAndANormalEndLeaveNothing() {
        QTemporaryDir folder, files;
        Program program;
        program.main->setRecoveryFolder(folder.path());
        program.start();
        program.run("ActCartaDocumento");
        QTest::keyClicks(program.main->FrameDocumento1->field("Edit3"), "Calle 1");
        program.main->keepForRecovery();
        QCOMPARE(keptFiles(folder.path()).size(), 2);
        program.prompter.fileToGive = files.filePath("carta.frd");
        program.run("ActGuardar");
        QCOMPARE(keptFiles(folder.path()), QStringList());

        QTest::keyClicks(program.main->FrameDocumento1->field("Edit3"), " bis");
        program.main->keepForRecovery();
        QCOMPARE(RecoveryStore(folder.path()).entries().size(), 1);
        QCOMPARE(RecoveryStore(folder.path()).entries().first().fileName,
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
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kKilledLetterFolder))
        return runKilledLetterChild(argc, argv);
    QApplication app(argc, argv);
    TestRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
