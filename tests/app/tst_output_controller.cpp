// Output shared by the main window and the merge dialog: a PDF of several forms written while
// a progress window counts them, which the user may stop.
#include "app/OutputController.h"
#include "documents/Fonts.h"
#include "forms/FormTemplate.h"
#include "tests/app/ScriptedPrompter.h"

#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <poppler-qt6.h>

class TestOutputController : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerFormFonts(); }

    void writePdfCountsThePagesAndMayBeStopped_data() {
        // -1 means "Cancelar" is never pressed. Pressing it on any page leaves nothing written, so
        // pagesWritten is 0 then.
        QTest::addColumn<int>("stopWhile"); // the page being made when "Cancelar" is pressed
        QTest::addColumn<int>("pagesWritten");
        QTest::newRow("not stopped") << -1 << 4;
        QTest::newRow("stopped at the second page") << 1 << 0;
        QTest::newRow("stopped at the third page") << 2 << 0;
    }
    void writePdfCountsThePagesAndMayBeStopped() {
        QFETCH(int, stopWhile);
        QFETCH(int, pagesWritten);
        QWidget window;
        window.show();
        ScriptedPrompter prompter;
        // The progress dialog appears as a child of window named "pdfProgress", which is how the
        // page callback finds it.
        OutputController output(prompter, window);
        QTemporaryDir dir;
        const QString path = dir.filePath("cartas.pdf");
        // An earlier file of the same name shows that a stopped write leaves it intact and a
        // finished one replaces it.
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("antes");
        earlier.close();

        const FormTemplate form = FormTemplate::forKind(DocumentKind::Telegrama);
        QStringList progressSeen;
        // writePdf asks the callback for page 0 up to page 3, one at a time, and each time draws
        // the telegram form the callback returns.
        const bool written = output.writePdf(
            path, QStringLiteral("Exportando las cartas..."), 4, [&](qsizetype page) {
                auto* progress = window.findChild<QProgressDialog*>(QStringLiteral("pdfProgress"));
                // Up from the second page on at the latest.
                if (progress)
                    progressSeen << QStringLiteral("%1 %2/%3%4")
                                        .arg(progress->labelText())
                                        .arg(progress->value())
                                        .arg(progress->maximum())
                                        .arg(page > 0 && !progress->isVisible() ? " hidden" : "");
                // The progress dialog's only push button is its cancel button, and clicking it
                // stops the export after this page.
                if (progress && page == stopWhile)
                    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
                return form;
            });

        // Stopping at page 1 means the callback ran for pages 0 and 1: two progress entries, 0/4
        // and 1/4.
        const int pagesMade = stopWhile < 0 ? 4 : stopWhile + 1;
        QStringList expectedProgress;
        for (int page = 0; page < pagesMade; ++page)
            expectedProgress << QStringLiteral("Exportando las cartas... %1/4").arg(page);
        QCOMPARE(progressSeen, expectedProgress);
        QCOMPARE(written, pagesWritten > 0);
        if (pagesWritten > 0) {
            std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
            QVERIFY(pdf);
            QCOMPARE(pdf->numPages(), pagesWritten);
        } else {
            // Stopped: the earlier file of that name stays as it was.
            QVERIFY(earlier.open(QIODevice::ReadOnly));
            QCOMPARE(earlier.readAll(), QByteArray("antes"));
        }
        // Once writePdf returns, the progress dialog is gone from the window.
        QVERIFY(!window.findChild<QProgressDialog*>(QStringLiteral("pdfProgress")));
    }
};

QTEST_MAIN(TestOutputController)
#include "tst_output_controller.moc"
