// What only a real desktop shows: the titles the X server holds for each window
// (_NET_WM_NAME, read back with xprop) and the window's size there. Runs under Xvfb on the
// xcb platform, with the program's own application set-up and the real Qt dialogs.
#include "app/AboutFrm.h"
#include "app/MainFrm.h"
#include "app/SelEmpresaFrm.h"
#include "app/Startup.h"
#include "documents/spelling/SpellChecker.h"
#include "editor/BodyEditor.h"
#include "editor/DocumentoFrame.h"
#include "tests/app/ModalWatch.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

// A window property as the X server holds it, through xprop.
QString xprop(const QWidget* window, const char* property) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    process.setProcessEnvironment(env);
    process.start("xprop", {"-id", QString::number(window->winId()), "-notype", property});
    if (!process.waitForFinished(10000))
        return QStringLiteral("<xprop did not answer>");
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The title the desktop shows for a window: _NET_WM_NAME = "..."
QString desktopTitle(const QWidget* window) {
    static const QRegularExpression quoted(QStringLiteral("^_NET_WM_NAME = \"(.*)\"$"));
    const QString line = xprop(window, "_NET_WM_NAME");
    const QRegularExpressionMatch match = quoted.match(line);
    return match.hasMatch() ? match.captured(1) : line;
}

// The size the X server gives a window, through xwininfo.
QSize desktopSize(const QWidget* window) {
    QProcess process;
    process.start("xwininfo", {"-id", QString::number(window->winId())});
    process.waitForFinished(10000);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression width(QStringLiteral("Width: (\\d+)"));
    static const QRegularExpression height(QStringLiteral("Height: (\\d+)"));
    return QSize(width.match(out).captured(1).toInt(), height.match(out).captured(1).toInt());
}

// The desktop's title of the modal window `open` shows, which is then closed.
QString titleOfModal(const std::function<void()>& open) {
    QString title = QStringLiteral("<no modal window>");
    whileModal(open, [&](QWidget& modal) {
        title = desktopTitle(&modal);
        if (auto* dialog = qobject_cast<QDialog*>(&modal))
            dialog->reject();
        else
            modal.close();
    });
    return title;
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
    QtPrompter prompter;
    // Scratch folders for the letters kept for recovery and the spelling choices, so that
    // one run leaves nothing for the next to find.
    QTemporaryDir recovery;
    QTemporaryDir spelling;
    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<TfrmSelEmpresa> selEmpresa;
    std::unique_ptr<TfrmAbout> about;

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        configureApplication();
        main = std::make_unique<TfrmMain>(prompter);
        main->setRecoveryFolder(recovery.path());
        main->setSpellChecker(new SpellChecker(spelling.path()));
        selEmpresa = std::make_unique<TfrmSelEmpresa>(main.get());
        about = std::make_unique<TfrmAbout>(main.get());
        main->setDialogs(selEmpresa.get(), about.get());
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }

    void mainWindowTitleIsExactlyTheProgramsOwn() {
        QTRY_COMPARE(desktopTitle(main.get()), QString("VELDORAN - CORREO "));
        main->command("ActTelegrama")->trigger();
        QTRY_COMPARE(desktopTitle(main.get()), QString("VELDORAN - CORREO Telegrama 23.789"));
        main->command("ActTelegrama")->trigger();
        QTRY_COMPARE(desktopTitle(main.get()), QString("VELDORAN - CORREO Bienvenido"));
    }

    // F1 opens the manual beside the main window, under its own title, whole on the screen.
    void manualOpensOnF1WithinTheScreen() {
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        QTest::keyClick(main.get(), Qt::Key_F1);
        auto* manual = main->findChild<QDialog*>("ManualWindow");
        QVERIFY(manual);
        QVERIFY(QTest::qWaitForWindowExposed(manual));
        QTRY_COMPARE(desktopTitle(manual), QString("Manual de uso"));
        const QSize size = desktopSize(manual);
        const QSize screen = manual->screen()->availableGeometry().size();
        QVERIFY2(size.width() >= 600 && size.width() <= screen.width() && size.height() >= 400 &&
                     size.height() <= screen.height(),
                 qPrintable(QString("%1x%2 on %3x%4")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(screen.width())
                                .arg(screen.height())));
        QVERIFY(!manual->isModal());
        manual->close();
    }

    void mainWindowOpensAt877By418BelowTheMenuBar() {
        const int menuBar = main->menuBar()->height();
        QVERIFY(menuBar > 0);
        QCOMPARE(desktopSize(main.get()), QSize(877, 418 + menuBar));
    }

    void messageBoxAndDialogTitles_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("title");
        QTest::newRow("closing asks") << "close"
                                      << "Confirmar";
        QTest::newRow("open without a form") << "open"
                                             << "Requisito";
        QTest::newRow("about box") << "about"
                                   << "Acerca de ";
        QTest::newRow("company dialog") << "company"
                                        << "Seleccionar Empresa";
        QTest::newRow("open dialog") << "file"
                                     << "Levantar datos de formulario";
        QTest::newRow("PDF options") << "pdf"
                                     << "Exportar a PDF";
        QTest::newRow("merge dialog") << "merge"
                                      << "Combinar correspondencia";
    }
    void messageBoxAndDialogTitles() {
        QFETCH(QString, what);
        QFETCH(QString, title);
        std::function<void()> open;
        if (what == "close") {
            open = [&] { main->close(); }; // answered No: the window stays
        } else if (what == "open") {
            open = [&] { main->command("ActAbrir")->trigger(); };
        } else if (what == "about") {
            open = [&] { main->command("ActAbout")->trigger(); };
        } else if (what == "company") {
            open = [&] { main->SeleccionaEmpresa(); };
        } else {
            // These need a form on screen.
            main->command("ActCartaDocumento")->trigger();
            const char* command = what == "file"  ? "ActAbrir"
                                  : what == "pdf" ? "ActExportPDF"
                                                  : "actionMerge";
            open = [&, command] { main->command(command)->trigger(); };
        }
        QCOMPARE(titleOfModal(open), title);
        QVERIFY(main->isVisible());
        if (what == "file" || what == "pdf" || what == "merge")
            main->command("ActCartaDocumento")->trigger();
    }

    // With the keyboard in a field of the letter, Alt and a menu's access key open that menu.
    void accessKeysOpenTheirMenus_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+A") << int(Qt::Key_A) << "&Archivo";
        QTest::newRow("Alt+F") << int(Qt::Key_F) << "&Formulario";
        QTest::newRow("Alt+E") << int(Qt::Key_E) << "&Editar";
        QTest::newRow("Alt+Y") << int(Qt::Key_Y) << "A&yuda";
    }
    void accessKeysOpenTheirMenus() {
        QFETCH(int, key);
        QFETCH(QString, menu);
        main->command("ActCartaDocumento")->trigger();
        QWidget* field = main->findChild<QWidget*>("Edit2");
        QVERIFY(field);
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::keyClick(field, Qt::Key(key), Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QCOMPARE(popup->menuAction()->text(), menu);
        QTest::keyClick(popup, Qt::Key_Escape);
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                          : main.get(),
                        Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        main->command("ActCartaDocumento")->trigger();
    }

    // On the desktop too, a click on a toolbar button of the letter leaves the keyboard in
    // it: B clicked, typing, B again, typing, and every keystroke lands.
    void toolbarClicksKeepTheKeyboardInTheLetter() {
        main->command("ActCartaDocumento")->trigger();
        TFrameBase* panel = main->FrameDocumento1;
        QVERIFY(panel);
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        panel->Editor->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), panel->Editor);
        for (QToolButton* button : {panel->BoldBtn, panel->BtnCenter, panel->BtnCopy}) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), panel->Editor);
            QTest::keyClicks(QApplication::focusWidget(), "x");
        }
        QCOMPARE(panel->Editor->toPlainText(), QString("xxx"));
        panel->Editor->clear();
        main->command("ActCartaDocumento")->trigger();
    }

    // The commands' shortcuts, pressed with the keyboard in the letter, open what the command
    // opens; the menus show them.
    void shortcutsRunTheirCommands_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("title");
        QTest::newRow("Ctrl+O") << "Ctrl+O"
                                << "Levantar datos de formulario";
        QTest::newRow("Ctrl+S") << "Ctrl+S"
                                << "Salvar datos de formulario";
        QTest::newRow("Ctrl+E") << "Ctrl+E"
                                << "Exportar a PDF";
        QTest::newRow("Ctrl+Q") << "Ctrl+Q"
                                << "Confirmar";
    }
    void shortcutsRunTheirCommands() {
        QFETCH(QString, keys);
        QFETCH(QString, title);
        main->command("ActCartaDocumento")->trigger();
        // A letter without changes: Ctrl+O goes straight to its file dialog, with no question
        // about saving first.
        main->activeFormTab()->panel->setFileState(QString(), false);
        QWidget* editor = main->findChild<QWidget*>("Editor");
        QVERIFY(editor);
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        editor->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        const QKeySequence sequence(keys);
        const QKeyCombination combination = sequence[0];
        QCOMPARE(titleOfModal([&] {
                     QTest::keyClick(editor, combination.key(), combination.keyboardModifiers());
                 }),
                 title);
        QVERIFY(main->isVisible());
        main->command("ActCartaDocumento")->trigger();
    }

    // On the desktop too, a right-click on a misspelt word of the letter opens a menu with its
    // replacements first; picking one from the keyboard mends the word.
    void rightClickOnAMisspeltWord() {
        main->command("ActCartaDocumento")->trigger();
        TFrameBase* panel = main->FrameDocumento1;
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        QTRY_VERIFY(main->spellChecker()->isReady());
        panel->Editor->setFocus();
        QTest::keyClicks(panel->Editor, "La informacion");
        QTRY_COMPARE(panel->Editor->misspeltWords().size(), 1);
        // The letter's first line in view: the window is small and the panel scrolls.
        panel->ensureWidgetVisible(panel->Editor);
        QTextCursor inWord(panel->Editor->document());
        inWord.setPosition(6);
        const QPoint point = panel->Editor->cursorRect(inWord).center();
        // The menu runs its own loop: it is read and answered from a timer within it.
        QString first;
        bool answered = false;
        std::function<void()> answer = [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible()) {
                QTimer::singleShot(20, answer);
                return;
            }
            first = menu->actions().first()->text();
            QTest::keyClick(menu, Qt::Key_Down);
            if (menu->activeAction() == menu->actions().first())
                QTest::keyClick(menu, Qt::Key_Return);
            else
                menu->close();
            answered = true;
        };
        QTimer::singleShot(0, answer);
        QTest::mouseClick(main->windowHandle(), Qt::RightButton, {},
                          panel->Editor->viewport()->mapTo(main.get(), point));
        QTRY_VERIFY(answered);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(first, QString("información"));
        QCOMPARE(panel->Editor->toPlainText(), QString("La información"));
        QTRY_COMPARE(panel->Editor->misspeltWords().size(), 0);
        panel->Editor->clear();
        main->command("ActCartaDocumento")->trigger();
    }

    void cleanupTestCase() {
        // Nothing asks on the way out.
        about.reset();
        selEmpresa.reset();
        if (main) // none when the platform was not a real X server
            main->hide();
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
