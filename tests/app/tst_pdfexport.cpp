// PDF export from the window: the options dialog, the save dialog, the progress indication and
// the file read back with poppler.
#include "app/PdfOptionsDialog.h"
#include "app/ShellOpen.h"
#include "documents/DocumentFile.h"
#include "documents/Fonts.h"
#include "editor/BodyEditor.h"
#include "editor/DocumentoFrame.h"
#include "editor/TelegramaFrame.h"
#include "forms/FormTemplate.h"
#include "tests/app/ProgramWindow.h"
#include "tests/app/RunProgram.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <poppler-qt6.h>

namespace {

const QString kSaveAsked = QStringLiteral("save|Exportar PDF|Adobe PDF file (*.pdf)|*.pdf|pdf");

// The words of the page, in reading order.
QStringList pageWords(const QString& path) {
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    if (!pdf || pdf->numPages() != 1)
        return {QStringLiteral("<not a one-page PDF>")};
    QStringList words;
    for (const std::unique_ptr<Poppler::TextBox>& box : pdf->page(0)->textList())
        words << box->text();
    return words;
}

// Answers the options dialog: `edit` changes it, then the named button is clicked.
std::function<void(QDialog&)> answerOptions(const char* button,
                                            std::function<void(PdfOptionsDialog&)> edit = {}) {
    return [button, edit](QDialog& dialog) {
        auto* options = qobject_cast<PdfOptionsDialog*>(&dialog);
        QVERIFY(options);
        dialog.show();
        if (edit)
            edit(*options);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    };
}

// The words of the page, each with where it stands, to a tenth of a point: two pages whose
// lines break alike give the same list.
QStringList placedWords(const QString& path) {
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    if (!pdf || pdf->numPages() != 1)
        return {QStringLiteral("<not a one-page PDF>")};
    QStringList words;
    for (const std::unique_ptr<Poppler::TextBox>& box : pdf->page(0)->textList())
        words << QStringLiteral("%1@%2,%3")
                     .arg(box->text())
                     .arg(box->boundingBox().left(), 0, 'f', 1)
                     .arg(box->boundingBox().top(), 0, 'f', 1);
    return words;
}

// How many lines the words of `text` stand on.
int linesOf(const QStringList& placed, const QString& text) {
    QSet<QString> tops;
    const QStringList words = text.split(' ');
    for (const QString& word : placed) {
        const qsizetype at = word.lastIndexOf('@');
        if (words.contains(word.left(at)))
            tops.insert(word.mid(word.indexOf(',', at) + 1));
    }
    return int(tops.size());
}

void retype(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

} // namespace

class TestPdfExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerFormFonts(); }

    // The options, then the save dialog, then the file; cancelling either writes nothing and
    // opens no preview.
    void exportGoesThroughBothDialogs_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("conFondo");
        QTest::newRow("sin fondo") << "ActExportPDF" << false;
        QTest::newRow("con fondo") << "ActExportPDFFondo" << true;
    }
    void exportGoesThroughBothDialogs() {
        QFETCH(QString, command);
        QFETCH(bool, conFondo);
        QTemporaryDir dir;
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        QTest::keyClicks(program.main->FrameDocumento1->field("Edit5"), "GOMEZ");

        // Cancelled options: no save dialog, no file.
        program.prompter.fileToGive = dir.filePath("carta");
        program.prompter.onModal = answerOptions("cancelButton");
        program.run(qPrintable(command));
        QCOMPARE(program.prompter.shown, QStringList{"modal|pdfOptionsDialog"});
        QVERIFY(QDir(dir.path()).isEmpty());

        // Cancelled save dialog: no file.
        program.prompter.shown.clear();
        program.prompter.fileToGive.clear();
        program.prompter.onModal = answerOptions("acceptButton");
        program.run(qPrintable(command));
        QCOMPARE(program.prompter.shown, (QStringList{"modal|pdfOptionsDialog", kSaveAsked}));
        QVERIFY(QDir(dir.path()).isEmpty());

        // Both accepted: the file, ".pdf" added to the typed name, and where it went.
        program.prompter.shown.clear();
        program.prompter.fileToGive = dir.filePath("carta");
        program.run(qPrintable(command));
        QCOMPARE(program.prompter.shown,
                 (QStringList{"modal|pdfOptionsDialog", kSaveAsked,
                              "information|Exportar|Se guardó «" +
                                  QDir::toNativeSeparators(dir.filePath("carta.pdf")) + "»."}));
        const QStringList words = pageWords(dir.filePath("carta.pdf"));
        QVERIFY2(words.contains("GOMEZ"), qPrintable(words.join(' ')));
        QCOMPARE(words.contains("DOCUMENTO"), conFondo); // "A.R. CARTA DOCUMENTO"
    }

    // The dialog opens with the program's document information; what the user accepts stays
    // for the next exports of the run, also those from the preview; a cancelled dialog
    // changes nothing.
    void optionsStayForTheRun() {
        QTemporaryDir dir;
        Program program;
        program.start();
        program.run("ActTelegrama");
        PdfOptions offered;
        program.prompter.onModal = answerOptions("acceptButton", [&](PdfOptionsDialog& dialog) {
            offered = dialog.options();
            retype(dialog.findChild<QLineEdit*>("titleEdit"), "Despido Perez");
            retype(dialog.findChild<QLineEdit*>("keywordsEdit"), "laboral");
            QTest::mouseClick(dialog.findChild<QCheckBox*>("pdfACheck"), Qt::LeftButton, {},
                              QPoint(5, 5));
        });
        program.prompter.fileToGive = dir.filePath("primero.pdf");
        program.run("ActExportPDF");
        QCOMPARE(offered.title, QString());
        QCOMPARE(offered.author, QString("CORREO - VELDORAN"));
        QCOMPARE(offered.subject, QString("CORREO - VELDORAN: exportación a PDF"));
        QCOMPARE(offered.creator, QString("CORREO - VELDORAN"));
        QCOMPARE(offered.keywords, QString());
        QVERIFY(!offered.pdfA1b);
        QVERIFY(!offered.openAfterExport);
        std::unique_ptr<Poppler::Document> first =
            Poppler::Document::load(dir.filePath("primero.pdf"));
        QVERIFY(first);
        QCOMPARE(first->info("Title"), QString("Despido Perez"));
        QCOMPARE(first->info("Keywords"), QString("laboral"));
        QVERIFY(first->metadata().contains("pdfaid:part"));

        // Offered again as accepted; this time cancelled.
        program.prompter.onModal = answerOptions("cancelButton", [&](PdfOptionsDialog& dialog) {
            offered = dialog.options();
            retype(dialog.findChild<QLineEdit*>("titleEdit"), "Otro");
        });
        program.run("ActExportPDFFondo");
        QCOMPARE(offered.title, QString("Despido Perez"));
        QVERIFY(offered.pdfA1b);

        // The preview's export writes with the same options.
        program.prompter.onModal = [&](QDialog& dialog) {
            program.prompter.fileToGive = dir.filePath("desde-vista.pdf");
            dialog.findChild<QAction*>("exportPageAction")->trigger();
        };
        program.run("ActImprimirSinFondo");
        std::unique_ptr<Poppler::Document> fromPreview =
            Poppler::Document::load(dir.filePath("desde-vista.pdf"));
        QVERIFY(fromPreview);
        QCOMPARE(fromPreview->info("Title"), QString("Despido Perez"));
    }

    // "Abrir el archivo después de exportar" hands the written file to the desktop; it is off
    // unless the user ticks it. Where the file is not opened, the user is told where it went,
    // and why it did not open when no program could.
    void openAfterExport_data() {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("aProgramOpensIt");
        QTest::addColumn<QString>("told"); // "%1": the file; empty: nothing
        QTest::newRow("left off") << false << true << "Se guardó «%1».";
        QTest::newRow("ticked") << true << true << "";
        QTest::newRow("ticked, no program for it")
            << true << false
            << "Se guardó «%1», pero no hay un programa para abrirlo en este equipo.";
    }
    void openAfterExport() {
        QFETCH(bool, tick);
        QFETCH(bool, aProgramOpensIt);
        QFETCH(QString, told);
        QTemporaryDir dir;
        QStringList opened;
        setShellOpenObserver([&](const QString& address) { opened << address; }, aProgramOpensIt);
        Program program;
        program.start();
        program.run("ActTelegrama");
        program.prompter.onModal = answerOptions("acceptButton", [&](PdfOptionsDialog& dialog) {
            if (tick)
                QTest::mouseClick(dialog.findChild<QCheckBox*>("openAfterExportCheck"),
                                  Qt::LeftButton, {}, QPoint(5, 5));
        });
        program.prompter.fileToGive = dir.filePath("telegrama con espacios.pdf");
        program.run("ActExportPDF");
        setShellOpenObserver({});
        QVERIFY(QFile::exists(dir.filePath("telegrama con espacios.pdf")));
        if (tick)
            QCOMPARE(
                opened,
                QStringList{
                    QUrl::fromLocalFile(dir.filePath("telegrama con espacios.pdf")).toString()});
        else
            QVERIFY(opened.isEmpty());
        const QString file = QDir::toNativeSeparators(dir.filePath("telegrama con espacios.pdf"));
        const QStringList information = program.prompter.shown.filter("information|");
        QCOMPARE(information, told.isEmpty()
                                  ? QStringList()
                                  : QStringList{"information|Exportar|" + told.arg(file)});
    }

    // The body prints at the form's own width, however wide the window and its editor stand on
    // screen: the page exported from a wide window, a narrow one and the command line break the
    // body's lines alike.
    void bodyPrintsAtTheFormsWidth_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("form");
        QTest::newRow("telegram") << DocumentKind::Telegrama << "ActTelegrama"
                                  << "telegrama";
        QTest::newRow("Correo Argentino") << DocumentKind::CartaDocumentoCA << "ActCartaDocumento"
                                          << "ca";
        QTest::newRow("OCA") << DocumentKind::CartaDocumentoOCA << "ActOCACartaDoc"
                             << "oca";
        QTest::newRow("Andreani") << DocumentKind::CartaDocumentoAndreani << "ActAndreaniCartaDoc"
                                  << "andreani";
    }
    void bodyPrintsAtTheFormsWidth() {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, command);
        QFETCH(QString, form);
        const QString body =
            "Ante su negativa de tareas y la falta de pago de los haberes del mes de octubre "
            "intimo a usted para que en el plazo de dos dias habiles aclare mi situacion laboral "
            "bajo apercibimiento de considerarme despedido por su exclusiva culpa y reclamar las "
            "indemnizaciones que la ley establece en cada caso";
        QTemporaryDir dir;
        Program program;
        program.start();
        program.run(qPrintable(command));
        TFrameBase* panel = program.main->panel(kind);
        panel->Editor->setFocus();
        QTest::keyClicks(panel->Editor, body);
        program.prompter.onModal = answerOptions("acceptButton");
        const auto exported = [&](const QString& name) {
            program.prompter.fileToGive = dir.filePath(name);
            program.run("ActExportPDF");
            return placedWords(dir.filePath(name));
        };
        const QStringList page = exported("antes.pdf");
        QVERIFY2(linesOf(page, body) >= 3, qPrintable(page.join(' ')));

        const QSize editor = panel->Editor->size();
        program.main->resize(program.main->width() + 400, program.main->height() + 200);
        panel->Editor->resize(editor.width() + 250, editor.height());
        QCOMPARE(exported("ancha.pdf"), page);
        program.main->resize(500, 400);
        panel->Editor->resize(editor.width() - 300, editor.height());
        QCOMPARE(exported("angosta.pdf"), page);

        // The command line prints the saved letter's body line for line as the window does.
        const QString letter = dir.filePath("carta" + kindInfo(kind).extension);
        DocumentFile::SaveToFile(panel->document(), letter);
        const Run run =
            runProgram({"--export-pdf", dir.filePath("consola.pdf"), "--form", form, letter},
                       dir.filePath("config"));
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(placedWords(dir.filePath("consola.pdf")), page);
    }

    // A progress window is up while the file is written, and gone afterwards.
    void progressIsShownWhileWriting() {
        struct ShowWatcher : QObject {
            QStringList shown;
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched))
                    shown << watched->objectName();
                return false;
            }
        } watcher;
        QTemporaryDir dir;
        Program program;
        program.start();
        program.run("ActTelegrama");
        program.prompter.onModal = answerOptions("acceptButton");
        program.prompter.fileToGive = dir.filePath("t.pdf");
        qApp->installEventFilter(&watcher);
        program.run("ActExportPDF");
        qApp->removeEventFilter(&watcher);
        QCOMPARE(watcher.shown, QStringList{"pdfProgress"});
        QVERIFY(QFile::exists(dir.filePath("t.pdf")));
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<QProgressDialog*>(widget) && widget->isVisible()));
    }

    // A file that cannot be written gives the error box; an existing file of the chosen name
    // is replaced without a question.
    void writeFailureAndReplacement() {
        QTemporaryDir dir;
        Program program;
        program.start();
        program.run("ActTelegrama");
        program.prompter.onModal = answerOptions("acceptButton");
        const QString missing = dir.filePath("no-existe/t.pdf");
        program.prompter.fileToGive = missing;
        program.run("ActExportPDF");
        QCOMPARE(program.prompter.shown.size(), 3);
        QVERIFY2(program.prompter.shown[2] == "error|CORREO - VELDORAN|No se pudo crear «" +
                                                  missing + "»: la carpeta «" +
                                                  dir.filePath("no-existe") + "» no existe.",
                 qPrintable(program.prompter.shown[2]));
        QVERIFY(QDir(dir.path()).isEmpty());

        const QString existing = dir.filePath("t.pdf");
        QFile old(existing);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("antes");
        old.close();
        program.prompter.shown.clear();
        program.prompter.fileToGive = existing;
        program.run("ActExportPDF");
        QCOMPARE(program.prompter.shown,
                 (QStringList{"modal|pdfOptionsDialog", kSaveAsked,
                              "information|Exportar|Se guardó «" +
                                  QDir::toNativeSeparators(existing) + "»."}));
        std::unique_ptr<Poppler::Document> replaced = Poppler::Document::load(existing);
        QVERIFY(replaced);
        QCOMPARE(replaced->numPages(), 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"t.pdf"});
    }
};

QTEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
