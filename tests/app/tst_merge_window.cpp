// "Combinar correspondencia" through the real widgets: the data file, the rows and their
// problems, a PDF with a page a chosen letter, the preview, and a malformed data file.
#include "app/MergeDialog.h"
#include "documents/Fonts.h"
#include "editor/BodyEditor.h"
#include "editor/DocumentoFrame.h"
#include "tests/app/ProgramWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>
#include <memory>
#include <poppler-qt6.h>
#include <tuple>

namespace {

// Writes the bytes exactly as given, with no text encoding applied, so each test controls the data
// file to the byte. It returns the path so that the call can name the data file inline.
QString saveData(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// The window's tables, found by their names; a missing one ends the run.
QTableWidget* table(const QDialog& merge, const char* name) {
    // findChild searches every descendant of the dialog by object name. qFatal ends the whole run
    // instead of failing one test, so callers can dereference the result without checking it.
    auto* found = merge.findChild<QTableWidget*>(QLatin1String(name));
    if (!found)
        qFatal("the merge window has no table named %s", name);
    return found;
}
// In the rows table each data row is one table row, and MergeDialog's column constants select its
// cells. In the columns table each data column is one row, with its name in cell 0 and a combo box
// in cell 1.
QTableWidget* rowsTable(const QDialog& merge) {
    return table(merge, "rowsTable");
}
QTableWidget* columnsTable(const QDialog& merge) {
    return table(merge, "columnsTable");
}

// Each data column and the field the window shows for it: "Domicilio → Destinatario · Domicilio".
QStringList shownColumns(const MergeDialog& merge) {
    QStringList out;
    // Column 0 holds the data column's header text. Column 1 holds no item, only a QComboBox cell
    // widget, and that widget's current text is the label of the field the column fills.
    for (int row = 0; row < columnsTable(merge)->rowCount(); ++row)
        out << columnsTable(merge)->item(row, 0)->text() + " → " +
                   qobject_cast<QComboBox*>(columnsTable(merge)->cellWidget(row, 1))->currentText();
    return out;
}

// Where a word starts on a page, in points from the left edge; -1 when it is not there.
double leftOf(Poppler::Document& pdf, int page, const QString& word) {
    // Each Poppler text box holds one word, so "Mitre" matches the "Mitre" of "Mitre 1", and the
    // first exact match wins. The left edge is in page points, so it can never be -1; callers test
    // for absence with < 0.
    for (const std::unique_ptr<Poppler::TextBox>& box : pdf.page(page)->textList())
        if (box->text() == word)
            return box->boundingBox().left();
    return -1;
}

// A data box's text begins 2 units inside its left edge; `units` from the design, in points.
double pointsFromUnits(double units) {
    // Scales by 72/96 = 0.75 after adding the 2-unit inset. For example, 413.85826772 units gives
    // (413.86 + 2) × 0.75 ≈ 311.89 points, and the tests allow 1 point either way.
    return (units + 2) / 96.0 * 72.0;
}

// One notch of the wheel, downwards, over the middle of `target`.
void turnWheel(QWidget* target) {
    // The angle delta of (0, -120) is one standard Qt wheel notch, and its negative y means
    // downwards. The pixel delta is left empty. sendEvent delivers the event synchronously, so its
    // effect can be read as soon as the call returns.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

// Collects every word on the page in the order Poppler returns them, for checks where only
// presence matters, not position.
QStringList pageWords(Poppler::Document& pdf, int page) {
    QStringList words;
    for (const std::unique_ptr<Poppler::TextBox>& box : pdf.page(page)->textList())
        words << box->text();
    return words;
}

} // namespace

class TestMergeWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test; each test here either renders forms to a PDF or previews
    // them.
    void initTestCase() { registerFormFonts(); }

    // Nothing happens on the welcome tab.
    void needsAForm() {
        // Started with no form tab opened, so the merge command has no letter to work on.
        Program program;
        program.start();
        program.run("actionMerge");
        // prompter.shown records every message the program puts up; it must stay empty, so not
        // even a warning appears.
        QVERIFY(program.prompter.shown.isEmpty());
        QCOMPARE(program.main->command("actionMerge")->text(),
                 QString("&Combinar correspondencia…"));
        QVERIFY(!program.main->command("actionMerge")->icon().isNull());
    }

    void mergesTheLetterOnTheTabShown() {
        QTemporaryDir dir;
        // The second row's Domicilio is quoted and holds a line break. That row must still count
        // as one row, LUIS, and be exported, carrying only a problem note.
        const QString data = saveData(dir.filePath("datos.csv"), "Destinatario;Domicilio;Nota\n"
                                                                 "ANA;Mitre 1;x\n"
                                                                 "LUIS;\"Roca\n2\";y\n"
                                                                 "EVA;Paz 3;z\n");
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        // Edit2 is typed on the tab and not in the data, yet it must appear on every merged
        // letter: a field no column fills keeps the tab's value.
        QTest::keyClicks(program.main->FrameDocumento1->field("Edit2"), "ESTUDIO");
        QString columns;
        QStringList recipients, problems;
        // onModal is called for each modal dialog the program opens. Here only the merge dialog is
        // driven, and the preview returns early. Showing the dialog makes its widgets visible, as
        // they would be for the user.
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* merge = qobject_cast<MergeDialog*>(&dialog);
            if (!merge)
                return; // the preview, answered below
            dialog.show();
            // fileToGive is the scripted answer to the next file chooser, so it is set before each
            // click that asks for a file.
            program.prompter.fileToGive = data;
            QTest::mouseClick(merge->findChild<QPushButton*>("dataButton"), Qt::LeftButton);
            columns = shownColumns(*merge).join(", ");
            for (int row = 0; row < rowsTable(*merge)->rowCount(); ++row) {
                recipients << rowsTable(*merge)->item(row, MergeDialog::RecipientColumn)->text();
                problems << rowsTable(*merge)->item(row, MergeDialog::ProblemsColumn)->text();
            }
            // The second row alone, then all of them.
            rowsTable(*merge)->selectRow(1);
            program.prompter.fileToGive = dir.filePath("luis");
            QTest::mouseClick(merge->findChild<QPushButton*>("exportButton"), Qt::LeftButton);
            // With no selection, export takes every chosen row: three pages.
            rowsTable(*merge)->clearSelection();
            program.prompter.fileToGive = dir.filePath("todas.pdf");
            QTest::mouseClick(merge->findChild<QPushButton*>("exportButton"), Qt::LeftButton);
            // Rejecting closes the dialog, which lets program.run return and the checks below run.
            dialog.reject();
        };
        program.run("actionMerge");
        // Nota matches no form field, so its list shows "(ninguno)".
        QCOMPARE(columns, QString("Destinatario → Destinatario · Nombre, Domicilio → "
                                  "Destinatario · Domicilio, Nota → (ninguno)"));
        QCOMPARE(recipients, (QStringList{"ANA", "LUIS", "EVA"}));
        // A row with no problem has an empty cell. Rows are counted from 1 among the data rows,
        // not by file line, so LUIS is "Fila 2" even though its quoted value spans two lines of
        // the file.
        QCOMPARE(
            problems,
            (QStringList{"", "Fila 2: «Domicilio» tiene saltos de línea; van como espacios.", ""}));

        // load returns null for a missing or unreadable file, and the QVERIFY stops the test
        // before that null is dereferenced.
        std::unique_ptr<Poppler::Document> one = Poppler::Document::load(dir.filePath("luis.pdf"));
        QVERIFY(one);
        QCOMPARE(one->numPages(), 1);
        QVERIFY(pageWords(*one, 0).contains("LUIS"));
        QVERIFY(pageWords(*one, 0).contains("ESTUDIO"));
        std::unique_ptr<Poppler::Document> all = Poppler::Document::load(dir.filePath("todas.pdf"));
        QVERIFY(all);
        QCOMPARE(all->numPages(), 3);
        QVERIFY(pageWords(*all, 0).contains("ANA"));
        QVERIFY(pageWords(*all, 2).contains("EVA"));
    }

    // A list of recipients, as a spreadsheet exports it: each row's name and address print
    // in the recipient's boxes; the sender's stay the letter's.
    void aListOfRecipientsFillsTheRecipientsBoxes() {
        QTemporaryDir dir;
        // The headers match the recipient fields by name, including "Cód postal" with its accent,
        // as the expected list below shows.
        const QString data = saveData(dir.filePath("datos.csv"),
                                      "Destinatario;Domicilio;Cód postal;Localidad;Provincia\n"
                                      "ANA;Mitre 1;1000;Rosario;Santa Fe\n"
                                      "LUIS;Roca 2;2000;Tandil;Buenos Aires\n");
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        QTest::keyClicks(program.main->FrameDocumento1->field("Edit2"), "ESTUDIO");
        // Edit3 is the sender's address (the list names it "Remitente · Domicilio" in a later
        // test). Here it must stay at the sender's position on every page.
        QTest::keyClicks(program.main->FrameDocumento1->field("Edit3"), "Lavalle 9");
        QStringList columns;
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* merge = qobject_cast<MergeDialog*>(&dialog);
            QVERIFY(merge);
            dialog.show();
            program.prompter.fileToGive = data;
            QTest::mouseClick(merge->findChild<QPushButton*>("dataButton"), Qt::LeftButton);
            columns = shownColumns(*merge);
            program.prompter.fileToGive = dir.filePath("cartas.pdf");
            QTest::mouseClick(merge->findChild<QPushButton*>("exportButton"), Qt::LeftButton);
            // The close button must hide the dialog from within the callback; the visibility check
            // runs before program.run returns.
            QTest::mouseClick(merge->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
            QVERIFY(!merge->isVisible());
        };
        program.run("actionMerge");
        QCOMPARE(columns, (QStringList{"Destinatario → Destinatario · Nombre",
                                       "Domicilio → Destinatario · Domicilio",
                                       "Cód postal → Destinatario · Cód postal",
                                       "Localidad → Destinatario · Localidad",
                                       "Provincia → Destinatario · Provincia"}));
        std::unique_ptr<Poppler::Document> pdf =
            Poppler::Document::load(dir.filePath("cartas.pdf"));
        QVERIFY(pdf);
        QCOMPARE(pdf->numPages(), 2);
        // The recipient's upper block stands at 413.86 units, the sender's at 94.49.
        const double recipient = pointsFromUnits(413.85826772);
        const double sender = pointsFromUnits(94.48818898);
        // The pages follow the data rows in file order: page 0 is ANA, page 1 is LUIS.
        for (const auto& [page, name, street] :
             {std::tuple{0, "ANA", "Mitre"}, std::tuple{1, "LUIS", "Roca"}}) {
            QVERIFY2(qAbs(leftOf(*pdf, page, name) - recipient) < 1.0, name);
            QVERIFY2(qAbs(leftOf(*pdf, page, street) - recipient) < 1.0, street);
            QVERIFY(qAbs(leftOf(*pdf, page, "ESTUDIO") - sender) < 1.0);
            QVERIFY(qAbs(leftOf(*pdf, page, "Lavalle") - sender) < 1.0);
        }
    }

    // Each row's letter goes to the row's recipient alone. The recipient typed on the tab
    // prints on no letter; the field no column fills is said above the rows; a row without a
    // locality is marked and left out; a body that names the typed recipient is warned of; the
    // rows are numbered as their letters' files are.
    void eachRowFillsItsOwnRecipient() {
        QTemporaryDir dir;
        // There is no "Destinatario" header, so "Apellido y Nombre" must fill the name. LUIS has
        // an empty Localidad, and no column holds the province.
        const QString data =
            saveData(dir.filePath("datos.csv"), "Apellido y Nombre;Domicilio;Cód postal;Localidad\n"
                                                "ANA;Mitre 1;2000;Rosario\n"
                                                "LUIS;Roca 2;7000;\n"
                                                "EVA;Paz 3;4400;Salta\n");
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        // The tab's own recipient: name, address, postal code, locality and province. None of
        // these may print, since each letter takes its recipient from its row.
        for (const auto& [field, value] :
             {std::pair{"Edit2", "ESTUDIO"}, std::pair{"Edit11", "JUAN PEREZ"},
              std::pair{"Edit10", "Sarmiento 5"}, std::pair{"Edit9", "9410"},
              std::pair{"Edit8", "Ushuaia"}, std::pair{"Edit7", "Catamarca"}})
            QTest::keyClicks(program.main->FrameDocumento1->field(field), value);
        // The body writes the name in a different case from the typed "JUAN PEREZ", yet the notice
        // must still appear; it suggests the {{Apellido y Nombre}} placeholder.
        QTest::keyClicks(program.main->FrameDocumento1->Editor, "Intimo a Juan Perez a pagar");
        QString unfilled, named, numberHeader;
        bool unfilledShown = false, namedShown = false;
        QStringList numbers, problems;
        QList<int> chosen;
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* merge = qobject_cast<MergeDialog*>(&dialog);
            QVERIFY(merge);
            dialog.show();
            program.prompter.fileToGive = data;
            QTest::mouseClick(merge->findChild<QPushButton*>("dataButton"), Qt::LeftButton);
            unfilled = merge->findChild<QLabel*>("unfilledLabel")->text();
            unfilledShown = merge->findChild<QLabel*>("unfilledLabel")->isVisible();
            named = merge->findChild<QLabel*>("recipientNoticeLabel")->text();
            namedShown = merge->findChild<QLabel*>("recipientNoticeLabel")->isVisible();
            // The number column is headed "Fila" and counts every row, so EVA stays "3" even
            // though her letter is page 2 of the PDF.
            numberHeader =
                rowsTable(*merge)->horizontalHeaderItem(MergeDialog::NumberColumn)->text();
            for (int row = 0; row < rowsTable(*merge)->rowCount(); ++row) {
                numbers << rowsTable(*merge)->item(row, MergeDialog::NumberColumn)->text();
                problems << rowsTable(*merge)->item(row, MergeDialog::ProblemsColumn)->text();
            }
            // chosenRows gives the indices of the included rows. LUIS, at index 1, is left out for
            // lacking a locality, which leaves {0, 2}.
            chosen = merge->chosenRows();
            program.prompter.fileToGive = dir.filePath("cartas.pdf");
            QTest::mouseClick(merge->findChild<QPushButton*>("exportButton"), Qt::LeftButton);
            dialog.reject();
        };
        program.run("actionMerge");
        QCOMPARE(unfilled, QString("Ninguna columna llena: Destinatario · Provincia. Queda vacío "
                                   "en cada carta."));
        QVERIFY(unfilledShown);
        QVERIFY2(namedShown && named.contains("«JUAN PEREZ»") &&
                     named.contains("{{Apellido y Nombre}}"),
                 qPrintable(named));
        QCOMPARE(numberHeader, QString("Fila"));
        QCOMPARE(numbers, (QStringList{"1", "2", "3"}));
        QCOMPARE(problems, (QStringList{"", "Sin localidad.", ""}));
        QCOMPARE(chosen, (QList<int>{0, 2}));

        std::unique_ptr<Poppler::Document> pdf =
            Poppler::Document::load(dir.filePath("cartas.pdf"));
        QVERIFY(pdf);
        QCOMPARE(pdf->numPages(), 2);
        // The recipient's upper block stands at 413.86 units, its locality at 523.46 and its
        // province at 640.63.
        const double block = pointsFromUnits(413.85826772);
        const double locality = pointsFromUnits(523.46456693);
        const double province = pointsFromUnits(640.62992126);
        for (const auto& [page, name, street, town] :
             {std::tuple{0, "ANA", "Mitre", "Rosario"}, std::tuple{1, "EVA", "Paz", "Salta"}}) {
            for (const char* word : {name, street})
                QVERIFY2(qAbs(leftOf(*pdf, page, word) - block) < 1.0, word);
            QVERIFY2(qAbs(leftOf(*pdf, page, town) - locality) < 1.0, town);
            // No word may start at the province position. No column fills that field, and the
            // tab's "Catamarca" must not print there either.
            for (const std::unique_ptr<Poppler::TextBox>& box : pdf->page(page)->textList())
                QVERIFY2(qAbs(box->boundingBox().left() - province) >= 1.0,
                         qPrintable(box->text()));
            // leftOf returns -1 for an absent word, so each of the tab's recipient values must be
            // missing from every page.
            for (const char* saved : {"Catamarca", "Ushuaia", "Sarmiento", "9410", "JUAN"})
                QVERIFY2(leftOf(*pdf, page, saved) < 0, saved);
        }
    }

    // The wheel passing over a column's list scrolls the list of columns and leaves the field
    // alone; once the user has chosen the list (it has the focus), the wheel turns it, notch
    // after notch.
    void theWheelChangesAFieldOnlyWithTheFocus() {
        QTemporaryDir dir;
        // With eleven columns the table is taller than its view, so the wheel has room to scroll
        // it. Row 3, Localidad, starts on Edit8.
        const QString data =
            saveData(dir.filePath("datos.csv"),
                     "Destinatario;Domicilio;Cód postal;Localidad;Provincia;N1;N2;N3;N4;N5;N6\n"
                     "ANA;Mitre 1;2000;Rosario;Santa Fe;a;b;c;d;e;f\n");
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        QString unfocused, firstNotch, secondNotch;
        int scrolled = -1;
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* merge = qobject_cast<MergeDialog*>(&dialog);
            QVERIFY(merge);
            dialog.show();
            // Focus is only given within the active window, so the later setFocus would not take
            // effect before this wait succeeds.
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            program.prompter.fileToGive = data;
            QTest::mouseClick(merge->findChild<QPushButton*>("dataButton"), Qt::LeftButton);
            // Until the rows are laid out, the scroll bar's range can still be empty, and the
            // wheel could not move it.
            QCoreApplication::processEvents(); // the table lays out its rows
            auto* choice = qobject_cast<QComboBox*>(columnsTable(*merge)->cellWidget(3, 1));
            QVERIFY(choice);
            QVERIFY(!choice->hasFocus());
            QCOMPARE(columnsTable(*merge)->verticalScrollBar()->value(), 0);
            // Without focus, the combo must pass the notch to the table: the scroll bar moves and
            // the field stays Edit8.
            turnWheel(choice);
            unfocused = merge->columns().at(3).field;
            scrolled = columnsTable(*merge)->verticalScrollBar()->value();
            choice->setFocus();
            QVERIFY(choice->hasFocus());
            // With focus, each notch moves one entry down the list: Edit8, then Edit9, then
            // Edit10.
            turnWheel(choice);
            firstNotch = merge->columns().at(3).field;
            turnWheel(choice);
            secondNotch = merge->columns().at(3).field;
            dialog.reject();
        };
        program.run("actionMerge");
        QCOMPARE(unfocused, QString("Edit8")); // still Destinatario · Localidad
        QVERIFY(scrolled > 0);
        QCOMPARE(firstNotch, QString("Edit9"));
        QCOMPARE(secondNotch, QString("Edit10"));
    }

    // The user changes a column's field through its list: the sender's address, then none.
    void aColumnsFieldIsChangedInTheWindow() {
        QTemporaryDir dir;
        const QString data =
            saveData(dir.filePath("datos.csv"), "Destinatario;Domicilio\nANA;Mitre 1\n");
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        QStringList afterSender, afterNone, fields;
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* merge = qobject_cast<MergeDialog*>(&dialog);
            QVERIFY(merge);
            dialog.show();
            program.prompter.fileToGive = data;
            QTest::mouseClick(merge->findChild<QPushButton*>("dataButton"), Qt::LeftButton);
            // Row 1 is Domicilio. Its entry is moved with arrow keys, one entry per press, as a
            // user would move it.
            auto* choice = qobject_cast<QComboBox*>(columnsTable(*merge)->cellWidget(1, 1));
            QVERIFY(choice);
            choice->setFocus();
            const int target = choice->findText("Remitente · Domicilio");
            // Index 0 is "(ninguno)", so a real field must lie above 0. Key_Home later returns to
            // that entry.
            QVERIFY(target > 0);
            while (choice->currentIndex() > target)
                QTest::keyClick(choice, Qt::Key_Up);
            while (choice->currentIndex() < target)
                QTest::keyClick(choice, Qt::Key_Down);
            afterSender = shownColumns(*merge);
            fields << merge->columns()[1].field;
            choice = qobject_cast<QComboBox*>(columnsTable(*merge)->cellWidget(1, 1));
            choice->setFocus();
            QTest::keyClick(choice, Qt::Key_Home);
            afterNone = shownColumns(*merge);
            fields << merge->columns()[1].field;
            dialog.reject();
        };
        program.run("actionMerge");
        QCOMPARE(afterSender.value(1), QString("Domicilio → Remitente · Domicilio"));
        QCOMPARE(afterNone.value(1), QString("Domicilio → (ninguno)"));
        // columns()[1].field holds the form field's name: Edit3 for the sender's address, and
        // empty once "(ninguno)" is chosen.
        QCOMPARE(fields, (QStringList{"Edit3", ""}));
    }

    // Rows without a recipient, blank rows and rows whose letter would be cut are marked and
    // left out, until the user includes them.
    void problemRowsAreLeftOut() {
        QTemporaryDir dir;
        // Row 2 has no recipient, and row 3's locality is too long for its box; both are left out.
        // LUIS, with an accented locality, is kept.
        const QString data = saveData(dir.filePath("datos.csv"),
                                      "Destinatario;Localidad\n"
                                      "ANA;Rosario\n"
                                      ";Tandil\n"
                                      "EVA;Ciudad Autonoma de Buenos Aires y alrededores\n"
                                      "LUIS;Paraná\n");
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        QStringList problems;
        QList<int> chosen, chosenWithEva;
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* merge = qobject_cast<MergeDialog*>(&dialog);
            QVERIFY(merge);
            dialog.show();
            program.prompter.fileToGive = data;
            QTest::mouseClick(merge->findChild<QPushButton*>("dataButton"), Qt::LeftButton);
            for (int row = 0; row < rowsTable(*merge)->rowCount(); ++row)
                problems << rowsTable(*merge)->item(row, MergeDialog::ProblemsColumn)->text();
            chosen = merge->chosenRows();
            program.prompter.fileToGive = dir.filePath("buenas.pdf");
            QTest::mouseClick(merge->findChild<QPushButton*>("exportButton"), Qt::LeftButton);
            // The user includes EVA's letter, cut as it is.
            rowsTable(*merge)->item(2, MergeDialog::IncludeColumn)->setCheckState(Qt::Checked);
            chosenWithEva = merge->chosenRows();
            dialog.reject();
        };
        program.run("actionMerge");
        QCOMPARE(problems.value(0), QString());
        QCOMPARE(problems.value(1), QString("Sin destinatario."));
        // Only the start is fixed; the rest of the message is not checked here.
        QVERIFY2(problems.value(2).startsWith("Destinatario, localidad: no entran"),
                 qPrintable(problems.value(2)));
        QCOMPARE(problems.value(3), QString());
        QCOMPARE(chosen, (QList<int>{0, 3}));
        QCOMPARE(chosenWithEva, (QList<int>{0, 2, 3}));
        std::unique_ptr<Poppler::Document> pdf =
            Poppler::Document::load(dir.filePath("buenas.pdf"));
        QVERIFY(pdf);
        QCOMPARE(pdf->numPages(), 2);
        QVERIFY(pageWords(*pdf, 0).contains("ANA"));
        QVERIFY(pageWords(*pdf, 1).contains("LUIS"));
    }

    // The preview shows a page a letter.
    void previewShowsAPageALetter() {
        QTemporaryDir dir;
        const QString data = saveData(dir.filePath("datos.csv"), "Destinatario\nANA\nLUIS\n");
        Program program;
        program.start();
        program.run("ActTelegrama");
        int pages = -1;
        program.prompter.onModal = [&](QDialog& dialog) {
            if (auto* merge = qobject_cast<MergeDialog*>(&dialog)) {
                dialog.show();
                program.prompter.fileToGive = data;
                QTest::mouseClick(merge->findChild<QPushButton*>("dataButton"), Qt::LeftButton);
                // This button opens the print preview as a second modal dialog. onModal is entered
                // again for it while the merge callback is still running, and the merge dialog is
                // rejected only afterwards.
                QTest::mouseClick(merge->findChild<QPushButton*>("printWithBackgroundButton"),
                                  Qt::LeftButton);
                dialog.reject();
                return;
            }
            QCOMPARE(dialog.objectName(), QString("printPreview"));
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            // Rendering the preview first makes pageCount current: two, one page for each data
            // row.
            preview->updatePreview();
            pages = preview->pageCount();
        };
        program.run("actionMerge");
        QCOMPARE(pages, 2);
    }

    // A data file read as Windows-1252 although it also holds UTF-8: the window says so above
    // the columns, and loses the warning when a clean file is chosen next.
    void aMixedEncodingIsShownAboveTheColumns() {
        QTemporaryDir dir;
        const QString mixed =
            saveData(dir.filePath("mixto.csv"), "Destinatario\nC\xC3\xB3rdoba\nCa\xF1uelas\n");
        const QString clean = saveData(dir.filePath("limpio.csv"), "Destinatario\nANA\n");
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        QString shown;
        bool visibleAfterMixed = false, visibleAfterClean = true;
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* merge = qobject_cast<MergeDialog*>(&dialog);
            QVERIFY(merge);
            dialog.show();
            program.prompter.fileToGive = mixed;
            QTest::mouseClick(merge->findChild<QPushButton*>("dataButton"), Qt::LeftButton);
            // The same label is read after each load. Loading the clean file must hide it, not
            // merely leave the old text.
            shown = merge->findChild<QLabel*>("warningsLabel")->text();
            visibleAfterMixed = merge->findChild<QLabel*>("warningsLabel")->isVisible();
            program.prompter.fileToGive = clean;
            QTest::mouseClick(merge->findChild<QPushButton*>("dataButton"), Qt::LeftButton);
            visibleAfterClean = merge->findChild<QLabel*>("warningsLabel")->isVisible();
            dialog.reject();
        };
        program.run("actionMerge");
        QVERIFY(visibleAfterMixed);
        QVERIFY2(shown.contains("Windows-1252") && shown.contains(QStringLiteral("línea 3")),
                 qPrintable(shown));
        QVERIFY(!visibleAfterClean);
    }

    // A malformed data file: the error box with its line, no rows, nothing to export.
    void malformedDataShowsItsLine() {
        QTemporaryDir dir;
        // The quote opened on the second line of the file never closes. The whole file is refused,
        // with the error placed on that line, and no row is loaded.
        const QString data = saveData(dir.filePath("datos.csv"), "Destinatario;Nota\nANA;\"x\n");
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        int rows = -1;
        bool canExport = true;
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* merge = qobject_cast<MergeDialog*>(&dialog);
            QVERIFY(merge);
            dialog.show();
            program.prompter.fileToGive = data;
            QTest::mouseClick(merge->findChild<QPushButton*>("dataButton"), Qt::LeftButton);
            rows = rowsTable(*merge)->rowCount();
            canExport = merge->findChild<QPushButton*>("exportButton")->isEnabled();
            dialog.reject();
        };
        program.run("actionMerge");
        QCOMPARE(rows, 0);
        QVERIFY(!canExport);
        // The prompter records each message box as one string: its kind, its title and its text,
        // separated by "|".
        QVERIFY(program.prompter.shown.contains(
            "error|CORREO - VELDORAN|Línea 2: las comillas abiertas aquí no se cierran."));
    }
};

QTEST_MAIN(TestMergeWindow)
#include "tst_merge_window.moc"
