// Changes not saved are never lost without the user's word: opening a file over a changed
// letter and quitting with changes ask "Guardar", "No guardar" or "Cancelar" first, and the
// letter kept for recovery stays until its letter is saved or knowingly let go.

#include "app/RecoveryStore.h"
#include "documents/DocumentFile.h"
#include "editor/BodyEditor.h"
#include "editor/DocumentoFrame.h"
#include "editor/TelegramaFrame.h"
#include "tests/app/KeptLetters.h"
#include "tests/app/ProgramWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Choice = Prompter::SaveChoice;

// A carta documento saved in `path` whose sender's address is `address`.
void saveCarta(const QString& path, const QString& address) {
    Document letter(DocumentKind::CartaDocumentoCA);
    letter.setText("Edit3", address);
    DocumentFile::SaveToFile(letter, path);
}

// Types `text` into `widget` as a keyboard would send it, one character a key press: also the
// characters QTest's key clicks know no key for (王, Ł, Ω).
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

QString savedAddress(const QString& path) {
    Document letter(DocumentKind::CartaDocumentoCA);
    DocumentFile::LoadFromFile(letter, path);
    return letter.text("Edit3");
}

} // namespace

class TestUnsavedChanges : public QObject {
    Q_OBJECT
private slots:
    // Ctrl+O on a changed letter asks first. "Cancelar" leaves the letter, its recovery copy
    // and the disk as they were; "No guardar" opens the file; "Guardar" saves to the letter's
    // own file, or through the save dialog when it has none, then opens.
    void openingOverChangesAsksFirst_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<QString>("shownAfter"); // the letter's address after the command
        QTest::addColumn<QString>("savedInOwn"); // what its own file holds after it
        QTest::addColumn<bool>("keptAfter");     // whether a recovery copy remains
        QTest::newRow("Cancelar") << int(Choice::Cancel) << true << "Calle 1 bis"
                                  << "Calle 1" << true;
        QTest::newRow("No guardar") << int(Choice::Discard) << true << "Otra 9"
                                    << "Calle 1" << false;
        QTest::newRow("Guardar, own file") << int(Choice::Save) << true << "Otra 9"
                                           << "Calle 1 bis" << false;
        QTest::newRow("Guardar, no file yet") << int(Choice::Save) << false << "Otra 9"
                                              << "Calle 1 bis" << false;
    }
    void openingOverChangesAsksFirst() {
        QFETCH(int, choice);
        QFETCH(bool, hasFile);
        QFETCH(QString, shownAfter);
        QFETCH(QString, savedInOwn);
        QFETCH(bool, keptAfter);
        QTemporaryDir dir;
        const QString own = dir.filePath("carta.frd");
        const QString other = dir.filePath("otra.frd");
        saveCarta(other, "Otra 9");
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        TFrameBase* panel = program.main->FrameDocumento1;
        if (hasFile) {
            saveCarta(own, "Calle 1");
            program.prompter.fileToGive = own;
            program.run("ActAbrir");
            QTest::keyClicks(panel->field("Edit3"), " bis");
        } else {
            QTest::keyClicks(panel->field("Edit3"), "Calle 1 bis");
        }
        program.main->keepForRecovery();
        QCOMPARE(keptFiles(program.recovery.path()).size(), 2);

        program.prompter.shown.clear();
        program.prompter.saveAnswer = Choice(choice);
        program.prompter.filesToGive = hasFile ? QStringList{other} : QStringList{own, other};
        program.run("ActAbrir");

        QCOMPARE(program.prompter.shown.first(),
                 QString("askToSave|Confirmar|¿Guardar los cambios de «Carta Documento (C. "
                         "Argentino)»?"));
        QCOMPARE(panel->field("Edit3")->text(), shownAfter);
        QCOMPARE(savedAddress(own), savedInOwn);
        QCOMPARE(panel->isModified(), keptAfter);
        QCOMPARE(keptFiles(program.recovery.path()).size(), keptAfter ? 2 : 0);
        if (choice == int(Choice::Cancel))
            QCOMPARE(program.prompter.shown.size(), 1); // no file dialog at all
    }

    // A letter without changes opens over without a question.
    void openingOverNoChangesAsksNothing() {
        QTemporaryDir dir;
        saveCarta(dir.filePath("otra.frd"), "Otra 9");
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        program.prompter.fileToGive = dir.filePath("otra.frd");
        program.run("ActAbrir");
        QCOMPARE(program.prompter.shown.size(), 1);
        QVERIFY(program.prompter.shown.first().startsWith("open|"));
        QCOMPARE(program.main->FrameDocumento1->field("Edit3")->text(), QString("Otra 9"));
    }

    // The answers to quitting with changes: "Cancelar" (also Enter and Escape) keeps the
    // window and the recovery copies; "No guardar" ends and forgets them; "Guardar" saves each
    // letter (to its file, or through the save dialog) and ends; a save dialog cancelled on
    // the way keeps the window.
    void quittingAnswers_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("files"); // what the save dialogs are given
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("cartaAfter"); // what the carta's own file holds after it
        QTest::newRow("Cancelar") << int(Choice::Cancel) << QStringList{} << false << "Calle 1";
        QTest::newRow("No guardar") << int(Choice::Discard) << QStringList{} << true << "Calle 1";
        QTest::newRow("Guardar") << int(Choice::Save) << QStringList{"telegrama.frt"} << true
                                 << "Calle 1 bis";
        // The telegram, first in the forms' order, is asked its name first: the carta is not
        // reached.
        QTest::newRow("Guardar, dialog cancelled")
            << int(Choice::Save) << QStringList{""} << false << "Calle 1";
    }
    void quittingAnswers() {
        QFETCH(int, choice);
        QFETCH(QStringList, files);
        QFETCH(bool, closed);
        QFETCH(QString, cartaAfter);
        QTemporaryDir dir;
        const QString carta = dir.filePath("carta.frd");
        saveCarta(carta, "Calle 1");
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        program.prompter.fileToGive = carta;
        program.run("ActAbrir");
        QTest::keyClicks(program.main->FrameDocumento1->field("Edit3"), " bis");
        program.run("ActTelegrama");
        QTest::keyClicks(program.main->FrameTelegrama1->field("Edit2"), "Empleador");
        program.main->keepForRecovery();
        QCOMPARE(keptFiles(program.recovery.path()).size(), 4);

        program.prompter.fileToGive.clear();
        program.prompter.saveAnswer = Choice(choice);
        for (const QString& file : files)
            program.prompter.filesToGive << (file.isEmpty() ? file : dir.filePath(file));
        program.run("Salir");

        QCOMPARE(!program.main->isVisible(), closed);
        QCOMPARE(keptFiles(program.recovery.path()).size(), closed ? 0 : 4);
        QCOMPARE(savedAddress(carta), cartaAfter);
        if (closed && choice == int(Choice::Save)) {
            Document telegram(DocumentKind::Telegrama);
            DocumentFile::LoadFromFile(telegram, dir.filePath("telegrama.frt"));
            QCOMPARE(telegram.text("Edit2"), QString("Empleador"));
        }
    }

    // The file keeps its fields in Windows-1252. A field typed with characters it cannot hold
    // is framed as it is typed, what a save would make of them in its tooltip; saving lists
    // them first: "Volver" writes nothing, "Guardar igual" saves what the file can hold.
    void charactersTheFileCannotHoldAreShownFirst_data() {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("Volver") << false;
        QTest::newRow("Guardar igual") << true;
    }
    void charactersTheFileCannotHoldAreShownFirst() {
        QFETCH(bool, goOn);
        QTemporaryDir dir;
        const QString path = dir.filePath("carta.frd");
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        QLineEdit* name = program.main->FrameDocumento1->field("Edit2");
        QLineEdit* address = program.main->FrameDocumento1->field("Edit3");
        typeText(address, "Güemes 1º, Córdoba");
        QCOMPARE(address->toolTip(), QString());
        QCOMPARE(address->styleSheet(), QString());
        typeText(name, "Wang 王 Łódź Ωmega");
        QCOMPARE(name->text(), QString("Wang 王 Łódź Ωmega"));
        QCOMPARE(name->toolTip(),
                 QString("Al guardar, estos caracteres cambiarían: 王 → ?, Ł → L, ź → z, Ω → ?"));
        QVERIFY(name->styleSheet().contains("border"));

        program.prompter.answerYes = goOn;
        program.prompter.fileToGive = path;
        program.run("ActGuardar");
        QCOMPARE(program.prompter.shown.first(),
                 QString("confirm|Confirmar|El archivo no puede guardar algunos caracteres de "
                         "«Carta Documento (C. Argentino)»; se guardarían así:\n\n"
                         "Remitente · Nombre: 王 → ?, Ł → L, ź → z, Ω → ?\n"
                         "Remitente · Nombre (copia inferior): 王 → ?, Ł → L, ź → z, Ω → ?"
                         "|Guardar igual|Volver"));
        QCOMPARE(QFileInfo::exists(path), goOn);
        QCOMPARE(program.main->FrameDocumento1->isModified(), !goOn);
        if (!goOn)
            return;
        QCOMPARE(savedAddress(path), QString("Güemes 1º, Córdoba"));
        Document back(DocumentKind::CartaDocumentoCA);
        DocumentFile::LoadFromFile(back, path);
        QCOMPARE(back.text("Edit2"), QString("Wang ? Lódz ?mega"));
        // Mended, the frame goes.
        name->clear();
        QCOMPARE(name->toolTip(), QString());
        QCOMPARE(name->styleSheet(), QString());
    }

    // A body the file could not bring back is not saved: the reason is shown, nothing is
    // written, and the letter stays on screen with its changes.
    void aBodyThatWouldNotOpenAgainIsNotSaved() {
        QTemporaryDir dir;
        const QString path = dir.filePath("carta.frd");
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        TFrameBase* panel = program.main->FrameDocumento1;
        panel->Editor->setPlainText("Intimo " + QString(4'100, QLatin1Char('x')));
        program.prompter.fileToGive = path;
        program.run("ActGuardar");
        QCOMPARE(program.prompter.shown.size(), 2);
        QCOMPARE(program.prompter.shown.at(1),
                 QString("error|CORREO - VELDORAN|No se guardó «carta.frd»: el cuerpo tiene un "
                         "texto de 4.100 caracteres sin espacios; el máximo es 4.000. Un archivo "
                         "así no podría volver a abrirse; el archivo anterior, si lo había, queda "
                         "como estaba."));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(panel->isModified());
        QCOMPARE(panel->Editor->toPlainText().size(), 4'107);
    }
};

QTEST_MAIN(TestUnsavedChanges)
#include "tst_unsaved_changes.moc"
