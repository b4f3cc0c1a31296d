// The command line tells before it cuts: a document or merge row whose text would not all
// print stops every output with status 3 and the list of what would be lost; --allow-cut
// writes it anyway and still lists it.

#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "tests/app/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

namespace {

// A Correo Argentino letter whose body is `words` words ("palabra1", ...), `perParagraph` to a
// paragraph, and whose sender lives in `locality`.
QString saveLetter(const QString& path, int words, const QString& locality = "Rosario",
                   int perParagraph = 1000) {
    Document doc(DocumentKind::CartaDocumentoCA);
    doc.setText("Edit2", "PEREZJUAN");
    doc.setText("Edit5", locality);
    doc.setText("Edit11", "EMPRESASA");
    QString body;
    for (int i = 1; i <= words; ++i)
        body += QString("palabra%1").arg(i) + (i == words              ? ""
                                               : i % perParagraph == 0 ? "\n"
                                                                       : " ");
    QTextCursor(doc.body()).insertText(body);
    DocumentFile::SaveToFile(doc, path);
    return path;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files);
}

} // namespace

class TestCutCli : public QObject {
    Q_OBJECT
private slots:
    // Nothing is written when a letter would be cut, whatever the output.
    void aCutLetterWritesNothing_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("pdf") << "--export-pdf"
                             << ".pdf";
        QTest::newRow("png") << "--export-png"
                             << ".png";
    }
    void aCutLetterWritesNothing() {
        QFETCH(QString, option);
        QFETCH(QString, suffix);
        QTemporaryDir config, work, out;
        const QString letter = saveLetter(work.filePath("larga.frd"), 974);
        const Run run = runProgram({option, out.filePath("larga" + suffix), letter}, config.path());
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(filesIn(out.path()), QStringList());
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains("larga.frd: Texto de la carta: sobran "), qPrintable(err));
        QVERIFY2(err.contains("--allow-cut"), qPrintable(err));
    }

    // One cut letter among several stops the whole batch before the first file.
    void oneCutLetterStopsTheBatch() {
        QTemporaryDir config, work, out;
        const QString good = saveLetter(work.filePath("corta.frd"), 30);
        const QString bad =
            saveLetter(work.filePath("localidad.frd"), 30, "Ciudad Autónoma de Buenos Aires");
        const Run run = runProgram({"--export-pdf", out.path(), good, bad}, config.path());
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(filesIn(out.path()), QStringList());
        QVERIFY2(run.err.contains(
                     "localidad.frd: Remitente, localidad: no entran 2 palabras «Buenos Aires»"),
                 run.err);
        QVERIFY(!run.err.contains("corta.frd"));
    }

    // --allow-cut writes the letter as the page holds it and still says what is lost.
    void allowCutWritesAndTells() {
        QTemporaryDir config, work, out;
        const QString letter = saveLetter(work.filePath("larga.frd"), 974);
        const Run run = runProgram(
            {"--export-pdf", out.filePath("larga.pdf"), "--allow-cut", letter}, config.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(filesIn(out.path()), QStringList{"larga.pdf"});
        QVERIFY2(run.err.startsWith("Aviso: no se imprime todo: " + letter.toUtf8() +
                                    ": Texto de la carta: sobran "),
                 run.err);
    }

    // A letter that fits says nothing and is written.
    void aLetterThatFitsIsWrittenSilently() {
        QTemporaryDir config, work, out;
        const QString letter = saveLetter(work.filePath("corta.frd"), 120);
        const Run run =
            runProgram({"--export-pdf", out.filePath("corta.pdf"), letter}, config.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(filesIn(out.path()), QStringList{"corta.pdf"});
    }

    // A merge checks every row first: the row that would be cut is named by its number among
    // the rows, as its file is.
    void aMergeRowThatWouldBeCut() {
        QTemporaryDir config, work, out;
        const QString letter = saveLetter(work.filePath("carta.frd"), 30);
        QFile data(work.filePath("datos.csv"));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write("Edit11;Edit5\nGOMEZ;Rosario\nLOPEZ;Ciudad Autónoma de Buenos Aires\n");
        data.close();
        const Run run = runProgram({"--merge", data.fileName(), "--export-pdf", out.path(), letter},
                                   config.path());
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(filesIn(out.path()), QStringList());
        QVERIFY2(run.err.contains("fila 2 (LOPEZ): Remitente, localidad: no entran 2 palabras"),
                 run.err);
        QVERIFY(!run.err.contains("fila 1"));

        const Run allowed = runProgram(
            {"--merge", data.fileName(), "--export-pdf", out.path(), "--allow-cut", letter},
            config.path());
        QCOMPARE(allowed.exitCode, 0);
        QCOMPARE(filesIn(out.path()).size(), 2);
    }

    // A letter far past its box: --inspect and the export say the same count of lost words,
    // the letter's last ones; the lines past the box are too many to be counted.
    void aLetterFarPastItsBox() {
        QTemporaryDir config, work, out;
        const QString letter = saveLetter(work.filePath("larga.frd"), 20000, "Rosario", 100);
        const Run inspect = runProgram({"--inspect", "--form", "ca", letter}, config.path());
        QCOMPARE(inspect.exitCode, 0);
        const QJsonArray fit = QJsonDocument::fromJson(inspect.out).object()["fit"].toArray();
        QCOMPARE(fit.size(), 1);
        const QJsonObject loss = fit[0].toObject();
        QCOMPARE(loss["object"].toString(), QString("RTFCarta"));
        QVERIFY(loss["lines"].isNull());
        const int lost = loss["words"].toInt();
        QVERIFY2(lost > 19000 && lost < 20000, qPrintable(QString::number(lost)));
        QStringList first;
        for (int n = 20000 - lost + 1; first.size() < 8; ++n)
            first << QString("palabra%1").arg(n);
        QCOMPARE(loss["first_words"].toArray(), QJsonArray::fromStringList(first));

        const Run run =
            runProgram({"--export-pdf", out.filePath("larga.pdf"), letter}, config.path());
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(filesIn(out.path()), QStringList());
        const QString said = QString("larga.frd: Texto de la carta: sobran %1.%2 palabras "
                                     "(desde «%3 …»)")
                                 .arg(lost / 1000)
                                 .arg(lost % 1000, 3, 10, QLatin1Char('0'))
                                 .arg(first.join(' '));
        QVERIFY2(QString::fromUtf8(run.err).contains(said), run.err);
    }

    // --inspect with a form names what would not fit it; without one it does not judge.
    void inspectIncludesTheCheck() {
        QTemporaryDir config, work;
        const QString letter =
            saveLetter(work.filePath("carta.frd"), 30, "Ciudad Autónoma de Buenos Aires");
        const Run run = runProgram({"--inspect", "--form", "ca", letter}, config.path());
        QCOMPARE(run.exitCode, 0);
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        // The upper copy and the lower one, which follows it.
        const QJsonArray fit = json["fit"].toArray();
        QCOMPARE(fit.size(), 2);
        QStringList objects, labels;
        for (const QJsonValue& entry : fit) {
            const QJsonObject loss = entry.toObject();
            objects << loss["object"].toString();
            labels << loss["label"].toString();
            QCOMPARE(loss["words"].toInt(), 2);
            QCOMPARE(loss["lines"].toInt(), 0);
            QCOMPARE(loss["first_words"].toArray(), (QJsonArray{"Buenos", "Aires"}));
        }
        objects.sort();
        QCOMPARE(objects, (QStringList{"RemLocalidadB", "RemLocalidadT"}));
        QVERIFY(labels.contains("Remitente, localidad (copia inferior)"));

        const Run plain = runProgram({"--inspect", letter}, config.path());
        QCOMPARE(plain.exitCode, 0);
        QVERIFY(!QJsonDocument::fromJson(plain.out).object().contains("fit"));
    }
};

QTEST_GUILESS_MAIN(TestCutCli)
#include "tst_cut_cli.moc"
