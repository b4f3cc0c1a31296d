#pragma once

#include "app/AboutFrm.h"
#include "app/CommandLineDocument.h"
#include "app/MainFrm.h"
#include "app/SelEmpresaFrm.h"
#include "documents/spelling/SpellChecker.h"
#include "positions/SettingsStore.h"
#include "tests/app/ScriptedPrompter.h"

#include <QAction>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The program's start-up, with the scripted prompter in place of the real dialogs.
struct Program {
    QTemporaryDir settings; // the field positions' store, a scratch one
    QTemporaryDir recovery; // where letters are kept for recovery, a scratch one
    QTemporaryDir spelling; // the user's word list and spelling choice, a scratch folder
    ScriptedPrompter prompter;
    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<TfrmSelEmpresa> selEmpresa;
    std::unique_ptr<TfrmAbout> about;

    explicit Program(const QStringList& arguments = {}) {
        main = std::make_unique<TfrmMain>(prompter);
        main->setSettingsStore(std::make_unique<SettingsStore>(settings.filePath("VELDORAN.conf")));
        main->setRecoveryFolder(recovery.path());
        main->setSpellChecker(new SpellChecker(spelling.path()));
        selEmpresa = std::make_unique<TfrmSelEmpresa>(main.get());
        about = std::make_unique<TfrmAbout>(main.get());
        main->setDialogs(selEmpresa.get(), about.get());
        openAtFirstShow(*main, arguments);
    }
    void start() {
        main->show();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
    }
    QStringList visibleTabs() const {
        QStringList out;
        for (int i = 0; i < main->PageControl1->count(); ++i)
            if (main->PageControl1->isTabVisible(i))
                out << main->PageControl1->tabText(i);
        return out;
    }
    QStringList tickedForms() const {
        QStringList out;
        for (const TfrmMain::FormTab& tab : main->formTabs())
            if (tab.command->isChecked())
                out << tab.command->objectName();
        return out;
    }
    void run(const char* command) { main->command(QString::fromLatin1(command))->trigger(); }
};
