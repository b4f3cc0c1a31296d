// A book of many pages written to its file as the pages are painted: the file beside the
// target grows page by page while the target keeps its earlier bytes, and a disk that fills
// midway stops the book there, with the earlier file intact and nothing left beside it.
#include "documents/AppError.h"
#include "forms/FormTemplate.h"
#include "forms/output/PdfBook.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <poppler-qt6.h>
#include <unistd.h>

namespace {

// The telegram of the `n`th row: the sender's name carries the number.
FormTemplate telegramFor(int n) {
    FormTemplate form = FormTemplate::forKind(DocumentKind::Telegrama);
    form.setMemoText(u"RemNombre", QStringLiteral("GÓMEZ, JUAN %1").arg(n));
    return form;
}

// What is written on `disk` so far, the file being made beside the target included (it may
// have no name yet).
qint64 usedOn(const SmallDisk& disk) {
    const QStorageInfo info(disk.path());
    return info.bytesTotal() - info.bytesAvailable();
}

const QByteArray kEarlier = "el archivo anterior";

} // namespace

class TestPdfStream : public QObject {
    Q_OBJECT
private slots:
    void pagesReachTheDiskAsTheyArePainted() {
        const SmallDisk disk("size=64m");
        QVERIFY2(disk.mounted, "mounting a small tmpfs needs root");
        const QString path = disk.filePath("lote.pdf");
        writePlain(path, kEarlier);
        PdfOptions options;
        options.title = QStringLiteral("Lote de telegramas");
        const int pages = 60;
        QList<qint64> sizes; // what the disk holds after each page
        QList<QByteArray> targets;
        FormOutput::PdfBook::write(path, options, [&](FormOutput::PdfBook& book) {
            for (int n = 1; n <= pages; ++n) {
                book.addPage(telegramFor(n));
                sizes << usedOn(disk);
                targets << readAll(path);
            }
        });
        QCOMPARE(targets.count(kEarlier), pages); // nothing at the target before the end
        QVERIFY2(sizes.at(pages / 2) > sizes.first() && sizes.last() > sizes.at(pages / 2),
                 qPrintable(QStringLiteral("sizes %1, %2, %3")
                                .arg(sizes.first())
                                .arg(sizes.at(pages / 2))
                                .arg(sizes.last())));
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lote.pdf"});

        std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
        QVERIFY(pdf);
        QCOMPARE(pdf->numPages(), pages);
        QCOMPARE(pdf->info("Title"), QString("Lote de telegramas"));
        QCOMPARE(pdf->info("Author"), QString("CORREO - VELDORAN"));
        QVERIFY(qAbs(pdf->date("CreationDate").secsTo(QDateTime::currentDateTimeUtc())) < 120);
        for (const int page : {1, 30, 60})
            QVERIFY2(
                pdf->page(page - 1)->text(QRectF()).contains(QStringLiteral("JUAN %1").arg(page)),
                qPrintable(QString::number(page)));
    }

    // A real full disk: a small memory disk, its size the point where it fills.
    void fullDiskMidway_data() {
        QTest::addColumn<QByteArray>("diskSize");
        QTest::newRow("full in the first pages") << QByteArray("48k");
        QTest::newRow("full after some hundred pages") << QByteArray("1m");
    }
    void fullDiskMidway() {
        QFETCH(QByteArray, diskSize);
        if (::geteuid() != 0)
            QSKIP("mounting the small disk needs root");
        QTemporaryDir dir;
        const SmallDisk disk("size=" + diskSize);
        QVERIFY2(disk.mounted, "mounting a small tmpfs needs root");
        const QString path = disk.filePath("lote.pdf");
        writePlain(path, kEarlier);
        const int asked = 5000;
        int added = 0;
        QString message;
        try {
            FormOutput::PdfBook::write(path, PdfOptions(), [&](FormOutput::PdfBook& book) {
                for (; added < asked; ++added)
                    book.addPage(telegramFor(added + 1));
            });
        } catch (const AppError& error) {
            message = error.message();
        }
        QCOMPARE(message, "No se pudo escribir «" + path +
                              "»: el disco está lleno. El archivo anterior, si lo había, queda "
                              "como estaba.");
        QVERIFY2(added < asked / 2,
                 qPrintable(QStringLiteral("stopped after %1 pages").arg(added)));
        QCOMPARE(readAll(path), kEarlier);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lote.pdf"});
    }
};

QTEST_MAIN(TestPdfStream)
#include "tst_pdfstream.moc"
