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
        QTest::newRow("carta: hints, twice the same, punctuation and accents")
            << int(DocumentKind::CartaDocumentoCA)
            << QStringList{"Remitente",   "DOMICILIO",  "Destinatario", "Domicilio",
                           "Cod. Postal", "cód postal", "Nota"}
            << QStringList{"Edit2", "Edit3", "Edit11", "Edit10", "Edit4", "Edit9", ""};
        QTest::newRow("carta: names, a lower copy by name only")
            << int(DocumentKind::CartaDocumentoOCA) << QStringList{"edit11", "EDIT21", " Edit5 "}
            << QStringList{"Edit11", "Edit21", "Edit5"};
        QTest::newRow("carta: a third 'domicilio' has no field left")
            << int(DocumentKind::CartaDocumentoAndreani)
            << QStringList{"domicilio", "domicilio", "domicilio"}
            << QStringList{"Edit3", "Edit10", ""};
        QTest::newRow("telegram: hints in tab order")
            << int(DocumentKind::Telegrama)
            << QStringList{"Apellido y nombre", "Apellido y nombre", "DNI", "c.p."}
            << QStringList{"Edit2", "Edit3", "Edit5", "Edit13"};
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
        QCOMPARE(filled->text("Edit3"), QString("Mitre 10 Piso 2")); // the sender's, first
        QCOMPARE(filled->text("Edit15"), QString("Mitre 10 Piso 2"));
        QCOMPARE(filled->text("Edit20"), QString("Otra calle 5"));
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
