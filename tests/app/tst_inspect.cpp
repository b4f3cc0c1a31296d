// The command-line face end to end: a file on disk in, one JSON object out.
#include "Document.h"
#include "DocumentFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

namespace {

struct Run {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

Run inspect(const QStringList& args) {
    QProcess process;
    process.start(APP_PATH, QStringList{"--inspect"} + args);
    process.waitForFinished(30000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

class TestInspect : public QObject {
    Q_OBJECT
private slots:
    void cartaDocumento() {
        QTemporaryDir dir;
        Document doc(DocumentKind::CartaDocumentoOCA);
        doc.setText("Edit2", "Señor = Pérez");
        QTextCursor cursor(doc.body());
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(centred);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontFamilies({"Arial"});
        bold.setFontPointSize(12);
        cursor.insertText("Intimo", bold);
        cursor.insertText(" a usted Ж", QTextCharFormat());
        const QString path = dir.filePath("CARTA.FRD");
        DocumentFile::SaveToFile(doc, path);

        const Run run = inspect({"--form", "oca", path});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(json["kind"].toString(), QString("CartaDocumentoOCA"));
        const QJsonArray fields = json["fields"].toArray();
        QCOMPARE(fields.size(), 20);
        QCOMPARE(fields[5].toObject()["name"].toString(), QString("Edit11")); // OCA's field order
        QCOMPARE(fields[0].toObject()["text"].toString(), QString("Señor = Pérez"));
        QCOMPARE(fields[15].toObject()["text"].toString(), QString("Señor = Pérez")); // Edit16
        QVERIFY(json["date"].isNull());
        const QJsonObject body = json["body"].toObject();
        QCOMPARE(body["text"].toString(), QString("Intimo a usted Ж"));
        QCOMPARE(body["words"].toInt(), 4);
        QCOMPARE(body["band"].toString(), QString("short"));
        const QJsonObject paragraph = body["paragraphs"].toArray()[0].toObject();
        QCOMPARE(paragraph["align"].toString(), QString("center"));
        const QJsonObject run0 = paragraph["runs"].toArray()[0].toObject();
        QCOMPARE(run0["text"].toString(), QString("Intimo"));
        QCOMPARE(run0["bold"].toBool(), true);
        QCOMPARE(run0["size"].toDouble(), 12.0);
        const QJsonObject run1 = paragraph["runs"].toArray()[1].toObject();
        QCOMPARE(run1["font"].toString(), QString("Arial")); // the OCA body's default font
        QCOMPARE(run1["size"].toDouble(), 8.0);
    }

    void telegramByExtension() {
        QTemporaryDir dir;
        Document doc(DocumentKind::Telegrama);
        doc.setText("Edit5", "20123456");
        doc.setDate(QDate(2026, 12, 9));
        QTextCursor(doc.body()).insertText(QString("palabra ").repeated(30));
        const QString path = dir.filePath("t.Frt");
        DocumentFile::SaveToFile(doc, path);

        const Run run = inspect({path});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(json["kind"].toString(), QString("Telegrama"));
        QCOMPARE(json["date"].toString(), QString("2026-12-09"));
        const QJsonArray fields = json["fields"].toArray();
        QCOMPARE(fields.size(), 13);
        QCOMPARE(fields[10].toObject()["name"].toString(), QString("RzDateTimeEdit1"));
        QVERIFY(fields[10].toObject()["text"].toString().contains("2026"));
        QCOMPARE(json["body"].toObject()["band"].toString(), QString("long"));
    }

    void errorsGoToStderr_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("truncated") << QByteArray("\x01\0") << "Stream read error";
        QTest::newRow("missing") << QByteArray() << "Cannot open file";
    }
    void errorsGoToStderr() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("roto.frd");
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const Run run = inspect({path});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(QString::fromUtf8(run.err).startsWith(message), run.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestInspect)
#include "tst_inspect.moc"
