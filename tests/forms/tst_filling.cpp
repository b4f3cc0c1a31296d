// Copying a document into its printable form: which memo each field fills, the body, the
// telegram's date, and what happens when the form lacks a memo.
#include "documents/AppError.h"
#include "documents/Document.h"
#include "documents/Rtf.h"
#include "forms/Filling.h"
#include "forms/FitCheck.h"
#include "forms/FormTemplate.h"
#include "forms/TestPage.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

// Lets DocumentKind be a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(DocumentKind)

namespace {

// Every field of the document holds its own name, so each memo shows where it came from.
void fill(Document& document) {
    const DocumentKind kind = document.kind();
    // Each field except the date gets "v" plus its name, so Edit2 holds "vEdit2" and any memo's
    // text names the field it came from.
    for (const QString& name : document.fieldOrder())
        if (name != kDateFieldName)
            document.setText(name, "v" + name);
    // The date is set as a date, not as text. On the telegram, 9 December 2026 must print as
    // "09/12/2026" in RemFecha.
    if (kind == DocumentKind::Telegrama)
        document.setDate(QDate(2026, 12, 9));
    // A cursor made on the body sits at its start, so the body holds exactly this text.
    QTextCursor(document.body()).insertText("Intimo a usted");
}

} // namespace

class TestFilling : public QObject {
    Q_OBJECT
private slots:
    // Which field fills which memo, typed from the fill tables of the forms.
    void everyMemoGetsItsField_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("text");
        // Telegram rows are written out one by one; the memo names are spelled exactly as the form
        // has them, "REmDNI" included.
        const DocumentKind tel = DocumentKind::Telegrama;
        QTest::newRow("tel DestNombre") << tel << "DestNombre"
                                        << "vEdit2";
        QTest::newRow("tel DestRamo") << tel << "DestRamo"
                                      << "vEdit4";
        QTest::newRow("tel DestDomicilio") << tel << "DestDomicilio"
                                           << "vEdit7";
        QTest::newRow("tel DestCodPostal") << tel << "DestCodPostal"
                                           << "vEdit13";
        QTest::newRow("tel DestLocalidad") << tel << "DestLocalidad"
                                           << "vEdit9";
        QTest::newRow("tel DestProvincia") << tel << "DestProvincia"
                                           << "vEdit10";
        QTest::newRow("tel RemNombre") << tel << "RemNombre"
                                       << "vEdit3";
        QTest::newRow("tel REmDNI") << tel << "REmDNI"
                                    << "vEdit5";
        QTest::newRow("tel RemDomicilio") << tel << "RemDomicilio"
                                          << "vEdit8";
        QTest::newRow("tel RemFecha") << tel << "RemFecha"
                                      << "09/12/2026";
        QTest::newRow("tel RemCodPostal") << tel << "RemCodPostal"
                                          << "vEdit6";
        QTest::newRow("tel RemLocalidad") << tel << "RemLocalidad"
                                          << "vEdit11";
        QTest::newRow("tel RemProvincia") << tel << "RemProvincia"
                                          << "vEdit12";
        // Pairs of memo and expected text for a carta: memos ending in T are the upper copy and
        // memos ending in B the lower one. The whole table is reused unchanged for each carta
        // kind.
        const char* carta[][2] = {
            {"RemitenteT", "vEdit2"},      {"RemDomicilioT", "vEdit3"},
            {"RemCodigoT", "vEdit4"},      {"RemLocalidadT", "vEdit5"},
            {"RemProvinciaT", "vEdit6"},   {"DestinatarioT", "vEdit11"},
            {"DestDomicilioT", "vEdit10"}, {"DestCodigoT", "vEdit9"},
            {"DestLocalidadT", "vEdit8"},  {"DestProvinciaT", "vEdit7"},
            {"RemitenteB", "vEdit16"},     {"RemDomicilioB", "vEdit15"},
            {"RemCodigoB", "vEdit14"},     {"RemLocalidadB", "vEdit13"},
            {"RemProvinciaB", "vEdit12"},  {"DestinatarioB", "vEdit21"},
            {"DestDomicilioB", "vEdit20"}, {"DestCodigoB", "vEdit19"},
            {"DestLocalidadB", "vEdit18"}, {"DestProvinciaB", "vEdit17"},
        };
        // Three carta kinds by twenty rows gives sixty rows, each named by its kind and memo so
        // that names stay unique.
        for (DocumentKind kind : {DocumentKind::CartaDocumentoCA, DocumentKind::CartaDocumentoOCA,
                                  DocumentKind::CartaDocumentoAndreani})
            for (const auto& row : carta)
                QTest::addRow("%s %s", qPrintable(kindName(kind)), row[0])
                    << kind << row[0] << row[1];
    }
    void everyMemoGetsItsField() {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, memo);
        QFETCH(QString, text);
        // The lower copy has its own text, as a file may store it.
        Document document(kind);
        fill(document);
        FormTemplate form = FormTemplate::forKind(kind);
        Filling::fillTemplate(form, document);
        // After one fill, the memo must hold exactly its field's text.
        QCOMPARE(form.find(memo)->text, text);
    }

    // The body keeps its text at the kind's printed width: the editor's less 11 units.
    void bodyGoesToTheRichTextAtTheEditorsWidth_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<double>("width");
        // With the width the editor's less 11 units, 718 here means an editor 729 units wide.
        QTest::newRow("telegram") << DocumentKind::Telegrama << 718.0;
        QTest::newRow("Correo Argentino") << DocumentKind::CartaDocumentoCA << 683.0;
        QTest::newRow("OCA") << DocumentKind::CartaDocumentoOCA << 668.0;
        QTest::newRow("Andreani") << DocumentKind::CartaDocumentoAndreani << 726.0;
    }
    void bodyGoesToTheRichTextAtTheEditorsWidth() {
        QFETCH(DocumentKind, kind);
        QFETCH(double, width);
        Document document(kind);
        fill(document);
        FormTemplate form = FormTemplate::forKind(kind);
        // Copied before the fill, so the check can show that only the width changes while Left and
        // Height stay as the form had them.
        const FormObject before = *form.find(u"RTFCarta");
        Filling::fillTemplate(form, document);
        const FormObject* body = form.find(u"RTFCarta");
        QCOMPARE(body->Width, width);
        QCOMPARE(body->Left, before.Left);
        QCOMPARE(body->Height, before.Height);
        QTextDocument printed;
        // The stored RTF is parsed back into a document, and its plain text must be the body that
        // was typed.
        rtf::read(body->rtf, printed);
        QCOMPARE(printed.toPlainText(), QString("Intimo a usted"));
    }

    void telegramDate_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("printed");
        // Day and month are padded to two digits, day first; a null date prints as an empty
        // string.
        QTest::newRow("9 December") << QDate(2026, 12, 9) << "09/12/2026";
        QTest::newRow("1 March") << QDate(2027, 3, 1) << "01/03/2027";
        QTest::newRow("no date") << QDate() << "";
    }
    void telegramDate() {
        QFETCH(QDate, date);
        QFETCH(QString, printed);
        // A default locale with its own date conventions would show in the result if the printed
        // date depended on the locale. The C locale is set back afterwards for the tests that
        // follow.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // the machine's own
        QCOMPARE(Filling::fechaImpresa(date), printed);
        QLocale::setDefault(QLocale::c());
    }

    // A second fill replaces the texts; empty fields give empty memos.
    void aSecondFillReplaces() {
        Document document(DocumentKind::CartaDocumentoCA);
        document.setText("Edit2", "Primero");
        FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
        // After the first fill, RemitenteT holds "Primero". The second fill must clear it rather
        // than keep the old text, and RemitenteB must stay empty too.
        Filling::fillTemplate(form, document);
        document.setText("Edit2", "");
        Filling::fillTemplate(form, document);
        QCOMPARE(form.find(u"RemitenteT")->text, QString());
        QCOMPARE(form.find(u"RemitenteB")->text, QString());
    }

    // Each field's facts as the user and the form meet them: the memo of the form that prints
    // it (typed from the forms' fill tables; the telegram's form spells the DNI's "REmDNI"), the
    // caption the panel's words give it and the words a fit report names it by.
    void everyFieldHasItsFacts_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("fitLabel");
        // Each row gives the field, its memo, the panel's caption and the fit report's label.
        const char* telegram[][4] = {
            {"Edit2", "DestNombre", "Destinatario · Apellido y nombre o razón social",
             "Destinatario, nombre"},
            {"Edit4", "DestRamo", "Destinatario · Ramo o actividad principal",
             "Destinatario, actividad"},
            {"Edit7", "DestDomicilio", "Destinatario · Domicilio laboral",
             "Destinatario, domicilio"},
            {"Edit13", "DestCodPostal", "Destinatario · Cód. postal",
             "Destinatario, código postal"},
            {"Edit9", "DestLocalidad", "Destinatario · Localidad", "Destinatario, localidad"},
            {"Edit10", "DestProvincia", "Destinatario · Provincia", "Destinatario, provincia"},
            {"Edit3", "RemNombre", "Remitente · Apellido y nombre", "Remitente, nombre"},
            {"Edit5", "REmDNI", "Remitente · DNI", "Remitente, DNI"},
            {"RzDateTimeEdit1", "RemFecha", "Remitente · Fecha", "Remitente, fecha"},
            {"Edit8", "RemDomicilio", "Remitente · Domicilio real", "Remitente, domicilio"},
            {"Edit6", "RemCodPostal", "Remitente · Cód. postal", "Remitente, código postal"},
            {"Edit11", "RemLocalidad", "Remitente · Localidad", "Remitente, localidad"},
            {"Edit12", "RemProvincia", "Remitente · Provincia", "Remitente, provincia"},
        };
        for (const auto& row : telegram)
            QTest::addRow("Telegrama %s", row[0])
                << DocumentKind::Telegrama << row[0] << row[1] << row[2] << row[3];
        // The upper copy; each lower one prints in the memo ending in "B" and says so.
        const char* carta[][5] = {
            {"Edit2", "Edit16", "Remitente", "Remitente · Nombre", "Remitente, nombre"},
            {"Edit3", "Edit15", "RemDomicilio", "Remitente · Domicilio", "Remitente, domicilio"},
            {"Edit4", "Edit14", "RemCodigo", "Remitente · Cód postal", "Remitente, código postal"},
            {"Edit5", "Edit13", "RemLocalidad", "Remitente · Localidad", "Remitente, localidad"},
            {"Edit6", "Edit12", "RemProvincia", "Remitente · Provincia", "Remitente, provincia"},
            {"Edit11", "Edit21", "Destinatario", "Destinatario · Nombre", "Destinatario, nombre"},
            {"Edit10", "Edit20", "DestDomicilio", "Destinatario · Domicilio",
             "Destinatario, domicilio"},
            {"Edit9", "Edit19", "DestCodigo", "Destinatario · Cód postal",
             "Destinatario, código postal"},
            {"Edit8", "Edit18", "DestLocalidad", "Destinatario · Localidad",
             "Destinatario, localidad"},
            {"Edit7", "Edit17", "DestProvincia", "Destinatario · Provincia",
             "Destinatario, provincia"},
        };
        // Appended to both the caption and the fit label of every lower-copy field.
        const QString lower = " (copia inferior)";
        // Each row yields two test rows per kind: "Remitente" becomes RemitenteT for Edit2 and
        // RemitenteB for Edit16, with " (copia inferior)" on the second. That gives sixty rows
        // over the three kinds.
        for (DocumentKind kind : {DocumentKind::CartaDocumentoCA, DocumentKind::CartaDocumentoOCA,
                                  DocumentKind::CartaDocumentoAndreani})
            for (const auto& row : carta) {
                const QString memo = QString(row[2]);
                QTest::addRow("%s %s", qPrintable(kindName(kind)), row[0])
                    << kind << row[0] << memo + "T" << row[3] << row[4];
                QTest::addRow("%s %s", qPrintable(kindName(kind)), row[1])
                    << kind << row[1] << memo + "B" << row[3] + lower << row[4] + lower;
            }
    }
    void everyFieldHasItsFacts() {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, field);
        QFETCH(QString, memo);
        QFETCH(QString, caption);
        QFETCH(QString, fitLabel);
        // Returns null for a field the kind does not know, so the QVERIFY below stops before the
        // pointer is used.
        const FieldInfo* info = kindInfo(kind).field(field);
        QVERIFY(info);
        // The side is taken from the caption's first word: "Remitente" means the sender, and every
        // other caption means the recipient.
        QVERIFY(info->side ==
                (caption.startsWith("Remitente") ? FieldSide::Sender : FieldSide::Recipient));
        FormTemplate form = FormTemplate::forKind(kind);
        const FormObject* printed = form.find(info->memo);
        QVERIFY(printed);
        // The object's own Name is compared as well, so the spelling the form uses is checked, not
        // only that find accepted the memo name the field info gives.
        QCOMPARE(printed->Name, memo);
        QVERIFY(printed->kind == ObjectKind::Memo);
        // The mapping must also run backwards, from memo to field.
        QCOMPARE(Filling::fieldOfMemo(kind, memo), field);
        QCOMPARE(fieldCaption(kind, field), caption);
        // The label is looked up by memo alone, with no kind.
        QCOMPARE(FitCheck::labelOf(memo), fitLabel);
    }
    // Every field is in the table above: thirteen on the telegram, twenty on a carta.
    void everyFieldHasAMemo() {
        for (DocumentKind kind : kAllKinds) {
            FormTemplate form = FormTemplate::forKind(kind);
            QStringList memos;
            for (const FieldInfo& field : kindInfo(kind).fields) {
                // The failure message names the field whose memo is missing.
                QVERIFY2(form.find(field.memo), qPrintable(field.name));
                memos << form.find(field.memo)->Name;
            }
            // Duplicates are dropped, so two fields sharing one memo would show up as a count
            // below 13 on the telegram or 20 on a carta.
            memos.removeDuplicates();
            QCOMPARE(memos.size(), kind == DocumentKind::Telegrama ? 13 : 20);
        }
    }

    // The telegram writes the sender's address before the date: a form without the date's memo
    // stops after the address, before the postal code.
    void telegramFillsTheAddressBeforeTheDate() {
        FormTemplate form = FormTemplate::forKind(DocumentKind::Telegrama);
        // Removing RemFecha makes the fill fail at the date's turn.
        form.objects().removeIf([](const FormObject& o) { return o.Name == "RemFecha"; });
        Document document(DocumentKind::Telegrama);
        fill(document);
        // The fill throws, yet the memos written before the date keep their text: RemDomicilio
        // holds vEdit8, while RemCodPostal, which comes after the date, stays empty.
        QVERIFY_THROWS_EXCEPTION(AppError, Filling::fillTemplate(form, document));
        QCOMPARE(form.find(u"RemDomicilio")->text, QString("vEdit8"));
        QCOMPARE(form.find(u"RemCodPostal")->text, QString());
    }

    // A form lacking a memo: the exact message, the memos before it written, no body.
    void missingMemoStopsTheFill() {
        FormTemplate form = FormTemplate::forKind(DocumentKind::Telegrama);
        // DestRamo is filled second on the telegram, right after DestNombre.
        form.objects().removeIf([](const FormObject& o) { return o.Name == "DestRamo"; });
        Document document(DocumentKind::Telegrama);
        fill(document);
        try {
            Filling::fillTemplate(form, document);
            QFAIL("a missing memo must stop the fill");
        } catch (const AppError& e) {
            // The message is compared word for word, naming the missing memo and the form.
            QCOMPARE(e.message(), QString("No hallado DestRamo en frxRptTelegrama"));
        }
        // Only what came before DestRamo is written. The sender's memos come later and stay empty,
        // and the body, which comes after the fields, gets no RTF.
        QCOMPARE(form.find(u"DestNombre")->text, QString("vEdit2"));
        QCOMPARE(form.find(u"RemNombre")->text, QString());
        QVERIFY(form.find(u"RTFCarta")->rtf.isEmpty());
        // A name that is no memo is not found either.
        QVERIFY_THROWS_EXCEPTION(AppError, Filling::BuscaMemo(form, u"RTFCarta"));
        // Asked for "RemDNI", the lookup must return the same object that find gives for "REmDNI",
        // so the difference in case does not stop it.
        QCOMPARE(&Filling::BuscaMemo(form, u"RemDNI"), form.find(u"REmDNI"));
    }

    // The calibration page: each data box outlined where the form puts it, labelled inside,
    // nothing of the drawing or the body, and a ruler of 211 + 298 millimetre ticks.
    void testPageOutlinesTheDataBoxes() {
        FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
        // At 3 cm this is about 37.795 units per centimetre. Moving the box shows that the page
        // follows the form it is given rather than the kind's stock design.
        form.find(u"RemitenteT")->Left = 113.38582677; // 3 cm
        const FormTemplate page = testPageFor(form);
        int boxes = 0, names = 0, ticks = 0, topTicks = 0;
        for (const FormObject& o : page.objects()) {
            QVERIFY(o.visible);
            QVERIFY2(o.Name != "RTFCarta" && o.Name != "Picture1", qPrintable(o.Name));
            if (o.kind == ObjectKind::Shape) {
                ++boxes;
                // chopped(4) drops the "Caja" suffix: "RemitenteTCaja" gives "RemitenteT".
                const FormObject* memo = form.find(o.Name.chopped(4)); // "...Caja"
                QVERIFY(memo);
                QCOMPARE(QRectF(o.Left, o.Top, o.Width, o.Height),
                         QRectF(memo->Left, memo->Top, memo->Width, memo->Height));
            } else if (o.kind == ObjectKind::Memo && o.Tag == 0) {
                ++names;
                // Labelled with its caption and its name, from its box's top-left corner.
                QVERIFY2(o.text.endsWith(" (" + o.Name + ")") && o.text.contains(" · "),
                         qPrintable(o.text));
                const FormObject* memo = form.find(o.Name);
                QVERIFY(memo);
                QCOMPARE(QPointF(o.Left, o.Top), QPointF(memo->Left, memo->Top));
            } else if (o.kind == ObjectKind::Line) {
                ++ticks;
                // A tick counts as a top tick when it starts at the top edge and has zero width.
                topTicks += o.Top == 0 && o.Width == 0;
            }
        }
        // One outlined box and one label for each of the carta's twenty fields.
        QCOMPARE(boxes, 20);
        QCOMPARE(names, 20);
        QCOMPARE(ticks, 211 + 298);
        QCOMPARE(topTicks, 211);
        // The moved box keeps the Left set above, to the last digit.
        QCOMPARE(page.find(u"RemitenteTCaja")->Left, 113.38582677);
    }
};

QTEST_MAIN(TestFilling)
#include "tst_filling.moc"
