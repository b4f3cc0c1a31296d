// "Combinar correspondencia" through the real widgets: the data file, the rows and their
// problems, a PDF with a page a chosen letter, the preview, and a malformed data file.
#include "DocumentoFrame.h"
#include "Fonts.h"
#include "MergeDialog.h"
#include "ProgramWindow.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTableWidget>
#include <memory>
#include <poppler-qt6.h>

namespace {

QString saveData(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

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
    void initTestCase() { registerFormFonts(); }

    // Nothing happens on the welcome tab.
    void needsAForm() {
        Program program;
        program.start();
        program.run("actionMerge");
        QVERIFY(program.prompter.shown.isEmpty());
        QCOMPARE(program.main->command("actionMerge")->text(),
                 QString("Combinar correspondencia…"));
        QVERIFY(!program.main->command("actionMerge")->icon().isNull());
    }

    void mergesTheLetterOnTheTabShown() {
        QTemporaryDir dir;
        const QString data = saveData(dir.filePath("datos.csv"), "Destinatario;Domicilio;Nota\n"
                                                                 "ANA;Mitre 1;x\n"
                                                                 "LUIS;\"Roca\n2\";y\n"
                                                                 "EVA;Paz 3;z\n");
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        QTest::keyClicks(program.main->FrameDocumento1->field("Edit2"), "ESTUDIO");
        QString columns;
        QStringList recipients, problems;
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* merge = qobject_cast<MergeDialog*>(&dialog);
            if (!merge)
                return; // the preview, answered below
            dialog.show();
            program.prompter.fileToGive = data;
            QTest::mouseClick(merge->BtnDatos, Qt::LeftButton);
            columns = merge->LblColumnas->text();
            for (int row = 0; row < merge->TbFilas->rowCount(); ++row) {
                recipients << merge->TbFilas->item(row, 1)->text();
                problems << merge->TbFilas->item(row, 2)->text();
            }
            // The second row alone, then all of them.
            merge->TbFilas->selectRow(1);
            program.prompter.fileToGive = dir.filePath("luis");
            QTest::mouseClick(merge->BtnExportar, Qt::LeftButton);
            merge->TbFilas->clearSelection();
            program.prompter.fileToGive = dir.filePath("todas.pdf");
            QTest::mouseClick(merge->BtnExportar, Qt::LeftButton);
            dialog.reject();
        };
        program.run("actionMerge");
        QCOMPARE(columns, QString("Campos: Destinatario → Edit11, Domicilio → Edit3. Sin campo "
                                  "(solo para {{…}}): Nota."));
        QCOMPARE(recipients, (QStringList{"ANA", "LUIS", "EVA"}));
        QCOMPARE(problems,
                 (QStringList{"", "Línea 3: «Domicilio» tiene saltos de línea; van como espacios.",
                              ""}));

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
                QTest::mouseClick(merge->BtnDatos, Qt::LeftButton);
                QTest::mouseClick(merge->BtnImprimirConFondo, Qt::LeftButton);
                dialog.reject();
                return;
            }
            QCOMPARE(dialog.objectName(), QString("printPreview"));
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            preview->updatePreview();
            pages = preview->pageCount();
        };
        program.run("actionMerge");
        QCOMPARE(pages, 2);
    }

    // A malformed data file: the error box with its line, no rows, nothing to export.
    void malformedDataShowsItsLine() {
        QTemporaryDir dir;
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
            QTest::mouseClick(merge->BtnDatos, Qt::LeftButton);
            rows = merge->TbFilas->rowCount();
            canExport = merge->BtnExportar->isEnabled();
            dialog.reject();
        };
        program.run("actionMerge");
        QCOMPARE(rows, 0);
        QVERIFY(!canExport);
        QVERIFY(program.prompter.shown.contains(
            "error|CORREO - VELDORAN|Línea 2: las comillas abiertas aquí no se cierran."));
    }
};

QTEST_MAIN(TestMergeWindow)
#include "tst_merge_window.moc"
