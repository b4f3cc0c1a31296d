// The command-line face end to end: a file on disk in, one JSON object out.
#include "documents/Document.h"
#include "documents/DocumentFile.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <sys/stat.h>

namespace {

// Outcome of one inspect run: the exit code and everything the program wrote to each stream, read
// once the process has stopped.
struct Run {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// Prepends "--inspect" to args, starts APP_PATH and waits up to 30 seconds before reading both
// streams. A non-empty locale is laid over a copy of the current environment as both LC_ALL and
// LANG, so the child parses and formats under it. An empty locale leaves the inherited environment
// untouched.
Run inspect(const QStringList& args, const QString& locale = {}) {
    QProcess process;
    if (!locale.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL takes precedence over LANG in the C library's locale lookup; setting both leaves
        // no inherited value to override the row's locale.
        env.insert("LC_ALL", locale);
        env.insert("LANG", locale);
        process.setProcessEnvironment(env);
    }
    process.start(APP_PATH, QStringList{"--inspect"} + args);
    process.waitForFinished(30000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

class TestInspect : public QObject {
    Q_OBJECT
private slots:
    // A CartaDocumentoOCA letter with one field and a two-run centred body. "--form oca" names the
    // form on the command line instead of leaving it to the extension.
    void cartaDocumento() {
        QTemporaryDir dir;
        Document doc(DocumentKind::CartaDocumentoOCA);
        // Only Edit2 is set. The checks below expect the same text at field 0 and at field 15, so
        // the inspector reports it in both places.
        doc.setText("Edit2", "Señor = Pérez");
        QTextCursor cursor(doc.body());
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        // The block format is applied before any text is inserted, so the single paragraph is
        // centred and comes out as "center".
        cursor.setBlockFormat(centred);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontFamilies({"Arial"});
        bold.setFontPointSize(12);
        cursor.insertText("Intimo", bold);
        // An empty char format gives this run no font or size of its own. The JSON still reports
        // Arial at 8 points, so the inspector fills in the form's body defaults.
        cursor.insertText(" a usted Ж", QTextCharFormat());
        const QString path = dir.filePath("CARTA.FRD");
        DocumentFile::SaveToFile(doc, path);

        // The upper-case ".FRD" name does not matter here, because the form is named explicitly.
        const Run run = inspect({"--form", "oca", path});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(json["kind"].toString(), QString("CartaDocumentoOCA"));
        const QJsonArray fields = json["fields"].toArray();
        // Twenty fields in the form's own order, so index 5 holds Edit11 rather than Edit6.
        QCOMPARE(fields.size(), 20);
        QCOMPARE(fields[5].toObject()["name"].toString(), QString("Edit11")); // OCA's field order
        QCOMPARE(fields[0].toObject()["text"].toString(), QString("Señor = Pérez"));
        QCOMPARE(fields[15].toObject()["text"].toString(), QString("Señor = Pérez")); // Edit16
        // No date was set, so "date" is JSON null rather than an empty string.
        QVERIFY(json["date"].isNull());
        const QJsonObject body = json["body"].toObject();
        QCOMPARE(body["text"].toString(), QString("Intimo a usted Ж"));
        // "Intimo", "a", "usted" and "Ж" make 4 words; the lone Cyrillic letter counts as one.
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

    // A telegram saved as "t.Frt" in mixed case, with no "--form": the kind must come from the
    // extension alone, matched without regard to case.
    void telegramByExtension() {
        QTemporaryDir dir;
        Document doc(DocumentKind::Telegrama);
        doc.setText("Edit5", "20123456");
        doc.setDate(QDate(2026, 12, 9));
        // Thirty repetitions of "palabra " give 30 words, enough for band "long", where the four
        // words above gave "short".
        QTextCursor(doc.body()).insertText(QString("palabra ").repeated(30));
        const QString path = dir.filePath("t.Frt");
        DocumentFile::SaveToFile(doc, path);

        const Run run = inspect({path});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(json["kind"].toString(), QString("Telegrama"));
        QCOMPARE(json["date"].toString(), QString("2026-12-09"));
        const QJsonArray fields = json["fields"].toArray();
        // Thirteen telegram fields. Field 10 holds the date as dd/MM/yyyy, while the top-level
        // "date" is in ISO form.
        QCOMPARE(fields.size(), 13);
        QCOMPARE(fields[10].toObject()["name"].toString(), QString("RzDateTimeEdit1"));
        QCOMPARE(fields[10].toObject()["text"].toString(), QString("09/12/2026"));
        QCOMPARE(json["body"].toObject()["band"].toString(), QString("long"));
    }

    // Quotes, backslashes, control characters, accents and (in the body, which keeps them)
    // emoji come out as valid JSON that reads back to the very text, accents as UTF-8.
    void textIsEscaped() {
        QTemporaryDir dir;
        Document doc(DocumentKind::CartaDocumentoCA);
        // Double quotes, backslashes and the control character U+0001 each need escaping in JSON.
        // The accents must survive as UTF-8.
        const QString tricky = QString::fromUtf8("Sr. \"Ñandú\" \\ C:\\tmp \x01 fin");
        doc.setText("Edit2", tricky);
        QTextCursor(doc.body()).insertText(QString::fromUtf8("Dijo: \"basta\" \\ ya\tsí 👍"));
        const QString path = dir.filePath("comillas.frd");
        DocumentFile::SaveToFile(doc, path);

        const Run run = inspect({path});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("Ñandú"));
        QJsonParseError error;
        // The parse error is checked before the values, so bad escaping fails here instead of
        // showing up as empty strings.
        const QJsonObject json = QJsonDocument::fromJson(run.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray fields = json["fields"].toArray();
        QCOMPARE(fields[0].toObject()["name"].toString(), QString("Edit2"));
        QCOMPARE(fields[0].toObject()["text"].toString(), tricky);
        const QJsonObject body = json["body"].toObject();
        QCOMPARE(body["text"].toString(), QString::fromUtf8("Dijo: \"basta\" \\ ya\tsí 👍"));
        // Word count worked through: "Dijo:", "\"basta\"", "\\", "ya\tsí" and "👍" make 5.
        QCOMPARE(body["words"].toInt(), 5); // the tab joins "ya" and "sí"
        QCOMPARE(body["paragraphs"]
                     .toArray()[0]
                     .toObject()["runs"]
                     .toArray()[0]
                     .toObject()["text"]
                     .toString(),
                 QString::fromUtf8("Dijo: \"basta\" \\ ya\tsí 👍"));
    }

    // A telegram's date line means the same day on every machine, whatever its locale.
    void dateLineIsDayFirstInEveryLocale_data() {
        // Each locale gets three rows. The third, "12/9/2026", must read as 12 September, not as 9
        // December.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("date");
        for (const char* locale : {"C", "C.UTF-8", "es_AR.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"}) {
            QTest::addRow("%s dd/MM/yyyy", locale)
                << locale << QByteArray("09/12/2026") << "2026-12-09";
            QTest::addRow("%s d/M/yy", locale) << locale << QByteArray("9/12/26") << "2026-12-09";
            QTest::addRow("%s English", locale)
                << locale << QByteArray("12/9/2026") << "2026-09-12";
        }
    }
    // Builds a telegram file by hand rather than through DocumentFile, so the date line is exactly
    // the row's text.
    void dateLineIsDayFirstInEveryLocale() {
        QFETCH(QString, locale);
        QFETCH(QByteArray, line);
        QFETCH(QString, date);
        QTemporaryDir dir;
        QByteArray list;
        // Thirteen CR LF lines of "x", with the row's line at index 10, where the telegram's date
        // field sits.
        for (int i = 0; i < 13; ++i)
            list += (i == 10 ? line : QByteArray("x")) + "\r\n";
        QFile file(dir.filePath("fecha.frt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The 32-bit prefix counts only the field lines, so the "cuerpo" written after them is
        // read as the body.
        const qint32 n = qint32(list.size());
        file.write(reinterpret_cast<const char*>(&n), 4); // little-endian on the machines we run on
        file.write(list + "cuerpo");
        file.close();

        const Run run = inspect({file.fileName()}, locale);
        QCOMPARE(run.exitCode, 0);
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(json["date"].toString(), date);
        // Field 10 is written back as dd/MM/yyyy whatever the input's form. For example, "9/12/26"
        // becomes "09/12/2026".
        QCOMPARE(json["fields"].toArray()[10].toObject()["text"].toString(),
                 QDate::fromString(date, Qt::ISODate).toString("dd/MM/yyyy"));
    }

    void errorsGoToStderr_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // Two bytes, fewer than the header needs.
        QTest::newRow("truncated")
            << QByteArray("\x01\0") << "«%1» está dañado: es más corto que su encabezado.\n";
        // Empty content means no file is written at all, so the path does not exist.
        QTest::newRow("missing") << QByteArray()
                                 << "No se pudo abrir «%1»: el archivo no existe.\n";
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
        // A failure must exit 1, leave stdout empty and write exactly one line to stderr, with the
        // path in place of %1 and a trailing newline.
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(QString::fromUtf8(run.err), message.arg(path));
    }

    // A FIFO or a device is refused at once, with the reason, where reading would block or
    // never end.
    void refusesWhatIsNoRegularFile_data() {
        // An empty path tells the test to create a FIFO in the temporary directory.
        QTest::addColumn<QString>("path"); // empty: a FIFO made here
        QTest::newRow("fifo") << QString();
        QTest::newRow("/dev/zero") << "/dev/zero";
        QTest::newRow("/dev/urandom") << "/dev/urandom";
    }
    void refusesWhatIsNoRegularFile() {
        QFETCH(QString, path);
        QTemporaryDir dir;
        if (path.isEmpty()) {
            path = dir.filePath("tuberia.frd");
            // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would
            // never return.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        QElapsedTimer timer;
        timer.start();
        const Run run = inspect({path});
        // The 10-second bound is well under inspect's 30-second wait. A program that blocks fails
        // here instead of only timing out.
        QVERIFY(timer.elapsed() < 10000);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(QString::fromUtf8(run.err).trimmed(),
                 "No se pudo abrir «" + path +
                     "»: no es un archivo común (es una tubería o un dispositivo).");
    }

    // Out of memory while reading, --inspect says so and exits 1; it never aborts. The
    // process gets an address-space limit a little over its own start-up, so reading a 64 MB
    // file runs out; the sanitizers need more address space than any such limit leaves.
    void outOfMemoryIsAnError() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than the limit allows");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        QSKIP("AddressSanitizer reserves more address space than the limit allows");
#endif
#endif
        // Under the sanitizer guards above, the test builds a file that cannot be read within the
        // address-space limits below.
        QTemporaryDir dir;
        const QString path = dir.filePath("grande.frt");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A four-byte header whose first byte is 2, followed by the lines.
            QByteArray head(4, '\0');
            head[0] = 2;
            file.write(head + "\r\n");
            // Each write is 4 MiB ("ab\r\n" is 4 bytes, repeated 1,048,576 times); fifteen writes
            // give 60 MiB, or about 15.7 million lines.
            const QByteArray lines = QByteArray("ab\r\n").repeated(1024 * 1024);
            for (int i = 0; i < 15; ++i)
                file.write(lines);
        }
        QStringList messages;
        // Four limits, from 150,000 KB to 400,000 KB, are tried because the start-up footprint
        // varies. Each must still end in an orderly exit 1.
        for (const int limitKb : {150'000, 200'000, 300'000, 400'000}) {
            QProcess process;
            // The shell sets "ulimit -v" in kilobytes, then exec replaces itself with the program,
            // so the limit holds for it. "$0" takes APP_PATH and "$@" takes the remaining
            // arguments.
            process.start("/bin/sh",
                          {"-c", QString("ulimit -v %1; exec \"$0\" \"$@\"").arg(limitKb), APP_PATH,
                           "--inspect", "--form", "ca", path});
            QVERIFY(process.waitForFinished(60000));
            // An abort or a fatal signal would show as CrashExit, so NormalExit proves the failure
            // was handled.
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(process.exitCode(), 1);
            messages << QString::fromUtf8(process.readAllStandardError()).trimmed();
        }
        // At least one limit must end in the memory message. The joined messages are printed when
        // none does.
        QVERIFY2(messages.contains("No hay memoria suficiente para completar la operación."),
                 qPrintable(messages.join('\n')));
        // A more generous limit may reach the paragraph cap first. Any other message fails.
        for (const QString& message : messages)
            QVERIFY2(message == "No hay memoria suficiente para completar la operación." ||
                         message.endsWith(
                             "»: el cuerpo tiene más de 100.000 párrafos; el máximo es 100.000."),
                     qPrintable(message));
    }

    // A body whose JSON runs to megabytes comes out whole and in order, however the output is
    // passed on while it is written.
    void largeBodyComesOutWhole() {
        QTemporaryDir dir;
        Document doc(DocumentKind::CartaDocumentoCA);
        QTextCursor cursor(doc.body());
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        // Each of the 20,000 paragraphs has a plain run and a bold run, so the output runs to
        // several megabytes.
        for (int i = 1; i <= 20000; ++i) {
            // A block is inserted only between paragraphs, so there are exactly 20,000 blocks and
            // none is empty.
            if (i > 1)
                cursor.insertBlock();
            cursor.insertText(QString("Párrafo %1 con ").arg(i), QTextCharFormat());
            cursor.insertText(QStringLiteral("énfasis"), bold);
        }
        const QString path = dir.filePath("larga.frd");
        DocumentFile::SaveToFile(doc, path);

        const Run run = inspect({path});
        QCOMPARE(run.exitCode, 0);
        // Over 4 MiB, so the output cannot fit in one small pipe buffer and must be written in
        // many pieces.
        QVERIFY2(run.out.size() > 4 * 1024 * 1024, QByteArray::number(run.out.size()));
        QJsonParseError error;
        const QJsonObject body =
            QJsonDocument::fromJson(run.out, &error).object()["body"].toObject();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // "Párrafo N con énfasis" has 4 words, and 4 × 20,000 = 80,000.
        QCOMPARE(body["words"].toInt(), 80000);
        const QJsonArray paragraphs = body["paragraphs"].toArray();
        QCOMPARE(paragraphs.size(), 20000);
        // The last paragraph is checked run by run, so a truncated or reordered tail fails.
        const QJsonArray lastRuns = paragraphs.last().toObject()["runs"].toArray();
        QCOMPARE(lastRuns[0].toObject()["text"].toString(), QStringLiteral("Párrafo 20000 con "));
        QCOMPARE(lastRuns[1].toObject()["text"].toString(), QStringLiteral("énfasis"));
        QCOMPARE(lastRuns[1].toObject()["bold"].toBool(), true);
        QCOMPARE(lastRuns[0].toObject()["bold"].toBool(), false);
    }

    // Output that cannot be written (a full disk) is an error, never a silent success.
    void unwritableOutputIsAnError() {
        QTemporaryDir dir;
        Document doc(DocumentKind::CartaDocumentoCA);
        doc.setText("Edit2", QStringLiteral("Juan Pérez"));
        const QString path = dir.filePath("carta.frd");
        DocumentFile::SaveToFile(doc, path);

        QProcess process;
        // Every write to /dev/full fails with "no space left". Exit 1 is only reached if the
        // program checks its writes to stdout.
        process.setStandardOutputFile("/dev/full");
        process.start(APP_PATH, {"--inspect", path});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()).trimmed(),
                 QStringLiteral("No se pudo escribir la salida."));
    }
};

QTEST_GUILESS_MAIN(TestInspect)
#include "tst_inspect.moc"
