// The spelling check in the main window: "Revisar ortografía" in "Editar", remembered across
// runs; the dictionary read only once the window is on screen; a machine without one; a
// choice that cannot be stored; and a printed page that never carries the wave.

#include "app/FillForm.h"
#include "documents/Fonts.h"
#include "editor/BodyEditor.h"
#include "editor/DocumentoFrame.h"
#include "editor/FieldEdit.h"
#include "forms/FormRenderer.h"
#include "tests/app/ProgramWindow.h"
#include "tests/support/Dictionaries.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

QAction* spellingEntry(const Program& program) {
    return program.main->command("actionSpelling");
}

QStringList marksIn(const TFrameBase& panel) {
    QStringList words;
    const QString text = panel.Editor->toPlainText();
    for (const WordSpan& span : panel.Editor->misspeltWords())
        words << text.mid(span.start, span.length);
    return words;
}

QImage pageSinFondo(Program& program) {
    TFrameBase* panel = program.main->FrameDocumento1;
    FormTemplate& form = program.main->formTemplate(DocumentKind::CartaDocumentoCA);
    fillForm(form, panel->document(), program.main->settingsStore(), false);
    return FormRenderer::renderImage(form, 100);
}

int redPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) > 150 && qGreen(pixel) < 110 && qBlue(pixel) < 110)
                ++count;
        }
    return count;
}

} // namespace

class TestSpellingWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerFormFonts();
        if (!systemDictionaryInstalled())
            QFAIL("the Spanish dictionary (hunspell-es) is not installed: run tools/setup");
    }

    // The dictionary is not read while the window is being built, only once it shows.
    void dictionaryIsReadAfterTheWindowShows() {
        Program program;
        QTest::qWait(200);
        QVERIFY(!program.main->spellChecker()->isReady());
        program.start();
        QTRY_VERIFY(program.main->spellChecker()->isReady());
    }

    // On by default; off, the marks go and the choice holds at the next start.
    void switchIsRemembered() {
        Program program;
        program.start();
        QAction* entry = spellingEntry(program);
        QVERIFY(entry->isCheckable());
        QVERIFY(entry->isChecked());
        QVERIFY(entry->isEnabled());
        QCOMPARE(entry->text(), QString("Revisar &ortografía"));

        program.run("ActCartaDocumento");
        TFrameBase* panel = program.main->FrameDocumento1;
        panel->Editor->setFocus();
        QTest::keyClicks(panel->Editor, "Intimo al emplador");
        QTRY_COMPARE(marksIn(*panel), QStringList{"emplador"});

        entry->trigger();
        QVERIFY(!entry->isChecked());
        QTRY_COMPARE(panel->Editor->extraSelections().size(), 0);
        QCOMPARE(marksIn(*panel), QStringList());

        Program next;
        next.main->setSpellChecker(new SpellChecker(program.spelling.path()));
        next.start();
        QVERIFY(!spellingEntry(next)->isChecked());
        next.run("ActCartaDocumento");
        next.main->FrameDocumento1->Editor->setPlainText("Intimo al emplador");
        QTRY_VERIFY(next.main->spellChecker()->isReady());
        QTest::qWait(50);
        QCOMPARE(marksIn(*next.main->FrameDocumento1), QStringList());

        spellingEntry(next)->trigger();
        QTRY_COMPARE(marksIn(*next.main->FrameDocumento1), QStringList{"emplador"});
        QVERIFY(next.prompter.shown.isEmpty());
    }

    // Without a dictionary, or with one that knows no words, the entry is off and says why;
    // typing goes on as ever.
    void noDictionary_data() {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("none installed") << false;
        QTest::newRow("damaged") << true;
    }
    void noDictionary() {
        QFETCH(bool, damaged);
        QTemporaryDir dictionaries;
        if (damaged)
            writeDamagedDictionary(dictionaries.path());
        Program program;
        program.main->setSpellChecker(
            new SpellChecker(program.spelling.path(), {dictionaries.path()}));
        program.start();
        QAction* entry = spellingEntry(program);
        QTRY_VERIFY(!entry->isEnabled());
        QVERIFY2(entry->text().contains("falta el diccionario de español") &&
                     entry->text().contains("hunspell-es"),
                 qPrintable(entry->text()));
        program.run("ActCartaDocumento");
        TFrameBase* panel = program.main->FrameDocumento1;
        panel->Editor->setFocus();
        QTest::keyClicks(panel->Editor, "Intimo al emplador");
        QTest::qWait(50);
        QCOMPARE(marksIn(*panel), QStringList());
        QCOMPARE(panel->Editor->toPlainText(), QString("Intimo al emplador"));
        QVERIFY(program.prompter.shown.isEmpty());
    }

    // A choice that cannot be stored is told, naming the file; it holds for this run.
    void choiceThatCannotBeStoredIsTold() {
        Program program;
        QVERIFY(QDir(program.spelling.path()).mkdir("ortografia.conf"));
        program.start();
        spellingEntry(program)->trigger();
        QCOMPARE(program.prompter.shown.size(), 1);
        const QString shown = program.prompter.shown.first();
        QVERIFY2(shown.startsWith("error|CORREO - VELDORAN|") && shown.contains("ortografia.conf"),
                 qPrintable(shown));
        QVERIFY(!spellingEntry(program)->isChecked());
        QVERIFY(!program.main->spellChecker()->isActive());
    }

    // What prints is the letter: the page is the same with the check on and off, and red
    // nowhere.
    void pageNeverCarriesTheWave() {
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        TFrameBase* panel = program.main->FrameDocumento1;
        panel->field("Edit2")->setText("Ana Gomes");
        panel->Editor->setFocus();
        QTest::keyClicks(panel->Editor, "La informacion del emplador llega hoy.");
        QTRY_COMPARE(marksIn(*panel), (QStringList{"informacion", "emplador"}));
        QCOMPARE(qobject_cast<FieldEdit*>(panel->field("Edit2"))->misspeltWords().size(), 1);

        const QImage withMarks = pageSinFondo(program);
        QCOMPARE(redPixels(withMarks), 0);
        spellingEntry(program)->trigger();
        QTRY_COMPARE(panel->Editor->extraSelections().size(), 0);
        const QImage withoutMarks = pageSinFondo(program);
        QVERIFY(withMarks == withoutMarks);
        // The page has the letter on it at all.
        QImage blank(withMarks.size(), withMarks.format());
        blank.fill(Qt::white);
        QVERIFY(withMarks != blank);
    }
};

QTEST_MAIN(TestSpellingWindow)
#include "tst_spelling_window.moc"
