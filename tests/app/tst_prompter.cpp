// The file dialogs' filters: "description|pattern" pairs as Qt's name filters, and what the
// save dialog then lists; the question before changes would be lost.
#include "app/Prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestPrompter : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a filter of alternating description and pattern parts with the name filters
    // expected: the pattern goes in parentheses after its description, unless the description
    // already ends with exactly that parenthesized pattern.
    void nameFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        // "Cualquiera|*.*", for example, becomes "Cualquiera (*.*)".
        QTest::newRow("pattern only in the pair")
            << "Formularios (telegrama)|*.frt|Cualquiera|*.*"
            << QStringList{"Formularios (telegrama) (*.frt)", "Cualquiera (*.*)"};
        QTest::newRow("description names its pattern")
            << "Adobe PDF file (*.pdf)|*.pdf" << QStringList{"Adobe PDF file (*.pdf)"};
        QTest::newRow("several, each naming its pattern")
            << "Adobe PDF file (*.pdf)|*.pdf|Imagen PNG (*.png)|*.png|Imagen JPEG (*.jpg)|*.jpg"
            << QStringList{"Adobe PDF file (*.pdf)", "Imagen PNG (*.png)", "Imagen JPEG (*.jpg)"};
        QTest::newRow("mixed") << "Datos separados por comas (*.csv)|*.csv|Todos|*.*"
                               << QStringList{"Datos separados por comas (*.csv)", "Todos (*.*)"};
        // Patterns split by semicolons end up space-separated inside one pair of parentheses, as
        // Qt's name filters list them.
        QTest::newRow("several patterns")
            << "Documentos|*.frd;*.frt" << QStringList{"Documentos (*.frd *.frt)"};
        QTest::newRow("several patterns, named")
            << "Documentos (*.frd *.frt)|*.frd;*.frt" << QStringList{"Documentos (*.frd *.frt)"};
        // Only the pair's own pattern at the end counts as named, so a description naming *.png
        // still gets "(*.jpg)" added.
        QTest::newRow("other patterns named")
            << "Imagen (*.png)|*.jpg" << QStringList{"Imagen (*.png) (*.jpg)"};
        // The named pattern sits at the start rather than the end, so it is added again.
        QTest::newRow("pattern named, not at the end")
            << "(*.pdf) de Adobe|*.pdf" << QStringList{"(*.pdf) de Adobe (*.pdf)"};
        // A description left over without a pattern is dropped rather than listed bare.
        QTest::newRow("a description without its pattern is left out")
            << "Texto|*.txt|Suelto" << QStringList{"Texto (*.txt)"};
        // An empty filter gives no name filters at all.
        QTest::newRow("nothing") << "" << QStringList{};
    }
    void nameFilters() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(QtPrompter::nameFilters(filter), expected);
    }

    // The save dialog lists the PDF filter once, "Adobe PDF file (*.pdf)", and selects it.
    void saveDialogListsEachPatternOnce() {
        // The dialog blocks inside saveFile, so its checks run from a zero-delay timer that fires
        // once the dialog's own event loop is running.
        QtPrompter prompter;
        Prompter::FileRequest request;
        request.title = "Exportar";
        request.filter = "Adobe PDF file (*.pdf)|*.pdf|Imagen PNG (*.png)|*.png";
        QStringList listed;
        QString selected;
        QTimer::singleShot(0, [&] {
            // When the timer fires, the open save dialog is the active modal widget.
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Qt's widget-based file dialog gives its file-type list this object name; the test
            // fails if it is not found.
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            QVERIFY(types);
            for (int i = 0; i < types->count(); ++i)
                listed << types->itemText(i);
            selected = types->currentText();
            // Rejecting closes the dialog so that saveFile returns, and a cancelled save must give
            // false.
            dialog->reject();
        });
        QVERIFY(!prompter.saveFile(nullptr, request));
        QCOMPARE(listed, (QStringList{"Adobe PDF file (*.pdf)", "Imagen PNG (*.png)"}));
        QCOMPARE(selected, QString("Adobe PDF file (*.pdf)"));
    }

    // The question before changes would be lost offers its three answers in Spanish; Enter
    // and Escape both cancel, so no key press alone throws a letter away.
    void askToSaveAnswers_data() {
        // Each row presses either a key or the button whose text equals "press"; the choice is
        // stored as int so the column needs no metatype for SaveChoice.
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("choice");
        QTest::newRow("Enter") << "Enter" << int(Prompter::SaveChoice::Cancel);
        QTest::newRow("Escape") << "Escape" << int(Prompter::SaveChoice::Cancel);
        QTest::newRow("Guardar") << "Guardar" << int(Prompter::SaveChoice::Save);
        QTest::newRow("No guardar") << "No guardar" << int(Prompter::SaveChoice::Discard);
        QTest::newRow("Cancelar") << "Cancelar" << int(Prompter::SaveChoice::Cancel);
    }
    void askToSaveAnswers() {
        QFETCH(QString, press);
        QFETCH(int, choice);
        QtPrompter prompter;
        QStringList buttons;
        QString text;
        // askToSave also blocks, so the timer reads the box and answers it while it is open.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            // Keys go to the box itself; any other value clicks each button whose text matches
            // exactly.
            if (press == "Enter")
                QTest::keyClick(box, Qt::Key_Return);
            else if (press == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == press)
                        button->click();
        });
        const Prompter::SaveChoice answer =
            prompter.askToSave("Confirmar", "¿Guardar los cambios de «Telegrama 23.789»?");
        // The int comparison checks which SaveChoice the pressed key or button produced.
        QCOMPARE(int(answer), choice);
        QCOMPARE(text, QString("¿Guardar los cambios de «Telegrama 23.789»?"));
        // Sorting keeps the check independent of the order the box lays out its buttons.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Cancelar", "Guardar", "No guardar"}));
    }
};

// QTEST_MAIN creates the QApplication that the dialogs need, then runs each private slot, feeding
// each one the rows from its _data slot.
QTEST_MAIN(TestPrompter)
#include "tst_prompter.moc"
