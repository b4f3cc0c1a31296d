// Data files as spreadsheet programs export them, and the errors that name their line.
#include "documents/AppError.h"
#include "documents/merge/Csv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Compares a table read with what the test expects; `padding` lines were put before the file.
void compareTable(const csv::Table& table, bool windows1252, const QStringList& header,
                  const QList<QStringList>& rows, const QList<int>& lines, int padding = 0) {
    QCOMPARE(table.windows1252, windows1252);
    QCOMPARE(table.header, header);
    QList<QStringList> gotRows;
    QList<int> gotLines;
    for (const csv::Row& row : table.rows) {
        gotRows << row.fields;
        gotLines << row.line - padding;
        // The data rows count from 1, whatever lines the file gives them: "fila 2".
        QCOMPARE(row.number, int(gotRows.size()));
    }
    QCOMPARE(gotRows, rows);
    QCOMPARE(gotLines, lines);
}

} // namespace

class TestCsv : public QObject {
    Q_OBJECT
private slots:
    void dialects_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("windows1252");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QList<int>>("lines");

        QTest::newRow("commas, LF")
            << QByteArray("Nombre,Domicilio\nAna,Mitre 10\nLuis,Roca 2\n") << "," << false
            << QStringList{"Nombre", "Domicilio"}
            << QList<QStringList>{{"Ana", "Mitre 10"}, {"Luis", "Roca 2"}} << QList<int>{2, 3};
        // LibreOffice Calc with a Spanish locale: semicolons, CR LF, no final line break.
        QTest::newRow("semicolons, CR LF")
            << QByteArray("Nombre;Importe\r\nAna;1.234,50\r\nLuis;10,00") << ";" << false
            << QStringList{"Nombre", "Importe"}
            << QList<QStringList>{{"Ana", "1.234,50"}, {"Luis", "10,00"}} << QList<int>{2, 3};
        QTest::newRow("quoted separators, quotes and line breaks")
            << QByteArray("Nombre,Nota\n\"Pérez, Ana\",\"dijo \"\"basta\"\"\"\n\"Roca\",\"línea "
                          "1\r\nlínea 2\"\nFin,x\n")
            << "," << false << QStringList{"Nombre", "Nota"}
            << QList<QStringList>{{"Pérez, Ana", "dijo \"basta\""},
                                  {"Roca", "línea 1\r\nlínea 2"},
                                  {"Fin", "x"}}
            << QList<int>{2, 3, 5};
        QTest::newRow("UTF-8 with byte-order mark")
            << QByteArray("\xEF\xBB\xBFNombre;Ciudad\nNúñez;Córdoba\n") << ";" << false
            << QStringList{"Nombre", "Ciudad"} << QList<QStringList>{{"Núñez", "Córdoba"}}
            << QList<int>{2};
        QTest::newRow("Windows-1252") << QByteArray("Nombre;Ciudad\nN\xFA\xF1"
                                                    "ez;C\xF3rdoba\n")
                                      << ";" << true << QStringList{"Nombre", "Ciudad"}
                                      << QList<QStringList>{{"Núñez", "Córdoba"}} << QList<int>{2};
        QTest::newRow("short rows, empty fields and blank lines")
            << QByteArray("a,b,c\n1,,3\n\n4\n5,6,\n") << "," << false << QStringList{"a", "b", "c"}
            << QList<QStringList>{{"1", "", "3"}, {"4", "", ""}, {"5", "6", ""}}
            << QList<int>{2, 4, 5};
        QTest::newRow("one column")
            << QByteArray("Nombre\nAna\n") << "," << false << QStringList{"Nombre"}
            << QList<QStringList>{{"Ana"}} << QList<int>{2};
    }
    void dialects() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, separator);
        QFETCH(bool, windows1252);
        QFETCH(QStringList, header);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QList<int>, lines);
        const csv::Table table = csv::read(bytes);
        QCOMPARE(QString(table.separator), separator);
        compareTable(table, windows1252, header, rows, lines);
    }

    // A file read as Windows-1252 although it also holds valid UTF-8 is warned of, with the
    // line of the first byte that is not UTF-8; a plain Windows-1252 or UTF-8 file is not.
    void mixedEncodingWarning_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line"); // 0: no warning
        QTest::newRow("UTF-8 rows, then a Windows-1252 row")
            << QByteArray("Nombre;Ciudad\nN\xC3\xBA\xC3\xB1"
                          "ez;C\xC3\xB3rdoba\nAna;Mitre\r\nPe\xF1"
                          "a;Salta\n")
            << 4;
        QTest::newRow("Windows-1252 first, UTF-8 later, CR line ends")
            << QByteArray("Nombre\rAna\rPe\xF1"
                          "a\rN\xC3\xBA\xC3\xB1"
                          "ez\r")
            << 3;
        QTest::newRow("a cut UTF-8 sequence at the end")
            << QByteArray("Nombre\nN\xC3\xBA\xC3") << 2;
        QTest::newRow("only Windows-1252") << QByteArray("Nombre\nN\xFA\xF1"
                                                         "ez\n")
                                           << 0;
        QTest::newRow("only UTF-8") << QByteArray("Nombre\nN\xC3\xBA\xC3\xB1"
                                                  "ez\n")
                                    << 0;
        // An overlong encoding and a surrogate are not UTF-8, so they do not count as such.
        QTest::newRow("overlong and surrogate bytes only") << QByteArray("Nombre\nA\xC0\xAF"
                                                                         "B\xED\xA0\x80\n")
                                                           << 0;
    }
    void mixedEncodingWarning() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        const csv::Table table = csv::read(bytes);
        if (line == 0) {
            QVERIFY2(table.warnings.isEmpty(), qPrintable(table.warnings.join(' ')));
            return;
        }
        QVERIFY(table.windows1252);
        QCOMPARE(table.warnings.size(), 1);
        QVERIFY2(table.warnings.first().contains(QStringLiteral("Windows-1252")) &&
                     table.warnings.first().contains(QStringLiteral("línea %1").arg(line)),
                 qPrintable(table.warnings.first()));
    }

    // A file is read a piece of 64 KiB at a time. Each file above, moved down by blank lines so
    // that every one of its bytes in turn opens the second piece, reads the same: a character,
    // a CR LF, a doubled quote or a field cut between two pieces is read whole.
    void cutAnywhereBetweenPieces_data() { dialects_data(); }
    void cutAnywhereBetweenPieces() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, windows1252);
        QFETCH(QStringList, header);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QList<int>, lines);
        if (bytes.startsWith("\xEF\xBB\xBF"))
            QSKIP("a byte-order mark must open the file");
        constexpr int kPiece = 64 * 1024;
        for (int cut = 0; cut <= bytes.size(); ++cut) {
            const int padding = kPiece - cut;
            const QByteArray moved = QByteArray(padding, '\n') + bytes;
            compareTable(csv::read(moved), windows1252, header, rows, lines, padding);
            if (QTest::currentTestFailed())
                return;
        }
    }
    void encodingCutBetweenPieces_data() { mixedEncodingWarning_data(); }
    void encodingCutBetweenPieces() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        constexpr int kPiece = 64 * 1024;
        for (int cut = 0; cut <= bytes.size(); ++cut) {
            const int padding = kPiece - cut;
            const csv::Table table = csv::read(QByteArray(padding, '\n') + bytes);
            QCOMPARE(table.warnings.size(), line == 0 ? 0 : 1);
            if (line != 0)
                QVERIFY2(
                    table.warnings.first().contains(QStringLiteral("línea %1").arg(line + padding)),
                    qPrintable(table.warnings.first()));
        }
    }

    // The same, with each file cut between the second and the third of four pieces: the pieces
    // before it and after it hold valid UTF-8 (or none at all), the first break is still found
    // in its line.
    void encodingCutBetweenLaterPieces_data() { mixedEncodingWarning_data(); }
    void encodingCutBetweenLaterPieces() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        constexpr int kPiece = 64 * 1024;
        for (int cut = 0; cut <= bytes.size(); ++cut) {
            const int padding = 2 * kPiece - cut;
            const csv::Table table =
                csv::read(QByteArray(padding, '\n') + bytes + QByteArray(kPiece + 1, '\n'));
            QCOMPARE(table.warnings.size(), line == 0 ? 0 : 1);
            if (line != 0)
                QVERIFY2(
                    table.warnings.first().contains(QStringLiteral("línea %1").arg(line + padding)),
                    qPrintable(table.warnings.first()));
        }
    }

    // The merge reads a data file twice, a row at a time: both passes give the same rows.
    void readerPassesTwice() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("datos.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Nombre;Localidad\r\n");
        for (int n = 1; n <= 20000; ++n)
            file.write(QStringLiteral("Pérez %1;Lanús\r\n").arg(n).toUtf8());
        file.close();
        csv::Reader reader(path);
        QCOMPARE(reader.rowCount(), 20000);
        QCOMPARE(reader.header(), QStringList({"Nombre", "Localidad"}));
        for (int pass = 1; pass <= 2; ++pass) {
            int count = 0;
            for (csv::Row row; reader.next(row);) {
                ++count;
                QCOMPARE(row.number, count);
                QCOMPARE(row.line, count + 1);
                QCOMPARE(row.fields, QStringList({QStringLiteral("Pérez %1").arg(count),
                                                  QStringLiteral("Lanús")}));
            }
            QCOMPARE(count, 20000);
            reader.rewind();
        }
    }

    // A fault on the last row refuses the file on opening, before any row is handed out.
    void aFaultLateInTheFileRefusesItWhole() {
        QByteArray bytes("Nombre,Nota\n");
        for (int n = 0; n < 30000; ++n)
            bytes += "Ana,ok\n";
        bytes += "Luis,\"sin cerrar\n";
        QString got;
        try {
            csv::Reader reader{QByteArrayView(bytes)};
        } catch (const AppError& e) {
            got = e.message();
        }
        QCOMPARE(got, QStringLiteral("Línea 30002: las comillas abiertas aquí no se cierran."));
    }

    void errorsNameTheirLine_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("quote left open")
            << QByteArray("Nombre,Nota\nAna,ok\nLuis,\"sin cerrar\nmas texto\n")
            << "Línea 3: las comillas abiertas aquí no se cierran.";
        QTest::newRow("more fields than the header")
            << QByteArray("Nombre,Nota\nAna,ok\n\"Luis\r\nRoca\",b,c\n")
            << "Línea 3: la fila tiene 3 campos y el encabezado 2.";
        QTest::newRow("stray quote") << QByteArray("Nombre,Nota\nAna,o\"k\n")
                                     << "Línea 2: hay comillas dentro de un campo sin comillas.";
        QTest::newRow("text after closing quote")
            << QByteArray("Nombre,Nota\n\"Ana\"x,ok\n")
            << "Línea 2: hay texto después de las comillas de cierre.";
        QTest::newRow("empty") << QByteArray() << "El archivo de datos está vacío.";
        QTest::newRow("blank lines only")
            << QByteArray("\r\n\n") << "El archivo de datos está vacío.";
        QTest::newRow("header only")
            << QByteArray("Nombre,Nota\n") << "El archivo de datos no tiene filas.";
    }
    void errorsNameTheirLine() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QString got;
        try {
            csv::read(bytes);
        } catch (const AppError& e) {
            got = e.message();
        }
        QCOMPARE(got, message);
    }
};

QTEST_APPLESS_MAIN(TestCsv)
#include "tst_csv.moc"
