#pragma once

#include "BodyEditor.h"
#include "DocumentoFrame.h"
#include "ProgramWindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <cstdio>

// A program killed with SIGKILL after typing a letter, for the recovery tests: the test
// executable starts itself again as the child, with the recovery folder in the environment
// variable kKilledLetterFolder. The child shows Correo Argentino's form, types "Calle 1" into
// the recipient's address and "Intimo a usted" into the letter, waits until the letter is
// kept, says "kept" and waits to be killed.

inline constexpr char kKilledLetterFolder[] = "CORREO_KILLED_LETTER_FOLDER";

// The child's whole run; main() calls it when the variable is set.
inline int runKilledLetterChild(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = qEnvironmentVariable(kKilledLetterFolder);
    Program program;
    program.main->setRecoveryFolder(folder);
    program.start();
    program.run("ActCartaDocumento");
    QTest::keyClicks(program.main->FrameDocumento1->field("Edit3"), "Calle 1");
    program.main->FrameDocumento1->Editor->setFocus();
    QTest::keyClicks(program.main->FrameDocumento1->Editor, "Intimo a usted");
    if (!QTest::qWaitFor([&] { return QDir(folder).entryList(QDir::Files).size() == 2; }, 20000))
        return 1;
    std::puts("kept");
    std::fflush(stdout);
    return app.exec();
}

// Starts the child with `folder`, waits until it has kept its letter, and kills it.
inline void killAfterTypingALetter(const QString& folder) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kKilledLetterFolder, folder);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForReadyRead(60000));
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("kept"));
    child.kill(); // SIGKILL: no closing, no clean-up
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
}
