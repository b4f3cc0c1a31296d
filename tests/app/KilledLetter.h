#pragma once

#include "editor/BodyEditor.h"
#include "editor/DocumentoFrame.h"
#include "tests/app/KeptLetters.h"
#include "tests/app/ProgramWindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <cstdio>

// A second copy of the program, in a process of its own, that keeps a letter and is killed
// with SIGKILL, for the recovery tests: the test executable starts itself again as the child,
// with the recovery folder in the environment variable kKilledLetterFolder. The child shows
// Correo Argentino's form, types "Calle 1" into the recipient's address and "Intimo a usted"
// into the letter, waits until the letter is kept, says "kept" and waits to be killed.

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
    if (!QTest::qWaitFor(
            [&] {
                const QStringList kept = keptFiles(folder);
                return kept.contains("ca.frd") && kept.contains("ca.json");
            },
            20000))
        return 1;
    std::puts("kept");
    std::fflush(stdout);
    return app.exec();
}

// The child, running: started with `folder`, back once it has kept its letter.
class KeptLetterChild {
public:
    void start(const QString& folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kKilledLetterFolder, folder);
        m_child.setProcessEnvironment(env);
        m_child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(m_child.waitForReadyRead(60000));
        QCOMPARE(m_child.readAllStandardOutput().trimmed(), QByteArray("kept"));
    }
    void kill() {
        m_child.kill(); // SIGKILL: no closing, no clean-up
        QVERIFY(m_child.waitForFinished(10000));
        QCOMPARE(m_child.exitStatus(), QProcess::CrashExit);
    }
    ~KeptLetterChild() {
        if (m_child.state() != QProcess::NotRunning) {
            m_child.kill();
            m_child.waitForFinished(10000);
        }
    }

private:
    QProcess m_child;
};

// Starts the child with `folder`, waits until it has kept its letter, and kills it.
inline void killAfterTypingALetter(const QString& folder) {
    KeptLetterChild child;
    child.start(folder);
    if (QTest::currentTestFailed())
        return;
    child.kill();
}
