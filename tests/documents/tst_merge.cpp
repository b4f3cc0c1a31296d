// Merging a letter with a data file's rows: which column fills which field, the lower copies,
// "{{Header}}" in the body, and the file names of the letters.
#include "documents/Document.h"
#include "documents/WindowsNames.h"
#include "documents/merge/Csv.h"
#include "documents/merge/Merge.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Keeps the column order and gives an empty name for a column that fills no field, so a whole
// header's result compares as one list.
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
        // "Razón Social" and "CP" reach the recipient's name and postal code by other words.
        // "Nota" fills nothing and shows as an empty name.
        QTest::newRow("carta: other names of the recipient")
            << int(DocumentKind::CartaDocumentoOCA) << QStringList{"Razón Social", "CP", "Nota"}
            << QStringList{"Edit11", "Edit9", ""};
        // Case, accents, a trailing dot and surrounding spaces make no difference: " localidad. "
        // still finds Edit8.
        QTest::newRow("carta: nombre, código postal, punctuation and accents")
            << int(DocumentKind::CartaDocumentoAndreani)
            << QStringList{"NOMBRE", "Código Postal", " localidad. "}
            << QStringList{"Edit11", "Edit9", "Edit8"};
        // The expectations give each field to one column at most. "Remitente domicilio" takes
        // Edit3, so "Domicilio del remitente" gets nothing.
        QTest::newRow("carta: the sender's fields by a header that says so")
            << int(DocumentKind::CartaDocumentoCA)
            << QStringList{"Remitente", "Remitente domicilio", "Domicilio del remitente",
                           "Localidad del remitente", "Destinatario domicilio"}
            << QStringList{"Edit2", "Edit3", "", "Edit5", "Edit10"};
        // Field names match themselves regardless of case and outer spaces. EDIT21, a lower copy,
        // is reached only this way in these rows.
        QTest::newRow("carta: names, a lower copy by name only")
            << int(DocumentKind::CartaDocumentoOCA) << QStringList{"edit11", "EDIT21", " Edit3 "}
            << QStringList{"Edit11", "Edit21", "Edit3"};
        // Of three identical headers, the first takes Edit10 and the other two fill nothing.
        QTest::newRow("carta: a second 'domicilio' has no field")
            << int(DocumentKind::CartaDocumentoAndreani)
            << QStringList{"domicilio", "domicilio", "domicilio"} << QStringList{"Edit10", "", ""};
        // On the telegram the same words map elsewhere. The name and address go to the employer's
        // Edit2 and Edit7, while DNI goes to the worker's Edit5.
        QTest::newRow("telegram: the employer's, and the worker's DNI")
            << int(DocumentKind::Telegrama)
            << QStringList{"Apellido y nombre", "Domicilio", "DNI", "c.p.", "Localidad"}
            << QStringList{"Edit2", "Edit7", "Edit5", "Edit13", "Edit9"};
        // Sender headers reach the worker's boxes. "Ramo" still goes to Edit4, which the recipient
        // list further down counts as the employer's.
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
        // The letter holds only a saved sender name. The table brings the recipient's name, an
        // address with a line break, and a column of its own for the lower address copy Edit20.
        Document letter(DocumentKind::CartaDocumentoCA);
        letter.setText("Edit2", "ESTUDIO LOPEZ");
        // The quoted Domicilio value spans the line break, so the table has one data row, not two.
        const csv::Table table = csv::read("Destinatario;Edit20;Domicilio\n"
                                           "ANA GOMEZ;Otra calle 5;\"Mitre 10\nPiso 2\"\n");
        const auto columns = merge::matchColumns(DocumentKind::CartaDocumentoCA, table.header);
        QStringList warnings;
        const auto filled =
            merge::fill(letter, table.header, table.rows.first(), columns, warnings);
        QCOMPARE(filled->text("Edit2"), QString("ESTUDIO LOPEZ"));
        // Edit16 is in no column: the letter's own Edit2 fills its lower copy as well.
        QCOMPARE(filled->text("Edit16"), QString("ESTUDIO LOPEZ"));
        QCOMPARE(filled->text("Edit11"), QString("ANA GOMEZ"));
        QCOMPARE(filled->text("Edit21"), QString("ANA GOMEZ"));
        QCOMPARE(filled->text("Edit10"), QString("Mitre 10 Piso 2")); // the recipient's
        QCOMPARE(filled->text("Edit20"), QString("Otra calle 5"));    // its own column
        QCOMPARE(filled->text("Edit3"), QString());
        QCOMPARE(filled->text("Edit15"), QString());
        // The warning numbers the row from 1 and names the column by its header.
        QCOMPARE(warnings,
                 QStringList{"Fila 1: «Domicilio» tiene saltos de línea; van como espacios."});
        QCOMPARE(merge::recipientOf(*filled), QString("ANA GOMEZ"));
        // fill returns a separate document, so the source letter keeps its empty recipient.
        QCOMPARE(letter.text("Edit11"), QString()); // the letter itself is untouched
    }

    // The recipient is the row's alone: a recipient's field that no column fills is empty on
    // every letter, never the recipient saved in the letter, and said once; the sender stays
    // the letter's.
    void theRecipientIsTheRowsAlone_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("filled"); // "field=value": the recipient's fields filled
        QTest::addColumn<QString>("unfilled");
        // With no Provincia column, Edit7 and Edit17 end up empty, and the notice names one field
        // with the singular "Queda vacío".
        QTest::newRow("carta without a province")
            << int(DocumentKind::CartaDocumentoCA)
            << QByteArray("Destinatario;Domicilio;Cód postal;Localidad\nANA;Mitre 1;2000;Rosario\n")
            << QStringList{"Edit11=ANA", "Edit21=ANA",  "Edit10=Mitre 1", "Edit20=Mitre 1",
                           "Edit9=2000", "Edit19=2000", "Edit8=Rosario",  "Edit18=Rosario"}
            << "Ninguna columna llena: Destinatario · Provincia. Queda vacío en cada carta.";
        // Only the name matches. Four recipient fields go unfilled, so the notice lists them
        // joined by commas and switches to the plural.
        QTest::newRow("carta with a name alone")
            << int(DocumentKind::CartaDocumentoOCA) << QByteArray("Nombre;Nota\nANA;x\n")
            << QStringList{"Edit11=ANA", "Edit21=ANA"}
            << "Ninguna columna llena: Destinatario · Domicilio, Destinatario · Cód postal, "
               "Destinatario · Localidad, Destinatario · Provincia. Quedan vacíos en cada carta.";
        // Edit17 takes its own column's "SANTA FE" rather than a copy of Edit7. With every
        // recipient field filled, the notice is empty.
        QTest::newRow("carta, a lower copy's own column")
            << int(DocumentKind::CartaDocumentoAndreani)
            << QByteArray("Destinatario;Domicilio;CP;Localidad;Provincia;Edit17\n"
                          "ANA;Mitre 1;2000;Rosario;Santa Fe;SANTA FE\n")
            << QStringList{"Edit11=ANA",     "Edit21=ANA",     "Edit10=Mitre 1", "Edit20=Mitre 1",
                           "Edit9=2000",     "Edit19=2000",    "Edit8=Rosario",  "Edit18=Rosario",
                           "Edit7=Santa Fe", "Edit17=SANTA FE"}
            << "";
        // Edit4 and Edit13 get no column, so they are the two the notice names.
        QTest::newRow("telegram: the employer's line of business and postal code")
            << int(DocumentKind::Telegrama)
            << QByteArray("Empleador;Domicilio;Localidad;Provincia\nACME SA;Ruta 3;Tandil;Bs As\n")
            << QStringList{"Edit2=ACME SA", "Edit7=Ruta 3", "Edit9=Tandil", "Edit10=Bs As"}
            << "Ninguna columna llena: Destinatario · Ramo o actividad principal, Destinatario · "
               "Cód. postal. Quedan vacíos en cada carta.";
    }
    void theRecipientIsTheRowsAlone() {
        QFETCH(int, kind);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, filled);
        QFETCH(QString, unfilled);
        // The recipient's boxes on the forms: the employer's on the telegram, the right-hand
        // block and its lower copy on a carta.
        const QStringList recipientFields =
            DocumentKind(kind) == DocumentKind::Telegrama
                ? QStringList{"Edit2", "Edit4", "Edit7", "Edit13", "Edit9", "Edit10"}
                : QStringList{"Edit7",  "Edit8",  "Edit9",  "Edit10", "Edit11",
                              "Edit17", "Edit18", "Edit19", "Edit20", "Edit21"};
        // Every field but the date gets a distinct saved value, so each check below can tell a
        // kept value from a replaced or cleared one.
        Document letter{DocumentKind(kind)};
        for (const QString& field : letter.fieldOrder())
            if (field != kDateFieldName)
                letter.setText(field, "guardado " + field);
        const csv::Table table = csv::read(data);
        const auto columns = merge::matchColumns(DocumentKind(kind), table.header);
        QStringList warnings;
        const auto merged =
            merge::fill(letter, table.header, table.rows.first(), columns, warnings);
        QMap<QString, QString> expected;
        // section('=', 1) keeps everything after the first '=', so a value may itself contain one.
        for (const QString& pair : filled)
            expected.insert(pair.section('=', 0, 0), pair.section('=', 1));
        for (const QString& field : letter.fieldOrder()) {
            if (field == kDateFieldName)
                continue;
            // A value from the row wins. Failing that, a recipient's field must be empty rather
            // than the saved one, and any other field keeps "guardado" plus its name. For Edit7 on
            // a carta without Provincia, that gives the empty string.
            const QString want = expected.contains(field)          ? expected.value(field)
                                 : recipientFields.contains(field) ? QString()
                                                                   : "guardado " + field;
            QVERIFY2(merged->text(field) == want,
                     qPrintable(field + ": " + merged->text(field) + " instead of " + want));
        }
        QCOMPARE(merge::unfilledNotice(DocumentKind(kind), columns), unfilled);
    }

    // A row makes no letter when blank, or without the recipient's name, or without the
    // address or locality a column gives the others; a field no column fills is no row's
    // fault (it is said once for all).
    void rowProblems_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("problem");
        const int carta = int(DocumentKind::CartaDocumentoCA);
        // The Nota column lets a row be non-blank while lacking everything the letter needs.
        const QByteArray header = "Destinatario;Domicilio;Localidad;Nota\n";
        QTest::newRow("complete") << carta << header + "ANA;Mitre 1;Rosario;x\n"
                                  << "";
        // A value of spaces counts as blank, so this row is "fila vacía" and not a list of missing
        // fields.
        QTest::newRow("blank") << carta << header + " ;;;\n"
                               << "fila vacía";
        QTest::newRow("no name") << carta << header + ";Mitre 1;Rosario;x\n"
                                 << "sin destinatario";
        QTest::newRow("no address") << carta << header + "ANA; ;Rosario;x\n"
                                    << "sin domicilio";
        QTest::newRow("no locality") << carta << header + "ANA;Mitre 1;;x\n"
                                     << "sin localidad";
        // Every missing field is listed, joined by commas, in the order name, address, locality.
        QTest::newRow("nothing but a note") << carta << header + ";;;x\n"
                                            << "sin destinatario, sin domicilio, sin localidad";
        // With no Domicilio column at all, the address is the notice's concern and not this row's,
        // so no problem is reported.
        QTest::newRow("no address column")
            << carta << QByteArray("Destinatario;Localidad\nANA;Rosario\n") << "";
        QTest::newRow("telegram without the employer's address")
            << int(DocumentKind::Telegrama) << QByteArray("Empleador;Domicilio\nACME;\n")
            << "sin domicilio";
    }
    void rowProblems() {
        QFETCH(int, kind);
        QFETCH(QByteArray, data);
        QFETCH(QString, problem);
        // The letter's saved recipient never stands in for the row's.
        Document letter{DocumentKind(kind)};
        const bool telegram = DocumentKind(kind) == DocumentKind::Telegrama;
        // The saved name, address and locality are all filled, so any "sin …" that still appears
        // must come from the row.
        letter.setText(telegram ? "Edit2" : "Edit11", "JUAN PEREZ");
        letter.setText(telegram ? "Edit7" : "Edit10", "Sarmiento 5");
        letter.setText(telegram ? "Edit9" : "Edit8", "Ushuaia");
        const csv::Table table = csv::read(data);
        const auto columns = merge::matchColumns(DocumentKind(kind), table.header);
        QStringList warnings;
        const auto merged =
            merge::fill(letter, table.header, table.rows.first(), columns, warnings);
        QCOMPARE(merge::rowProblem(table.rows.first(), *merged, columns), problem);
    }

    // A body that names the recipient saved in the letter would name that one person on
    // every letter: said, with the placeholder of the column that fills the name.
    void aBodyNamingItsRecipientIsWarnedOf_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("warning");
        const int carta = int(DocumentKind::CartaDocumentoOCA);
        // %1 is the saved name as written in the letter. %2 is the placeholder of the column that
        // fills the name, or a general instruction when none does.
        const QString said = "El texto nombra a «%1», el destinatario guardado en la carta: "
                             "todas las cartas nombrarían a la misma persona. Escriba en su "
                             "lugar %2.";
        // Case and accents are ignored, so "Juan Pérez" is found in "JUAN PEREZ". The warning
        // quotes the saved spelling.
        QTest::newRow("other case and accents")
            << carta << "Juan Pérez"
            << "Intimo a JUAN PEREZ a presentarse."
            << "Apellido y Nombre;Domicilio" << said.arg("Juan Pérez", "{{Apellido y Nombre}}");
        // Punctuation is ignored too: "ACME S.A." matches "Acme s.a.,", and the placeholder is the
        // telegram's Empleador column.
        QTest::newRow("the telegram's employer, with punctuation")
            << int(DocumentKind::Telegrama) << "ACME S.A."
            << "Intimo a Acme s.a., con domicilio"
            << "Empleador" << said.arg("ACME S.A.", "{{Empleador}}");
        QTest::newRow("no column fills the name")
            << carta << "ANA"
            << "Sra. Ana:"
            << "Nota" << said.arg("ANA", "{{…}} con el encabezado de la columna del destinatario");
        // "ANA" at the start of "analizar" or inside "ANALIA" is not the name, so nothing is said.
        QTest::newRow("part of a word only") << carta << "ANA"
                                             << "Al analizar a ANALIA"
                                             << "Destinatario"
                                             << "";
        // The name appears only as a placeholder, which is what the warning asks for.
        QTest::newRow("in a placeholder only") << carta << "Ana"
                                               << "Sra. {{ANA}}:"
                                               << "ANA"
                                               << "";
        // A saved recipient of spaces alone is no name, so no warning is given.
        QTest::newRow("no saved recipient") << carta << " "
                                            << "Sra. Ana:"
                                            << "Destinatario"
                                            << "";
    }
    void aBodyNamingItsRecipientIsWarnedOf() {
        QFETCH(int, kind);
        QFETCH(QString, saved);
        QFETCH(QString, body);
        QFETCH(QString, header);
        QFETCH(QString, warning);
        Document letter{DocumentKind(kind)};
        letter.setText(DocumentKind(kind) == DocumentKind::Telegrama ? "Edit2" : "Edit11", saved);
        QTextCursor(letter.body()).insertText(body);
        const auto columns = merge::matchColumns(DocumentKind(kind), header.split(';'));
        QCOMPARE(merge::namesItsRecipient(letter, columns), warning);
    }

    // "{{Nombre}}" takes the row's value in the placeholder's format; the text around keeps
    // its own.
    void placeholdersKeepTheirFormatting() {
        Document letter(DocumentKind::Telegrama);
        QTextCursor cursor(letter.body());
        QTextCharFormat plain, bold, italic;
        bold.setFontWeight(QFont::Bold);
        italic.setFontItalic(true);
        // Three runs in three formats: the second is a placeholder alone, and the third has a
        // placeholder inside its text.
        cursor.insertText("Sr. ", plain);
        cursor.insertText("{{Nombre}}", bold);
        cursor.insertText(" de {{Ciudad}}: intimo", italic);
        // This data file uses commas, and both headers still become columns.
        const csv::Table table = csv::read("Nombre,Ciudad\nJUAN PEREZ,Rosario\n");
        QStringList warnings;
        const auto filled =
            merge::fill(letter, table.header, table.rows.first(),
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
        // Exactly three runs are expected, so the italic run, with "Rosario" put inside it, must
        // come out as one fragment in its one format.
        QCOMPARE(runs, (QList<std::pair<QString, int>>{
                           {"Sr. ", 0}, {"JUAN PEREZ", 1}, {" de Rosario: intimo", 2}}));
        QVERIFY(warnings.isEmpty());
    }

    // A value holding a placeholder is not expanded again: one pass over the body, all
    // columns at once. An unknown placeholder stays as it is.
    void aValueIsNeverExpandedAgain() {
        Document letter(DocumentKind::Telegrama);
        QTextCursor(letter.body()).insertText("{{c1}} / {{c2}} / {{otra}}");
        // c1's value holds {{c2}}{{c1}} and c2's holds {{c1}}{{c1}}. Replacing one column after
        // another would expand text already inserted, so the literal output shows a single pass.
        const csv::Table table = csv::read("c1,c2\n{{c2}}{{c1}},{{c1}}{{c1}}\n");
        QStringList warnings;
        const auto filled =
            merge::fill(letter, table.header, table.rows.first(),
                        merge::matchColumns(DocumentKind::Telegrama, table.header), warnings);
        QCOMPARE(filled->body()->toPlainText(), QString("{{c2}}{{c1}} / {{c1}}{{c1}} / {{otra}}"));
    }

    // A value longer than any box is refused with its line, like the other data-file errors.
    void aHugeValueIsRefused() {
        // A value of exactly 4,000 characters is read whole.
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
        // A label joins the side of the form and the box with " · ". A lower copy adds "(copia
        // inferior)".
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
        // The row number is zero-padded to at least three digits, or to as many as the row count
        // has: 40 rows give 007, and 1,500 give 0005.
        QTest::newRow("plain") << 7 << 40 << "Pérez Juan"
                               << "007-Pérez Juan.pdf";
        // '/' and ':' become '_', while dots and spaces inside the name stay.
        QTest::newRow("unsafe characters") << 12 << 40 << "ACME/Sur: S.A."
                                           << "012-ACME_Sur_ S.A.pdf";
        // A recipient of dots and spaces leaves no name part, so the file is the number alone.
        QTest::newRow("hidden or empty") << 3 << 9 << " ... "
                                         << "003.pdf";
        // A recipient named as a Windows device, or with characters Windows forbids, still
        // makes a name Windows takes as a file.
        QTest::newRow("device name") << 4 << 9 << "Con"
                                     << "004-Con.pdf";
        // The number goes in front and the recipient's own dot and extension are kept.
        QTest::newRow("device name with extension") << 4 << 9 << "NUL.txt"
                                                    << "004-NUL.txt.pdf";
        // Each of the nine forbidden characters becomes '_'.
        QTest::newRow("characters Windows forbids") << 8 << 9 << "a<b>c:d\"e/f\\g|h?i*j"
                                                    << "008-a_b_c_d_e_f_g_h_i_j.pdf";
        // Trailing spaces and dots are trimmed, so "Pérez S.A. " ends at "S.A".
        QTest::newRow("trailing dot and space") << 2 << 9 << "Pérez S.A. "
                                                << "002-Pérez S.A.pdf";
        QTest::newRow("many rows") << 5 << 1500 << "Ana"
                                   << "0005-Ana.pdf";
        // 60 code units at most, never half a character: U+1D400 takes two.
        QTest::newRow("long, a two-unit letter at the cut")
            << 1 << 2 << QString(59, 'a') + QString::fromUtf8("\xF0\x9D\x90\x80") + "b"
            << "001-" + QString(59, 'a') + ".pdf";
        // Seventy letters are cut to sixty after the number.
        QTest::newRow("long, plain")
            << 1 << 2 << QString(70, 'b') << "001-" + QString(60, 'b') + ".pdf";
    }
    void fileNames() {
        QFETCH(int, row);
        QFETCH(int, rows);
        QFETCH(QString, recipient);
        QFETCH(QString, name);
        // `rows` only sets the width of the number, and the extension is passed without its dot.
        QCOMPARE(merge::fileNameFor(row, rows, recipient, "pdf"), name);
        // Every expected name must also pass the WindowsNames check, so no row can expect a name
        // Windows refuses.
        QVERIFY(!WindowsNames::unusable(name));
    }
};

QTEST_MAIN(TestMerge)
#include "tst_merge.moc"
