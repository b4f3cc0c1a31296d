// The main window, its commands and dialogs, driven through the real widgets offscreen; the
// scripted prompter answers the dialogs.
#include "app/AboutFrm.h"
#include "app/ErrorBox.h"
#include "app/MainFrm.h"
#include "app/SelEmpresaFrm.h"
#include "app/ShellOpen.h"
#include "app/Translations.h"
#include "documents/DocumentFile.h"
#include "documents/Fonts.h"
#include "editor/BodyEditor.h"
#include "editor/DocumentoAndreaniFrame.h"
#include "editor/DocumentoFrame.h"
#include "editor/DocumentoOCAFrame.h"
#include "editor/TelegramaFrame.h"
#include "forms/FormTemplate.h"
#include "positions/Margenes2Frm.h"
#include "positions/SettingsStore.h"
#include "tests/app/ProgramWindow.h"
#include "tests/app/ScriptedPrompter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

// Saves a document of the given kind with only Edit2 set, and returns the path so the call can be
// used inline.
QString writeDocument(const QString& path, DocumentKind kind, const QString& firstField) {
    Document doc(kind);
    doc.setText(QStringLiteral("Edit2"), firstField);
    DocumentFile::SaveToFile(doc, path);
    return path;
}

// The words shown under a picture button: the label that names it.
QLabel* wordsUnder(QPushButton* picture) {
    // Searches only the children of the picture's parent for a label whose buddy is the picture.
    // It returns nullptr when there is none, and checkWordsUnder reports that.
    for (QLabel* label : picture->parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == picture)
            return label;
    return nullptr;
}

// A picture's words stand under it, as wide as it, whole and inside its window.
void checkWordsUnder(QPushButton* picture, const QString& words) {
    QLabel* label = wordsUnder(picture);
    QVERIFY2(label, qPrintable(words));
    QCOMPARE(label->text(), words);
    QVERIFY(label->isVisible());
    // The label must start at the picture's left edge and be exactly its width.
    QCOMPARE(label->x(), picture->x());
    QCOMPARE(label->width(), picture->width());
    // QRect::bottom() is y + height − 1, so a label that starts on the next row passes.
    QVERIFY(label->y() >= picture->geometry().bottom());
    // Wrapping the words at the label's width in a 1000-pixel-high rectangle gives the size they
    // need. Both dimensions must fit the label, or a word would be clipped.
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1000),
                                                           Qt::TextWordWrap, words);
    QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
             qPrintable(QString("%1: %2x%3").arg(words).arg(needed.width()).arg(needed.height())));
    // The label's last row must lie inside its parent, so the words are not cut off by the
    // window's edge.
    QVERIFY(label->geometry().bottom() < label->parentWidget()->height());
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Form fonts are registered once, before any test, so every test measures text with the same
    // fonts.
    void initTestCase() { registerFormFonts(); }

    void startsWithTheWelcomeTabOnly() {
        Program program;
        program.start();
        QCOMPARE(program.visibleTabs(), QStringList{"Bienvenido"});
        QVERIFY(program.tickedForms().isEmpty());
        // Before any tab has been chosen, the title is the fixed prefix with a trailing space.
        // After a choice, the tab's caption follows it.
        QCOMPARE(program.main->windowTitle(), QString("VELDORAN - CORREO "));
        // The welcome pictures carry no text of their own; the tooltip names the form (and so
        // do the words under each, see welcomePicturesFromTheKeyboard).
        QCOMPARE(program.main->Button1->toolTip(), QString("Telegrama Ley 23.789"));
        QVERIFY(program.main->Button1->text().isEmpty());
        // A second showing hides nothing again.
        program.run("ActTelegrama");
        program.main->hide();
        program.main->show();
        QCOMPARE(program.visibleTabs(), (QStringList{"Bienvenido", "Telegrama 23.789"}));
    }

    void qtSpeaksSpanish() {
        installSpanishTranslations();
        // These lookups only succeed once the Spanish translations of Qt's own strings are
        // installed.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString("&Sí"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QString("&No"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), QString("Aceptar"));
    }

    // The menu tree as the user sees it: captions, separators, the "Exportar" submenu.
    // Printing and export stand in their places, greyed out until they are built.
    void menusHoldTheCommandsInOrder() {
        Program program;
        // A std::function lets the lambda call itself for submenus. Separators become "—", and a
        // submenu's entries are listed in brackets after its caption.
        std::function<QString(QMenu*)> entries = [&](QMenu* menu) {
            QStringList out;
            for (QAction* entry : menu->actions())
                out << (entry->isSeparator() ? "—"
                        : entry->menu()      ? entry->text() + " [" + entries(entry->menu()) + "]"
                                             : entry->text());
            return out.join(", ");
        };
        QStringList menus;
        for (QAction* menu : program.main->menuBar()->actions())
            menus << menu->text() + ": " + entries(menu->menu());
        QCOMPARE(
            menus,
            (QStringList{
                "&Archivo: &Abrir, &Guardar, &Imprimir (sin fondo), Imprimir  (con "
                "&fondo), &Exportar [Exportar &PDF, Exportar PDF (&con fondo)], "
                "&Combinar correspondencia…, —, Fija &márgenes, —, &Salir",
                "&Formulario: &Telegrama Ley 23.789, &Carta Documento C. Argentino, "
                "Carta Documento (&OCA), Carta Documento &Andreani",
                "&Editar: &Deshacer, &Rehacer, —, &Copiar, Cor&tar, &Pegar, —, Revisar &ortografía",
                "A&yuda: &Manual de uso, —, &Verificar Código Postal ( Link a un web ), —, "
                "&Soporte, &Novedades, Copia &Reg, &Acerca de ...",
            }));
        // Every menu's access keys are its own: no two entries share one.
        const auto accessKey = [](const QString& text) {
            // The first '&' marks the access key, compared in lower case. A caption without one
            // gives a null QChar, which uniqueKeys rejects.
            const qsizetype at = text.indexOf('&');
            return at < 0 ? QChar() : text.at(at + 1).toLower();
        };
        std::function<void(QMenu*)> uniqueKeys = [&](QMenu* menu) {
            QSet<QChar> keys;
            for (QAction* entry : menu->actions()) {
                if (entry->isSeparator())
                    continue;
                const QChar key = accessKey(entry->text());
                // Every non-separator entry needs its own key within its menu. Submenus are
                // checked with their own separate set.
                QVERIFY2(!key.isNull() && !keys.contains(key), qPrintable(entry->text()));
                keys.insert(key);
                if (entry->menu())
                    uniqueKeys(entry->menu());
            }
        };
        QSet<QChar> topKeys;
        for (QAction* menu : program.main->menuBar()->actions()) {
            // The top-level captions' keys must differ across the menu bar as well.
            QVERIFY(!topKeys.contains(accessKey(menu->text())));
            topKeys.insert(accessKey(menu->text()));
            uniqueKeys(menu->menu());
        }
        // Undo and redo have no picture in our sets; the spelling switch shows its tick.
        const QStringList withoutIcons = {"actionUndo", "actionRedo", "actionSpelling"};
        for (QAction* menu : program.main->menuBar()->actions())
            for (QAction* entry : menu->menu()->actions())
                QVERIFY2(entry->isSeparator() || entry == program.main->MnCopiaReg ||
                             withoutIcons.contains(entry->objectName()) || !entry->icon().isNull(),
                         qPrintable(entry->text()));
    }

    // Every command as the user meets it: its caption on its menu entry, the menu it stands in
    // (the command's category; "Asociar archivos…" stands in none), its hint (with its lone
    // line breaks) in the status line and on its toolbar button, its icon, and its keyboard
    // shortcut.
    void commandsCarryTheirTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("menu"); // empty: on no menu
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<QString>("shortcut"); // as QKeySequence writes it; empty: none
        // These two hints are shared: printHint by "Imprimir", and copyHint by both PDF exports.
        const QString printHint = "Generar documento impreso";
        const QString copyHint = "Generar copia del formulario PNG, PDF o JPG";
        QTest::newRow("ActCopy") << "ActCopy"
                                 << "Copiar"
                                 << "Editar"
                                 << "" << true << "Ctrl+C";
        QTest::newRow("ActPaste") << "ActPaste"
                                  << "Pegar"
                                  << "Editar"
                                  << "" << true << "Ctrl+V";
        QTest::newRow("ActCut") << "ActCut"
                                << "Cortar"
                                << "Editar"
                                << "" << true << "Ctrl+X";
        QTest::newRow("Imprimir") << "Imprimir"
                                  << "Imprimir  (con fondo)"
                                  << "Archivo" << printHint << true << "Ctrl+Shift+P";
        QTest::newRow("Salir") << "Salir"
                               << "Salir"
                               << "Archivo"
                               << "" << true << "Ctrl+Q";
        // This hint keeps its lone line break and its blank line, and the status line and toolbar
        // must show it unchanged.
        QTest::newRow("ActImprimirSinFondo")
            << "ActImprimirSinFondo"
            << "Imprimir (sin fondo)"
            << "Archivo"
            << "Generar documento impreso, \nsolo campos sin el fondo.\n\nPara formatos "
               "preimpresos"
            << true << "Ctrl+P";
        QTest::newRow("ActAbrir") << "ActAbrir"
                                  << "Abrir"
                                  << "Archivo"
                                  << "Archivo valores de campos previamente almacenados" << true
                                  << "Ctrl+O";
        QTest::newRow("ActGuardar") << "ActGuardar"
                                    << "Guardar"
                                    << "Archivo"
                                    << "Almacenar valor de los campos escritos" << true << "Ctrl+S";
        QTest::newRow("ActExportPDF") << "ActExportPDF"
                                      << "Exportar PDF"
                                      << "Archivo" << copyHint << true << "Ctrl+E";
        QTest::newRow("ActCartaDocumento") << "ActCartaDocumento"
                                           << "Carta Documento C. Argentino"
                                           << "Formulario"
                                           << "Carta Documento Correo Argentino" << true << "";
        QTest::newRow("ActTelegrama") << "ActTelegrama"
                                      << "Telegrama Ley 23.789"
                                      << "Formulario"
                                      << "Telegrama Correo Argentino" << true << "";
        QTest::newRow("ActOCACartaDoc") << "ActOCACartaDoc"
                                        << "Carta Documento (OCA)"
                                        << "Formulario"
                                        << "Carta Documento OCA" << true << "";
        QTest::newRow("ActVerCodPostal") << "ActVerCodPostal"
                                         << "Verificar Código Postal ( Link a un web )"
                                         << "Ayuda"
                                         << "" << true << "";
        QTest::newRow("ActAbout") << "ActAbout"
                                  << "Acerca de ..."
                                  << "Ayuda"
                                  << "" << true << "";
        QTest::newRow("ActAndreaniCartaDoc") << "ActAndreaniCartaDoc"
                                             << "Carta Documento Andreani"
                                             << "Formulario"
                                             << "Carta Documento Andreani" << true << "";
        QTest::newRow("ActExportPDFFondo") << "ActExportPDFFondo"
                                           << "Exportar PDF (con fondo)"
                                           << "Archivo" << copyHint << true << "";
        // ActAsocFileType belongs to no menu and has no icon, which the empty menu column and
        // false icon encode.
        QTest::newRow("ActAsocFileType") << "ActAsocFileType"
                                         << "Asociar archivos por tipo a este programa"
                                         << ""
                                         << "" << false << "";
        QTest::newRow("ActConfigMargen") << "ActConfigMargen"
                                         << "Fija márgenes"
                                         << "Archivo"
                                         << "" << true << "";
        QTest::newRow("ActSoporte") << "ActSoporte"
                                    << "Soporte"
                                    << "Ayuda"
                                    << "" << true << "";
        QTest::newRow("actionManual")
            << "actionManual"
            << "Manual de uso"
            << "Ayuda"
            << "Cómo completar, imprimir y calibrar los formularios" << true << "F1";
        QTest::newRow("ActNovedades") << "ActNovedades"
                                      << "Novedades"
                                      << "Ayuda"
                                      << "" << true << "";
        QTest::newRow("actionUndo") << "actionUndo"
                                    << "Deshacer"
                                    << "Editar"
                                    << "" << false << "Ctrl+Z";
        QTest::newRow("actionRedo") << "actionRedo"
                                    << "Rehacer"
                                    << "Editar"
                                    << "" << false << "Ctrl+Y";
    }
    void commandsCarryTheirTexts() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, menu);
        QFETCH(QString, hint);
        QFETCH(bool, icon);
        QFETCH(QString, shortcut);
        Program program;
        // The action is looked up by object name; a null result fails at once.
        QAction* action = program.main->command(name);
        QVERIFY(action);
        // '&' markers are removed before comparing. The double space in "Imprimir  (con fondo)" is
        // part of the caption.
        QCOMPARE(QString(action->text()).remove('&'), caption);
        // The top menu whose tree holds the command's entry.
        std::function<bool(QMenu*)> holds = [&](QMenu* submenu) {
            for (QAction* entry : submenu->actions())
                if (entry == action || (entry->menu() && holds(entry->menu())))
                    return true;
            return false;
        };
        QStringList menus;
        for (QAction* top : program.main->menuBar()->actions())
            if (holds(top->menu()))
                menus << QString(top->text()).remove('&');
        // The command must belong to exactly the expected top menu, or to none.
        QCOMPARE(menus, menu.isEmpty() ? QStringList() : QStringList{menu});
        QCOMPARE(action->statusTip(), hint);
        // The toolbar check runs only for commands that have a button named "Tb" plus the
        // command's name.
        if (auto* button = program.main->RzToolbar1->findChild<QToolButton*>("Tb" + name))
            QCOMPARE(button->toolTip(), hint);
        QCOMPARE(!action->icon().isNull(), icon);
        // PortableText spells the shortcut the same way on every platform and locale, for example
        // "Ctrl+Shift+P". A command without a shortcut gives an empty string.
        QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
    }

    // The toolbar's buttons, left to right, and the tooltip each shows: its command's hint,
    // none for a command without one.
    void toolbarButtonsShowTheirHints() {
        Program program;
        program.start();
        QStringList buttons;
        // Only direct children of the toolbar are collected, in creation order. mid(2) removes the
        // "Tb" prefix.
        for (QToolButton* button : program.main->RzToolbar1->findChildren<QToolButton*>(
                 QString(), Qt::FindDirectChildrenOnly))
            if (button->objectName().startsWith("Tb"))
                buttons << button->objectName().mid(2) + "=" + button->toolTip();
        QCOMPARE(buttons,
                 (QStringList{"ActAbrir=Archivo valores de campos previamente almacenados",
                              "ActGuardar=Almacenar valor de los campos escritos",
                              "ActImprimirSinFondo=Generar documento impreso, \nsolo campos sin "
                              "el fondo.\n\nPara formatos preimpresos",
                              "Salir=", "ActTelegrama=Telegrama Correo Argentino",
                              "ActCartaDocumento=Carta Documento Correo Argentino",
                              "ActOCACartaDoc=Carta Documento OCA",
                              "ActAndreaniCartaDoc=Carta Documento Andreani"}));
        // Resting the pointer on "Salir" shows no tooltip at all.
        auto* salir = program.main->RzToolbar1->findChild<QToolButton*>("TbSalir");
        // A synthetic tooltip event at (5, 5) inside the button. An empty tooltip must not pop
        // anything up.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), salir->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(salir, &help);
        QVERIFY(!QToolTip::isVisible());
        // Every "Tb" button, nested ones included, is 32 × 34 pixels.
        for (QToolButton* button : program.main->RzToolbar1->findChildren<QToolButton*>())
            if (button->objectName().startsWith("Tb"))
                QCOMPARE(button->size(), QSize(32, 34));
    }

    void windowOpensAtItsDesignedSize() {
        Program program;
        program.start();
        // 877 × 418 of client area, toolbar included; the menu bar on top of it.
        QCOMPARE(program.main->width(), 877);
        // The menu bar's height is subtracted, so 418 is the height of the client area below it.
        QCOMPARE(program.main->height() - program.main->menuBar()->height(), 418);
        QCOMPARE(program.main->RzToolbar1->height(), 36);
    }

    void formCommandsToggleTheirTab() {
        Program program;
        program.start();
        program.run("ActOCACartaDoc");
        QCOMPARE(program.visibleTabs(), (QStringList{"Bienvenido", "Documento (OCA)"}));
        QCOMPARE(program.main->PageControl1->currentWidget(), program.main->TabOCADoc);
        QCOMPARE(program.tickedForms(), QStringList{"ActOCACartaDoc"});
        QCOMPARE(program.main->windowTitle(), QString("VELDORAN - CORREO Documento (OCA)"));
        // Running the same command again closes the tab. The title then names the welcome tab,
        // unlike at start-up, when nothing followed the prefix.
        program.run("ActOCACartaDoc");
        QCOMPARE(program.visibleTabs(), QStringList{"Bienvenido"});
        QVERIFY(program.tickedForms().isEmpty());
        QCOMPARE(program.main->windowTitle(), QString("VELDORAN - CORREO Bienvenido"));
    }

    void closingAFormThatIsNotActiveShowsTheWelcomeTab() {
        Program program;
        program.start();
        program.run("ActTelegrama");
        program.run("ActCartaDocumento");
        // The user picks the telegram's tab in the strip.
        QTabBar* strip = program.main->PageControl1->tabBar();
        // The tab is chosen by a click in the middle of its rectangle in the strip, as a user
        // would do, rather than by setCurrentWidget.
        QTest::mouseClick(
            strip, Qt::LeftButton, {},
            strip->tabRect(program.main->PageControl1->indexOf(program.main->TabTelegram))
                .center());
        QCOMPARE(program.main->windowTitle(), QString("VELDORAN - CORREO Telegrama 23.789"));
        // This closes the Carta Documento tab while the telegram tab is shown. The welcome tab,
        // not the telegram, becomes current.
        program.run("ActCartaDocumento");
        QCOMPARE(program.main->PageControl1->currentWidget(), program.main->TabBienvenido);
        QCOMPARE(program.visibleTabs(), (QStringList{"Bienvenido", "Telegrama 23.789"}));
        // The strip keeps its fixed order whatever the order of opening.
        program.run("ActCartaDocumento");
        program.run("ActOCACartaDoc");
        QCOMPARE(program.visibleTabs(),
                 (QStringList{"Bienvenido", "Telegrama 23.789", "Documento (OCA)",
                              "Carta Documento (C. Argentino)"}));
    }

    // The welcome pictures name their form in words under them, and work from the keyboard:
    // Tab reaches them left to right, the one with the focus looks it, and Space or Enter
    // opens its form.
    void welcomePicturesFromTheKeyboard_data() {
        QTest::addColumn<int>("tabs"); // Tab presses past the first picture
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("tab");
        QTest::newRow("telegram, Enter") << 0 << int(Qt::Key_Return) << "Telegrama 23.789";
        QTest::newRow("Correo Argentino, Space")
            << 1 << int(Qt::Key_Space) << "Carta Documento (C. Argentino)";
        QTest::newRow("OCA, keypad Enter") << 2 << int(Qt::Key_Enter) << "Documento (OCA)";
        QTest::newRow("Andreani, Space") << 3 << int(Qt::Key_Space) << "Carta Documento (Andreani)";
    }
    void welcomePicturesFromTheKeyboard() {
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(QString, tab);
        Program program;
        program.start();
        TfrmMain& main = *program.main;
        // Left to right, with the menu's names of the forms.
        const QList<QPushButton*> pictures{main.Button1, main.Button2, main.Button4, main.Button3};
        const QStringList words{"Telegrama Ley 23.789", "Carta Documento C. Argentino",
                                "Carta Documento (OCA)", "Carta Documento Andreani"};
        for (int i = 0; i < pictures.size(); ++i)
            checkWordsUnder(pictures[i], words[i]);
        // Stopping here means later steps never dereference a missing label.
        if (QTest::currentTestFailed())
            return;
        // The words follow their pictures as the window changes size.
        const int narrower = main.TabBienvenido->width();
        main.resize(1200, main.height());
        // QTRY_VERIFY waits for the layout to catch up with the resize before the labels are
        // measured again.
        QTRY_VERIFY(main.TabBienvenido->width() > narrower);
        for (int i = 0; i < pictures.size(); ++i)
            checkWordsUnder(pictures[i], words[i]);
        if (QTest::currentTestFailed())
            return;

        QPushButton* target = pictures[tabs];
        // A grab taken before focus arrives is compared at the end to prove the focus is drawn.
        const QImage unfocused = target->grab().toImage();
        // Tab is pressed, at most ten times, from wherever the focus is until Button1 has it. The
        // cap stops an endless loop if Button1 can never be reached.
        for (int presses = 0; presses < 10 && !main.Button1->hasFocus(); ++presses)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main,
                            Qt::Key_Tab);
        QVERIFY(main.Button1->hasFocus());
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
        QCOMPARE(wordsUnder(target)->text(), words[tabs]);
        QVERIFY2(target->grab().toImage() != unfocused, "the focus does not show");

        // Key_Enter is the keypad key and Key_Return the main one; either must open the form.
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(program.visibleTabs(), (QStringList{"Bienvenido", tab}));
        QCOMPARE(main.PageControl1->tabText(main.PageControl1->currentIndex()), tab);
        // Opening a form from the keyboard must show no prompt.
        QVERIFY(program.prompter.shown.isEmpty());
    }

    // "Seleccionar Empresa" names each carrier in words under its picture; Tab moves along
    // them (the first has the focus when the dialog opens) and Space or Enter chooses the one
    // with the focus.
    void companyFromTheKeyboard_data() {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("carrier"); // the words under the focused picture
        QTest::addColumn<int>("idemp");
        QTest::newRow("Enter at once") << 0 << int(Qt::Key_Return) << "Correo Argentino" << 1;
        QTest::newRow("Tab, Space") << 1 << int(Qt::Key_Space) << "OCA" << 2;
        QTest::newRow("Tab twice, Enter") << 2 << int(Qt::Key_Return) << "Andreani" << 3;
        // Three Tabs from Button1 wrap round past Button3 back to Button1.
        QTest::newRow("round again, Space") << 3 << int(Qt::Key_Space) << "Correo Argentino" << 1;
    }
    void companyFromTheKeyboard() {
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(QString, carrier);
        QFETCH(int, idemp);
        Program program;
        // The dialog is tested without starting the main window.
        TfrmSelEmpresa& dialog = *program.selEmpresa;
        dialog.show();
        dialog.activateWindow();
        // Key events only reach the focused picture once the dialog is the active window.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.size(), QSize(506, 194));
        checkWordsUnder(dialog.Button1, "Correo Argentino");
        checkWordsUnder(dialog.Button2, "OCA");
        checkWordsUnder(dialog.Button3, "Andreani");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QApplication::focusWidget(), dialog.Button1);
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY(focused);
        QCOMPARE(wordsUnder(focused)->text(), carrier);
        // idemp stays 0 until a carrier is chosen; the buttons then set 1, 2 or 3.
        QCOMPARE(dialog.idemp, 0);
        QTest::keyClick(focused, Qt::Key(key));
        QCOMPARE(dialog.idemp, idemp);
        QVERIFY(!dialog.isVisible());
    }

    void welcomePicturesToggleToo() {
        Program program;
        program.start();
        QTest::mouseClick(program.main->Button1, Qt::LeftButton);
        QCOMPARE(program.tickedForms(), QStringList{"ActTelegrama"});
        // The welcome tab is made current again before the second click, because Button1 lives on
        // it.
        program.main->PageControl1->setCurrentWidget(program.main->TabBienvenido);
        QTest::mouseClick(program.main->Button1, Qt::LeftButton);
        QVERIFY(program.tickedForms().isEmpty());
    }

    void typedContentSurvivesClosingTheForm() {
        Program program;
        program.start();
        program.run("ActAndreaniCartaDoc");
        QTest::keyClicks(program.main->FrameDocumentoAndreani1->field("Edit2"), "Perez");
        // Closing and reopening the tab must keep "Perez" in the field.
        program.run("ActAndreaniCartaDoc");
        program.run("ActAndreaniCartaDoc");
        QCOMPARE(program.main->FrameDocumentoAndreani1->field("Edit2")->text(), QString("Perez"));
    }

    void openAndSaveNeedAForm() {
        Program program;
        program.start();
        program.run("ActAbrir");
        program.run("ActGuardar");
        // With no form open, both commands show the same warning and do nothing else.
        const QString requisito = "warning|Requisito|Debe seleccionar un documento o telegrama.";
        QCOMPARE(program.prompter.shown, (QStringList{requisito, requisito}));
    }

    void saveAddsTheKindsExtensionAndOpenFillsTheActivePanel() {
        QTemporaryDir dir;
        Program program;
        program.start();
        program.run("ActTelegrama");
        QTest::keyClicks(program.main->FrameTelegrama1->field("Edit2"), "Empresa S.A.");
        // The name is given without an extension; saving adds ".frt" because the active form is a
        // telegram.
        program.prompter.fileToGive = dir.filePath("telegrama");
        program.run("ActGuardar");
        QVERIFY(QFile::exists(dir.filePath("telegrama.frt")));
        // The save dialog is recorded as kind, title, filter pairs and the default suffix,
        // separated by '|'.
        QCOMPARE(program.prompter.shown.last(),
                 QString("save|Salvar datos de formulario|Formularios "
                         "(telegrama)|*.frt|Cualquiera|*.*|frt"));

        // A ".frd" saved from Correo Argentino opens in the Andreani tab.
        program.run("ActCartaDocumento");
        QTest::keyClicks(program.main->FrameDocumento1->field("Edit2"), "Remitente CA");
        program.prompter.fileToGive = dir.filePath("carta");
        program.run("ActGuardar");
        QCOMPARE(program.prompter.shown.last(),
                 QString("save|Salvar datos de formulario|Formularios "
                         "(documento)|*.frd|Cualquiera|*.*|frd"));
        program.run("ActAndreaniCartaDoc");
        // The Carta Documento file is opened while the Andreani tab is active, so the fields fill
        // the active panel whichever carrier saved them.
        program.prompter.fileToGive = dir.filePath("carta.frd");
        program.run("ActAbrir");
        QCOMPARE(program.prompter.shown.last(),
                 QString("open|Levantar datos de formulario|Formularios (carta "
                         "documento)|*.frd|Cualquiera|*.*|frd"));
        QCOMPARE(program.main->FrameDocumentoAndreani1->field("Edit2")->text(),
                 QString("Remitente CA"));

        // Cancelling changes nothing.
        program.prompter.fileToGive.clear();
        program.run("ActAbrir");
        QCOMPARE(program.main->FrameDocumentoAndreani1->field("Edit2")->text(),
                 QString("Remitente CA"));
    }

    // A field holds text of any length: opened and saved again, nothing is cut.
    void longFieldsSurviveOpenAndSave() {
        QTemporaryDir dir;
        // 23 characters repeated 2,000 times. The field is saved, opened, checked in full and
        // saved again.
        const QString longText = QString("Razón social muy larga ").repeated(2000); // 46,000
        const QString path =
            writeDocument(dir.filePath("larga.frd"), DocumentKind::CartaDocumentoCA, longText);
        QFile original(path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        program.prompter.fileToGive = path;
        program.run("ActAbrir");
        QCOMPARE(program.main->FrameDocumento1->field("Edit2")->text().size(), longText.size());
        // After opening, Edit16 holds Edit2's whole text as its copy.
        QCOMPARE(program.main->FrameDocumento1->field("Edit16")->text(), longText);
        program.prompter.fileToGive = dir.filePath("otra.frd");
        program.run("ActGuardar");
        QFile saved(dir.filePath("otra.frd"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The saved file must match the original byte for byte, so nothing was cut or re-encoded.
        QCOMPARE(saved.readAll(), bytes);
        // Typing past 32,767 characters goes on too.
        QLineEdit* field = program.main->FrameDocumento1->field("Edit3");
        // QLineEdit's default maxLength is 32767, so the three extra characters only go in if the
        // field's limit has been raised.
        field->setText(QString(32767, 'a'));
        field->setFocus();
        // end(false) moves the cursor to the end without selecting, so the typed characters
        // append.
        field->end(false);
        QTest::keyClicks(field, "bcd");
        QCOMPARE(field->text().size(), 32770);
    }

    // Text sized in pixels (pasted from a web page) shows its size in points in the size box.
    void sizeBoxShowsPointsForPixelSizedText_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("points");
        // Pixels convert to points at 72 over 96: 20 px × 0.75 = 15 pt and 16 px × 0.75 = 12 pt. A
        // size already in points stays as it is.
        QTest::newRow("20px") << "<span style=\"font-size:20px\">grande</span>" << 15;
        QTest::newRow("16px") << "<span style=\"font-size:16px\">normal</span>" << 12;
        QTest::newRow("14pt") << "<span style=\"font-size:14pt\">puntos</span>" << 14;
    }
    void sizeBoxShowsPointsForPixelSizedText() {
        QFETCH(QString, html);
        QFETCH(int, points);
        Program program;
        program.start();
        program.run("ActTelegrama");
        TFrameBase* panel = program.main->FrameTelegrama1;
        // setMimeData takes ownership of the QMimeData, so it is not deleted here.
        auto* pasted = new QMimeData; // the clipboard takes it
        pasted->setHtml(html);
        QApplication::clipboard()->setMimeData(pasted, QClipboard::Clipboard);
        panel->Editor->setFocus();
        panel->Editor->paste();
        // The cursor goes to the start and then one character right, so the format it reports is
        // that of the first pasted character.
        panel->Editor->moveCursor(QTextCursor::Start);
        panel->Editor->moveCursor(QTextCursor::Right);
        QCOMPARE(panel->FontSize->value(), points);
    }

    // "Fija márgenes" loads the tables and opens the dialog on the Correo Argentino tab,
    // whatever form the window shows.
    void fijaMargenesOpensThePositionDialog() {
        Program program;
        program.start();
        program.run("ActTelegrama");
        QVERIFY(program.main->command("ActConfigMargen")->isEnabled());
        QWidget* tabShown = nullptr;
        int rows = 0;
        // onModal receives the dialog; it shows the dialog so the current tab can be read, records
        // what it sees and rejects it.
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* positions = qobject_cast<TfrmConfigCarta2*>(&dialog);
            QVERIFY(positions);
            dialog.show();
            tabShown = positions->PControlEmpresa->currentWidget();
            // The four position tables together hold 73 rows.
            rows = positions->TbTmpTele.rowCount() + positions->TbTmp.rowCount() +
                   positions->TbTmpOCA.rowCount() + positions->TbAndreani.rowCount();
            dialog.reject();
        };
        program.run("ActConfigMargen");
        QCOMPARE(program.prompter.shown, QStringList{"modal|TfrmConfigCarta2"});
        // The Correo Argentino tab is chosen even though the telegram form is on screen.
        QCOMPARE(tabShown, program.main->configCarta->TabCartaCA);
        QCOMPARE(rows, 73);
    }

    // "Copia Reg": the Correo Argentino form's positions, two lines a field.
    void copiaRegPutsThePositionsOnTheClipboard() {
        Program program;
        program.start();
        QApplication::clipboard()->setText("antes");
        program.main->MnCopiaReg->trigger();
        const QStringList lines = QApplication::clipboard()->text().split("\r\n");
        // Splitting 40 lines, each ended by CR LF, gives 41 parts, the last one empty.
        QCOMPARE(lines.size(), 41); // 40 lines, each ended by CR LF
        // Each field contributes a "_izq" line and a "_tope" line with the position as a float.
        QVERIFY(lines.contains("frmmain.JvAppRegistryStorage1.WriteFloat('Telegrama\\"
                               "CartaDocumentoCA\\RemCodigoT_izq',94.48818898);"));
        QVERIFY(lines.contains("frmmain.JvAppRegistryStorage1.WriteFloat('Telegrama\\"
                               "CartaDocumentoCA\\RemCodigoT_tope',217.322834645669);"));
    }

    // The output commands work on the tab shown; on the welcome tab they do nothing.
    void outputCommandsNeedAForm() {
        Program program;
        program.start();
        // All four commands stay enabled on the welcome tab; running them there must show no
        // prompt at all.
        for (const char* command :
             {"Imprimir", "ActImprimirSinFondo", "ActExportPDF", "ActExportPDFFondo"}) {
            QVERIFY(program.main->command(command)->isEnabled());
            program.run(command);
        }
        QVERIFY(program.prompter.shown.isEmpty());
    }

    // "Imprimir (sin fondo)" then "Imprimir  (con fondo)": the preview of one page, the
    // second showing the drawing again.
    void printingOpensThePreview() {
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        // Starting at −1 shows whether the preview callback ran at all.
        int pages = -1;
        program.prompter.onModal = [&](QDialog& dialog) {
            QCOMPARE(dialog.objectName(), QString("printPreview"));
            QVERIFY(dialog.windowState() & Qt::WindowMaximized);
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            QVERIFY(preview);
            // updatePreview makes the widget lay out its pages now, so pageCount is not read
            // before they exist.
            preview->updatePreview();
            pages = preview->pageCount();
            QCOMPARE(preview->zoomFactor(), 1.0);
        };
        program.run("ActImprimirSinFondo");
        QCOMPARE(pages, 1);
        // Exporting from the preview: a PNG of the page.
        QTemporaryDir dir;
        // The second callback triggers the preview's own export action. The file name is set
        // inside it, just before the export's save dialog asks for one.
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* exportAction = dialog.findChild<QAction*>("exportPageAction");
            QVERIFY(exportAction);
            program.prompter.fileToGive = dir.filePath("pagina.png");
            exportAction->trigger();
        };
        program.run("ActImprimirSinFondo");
        const QImage page(dir.filePath("pagina.png"));
        // A4 at 150 dpi: 210 / 25.4 × 150 ≈ 1240 and 297 / 25.4 × 150 ≈ 1754.
        QCOMPARE(page.size(), QSize(1240, 1754)); // A4 at 150 dpi
        // Clearing onModal lets the next preview be recorded without any scripted action.
        program.prompter.onModal = {};
        // After printing without the background, Picture1 is hidden; "Imprimir" makes it visible
        // again.
        QVERIFY(
            !program.main->formTemplate(DocumentKind::CartaDocumentoCA).find(u"Picture1")->visible);
        program.run("Imprimir");
        QVERIFY(
            program.main->formTemplate(DocumentKind::CartaDocumentoCA).find(u"Picture1")->visible);
        // The export's save prompt and its confirmation fall between the second and third
        // previews, in the order they happened.
        QCOMPARE(program.prompter.shown,
                 (QStringList{"modal|printPreview", "modal|printPreview",
                              "save|Exportar|Adobe PDF file (*.pdf)|*.pdf|Imagen PNG "
                              "(*.png)|*.png|Imagen JPEG (*.jpg)|*.jpg|pdf",
                              "information|Exportar|Se guardó «" +
                                  QDir::toNativeSeparators(dir.filePath("pagina.png")) + "».",
                              "modal|printPreview"}));
    }

    // The print job is named after the letter's file, or the form while it has none.
    void thePrintJobIsNamedAfterTheLetter() {
        QTemporaryDir dir;
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        QStringList names;
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
            QVERIFY(preview);
            names << preview->printer()->docName();
        };
        program.run("ActImprimirSinFondo");
        program.prompter.fileToGive = dir.filePath("intimacion-perez.frd");
        program.run("ActGuardar");
        program.run("Imprimir");
        // Before saving, the job takes the form's tab caption. After saving, it takes the file's
        // base name without ".frd".
        QCOMPARE(names, (QStringList{"Carta Documento (C. Argentino)", "intimacion-perez"}));
    }

    void commandLineTelegram() {
        QTemporaryDir dir;
        const QString path =
            writeDocument(dir.filePath("Carta.FRT"), DocumentKind::Telegrama, "Empleador");
        // A second argument is passed to show it changes nothing: only the telegram opens.
        Program program({path, "ignored"});
        program.start();
        QCOMPARE(program.visibleTabs(), (QStringList{"Bienvenido", "Telegrama 23.789"}));
        QCOMPARE(program.main->PageControl1->currentWidget(), program.main->TabTelegram);
        QCOMPARE(program.tickedForms(), QStringList{"ActTelegrama"});
        QCOMPARE(program.main->windowTitle(), QString("VELDORAN - CORREO Telegrama 23.789"));
        QCOMPARE(program.main->FrameTelegrama1->field("Edit2")->text(), QString("Empleador"));
        QVERIFY(program.prompter.shown.isEmpty());
    }

    void commandLineCartaAsksForTheCarrier_data() {
        // A button number from 1 to 3 clicks that picture; 0 clicks none.
        QTest::addColumn<int>("button"); // 0: the dialog is closed without a choice
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("OCA") << 2 << QStringList{"Bienvenido", "Documento (OCA)"};
        QTest::newRow("Correo Argentino")
            << 1 << QStringList{"Bienvenido", "Carta Documento (C. Argentino)"};
        QTest::newRow("Andreani") << 3 << QStringList{"Bienvenido", "Carta Documento (Andreani)"};
        QTest::newRow("closed") << 0 << QStringList{"Bienvenido"};
    }
    void commandLineCartaAsksForTheCarrier() {
        QFETCH(int, button);
        QFETCH(QStringList, tabs);
        QTemporaryDir dir;
        const QString path = writeDocument(dir.filePath("intimacion.frd"),
                                           DocumentKind::CartaDocumentoCA, "Remitente");
        // onModal is set before start, because the carrier dialog appears while the program
        // starts.
        Program program({path});
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* company = qobject_cast<TfrmSelEmpresa*>(&dialog);
            QVERIFY(company);
            const QList<QPushButton*> pictures{company->Button1, company->Button2,
                                               company->Button3};
            if (button > 0)
                QTest::mouseClick(pictures[button - 1], Qt::LeftButton);
        };
        program.start();
        QCOMPARE(program.prompter.shown, QStringList{"modal|TfrmSelEmpresa"});
        // idemp records the button clicked, or stays 0 when none was.
        QCOMPARE(program.selEmpresa->idemp, button);
        QCOMPARE(program.visibleTabs(), tabs);
        // When no form opened, activeFormTab returns null and the field check is skipped.
        if (const TfrmMain::FormTab* tab = program.main->activeFormTab())
            QCOMPARE(tab->panel->field("Edit2")->text(), QString("Remitente"));
    }

    void commandLineIgnoresWhatIsNoDocument_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "no-existe.frd";
        QTest::newRow("text file") << "nota.txt";
        // A folder with a ".frt" name must be ignored like a missing file.
        QTest::newRow("folder") << "carpeta.frt";
    }
    void commandLineIgnoresWhatIsNoDocument() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        if (name.endsWith(".txt")) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("hola");
        } else if (name.startsWith("carpeta")) {
            QDir(dir.path()).mkdir(name);
        }
        // None of these paths opens a tab or shows any prompt.
        Program program({dir.filePath(name)});
        program.start();
        QCOMPARE(program.visibleTabs(), QStringList{"Bienvenido"});
        QVERIFY(program.prompter.shown.isEmpty());
    }

    // A FIFO named on the command line (as a desktop could pass one) is refused at once: the
    // window opens and shows why, instead of waiting for a writer forever.
    void commandLineFifoIsRefusedAtOnce() {
        QTemporaryDir dir;
        const QString path = dir.filePath("tuberia.frt");
        // mode 0600, no writer.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        Program program({path});
        program.start();
        QCOMPARE(program.prompter.shown,
                 QStringList{"error|CORREO - VELDORAN|No se pudo abrir «" + path +
                             "»: no es un archivo común (es una tubería o un dispositivo)."});
        // The window must still open after the refusal.
        QVERIFY(program.main->isVisible());
    }

    // A command that runs out of memory shows the error box and the program goes on.
    void outOfMemoryShowsTheErrorBox() {
        // A prompter alone, with no Program, is enough for runGuarded. It catches std::bad_alloc
        // and reports it as an error box instead of letting the exception escape.
        ScriptedPrompter prompter;
        runGuarded(prompter, [] { throw std::bad_alloc(); });
        QCOMPARE(prompter.shown,
                 QStringList{"error|CORREO - VELDORAN|No hay memoria suficiente para completar la "
                             "operación."});
    }

    void brokenCommandLineFileShowsTheErrorBoxAndGoesOn() {
        QTemporaryDir dir;
        QFile file(dir.filePath("roto.frt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length 2 is passed explicitly; write(const char*) alone would stop at the embedded
        // NUL and write one byte.
        file.write("\x05\0", 2);
        file.close();
        Program program({file.fileName()});
        program.start();
        QCOMPARE(program.prompter.shown, QStringList{"error|CORREO - VELDORAN|«" + file.fileName() +
                                                     "» está dañado: es más corto que su "
                                                     "encabezado."});
        QVERIFY(program.main->isVisible());
        // The telegram tab opens from the extension even though reading its contents fails.
        QCOMPARE(program.visibleTabs(), (QStringList{"Bienvenido", "Telegrama 23.789"}));
    }

    void errorBoxText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // A final period is added only after a letter or a slash. Text already ending in a period,
        // a parenthesis or a quote is left alone, and empty text stays empty.
        QTest::newRow("letter") << "Stream read error"
                                << "Stream read error.";
        QTest::newRow("period") << "Listo."
                                << "Listo.";
        QTest::newRow("parenthesis") << "List index out of bounds (12)"
                                     << "List index out of bounds (12)";
        QTest::newRow("quote") << "Cannot open file \"x\""
                               << "Cannot open file \"x\"";
        QTest::newRow("slash") << "a/"
                               << "a/.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorBoxText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(::errorBoxText(message), shown);
    }

    // The user resizes the window: each panel is laid out once, hidden ones too.
    void panelsAreLaidOutByTheTabWidth() {
        Program program;
        program.start();
        program.run("ActTelegrama");
        program.run("ActCartaDocumento");
        // The second run hides the panel, so the resize checks below reach a panel that was built
        // but is not shown.
        program.run("ActCartaDocumento"); // built, then hidden again
        QVERIFY(!program.main->TabDocumento->isVisible());
        TFrameBase* panel = program.main->FrameDocumento1;
        QWidget* page = program.main->TabDocumento;
        QWidget* shown = program.main->TabTelegram;
        auto resizeTabTo = [&](int clientWidth) {
            // The space round the tab (window width minus tab width) is added back, so the tab's
            // own width reaches the target.
            const int around = program.main->width() - shown->width();
            program.main->resize(clientWidth + around, 500);
            // A warning rather than a failure, so the comparison below reports the actual
            // geometry.
            if (!QTest::qWaitFor([&] { return shown->width() == clientWidth; }))
                qWarning("the tab did not reach %d pixels", clientWidth);
            return qMakePair(panel->x(), panel->width());
        };
        resizeTabTo(700);
        QCOMPARE(page->width(), 700);
        // At 1000 the 832-wide panel is centred: (1000 − 832) / 2 = 84. At 800 it fills the tab
        // from x 0 instead. At 810 it is centred again: (810 − 832) / 2 = −11.
        QCOMPARE(resizeTabTo(1000), qMakePair(84, 832));
        QCOMPARE(resizeTabTo(800), qMakePair(0, 800));
        QCOMPARE(resizeTabTo(810), qMakePair(-11, 832));
        QCOMPARE(panel->height(), page->height());
        // The telegram panel (design width 828) on the visible tab follows the same rule.
        QCOMPARE(program.main->FrameTelegrama1->geometry().x(), (810 - 828) / 2);
    }

    // A form opened for the first time stands where it would have stood from the start.
    void aPanelBuiltLateStandsLikeTheOthers() {
        Program program;
        program.start();
        program.run("ActTelegrama");
        QWidget* shown = program.main->TabTelegram;
        const int around = program.main->width() - shown->width();
        program.main->resize(1000 + around, 500);
        QTRY_COMPARE(shown->width(), 1000);
        program.run("ActOCACartaDoc");
        // (1000 − 825) / 2 = 87.5, truncated by integer division to 87.
        QCOMPARE(program.main->FrameDocumentoOCA1->geometry(), QRect(87, 0, 825, shown->height()));
    }

    // Each panel scrolls over its contents and no further sideways.
    void panelsScrollNoFurtherThanTheirContents_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("rightEdge"); // the rightmost thing each form draws or places
        // Right edges are left plus width: 778 for Correo Argentino and the telegram, 809 for OCA,
        // 849 for Andreani.
        QTest::newRow("Correo Argentino") << "ActCartaDocumento" << 47 + 731;
        QTest::newRow("telegram") << "ActTelegrama" << 663 + 115;
        QTest::newRow("OCA") << "ActOCACartaDoc" << 8 + 801;
        QTest::newRow("Andreani") << "ActAndreaniCartaDoc" << 3 + 846;
    }
    void panelsScrollNoFurtherThanTheirContents() {
        QFETCH(QString, command);
        QFETCH(int, rightEdge);
        Program program;
        program.start();
        program.run(qPrintable(command));
        TFrameBase* panel = program.main->activeFormTab()->panel;
        QScrollBar* sideways = panel->horizontalScrollBar();
        // At the window's size, and in a window narrower than the form.
        QCOMPARE(sideways->maximum(), qMax(0, rightEdge - panel->viewport()->width()));
        // A width of 650 is narrower than every form's right edge, so each panel must scroll
        // sideways.
        program.main->resize(650, 400);
        QTRY_COMPARE(panel->width(), program.main->activeFormTab()->page->width());
        QVERIFY(panel->viewport()->width() < rightEdge);
        QCOMPARE(sideways->maximum(), rightEdge - panel->viewport()->width());
    }

    void welcomePicturesAreSpacedEvenly_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("lefts");
        // The pictures stand 185 pixels apart at 869 and 133 apart at 500, where the first starts
        // off the tab's left edge.
        QTest::newRow("869") << 869 << QList<int>{86, 271, 456, 641};
        QTest::newRow("500") << 500 << QList<int>{-18, 115, 248, 381};
    }
    void welcomePicturesAreSpacedEvenly() {
        QFETCH(int, width);
        QFETCH(QList<int>, lefts);
        Program program;
        program.start();
        program.main->TabBienvenido->resize(width, 300);
        // The handler is called straight after the resize, so the positions are checked without
        // waiting for events.
        program.main->TabBienvenidoResize();
        const QList<int> actual{program.main->Button1->x(), program.main->Button2->x(),
                                program.main->Button4->x(), program.main->Button3->x()};
        QCOMPARE(actual, lefts);
    }

    // Closing asks first: with changes not saved since the forms were opened or saved, it
    // names them and asks whether to save them; otherwise the plain question. Showing a form,
    // or saving it, is no change.
    void closingAsksFirst_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("question");
        QTest::newRow("typed") << "type"
                               << "askToSave|Confirmar|¿Guardar los cambios de «Carta Documento "
                                  "(C. Argentino)»?";
        QTest::newRow("typed in two") << "type two"
                                      << "askToSave|Confirmar|¿Guardar los cambios de «Telegrama "
                                         "23.789» y «Carta Documento (C. Argentino)»?";
        QTest::newRow("typed, then saved") << "save"
                                           << "question|Confirmar|¿Desea salir?";
        QTest::newRow("only shown") << "show"
                                    << "question|Confirmar|¿Desea salir?";
    }
    void closingAsksFirst() {
        QFETCH(QString, what);
        QFETCH(QString, question);
        QTemporaryDir dir;
        Program program;
        program.start();
        program.run("ActTelegrama");
        program.run("ActCartaDocumento");
        if (what != "show")
            QTest::keyClicks(program.main->FrameDocumento1->field("Edit3"), "Calle 1");
        if (what == "type two")
            QTest::keyClicks(program.main->FrameTelegrama1->field("Edit2"), "Empleador");
        if (what == "save") {
            program.prompter.fileToGive = dir.filePath("carta.frd");
            program.run("ActGuardar");
        }
        // Earlier prompts, such as the save dialog, are cleared so only the closing question is
        // compared.
        program.prompter.shown.clear();
        program.prompter.answerYes = false;
        // Cancelling, or answering no, keeps the window open.
        program.prompter.saveAnswer = Prompter::SaveChoice::Cancel;
        program.run("Salir");
        QCOMPARE(program.prompter.shown, QStringList{question});
        QVERIFY(program.main->isVisible());
        // With yes and Discard, close() succeeds without saving.
        program.prompter.answerYes = true;
        program.prompter.saveAnswer = Prompter::SaveChoice::Discard;
        QVERIFY(program.main->close());
        QVERIFY(!program.main->isVisible());
    }

    // A form opens ready to type in: the keyboard is in its first field.
    void openingAFormFocusesItsFirstField_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("telegrama") << "ActTelegrama";
        QTest::newRow("Correo Argentino") << "ActCartaDocumento";
        QTest::newRow("OCA") << "ActOCACartaDoc";
        QTest::newRow("Andreani") << "ActAndreaniCartaDoc";
    }
    void openingAFormFocusesItsFirstField() {
        QFETCH(QString, command);
        Program program;
        program.start();
        // The command is triggered directly, so the focus comes from the command and not from any
        // extra step.
        program.main->command(command)->trigger();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), QString("Edit2"));
        QCOMPARE(focus, program.main->activeFormTab()->panel->field("Edit2"));
        QTest::keyClicks(focus, "Perez");
        // The panel's document reflects the typed text at once, with no save in between.
        QCOMPARE(program.main->activeFormTab()->panel->document().text("Edit2"), QString("Perez"));
    }

    // The tab tells where its letter was saved, "Guardar" offers that name again, and a
    // change after it is shown.
    void theTabNamesItsFile() {
        QTemporaryDir dir;
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        QTabWidget* tabs = program.main->PageControl1;
        const int index = tabs->indexOf(program.main->TabDocumento);
        // There is no tooltip until the letter has been saved.
        QCOMPARE(tabs->tabToolTip(index), QString());
        const QString path = dir.filePath("carta.frd");
        program.prompter.fileToGive = path;
        program.run("ActGuardar");
        QCOMPARE(tabs->tabToolTip(index), QDir::toNativeSeparators(path));
        QTest::keyClicks(program.main->FrameDocumento1->field("Edit3"), "x");
        QCOMPARE(tabs->tabToolTip(index),
                 QDir::toNativeSeparators(path) + " (con cambios sin guardar)");
        // Cancelling the dialog still records the name it offered: the file saved earlier.
        program.prompter.fileToGive.clear(); // the dialog is cancelled
        program.run("ActGuardar");
        QCOMPARE(program.prompter.offeredFile, path);
    }

    // The two version words, each two 16-bit numbers, as the about box spells them.
    void versionText_data() {
        QTest::addColumn<quint32>("mostSignificant");
        QTest::addColumn<quint32>("leastSignificant");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint16>("major");
        QTest::addColumn<quint16>("minor");
        QTest::addColumn<quint16>("release");
        QTest::addColumn<quint16>("build");
        // Each 32-bit word splits into a high and a low 16-bit half: 0x000B0026 gives 11 and 38.
        QTest::newRow("0.5.11.38") << quint32(0x00000005) << quint32(0x000B0026) << "0.5 (B 11.38)"
                                   << quint16(0) << quint16(5) << quint16(11) << quint16(38);
        QTest::newRow("1.2.3.4") << quint32(0x00010002) << quint32(0x00030004) << "1.2 (B 3.4)"
                                 << quint16(1) << quint16(2) << quint16(3) << quint16(4);
        // 0x9C40 is 40000, so the major and minor parts are both 40000.
        QTest::newRow("40000.40000")
            << quint32(0x9C409C40) << quint32(0) << "40000.40000 (B 0.0)" << quint16(40000)
            << quint16(40000) << quint16(0) << quint16(0);
        QTest::newRow("build only") << quint32(0) << quint32(0x00000007) << "0.0 (B 0.7)"
                                    << quint16(0) << quint16(0) << quint16(0) << quint16(7);
        QTest::newRow("65535 everywhere")
            << quint32(0xFFFFFFFF) << quint32(0xFFFFFFFF) << "65535.65535 (B 65535.65535)"
            << quint16(65535) << quint16(65535) << quint16(65535) << quint16(65535);
    }
    void versionText() {
        QFETCH(quint32, mostSignificant);
        QFETCH(quint32, leastSignificant);
        QFETCH(QString, text);
        QString version;
        quint16 major = 0, minor = 0, release = 0, build = 0;
        QVERIFY(LeeVersionArchivo({mostSignificant, leastSignificant}, version, major, minor,
                                  release, build));
        QCOMPARE(version, text);
        QTEST(major, "major");
        QTEST(minor, "minor");
        QTEST(release, "release");
        QTEST(build, "build");
    }

    // No version at all: false, and no text.
    void noVersionGivesNoText() {
        QString version = "antes";
        quint16 major = 0, minor = 0, release = 0, build = 0;
        // An all-zero version returns false and clears the text it was given.
        QVERIFY(!LeeVersionArchivo({0, 0}, version, major, minor, release, build));
        QCOMPARE(version, QString());
    }

    // The about box shows this build's version: the project's version and the build number.
    void aboutBoxShowsTheVersion() {
        Program program;
        // BUILT_VERSION_TEXT is joined to the literal at compile time. The window title keeps its
        // trailing space.
        QCOMPARE(program.about->LblVer->text(), QString("Versión:" BUILT_VERSION_TEXT));
        QCOMPARE(program.about->windowTitle(), QString("Acerca de "));
        program.start();
        program.run("ActAbout");
        QCOMPARE(program.prompter.shown, QStringList{"modal|TfrmAbout"});
    }

    void helpLinksReachTheShell() {
        QStringList opened;
        // The observer records each address instead of handing it to the desktop; it is reset
        // afterwards so later tests open nothing.
        setShellOpenObserver([&](const QString& address) { opened << address; });
        Program program;
        program.start();
        program.run("ActVerCodPostal");
        program.run("ActSoporte");
        program.run("ActNovedades");
        program.about->LinkLabel1LinkClick("http://www.veldoran.com.ar");
        setShellOpenObserver({});
        // The first address is passed as it is; the others come wrapped in double quotes.
        QCOMPARE(opened,
                 (QStringList{"https://www.correoargentino.com.ar/formularios/cpa",
                              "\"www.veldoran.com.ar/soporte\"", "\"www.veldoran.com.ar/foro\"",
                              "\"http://www.veldoran.com.ar\""}));
        // shellQuoted doubles an inner quote and wraps the whole text in quotes.
        QCOMPARE(shellQuoted("a\"b"), QString("\"a\"\"b\""));
    }

    void clipboardCommandsActOnTheFocusedTextOnly() {
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        TFrameBase* panel = program.main->FrameDocumento1;
        QApplication::clipboard()->setText("antes");
        program.main->PageControl1->setCurrentWidget(program.main->TabBienvenido);
        // With a welcome button focused, copying must leave the clipboard holding "antes".
        program.main->Button1->setFocus();
        program.run("ActCopy");
        QCOMPARE(QApplication::clipboard()->text(), QString("antes"));

        program.main->PageControl1->setCurrentWidget(program.main->TabDocumento);
        panel->Editor->setPlainText("hola mundo");
        QTextCursor cursor = panel->Editor->textCursor();
        // Characters 5 to 10 of "hola mundo" select "mundo".
        cursor.setPosition(5);
        cursor.setPosition(10, QTextCursor::KeepAnchor);
        panel->Editor->setTextCursor(cursor);
        panel->Editor->setFocus();
        program.run("ActCopy");
        QCOMPARE(QApplication::clipboard()->text(), QString("mundo"));

        QLineEdit* field = panel->field("Edit3");
        field->setFocus();
        // Pasting goes to the focused line edit, not to the editor where the copy was made.
        program.run("ActPaste");
        QCOMPARE(field->text(), QString("mundo"));
        field->selectAll();
        program.run("ActCut");
        QCOMPARE(field->text(), QString());
        QCOMPARE(panel->field("Edit15")->text(), QString()); // the lower copy follows
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
