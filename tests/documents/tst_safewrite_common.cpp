// What the safe write promises on every system, run by both builds: a file written and then
// replaced whole, and a writer failing part-way that leaves the earlier file as it was. Nothing
// is left beside the file, hidden files of the write's own included.

#include "documents/AppError.h"
#include "documents/SafeWrite.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

class TestSafeWriteCommon : public QObject {
    Q_OBJECT
private slots:
    void writesANewFileAndReplacesAnExistingOne() {
        QTemporaryDir dir;
        const QString path = dir.filePath("carta.frd");
        SafeWrite::writeFile(path, QByteArray("primera\n"));
        QCOMPARE(readAll(path), QByteArray("primera\n"));
        SafeWrite::writeFile(path, QByteArray("segunda, más larga\r\n"));
        QCOMPARE(readAll(path), QByteArray("segunda, más larga\r\n"));
        QCOMPARE(entriesOf(dir.path()), QStringList{"carta.frd"});
    }

    void aFailedWriteKeepsTheEarlierFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("carta.frd");
        writePlain(path, "la carta de ayer");
        const QString message = errorOf([&] {
            SafeWrite::writeFile(path, [](QFileDevice& file) {
                SafeWrite::writeAll(file, QByteArray(100000, 'x'));
                throw AppError(QStringLiteral("Stream write error"));
            });
        });
        QCOMPARE(message, QString("Stream write error"));
        QCOMPARE(readAll(path), QByteArray("la carta de ayer"));
        QCOMPARE(entriesOf(dir.path()), QStringList{"carta.frd"});
    }
};

QTEST_MAIN(TestSafeWriteCommon)
#include "tst_safewrite_common.moc"
