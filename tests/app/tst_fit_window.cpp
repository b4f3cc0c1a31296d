// The window tells what will not fit the printed form: the indicator beside the word count
// while typing, the frame on a field whose value will not fit, and the warning before a
// preview, a print or an export, through the real widgets.

#include "app/FitWatcher.h"
#include "documents/Fonts.h"
#include "editor/BodyEditor.h"
#include "editor/DateField.h"
#include "editor/DocumentoFrame.h"
#include "editor/TFrameBase.h"
#include "editor/TelegramaFrame.h"
#include "tests/app/ProgramWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString words(int count) {
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QString("palabra%1").arg(i);
    return list.join(' ');
}

} // namespace

class TestFitWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerFormFonts(); }

    // The indicator follows the typing a moment after it stops; a keystroke never waits for it.
    void indicatorFollowsTheTyping() {
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        TFrameBase* panel = program.main->FrameDocumento1;
        QCOMPARE(panel->fitLabel->text(), QString("Entra en el formulario"));
        // The whole text shows in the label, wrapped to two lines at most.
        for (const char* text : {"Entra en el formulario", "Sobran 100 líneas"}) {
            QLabel* label = panel->fitLabel;
            const QRect needed = label->fontMetrics().boundingRect(
                QRect(0, 0, label->width(), 1000), Qt::AlignCenter | Qt::TextWordWrap,
                QString::fromUtf8(text));
            QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                     qPrintable(QString("%1 needs %2x%3 in %4x%5")
                                    .arg(text)
                                    .arg(needed.width())
                                    .arg(needed.height())
                                    .arg(label->width())
                                    .arg(label->height())));
        }

        panel->Editor->setFocus();
        panel->Editor->insertPlainText(words(900));
        FitWatcher* watcher = program.main->fitWatcher(DocumentKind::CartaDocumentoCA);
        QVERIFY(watcher->isPending());
        QCOMPARE(panel->fitLabel->text(), QString("Entra en el formulario"));
        QTRY_VERIFY(panel->fitLabel->text().startsWith("Sobran "));
        const int over = panel->fitLabel->text().section(' ', 1, 1).toInt();
        QVERIFY(over > 10);

        // Deleting back to a short letter: it fits again.
        panel->Editor->selectAll();
        QTest::keyClicks(panel->Editor, "Intimo a usted.");
        QTRY_COMPARE(panel->fitLabel->text(), QString("Entra en el formulario"));
        QVERIFY(panel->fitLabel->palette().color(QPalette::WindowText).green() >
                panel->fitLabel->palette().color(QPalette::WindowText).red());
    }

    // A letter far past its box: the indicator counts the lost words, its last ones, as the
    // lines past the box are too many to count.
    void aLetterFarPastItsBoxCountsWords() {
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        TFrameBase* panel = program.main->FrameDocumento1;
        QString body;
        for (int paragraph = 0; paragraph < 100; ++paragraph)
            body += (paragraph ? "\n" : "") +
                    words(100).replace("palabra", QString("p%1x").arg(paragraph));
        panel->Editor->setPlainText(body);
        FitWatcher* watcher = program.main->fitWatcher(DocumentKind::CartaDocumentoCA);
        const QList<FitCheck::Loss> losses = watcher->checkNow();
        QCOMPARE(losses.size(), 1);
        const int lost = losses[0].lost.words;
        QVERIFY2(lost > 9000 && lost < 10000, qPrintable(QString::number(lost)));
        // The first lost word is the one after the 10000 - lost that show.
        const int shown = 10000 - lost;
        QCOMPARE(losses[0].lost.firstWords.value(0),
                 QString("p%1x%2").arg(shown / 100).arg(shown % 100 + 1));
        QCOMPARE(
            panel->fitLabel->text(),
            QString("Sobran %1.%2 palabras").arg(lost / 1000).arg(lost % 1000, 3, 10, QChar('0')));
    }

    // A value too long for its printed box frames its field, with the reason as tooltip; the
    // lower copy that follows it too. Mending it takes the frame away.
    void aFieldThatDoesNotFitIsFramed() {
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        TFrameBase* panel = program.main->FrameDocumento1;
        QLineEdit* locality = panel->field("Edit5");
        QTest::keyClicks(locality, "Ciudad Autonoma de Buenos Aires");
        QTRY_VERIFY(panel->fieldDoesNotFit("Edit5"));
        QVERIFY(panel->fieldDoesNotFit("Edit13"));
        QVERIFY(locality->toolTip().contains("«Buenos Aires»"));
        QVERIFY(locality->styleSheet().contains("border"));
        QVERIFY(!panel->fieldDoesNotFit("Edit2"));

        locality->selectAll();
        QTest::keyClicks(locality, "CABA");
        QTRY_VERIFY(!panel->fieldDoesNotFit("Edit5"));
        QCOMPARE(locality->toolTip(), QString());
        QCOMPARE(locality->styleSheet(), QString());
    }

    // Before a preview, a print or an export: a letter that fits asks nothing; one that would
    // be cut lists what is lost, and going back opens nothing, going on goes on.
    void warningBeforeOutput_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("goOn");
        QTest::addColumn<QString>("opened");
        QTest::newRow("preview sin fondo") << "ActImprimirSinFondo"
                                           << "Imprimir igual"
                                           << "modal|printPreview";
        QTest::newRow("preview con fondo") << "Imprimir"
                                           << "Imprimir igual"
                                           << "modal|printPreview";
        QTest::newRow("pdf") << "ActExportPDF"
                             << "Exportar igual"
                             << "modal|pdfOptionsDialog";
    }
    void warningBeforeOutput() {
        QFETCH(QString, command);
        QFETCH(QString, goOn);
        QFETCH(QString, opened);
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        TFrameBase* panel = program.main->FrameDocumento1;
        QTest::keyClicks(panel->field("Edit2"), "PEREZ JUAN");
        program.prompter.onModal = [](QDialog& dialog) { dialog.reject(); };

        program.run(qPrintable(command));
        QCOMPARE(program.prompter.shown, QStringList{opened});

        panel->Editor->insertPlainText(words(900));
        program.prompter.shown.clear();
        program.prompter.answerYes = false;
        program.run(qPrintable(command));
        QCOMPARE(program.prompter.shown.size(), 1);
        const QStringList asked = program.prompter.shown.first().split('|');
        QCOMPARE(asked.value(0), QString("confirm"));
        QVERIFY2(asked.value(2).contains("Texto de la carta: sobran "), qPrintable(asked.value(2)));
        QCOMPARE(asked.value(3), goOn);
        QCOMPARE(asked.value(4), QString("Volver"));

        program.prompter.shown.clear();
        program.prompter.answerYes = true;
        program.run(qPrintable(command));
        QCOMPARE(program.prompter.shown.size(), 2);
        QVERIFY(program.prompter.shown[0].startsWith("confirm|"));
        QCOMPARE(program.prompter.shown[1], opened);
    }

    // Text in the telegram's date field that is no date is told before printing too.
    void aDateThatIsNoDateIsTold() {
        Program program;
        program.start();
        program.run("ActTelegrama");
        TFrameBase* panel = program.main->FrameTelegrama1;
        QTest::keyClicks(panel->RzDateTimeEdit1, "pasado");
        program.prompter.answerYes = false;
        program.run("ActImprimirSinFondo");
        QCOMPARE(program.prompter.shown.size(), 1);
        QVERIFY2(program.prompter.shown[0].contains("La fecha «pasado» no es una fecha"),
                 qPrintable(program.prompter.shown[0]));
    }
};

QTEST_MAIN(TestFitWindow)
#include "tst_fit_window.moc"
