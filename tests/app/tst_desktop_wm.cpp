// What a desktop with a window manager (openbox, under Xvfb) shows: the print preview
// maximized, and after a kill the recovery dialog with the letter coming back, which Ctrl+S
// then saves. The program's own application set-up and the real Qt dialogs.

#include "app/AboutFrm.h"
#include "app/MainFrm.h"
#include "app/RecoveryDialog.h"
#include "app/SelEmpresaFrm.h"
#include "app/Startup.h"
#include "documents/DocumentFile.h"
#include "editor/BodyEditor.h"
#include "editor/DocumentoFrame.h"
#include "tests/app/KilledLetter.h"
#include "tests/app/ModalWatch.h"
#include "tests/app/ProgramWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

// The window manager's state of a window (_NET_WM_STATE), through xprop.
QString windowState(const QWidget* window) {
    QProcess process;
    process.start("xprop", {"-id", QString::number(window->winId()), "_NET_WM_STATE"});
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestDesktopWm : public QObject {
    Q_OBJECT
    QtPrompter prompter;

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        configureApplication();
    }

    // "Imprimir (sin fondo)" opens the preview maximized, as the window manager shows it.
    void thePreviewOpensMaximized() {
        TfrmMain main(prompter);
        main.setRecoveryFolder(QDir::temp().filePath("no-recovery-here"));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.command("ActCartaDocumento")->trigger();
        QString state;
        QSize size;
        whileModal([&] { main.command("ActImprimirSinFondo")->trigger(); },
                   [&](QWidget& modal) {
                       QVERIFY(qobject_cast<QPrintPreviewDialog*>(&modal));
                       QTRY_VERIFY(windowState(&modal).contains("_NET_WM_STATE_MAXIMIZED_HORZ"));
                       state = windowState(&modal);
                       size = modal.frameGeometry().size();
                       static_cast<QDialog&>(modal).reject();
                   });
        QVERIFY2(state.contains("_NET_WM_STATE_MAXIMIZED_VERT"), qPrintable(state));
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY2(size.width() >= screen.width() - 2 && size.height() >= screen.height() - 2,
                 qPrintable(QString("%1x%2").arg(size.width()).arg(size.height())));
    }

    // Killed after typing: the next start shows "Recuperar documentos" on the desktop; Enter
    // takes the default, the letter comes back, and Ctrl+S saves it.
    void aLetterComesBackAfterAKillAndCtrlSSavesIt() {
        QTemporaryDir folder, files;
        killAfterTypingALetter(folder.path());
        if (QTest::currentTestFailed())
            return;

        TfrmMain main(prompter);
        main.setRecoveryFolder(folder.path());
        QString title;
        whileModal(
            [&] {
                main.show();
                QVERIFY(QTest::qWaitForWindowExposed(&main));
            },
            [&](QWidget& modal) {
                title = modal.windowTitle();
                QVERIFY(qobject_cast<RecoveryDialog*>(&modal));
                QTest::keyClick(&modal, Qt::Key_Return);
            });
        QCOMPARE(title, QString("Recuperar documentos"));
        TFrameBase* panel = main.FrameDocumento1;
        QVERIFY(panel);
        QCOMPARE(panel->Editor->toPlainText(), QString("Intimo a usted"));

        const QString saved = files.filePath("recuperada.frd");
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        panel->Editor->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), panel->Editor);
        whileModal([&] { QTest::keyClick(panel->Editor, Qt::Key_S, Qt::ControlModifier); },
                   [&](QWidget& modal) {
                       title = modal.windowTitle();
                       auto* dialog = qobject_cast<QFileDialog*>(&modal);
                       QVERIFY(dialog);
                       // The user goes to the folder, types the name and presses Enter.
                       dialog->setDirectory(files.path());
                       auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                       QVERIFY(name);
                       name->setFocus();
                       name->selectAll();
                       QTest::keyClicks(name, "recuperada.frd");
                       QTest::keyClick(name, Qt::Key_Return);
                   });
        QCOMPARE(title, QString("Salvar datos de formulario"));
        Document reread(DocumentKind::CartaDocumentoCA);
        DocumentFile::LoadFromFile(reread, saved);
        QCOMPARE(reread.body()->toPlainText(), QString("Intimo a usted"));
        QVERIFY(!panel->isModified());
        QCOMPARE(keptFiles(folder.path()), QStringList());
        main.hide();
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kKilledLetterFolder))
        return runKilledLetterChild(argc, argv);
    QApplication app(argc, argv);
    TestDesktopWm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop_wm.moc"
