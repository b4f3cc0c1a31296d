// The user's manual: whole (every picture it shows is there, every link inside it lands, no
// picture ships unused), and read in the program's own window: F1 and "Ayuda" open it with no
// network, its links move through it from the keyboard, a web address goes to the desktop's
// browser, and a program without its manual says where it looked. CORREO_MANUAL_DIR names
// the manual's folder in the sources.

#include "app/ManualWindow.h"
#include "app/ShellOpen.h"
#include "tests/app/ProgramWindow.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <sys/stat.h>

namespace {

QString manualFolder() {
    return qEnvironmentVariable("CORREO_MANUAL_DIR");
}

QString manualText() {
    return QString::fromUtf8(readAll(manualFolder() + "/index.html"));
}

QStringList captured(const QString& text, const QString& pattern) {
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1);
    return found;
}

ManualWindow* openManual(Program& program) {
    QTest::keyClick(program.main.get(), Qt::Key_F1);
    return program.main->findChild<ManualWindow*>("ManualWindow");
}

} // namespace

class TestManual : public QObject {
    Q_OBJECT

private slots:
    void isWhole() {
        const QString text = manualText();
        QVERIFY(text.contains("<title>"));
        const QStringList pictures = captured(text, "<img[^>]* src=\"([^\"]+)\"");
        QVERIFY(pictures.size() >= 4);
        for (const QString& picture : pictures)
            QVERIFY2(!QImage(manualFolder() + '/' + picture).isNull(), qPrintable(picture));
        const QStringList files = QDir(manualFolder() + "/img").entryList(QDir::Files);
        const QSet<QString> shipped(files.begin(), files.end());
        QSet<QString> shown;
        for (const QString& picture : pictures)
            shown << QString(picture).remove("img/");
        QCOMPARE(shipped, shown);
        const QStringList anchors = captured(text, "(?:id|name)=\"([^\"]+)\"");
        const QSet<QString> targets(anchors.begin(), anchors.end());
        const QStringList links = captured(text, "href=\"#([^\"]+)\"");
        QVERIFY(links.size() >= 8);
        for (const QString& link : links)
            QVERIFY2(targets.contains(link), qPrintable(link));
    }

    void f1OpensItInItsOwnWindow() {
        Program program;
        program.start();
        ManualWindow* manual = openManual(program);
        QVERIFY(manual);
        QVERIFY(QTest::qWaitForWindowExposed(manual));
        auto* browser = manual->findChild<QTextBrowser*>("manualBrowser");
        QCOMPARE(browser->documentTitle(), QString("CORREO - VELDORAN: Manual de uso"));
        QVERIFY(browser->toPlainText().contains("Avisos y qué significan"));
        // Its pictures come from beside it, not from the network.
        for (const QString& picture : captured(manualText(), "<img[^>]* src=\"([^\"]+)\"")) {
            const QVariant data = browser->loadResource(QTextDocument::ImageResource, picture);
            QVERIFY2(!QImage::fromData(data.toByteArray()).isNull(), qPrintable(picture));
        }
        // Asked for again, the same window comes forward.
        manual->hide();
        program.run("actionManual");
        QCOMPARE(program.main->findChildren<ManualWindow*>().size(), 1);
        QVERIFY(manual->isVisible());
        QVERIFY(program.prompter.shown.isEmpty());
    }

    void helpMenuOffersItOnF1() {
        Program program;
        QAction* manual = program.main->command("actionManual");
        QCOMPARE(manual->text(), QString("&Manual de uso"));
        QCOMPARE(manual->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(program.main->command("ActSoporte")->shortcut(), QKeySequence());
        QMenu* help = nullptr;
        for (QAction* menu : program.main->menuBar()->actions())
            if (menu->text() == "A&yuda")
                help = menu->menu();
        QVERIFY(help);
        QCOMPARE(help->actions().value(0), manual);
        QVERIFY(help->actions().contains(program.main->command("ActSoporte")));
    }

    // From the table of contents, Tab moves from link to link and Enter follows one: the
    // sixth goes to the warnings.
    void linksMoveThroughItFromTheKeyboard() {
        Program program;
        program.start();
        ManualWindow* manual = openManual(program);
        QVERIFY(manual && QTest::qWaitForWindowActive(manual));
        auto* browser = manual->findChild<QTextBrowser*>("manualBrowser");
        browser->setFocus();
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(browser, Qt::Key_Tab);
        QTest::keyClick(browser, Qt::Key_Return);
        QCOMPARE(browser->source().fragment(), QString("avisos"));
        QVERIFY(browser->source().isLocalFile());
        QVERIFY(browser->verticalScrollBar()->value() > 0);
    }

    void webAddressesGoToTheDesktop() {
        QStringList opened;
        setShellOpenObserver([&](const QString& address) { opened << address; });
        Program program;
        program.start();
        ManualWindow* manual = openManual(program);
        QVERIFY(manual);
        auto* browser = manual->findChild<QTextBrowser*>("manualBrowser");
        const QUrl before = browser->source();
        emit browser->anchorClicked(QUrl("https://www.veldoran.com.ar/soporte"));
        setShellOpenObserver({});
        QCOMPARE(opened, QStringList{"https://www.veldoran.com.ar/soporte"});
        QCOMPARE(browser->source(), before);
    }

    // The manual's files are read as the program reads every file: a pipe where a picture
    // should be is refused (it would block the window until something wrote into it), and the
    // rest of the manual shows.
    void aPipeInTheManualNeverBlocksIt() {
        QTemporaryDir copy;
        for (const QString& name :
             QStringList{"index.html"} + captured(manualText(), "src=\"([^\"]+)\"")) {
            QVERIFY(QDir().mkpath(QFileInfo(copy.filePath(name)).path()));
            QVERIFY(QFile::copy(manualFolder() + '/' + name, copy.filePath(name)));
        }
        const QString pipe = copy.filePath("img/TfrmSelEmpresa.png");
        QVERIFY(QFile::remove(pipe));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QByteArray folder = qgetenv("CORREO_MANUAL_DIR");
        qputenv("CORREO_MANUAL_DIR", copy.path().toLocal8Bit());
        Program program;
        program.start();
        ManualWindow* manual = openManual(program);
        qputenv("CORREO_MANUAL_DIR", folder);
        QVERIFY(manual && QTest::qWaitForWindowExposed(manual));
        auto* browser = manual->findChild<QTextBrowser*>("manualBrowser");
        QVERIFY(browser->toPlainText().contains("Avisos y qué significan"));
        QVERIFY(browser->loadResource(QTextDocument::ImageResource, QUrl("img/TfrmSelEmpresa.png"))
                    .isNull());
        QVERIFY(
            !browser
                 ->loadResource(QTextDocument::ImageResource, QUrl("img/TfrmMain-Bienvenido.png"))
                 .isNull());
    }

    void aMissingManualSaysWhereItWasLooked() {
        const QByteArray folder = qgetenv("CORREO_MANUAL_DIR");
        qputenv("CORREO_MANUAL_DIR", "/sin/manual");
        Program program;
        program.start();
        QVERIFY(!openManual(program));
        qputenv("CORREO_MANUAL_DIR", folder);
        QCOMPARE(program.prompter.shown,
                 QStringList{"information|Ayuda|No se encontró el manual de uso. Búsquelo en:\n"
                             "/sin/manual"});
    }
};

QTEST_MAIN(TestManual)
#include "tst_manual.moc"
