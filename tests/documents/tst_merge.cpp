// Merging a letter with a data file's rows: which column fills which field, the lower copies,
// "{{Header}}" in the body, and the file names of the letters.
#include "Csv.h"
#include "Document.h"
#include "Merge.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace {

QStringList fieldsOf(const QList<merge::ColumnMatch>& matches) {
    QStringList out;
    for (const merge::ColumnMatch& match : matches)
        out << match.field;
    return out;
}

} // namespace

class TestMerge : public QObject {
    Q_OBJECT
private slots:
    void columnsMatchFieldsByNameAndHint_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("fields");
        // A list of recipients, as a spreadsheet exports it: every column the recipient's.
        QTest::newRow("carta: a list of recipients")
            << int(DocumentKind::CartaDocumentoCA)
            << QStringList{"Destinatario", "Domicilio", "Cód postal", "Localidad", "Provincia"}
            << QStringList{"Edit11", "Edit10", "Edit9", "Edit8", "Edit7"};
        QTest::newRow("carta: other names of the recipient")
            << int(DocumentKind::CartaDocumentoOCA) << QStringList{"Razón Social", "CP", "Nota"}
            << QStringList{"Edit11", "Edit9", ""};
        QTest::newRow("carta: nombre, código postal, punctuation and accents")
            << int(DocumentKind::CartaDocumentoAndreani)
            << QStringList{"NOMBRE", "Código Postal", " localidad. "}
            << QStringList{"Edit11", "Edit9", "Edit8"};
        QTest::newRow("carta: the sender's fields by a header that says so")
            << int(DocumentKind::CartaDocumentoCA)
            << QStringList{"Remitente", "Remitente domicilio", "Domicilio del remitente",
                           "Localidad del remitente", "Destinatario domicilio"}
            << QStringList{"Edit2", "Edit3", "", "Edit5", "Edit10"};
        QTest::newRow("carta: names, a lower copy by name only")
            << int(DocumentKind::CartaDocumentoOCA) << QStringList{"edit11", "EDIT21", " Edit3 "}
            << QStringList{"Edit11", "Edit21", "Edit3"};
        QTest::newRow("carta: a second 'domicilio' has no field")
            << int(DocumentKind::CartaDocumentoAndreani)
            << QStringList{"domicilio", "domicilio", "domicilio"} << QStringList{"Edit10", "", ""};
        QTest::newRow("telegram: the employer's, and the worker's DNI")
            << int(DocumentKind::Telegrama)
            << QStringList{"Apellido y nombre", "Domicilio", "DNI", "c.p.", "Localidad"}
            << QStringList{"Edit2", "Edit7", "Edit5", "Edit13", "Edit9"};
        QTest::newRow("telegram: the worker's by a header that says so")
            << int(DocumentKind::Telegrama)
            << QStringList{"Remitente", "Domicilio del remitente", "Remitente CP", "Ramo"}
            << QStringList{"Edit3", "Edit8", "Edit6", "Edit4"};
    }
    void columnsMatchFieldsByNameAndHint() {
        QFETCH(int, kind);
        QFETCH(QStringList, header);
        QFETCH(QStringList, fields);
        QCOMPARE(fieldsOf(merge::matchColumns(DocumentKind(kind), header)), fields);
    }

    // A column for an upper field fills its lower copy too, unless the lower copy has a
    // column of its own; the letter's other fields stay; a line break becomes a space and a
    // warning.
    void rowFillsTheLetter() {
        Document letter(DocumentKind::CartaDocumentoCA);
        letter.setText("Edit2", "ESTUDIO LOPEZ");
        const csv::Table table = csv::read("Destinatario;Edit20;Domicilio\n"
                                           "ANA GOMEZ;Otra calle 5;\"Mitre 10\nPiso 2\"\n");
        const auto columns = merge::matchColumns(DocumentKind::CartaDocumentoCA, table.header);
        QStringList warnings;
        const auto filled = merge::fill(letter, table, table.rows.first(), columns, warnings);
        QCOMPARE(filled->text("Edit2"), QString("ESTUDIO LOPEZ"));
        QCOMPARE(filled->text("Edit16"), QString("ESTUDIO LOPEZ"));
        QCOMPARE(filled->text("Edit11"), QString("ANA GOMEZ"));
        QCOMPARE(filled->text("Edit21"), QString("ANA GOMEZ"));
        QCOMPARE(filled->text("Edit10"), QString("Mitre 10 Piso 2")); // the recipient's
        QCOMPARE(filled->text("Edit20"), QString("Otra calle 5"));    // its own column
        QCOMPARE(filled->text("Edit3"), QString());
        QCOMPARE(filled->text("Edit15"), QString());
        QCOMPARE(warnings,
                 QStringList{"Línea 2: «Domicilio» tiene saltos de línea; van como espacios."});
        QCOMPARE(merge::recipientOf(*filled), QString("ANA GOMEZ"));
        QCOMPARE(letter.text("Edit11"), QString()); // the letter itself is untouched
    }

    // "{{Nombre}}" takes the row's value in the placeholder's format; the text around keeps
    // its own.
    void placeholdersKeepTheirFormatting() {
        Document letter(DocumentKind::Telegrama);
        QTextCursor cursor(letter.body());
        QTextCharFormat plain, bold, italic;
        bold.setFontWeight(QFont::Bold);
        italic.setFontItalic(true);
        cursor.insertText("Sr. ", plain);
        cursor.insertText("{{Nombre}}", bold);
        cursor.insertText(" de {{Ciudad}}: intimo", italic);
        const csv::Table table = csv::read("Nombre,Ciudad\nJUAN PEREZ,Rosario\n");
        QStringList warnings;
        const auto filled =
            merge::fill(letter, table, table.rows.first(),
                        merge::matchColumns(DocumentKind::Telegrama, table.header), warnings);
        QCOMPARE(filled->body()->toPlainText(), QString("Sr. JUAN PEREZ de Rosario: intimo"));
        QList<std::pair<QString, int>> runs; // text, 0 plain / 1 bold / 2 italic
        const QTextBlock block = filled->body()->begin();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            runs << std::pair{it.fragment().text(), format.fontWeight() == QFont::Bold ? 1
                                                    : format.fontItalic()              ? 2
                                                                                       : 0};
        }
        QCOMPARE(runs, (QList<std::pair<QString, int>>{
                           {"Sr. ", 0}, {"JUAN PEREZ", 1}, {" de Rosario: intimo", 2}}));
        QVERIFY(warnings.isEmpty());
    }

    // A value holding a placeholder is not expanded again: one pass over the body, all
    // columns at once. An unknown placeholder stays as it is.
    void aValueIsNeverExpandedAgain() {
        Document letter(DocumentKind::Telegrama);
        QTextCursor(letter.body()).insertText("{{c1}} / {{c2}} / {{otra}}");
        const csv::Table table = csv::read("c1,c2\n{{c2}}{{c1}},{{c1}}{{c1}}\n");
        QStringList warnings;
        const auto filled =
            merge::fill(letter, table, table.rows.first(),
                        merge::matchColumns(DocumentKind::Telegrama, table.header), warnings);
        QCOMPARE(filled->body()->toPlainText(), QString("{{c2}}{{c1}} / {{c1}}{{c1}} / {{otra}}"));
    }

    // A value longer than any box is refused with its line, like the other data-file errors.
    void aHugeValueIsRefused() {
        const QByteArray fits = "Destinatario\n" + QByteArray(4000, 'a') + "\n";
        QCOMPARE(csv::read(fits).rows.first().fields.first().size(), 4000);
        const QByteArray huge = "Destinatario;Nota\nANA;x\nLUIS;" + QByteArray(4001, 'b') + "\n";
        QString message;
        try {
            csv::read(huge);
        } catch (const AppError& error) {
            message = error.message();
        }
        QCOMPARE(message,
                 QString("Línea 3: el valor de «Nota» tiene 4001 caracteres; el máximo es 4000."));
    }

    // The labels the window shows for a column's field.
    void fieldLabels_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::newRow("carta recipient's address")
            << int(DocumentKind::CartaDocumentoCA) << "Edit10"
            << "Destinatario · Domicilio";
        QTest::newRow("carta sender's name") << int(DocumentKind::CartaDocumentoCA) << "Edit2"
                                             << "Remitente · Nombre";
        QTest::newRow("carta lower copy") << int(DocumentKind::CartaDocumentoOCA) << "Edit18"
                                          << "Destinatario · Localidad (copia inferior)";
        QTest::newRow("telegram employer") << int(DocumentKind::Telegrama) << "Edit2"
                                           << "Destinatario · Apellido y nombre o razón social";
        QTest::newRow("telegram worker's DNI") << int(DocumentKind::Telegrama) << "Edit5"
                                               << "Remitente · DNI";
    }
    void fieldLabels() {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, label);
        QCOMPARE(merge::fieldLabel(DocumentKind(kind), field), label);
    }

    void fileNames_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << 7 << 40 << "Pérez Juan"
                               << "007-Pérez Juan.pdf";
        QTest::newRow("unsafe characters") << 12 << 40 << "ACME/Sur: S.A."
                                           << "012-ACME_Sur_ S.A.pdf";
        QTest::newRow("hidden or empty") << 3 << 9 << " ... "
                                         << "003.pdf";
        QTest::newRow("many rows") << 5 << 1500 << "Ana"
                                   << "0005-Ana.pdf";
        // 60 code units at most, never half a character: U+1D400 takes two.
        QTest::newRow("long, a two-unit letter at the cut")
            << 1 << 2 << QString(59, 'a') + QString::fromUtf8("\xF0\x9D\x90\x80") + "b"
            << "001-" + QString(59, 'a') + ".pdf";
        QTest::newRow("long, plain")
            << 1 << 2 << QString(70, 'b') << "001-" + QString(60, 'b') + ".pdf";
    }
    void fileNames() {
        QFETCH(int, row);
        QFETCH(int, rows);
        QFETCH(QString, recipient);
        QFETCH(QString, name);
        QCOMPARE(merge::fileNameFor(row, rows, recipient, "pdf"), name);
    }
};

QTEST_MAIN(TestMerge)
#include "tst_merge.moc"
