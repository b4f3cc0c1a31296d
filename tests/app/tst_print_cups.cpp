// Printing through a real CUPS server: `--print` and the preview's print button send the page
// to a cups-pdf queue (tests/app/cups_server.sh, started by CTest around this test), and the
// PDF that comes out of the queue is read back with poppler and compared with the stored
// positions and with the program's own PDF export of the same document.
#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "documents/Fonts.h"
#include "editor/DocumentoFrame.h"
#include "forms/Units.h"
#include "tests/app/ProgramWindow.h"
#include "tests/app/RunProgram.h"
#include "tests/app/SavedDocuments.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <memory>
#include <poppler-qt6.h>

namespace {

constexpr double kUnitsPerMm = units::kPerMillimetre;
constexpr double kRenderDpi = 300;

// Set by main() from the server's state file.
QString g_cupsSocket;
QString g_printedFolder;

// The PDF the queue writes for the next job, once its printing has finished.
QString waitForPrintedPdf(const QStringList& before) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        QProcess jobs;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CUPS_SERVER", g_cupsSocket);
        jobs.setProcessEnvironment(env);
        jobs.start("lpstat", {"-o"});
        jobs.waitForFinished();
        const QStringList now = QDir(g_printedFolder).entryList({"*.pdf"}, QDir::Files);
        if (jobs.readAllStandardOutput().trimmed().isEmpty())
            for (const QString& name : now)
                if (!before.contains(name))
                    return QDir(g_printedFolder).filePath(name);
        QTest::qWait(100);
    }
    return {};
}

QStringList printedSoFar() {
    return QDir(g_printedFolder).entryList({"*.pdf"}, QDir::Files);
}

struct Word {
    QString text;
    QRectF box; // points, from the sheet's top-left corner
};

QList<Word> wordsOf(Poppler::Document& pdf) {
    QList<Word> words;
    for (const std::unique_ptr<Poppler::TextBox>& box : pdf.page(0)->textList())
        words.append({box->text(), box->boundingBox()});
    return words;
}

// The ink's centre of mass inside `box` (points), in millimetres: where the glyphs stand,
// whatever font metrics the file gives them.
QPointF inkCentre(const QImage& page, const QRectF& box) {
    const double scale = kRenderDpi / 72;
    const QRect area = QRectF(box.topLeft() * scale, box.bottomRight() * scale)
                           .adjusted(-6, -6, 6, 6)
                           .toAlignedRect()
                           .intersected(page.rect());
    double sum = 0, sx = 0, sy = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const double ink = 255 - qGray(page.pixel(x, y));
            sum += ink;
            sx += ink * (x + 0.5);
            sy += ink * (y + 0.5);
        }
    if (sum == 0)
        return {-1, -1};
    return QPointF(sx / sum, sy / sum) * 25.4 / kRenderDpi;
}

// Every data word of `expected` (our own export) is in `printed` at the same place: the word
// boxes' left edges within 0.05 mm, and the ink of the word within 0.05 mm both ways.
void comparePages(const QString& printedPath, const QString& expectedPath) {
    std::unique_ptr<Poppler::Document> printed = Poppler::Document::load(printedPath);
    std::unique_ptr<Poppler::Document> expected = Poppler::Document::load(expectedPath);
    QVERIFY(printed && expected);
    QCOMPARE(printed->numPages(), 1);
    QCOMPARE(printed->page(0)->pageSizeF(), QSizeF(595, 842)); // A4, not scaled to Letter
    printed->setRenderHint(Poppler::Document::Antialiasing);
    expected->setRenderHint(Poppler::Document::Antialiasing);
    const QImage printedPage = printed->page(0)->renderToImage(kRenderDpi, kRenderDpi);
    const QImage expectedPage = expected->page(0)->renderToImage(kRenderDpi, kRenderDpi);
    const QList<Word> printedWords = wordsOf(*printed);
    for (const Word& want : wordsOf(*expected)) {
        if (!QStringList{"PEREZJUAN", "EMPRESASA", "Intimo"}.contains(want.text))
            continue;
        bool found = false;
        for (const Word& got : printedWords)
            found = found || (got.text == want.text &&
                              qAbs(got.box.left() - want.box.left()) * 25.4 / 72 <= 0.05 &&
                              qAbs(got.box.top() - want.box.top()) * 25.4 / 72 < 1);
        QVERIFY2(found, qPrintable(want.text));
        const QPointF at = inkCentre(printedPage, want.box);
        const QPointF should = inkCentre(expectedPage, want.box);
        QVERIFY2(qAbs(at.x() - should.x()) <= 0.05 && qAbs(at.y() - should.y()) <= 0.05,
                 qPrintable(QStringLiteral("%1 printed at %2,%3 mm, exported at %4,%5 mm")
                                .arg(want.text)
                                .arg(at.x())
                                .arg(at.y())
                                .arg(should.x())
                                .arg(should.y())));
    }
}

// One of the preview's own toolbar buttons, by Qt's English name in whatever language it shows.
QAction* previewAction(QPrintPreviewDialog& preview, const char* name) {
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", name);
    for (QAction* action : preview.findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The modal dialog open now.
QDialog* openDialog() {
    return qobject_cast<QDialog*>(QApplication::activeModalWidget());
}

// Clicks "Apaisado" in the page set-up `dialog` shows (on its tab, if it has tabs), as a user
// would: a disabled choice takes no click. Whether the choice was offered.
bool clickLandscape(QDialog& dialog) {
    auto* landscape = dialog.findChild<QRadioButton*>("landscape");
    if (!landscape)
        return false;
    if (auto* tabs = dialog.findChild<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(landscape))
                tabs->setCurrentIndex(i);
    // On its round mark, at the left: the button may stand wider than its mark and words.
    QTest::mouseClick(landscape, Qt::LeftButton, {}, QPoint(6, landscape->height() / 2));
    return landscape->isEnabled();
}

Run runWithCups(const QStringList& args, const QString& configHome) {
    return runProgram(args, configHome);
}

} // namespace

class TestPrintCups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerFormFonts();
        QVERIFY2(!g_cupsSocket.isEmpty(), "the CUPS server's state file was not read");
    }

    // `--print`: one job on the default queue, the data where the export puts it and where
    // the stored positions say; the form's drawing only "con fondo".
    void commandLinePrintsAtTheStoredPositions_data() {
        QTest::addColumn<bool>("conFondo");
        QTest::newRow("sin fondo") << false;
        QTest::newRow("con fondo") << true;
    }
    void commandLinePrintsAtTheStoredPositions() {
        QFETCH(bool, conFondo);
        QTemporaryDir dir;
        const QString carta = saveCarta(dir.filePath("carta.frd"));
        {
            SettingsStore store(dir.filePath("VELDORAN.conf"));
            store.WriteFloat("Telegrama\\CartaDocumentoCA\\DestinatarioT_izq",
                             units::fromCentimetres(5.0));
            store.Flush();
        }
        QStringList options;
        if (conFondo)
            options << "--con-fondo";
        const QString exported = dir.filePath("exportado.pdf");
        QCOMPARE(runWithCups(QStringList{"--export-pdf", exported} + options << carta, dir.path())
                     .exitCode,
                 0);
        const QStringList before = printedSoFar();
        const Run printing = runWithCups(QStringList{"--print"} + options << carta, dir.path());
        QCOMPARE(printing.err, QByteArray());
        QCOMPARE(printing.exitCode, 0);
        const QString printed = waitForPrintedPdf(before);
        QVERIFY2(!printed.isEmpty(), "the queue wrote no PDF");

        std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(printed);
        QVERIFY(pdf);
        const QList<Word> words = wordsOf(*pdf);
        const auto leftsOf = [&](const QString& text) {
            QList<double> lefts;
            for (const Word& word : words)
                if (word.text == text)
                    lefts << word.box.left() * 25.4 / 72;
            return lefts;
        };
        // RemitenteT stays at its design left, 94.488 units; DestinatarioT moved to 5 cm.
        const auto near = [](const QList<double>& lefts, double units) {
            for (double left : lefts)
                if (qAbs(left - (units + 2) / kUnitsPerMm) <= 0.05)
                    return true;
            return false;
        };
        QVERIFY(near(leftsOf("PEREZJUAN"), 94.48818898));
        QVERIFY(near(leftsOf("EMPRESASA"), units::fromCentimetres(5.0)));
        bool caption = false;
        for (const Word& word : words)
            caption = caption || word.text == "DOCUMENTO"; // "A.R. CARTA DOCUMENTO"
        QCOMPARE(caption, conFondo);
        comparePages(printed, exported);
    }

    // Several documents: one job each, in order.
    void severalDocumentsAreSeveralJobs() {
        QTemporaryDir dir;
        const QString first = saveCarta(dir.filePath("uno.frd"));
        const QString second = saveCarta(dir.filePath("dos.frd"));
        const int before = printedSoFar().size();
        const Run printing = runWithCups({"--print", first, second}, dir.path());
        QCOMPARE(printing.exitCode, 0);
        QElapsedTimer waited;
        waited.start();
        while (printedSoFar().size() < before + 2 && waited.elapsed() < 60000)
            QTest::qWait(100);
        QCOMPARE(printedSoFar().size(), before + 2);
    }

    // A merge prints one job with a page a row, each with its row's recipient.
    void mergePrintsOneJobWithAPageARow() {
        QTemporaryDir dir;
        const QString carta = saveCarta(dir.filePath("carta.frd"));
        QFile data(dir.filePath("datos.csv"));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write("Destinatario;Nota\nANA;x\nLUIS;y\nEVA;z\n");
        data.close();
        const QStringList before = printedSoFar();
        const Run printing =
            runWithCups({"--merge", data.fileName(), "--print", carta}, dir.path());
        QCOMPARE(printing.exitCode, 0);
        const QString printed = waitForPrintedPdf(before);
        QVERIFY2(!printed.isEmpty(), "the queue wrote no PDF");
        std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(printed);
        QVERIFY(pdf);
        QCOMPARE(pdf->numPages(), 3);
        const QStringList recipients{"ANA", "LUIS", "EVA"};
        for (int page = 0; page < 3; ++page) {
            bool found = false;
            for (const std::unique_ptr<Poppler::TextBox>& box : pdf->page(page)->textList())
                found = found || box->text() == recipients[page];
            QVERIFY2(found, qPrintable(recipients[page]));
        }
    }

    // From the window: the preview's print button, the print dialog on the default queue with
    // one copy, accepted; the queue's PDF holds the typed data where the export puts it.
    void previewPrintsThroughThePrintDialog() {
        QTemporaryDir dir;
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        QTest::keyClicks(program.main->FrameDocumento1->field("Edit2"), "PEREZJUAN");
        QString printerChosen;
        int copies = 0;
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
            QVERIFY(preview);
            dialog.show();
            // The print dialog is modal: answered from the event loop it runs.
            QTimer::singleShot(0, [&] {
                auto* ask = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                if (!ask) {
                    for (QWidget* widget : QApplication::topLevelWidgets())
                        if (auto* candidate = qobject_cast<QPrintDialog*>(widget))
                            ask = candidate;
                }
                QVERIFY(ask);
                printerChosen = ask->printer()->printerName();
                copies = ask->printer()->copyCount();
                ask->accept();
            });
            QAction* print = nullptr;
            for (QAction* action : preview->findChildren<QAction*>())
                if (action->objectName() == "printAction" ||
                    action->text().remove('&').contains("Print", Qt::CaseInsensitive) ||
                    action->text().remove('&').contains("Imprimir", Qt::CaseInsensitive))
                    print = print ? print : action;
            QVERIFY(print);
            print->trigger();
            dialog.close();
        };
        const QStringList before = printedSoFar();
        program.run("ActImprimirSinFondo");
        QCOMPARE(printerChosen, QString("CorreoPDF"));
        QCOMPARE(copies, 1);
        const QString printed = waitForPrintedPdf(before);
        QVERIFY2(!printed.isEmpty(), "the queue wrote no PDF");

        const QString exported = dir.filePath("exportado.pdf");
        program.prompter.onModal = [](QDialog& dialog) {
            dialog.show();
            QTest::mouseClick(dialog.findChild<QPushButton*>("acceptButton"), Qt::LeftButton);
        };
        program.prompter.fileToGive = exported;
        program.run("ActExportPDF");
        comparePages(printed, exported);
    }

    // Every form is a portrait A4 sheet: "Apaisado" in the preview's toolbar, in its page
    // set-up or in the printer's properties of the print dialog is not offered, and a printer
    // turned by any other way is turned back; the queue's PDF is a portrait A4 page (595 x 842
    // points) with the typed data where the export puts it.
    void previewPrintsPortraitWhateverIsChosen_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("preview's Apaisado") << "preview";
        QTest::newRow("page set-up") << "page setup";
        QTest::newRow("printer's properties") << "properties";
        QTest::newRow("printer turned") << "printer";
    }
    void previewPrintsPortraitWhateverIsChosen() {
        QFETCH(QString, where);
        QTemporaryDir dir;
        Program program;
        program.start();
        program.run("ActCartaDocumento");
        QTest::keyClicks(program.main->FrameDocumento1->field("Edit2"), "PEREZJUAN");
        QStringList offered; // where "Apaisado" could be chosen
        bool printed = false;
        program.prompter.onModal = [&](QDialog& dialog) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
            QVERIFY(preview);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            if (where == "preview") {
                QAction* landscape = previewAction(*preview, "Landscape");
                QVERIFY(landscape);
                if (landscape->isVisible() && landscape->isEnabled())
                    offered << "preview";
                landscape->trigger();
            } else if (where == "page setup") {
                QAction* pageSetup = previewAction(*preview, "Page setup");
                QVERIFY(pageSetup);
                QTimer::singleShot(0, [&] {
                    QDialog* setup = openDialog();
                    QVERIFY(setup && setup != &dialog);
                    if (clickLandscape(*setup))
                        offered << "page setup";
                    setup->accept();
                });
                pageSetup->trigger();
            } else if (where == "printer") {
                preview->printer()->setPageOrientation(QPageLayout::Landscape);
            }
            // The print dialog, and in it the printer's properties when asked.
            QTimer::singleShot(0, [&] {
                auto* ask = qobject_cast<QPrintDialog*>(openDialog());
                QVERIFY(ask);
                if (where == "properties") {
                    auto* properties = ask->findChild<QPushButton*>("properties");
                    QVERIFY(properties && properties->isEnabled());
                    QTimer::singleShot(0, [&] {
                        QDialog* open = openDialog();
                        QVERIFY(open && open != ask);
                        if (clickLandscape(*open))
                            offered << "properties";
                        open->accept();
                    });
                    QTest::mouseClick(properties, Qt::LeftButton);
                }
                ask->accept();
                printed = true;
            });
            QAction* print = previewAction(*preview, "Print");
            QVERIFY(print);
            print->trigger();
            dialog.close();
        };
        const QStringList before = printedSoFar();
        program.run("ActImprimirSinFondo");
        QVERIFY(printed);
        const QString queued = waitForPrintedPdf(before);
        QVERIFY2(!queued.isEmpty(), "the queue wrote no PDF");

        const QString exported = dir.filePath("exportado.pdf");
        program.prompter.onModal = [](QDialog& dialog) {
            dialog.show();
            QTest::mouseClick(dialog.findChild<QPushButton*>("acceptButton"), Qt::LeftButton);
        };
        program.prompter.fileToGive = exported;
        program.run("ActExportPDF");
        comparePages(queued, exported);
        QCOMPARE(offered, QStringList());
    }
};

int main(int argc, char** argv) {
    // The server's socket must be known before Qt's print support first asks CUPS anything.
    QFile state(qEnvironmentVariable("CORREO_CUPS_STATE"));
    if (state.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : state.readAll().split('\n')) {
            if (line.startsWith("socket="))
                g_cupsSocket = QString::fromLocal8Bit(line.mid(7));
            else if (line.startsWith("out="))
                g_printedFolder = QString::fromLocal8Bit(line.mid(4));
        }
    }
    if (!g_cupsSocket.isEmpty())
        qputenv("CUPS_SERVER", g_cupsSocket.toLocal8Bit());
    QApplication app(argc, argv);
    TestPrintCups test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_print_cups.moc"
