/*
 * Tests the Document model and the form font setup: font substitution, the per-kind field tables,
 * leading fields that copy their text into a follower, change signals, one-line field text,
 * day-first date parsing and locale-independent date display, and each kind's default body font.
 * Each slot builds its own Document from a DocumentKind, so tests share no document state. The
 * process-wide state they touch is the default QLocale, which the date display test puts back, and
 * the registered form fonts, which each font check registers before use.
 */
#include "documents/Document.h"
#include "documents/Fonts.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

class TestDocument : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a requested family with the family QFontInfo must report once the form fonts
    // are registered. Where a requested family is not installed, the row passes only if
    // registration maps it to the listed face.
    void formFontsResolveToInstalledFaces_data() {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("Tahoma") << "Tahoma"
                                << "Tahoma";
        QTest::newRow("Arial") << "Arial"
                               << "Liberation Sans";
        QTest::newRow("Arial Narrow") << "Arial Narrow"
                                      << "Liberation Sans Narrow";
        QTest::newRow("Roboto") << "Roboto"
                                << "Roboto";
        QTest::newRow("Calibri") << "Calibri"
                                 << "Carlito";
    }
    void formFontsResolveToInstalledFaces() {
        QFETCH(QString, requested);
        QFETCH(QString, resolved);
        // This runs once per data row, so calling it again must leave the earlier substitutions in
        // place.
        registerFormFonts();
        QCOMPARE(QFontInfo(QFont(requested)).family(), resolved);
    }

    void fieldTablesHoldEveryFieldOnce() {
        // The telegram kind has 13 fields and every other kind has 20. Equal sizes, plus each name
        // counting exactly once below, make fieldOrder a reordering of fields with no gaps or
        // repeats.
        for (DocumentKind kind : kAllKinds) {
            const KindInfo& info = kindInfo(kind);
            QCOMPARE(info.fieldOrder.size(), info.fields.size());
            QCOMPARE(info.fieldOrder.size(), kind == DocumentKind::Telegrama ? 13 : 20);
            for (const FieldInfo& field : info.fields)
                QVERIFY2(info.fieldOrder.count(field.name) == 1, qPrintable(field.name));
            // Every leading field comes before the field it leads in the file order.
            for (const FieldInfo& field : info.fields)
                if (!field.leads.isEmpty())
                    QVERIFY(info.fieldOrder.indexOf(field.name) <
                            info.fieldOrder.indexOf(field.leads));
            // kindFromName must invert kindInfo(kind).name, so a kind's name round-trips for each
            // kind in kAllKinds.
            QCOMPARE(kindFromName(info.name), std::optional<DocumentKind>(kind));
        }
        // The date is the telegram's eleventh field (index 10); the positional file tests put
        // their date string on that line.
        QCOMPARE(kindInfo(DocumentKind::Telegrama).fieldOrder.indexOf(kDateFieldName), 10);
    }

    // Bold must look bold on screen and paper: more ink than the regular face, in every face
    // the forms and the body default to.
    void boldLooksBold_data() {
        QTest::addColumn<QString>("family");
        for (const char* family : {"Tahoma", "Arial", "Arial Narrow", "Roboto"})
            QTest::newRow(family) << QString(family);
    }
    void boldLooksBold() {
        QFETCH(QString, family);
        registerFormFonts();
        // ink renders the sample text at 21 px on a white 400x40 image and sums 255 minus the gray
        // value of every pixel. A pure black pixel adds 255 and a white one adds 0, so the sum
        // grows with the ink laid down.
        auto ink = [&](bool bold) {
            QFont font(family);
            font.setPixelSize(21);
            font.setBold(bold);
            QImage image(400, 40, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.drawText(5, 30, "CORREO - VELDORAN");
            painter.end();
            qint64 sum = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    sum += 255 - qGray(image.pixel(x, y));
            return sum;
        };
        // Bold must lay down more than 20% extra ink: a regular sum of 100000 needs a bold sum
        // above 120000. The message shows both sums when it fails.
        QVERIFY2(ink(true) > ink(false) * 1.2,
                 qPrintable(QString("%1 vs %2").arg(ink(true)).arg(ink(false))));
    }

    void leadingFieldWritesThrough() {
        for (DocumentKind kind : {DocumentKind::CartaDocumentoCA, DocumentKind::CartaDocumentoOCA,
                                  DocumentKind::CartaDocumentoAndreani}) {
            // In each of these kinds, setting Edit2 overwrites Edit16 and setting Edit7 overwrites
            // Edit17. Editing the follower leaves the leader alone, and a later change to the
            // leader overwrites the follower's own text again.
            Document doc(kind);
            doc.setText("Edit2", "Juan Pérez");
            QCOMPARE(doc.text("Edit16"), QString("Juan Pérez"));
            doc.setText("Edit16", "J. Pérez");
            QCOMPARE(doc.text("Edit2"), QString("Juan Pérez"));
            doc.setText("Edit2", "Juan A. Pérez");
            QCOMPARE(doc.text("Edit16"), QString("Juan A. Pérez"));
            // Clearing the leader also clears its follower, so an empty value is copied like any
            // other.
            doc.setText("Edit7", "Córdoba");
            doc.setText("Edit7", "");
            QCOMPARE(doc.text("Edit17"), QString());
        }
    }

    void changeNotificationNamesEveryChangedField() {
        Document doc(DocumentKind::CartaDocumentoCA);
        // The spy records each fieldChanged emission; the first argument of each is the field
        // name.
        QSignalSpy spy(&doc, &Document::fieldChanged);
        doc.setText("Edit3", "Av. Siempre Viva 742");
        // One edit to a leading field emits twice, first for the field itself and then for its
        // follower Edit15.
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toString(), QString("Edit3"));
        QCOMPARE(spy.at(1).at(0).toString(), QString("Edit15"));
        doc.setText("Edit3", "Av. Siempre Viva 742");
        QCOMPARE(spy.size(), 2); // no change, no notification
    }

    void fieldsHoldOneLine() {
        Document doc(DocumentKind::Telegrama);
        // Each of CR and LF becomes one space, so "a=b\r\nc" keeps its length as "a=b  c"; the '='
        // stays in the text.
        doc.setText("Edit2", "a=b\r\nc");
        QCOMPARE(doc.text("Edit2"), QString("a=b  c"));
    }

    // Dates are day first, whatever the machine's locale.
    void datesReadDayFirst_data() {
        // The accepted form is day/month/year with one- or two-digit day and month and a two- or
        // four-digit year. Two-digit years fall in 20xx, so 99 gives 2099, and surrounding spaces
        // are trimmed. Invalid dates, other orders, month names and non-ASCII digits give a null
        // QDate.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("dd/MM/yyyy") << "09/12/2026" << QDate(2026, 12, 9);
        QTest::newRow("d/M/yyyy") << "9/12/2026" << QDate(2026, 12, 9);
        QTest::newRow("d/M/yy, Argentina's short format") << "1/3/26" << QDate(2026, 3, 1);
        QTest::newRow("two-digit year 99 is 2099") << "31/12/99" << QDate(2099, 12, 31);
        QTest::newRow("spaces around") << "  5/1/2027 " << QDate(2027, 1, 5);
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("month 13") << "12/13/2026" << QDate();
        QTest::newRow("31 February") << "31/02/2026" << QDate();
        QTest::newRow("English month name") << "12 Dec 2026" << QDate();
        QTest::newRow("ISO order") << "2026-12-09" << QDate();
        QTest::newRow("three-digit year") << "1/1/202" << QDate();
        QTest::newRow("words") << "no es fecha" << QDate();
        QTest::newRow("Arabic-Indic digits") << "٩/١٢/٢٠٢٦" << QDate();
    }
    void datesReadDayFirst() {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        // The same rows go through the static parser and through the telegram's date field, so
        // typing into the field follows the same rules.
        QCOMPARE(Document::parseDate(typed), date);
        Document doc(DocumentKind::Telegrama);
        doc.setText(kDateFieldName, typed);
        QCOMPARE(doc.date(), date);
    }

    void dateShowsAsDdMmYyyyInEveryLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("es_AR") << QLocale(QLocale::Spanish, QLocale::Argentina);
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
    }
    void dateShowsAsDdMmYyyyInEveryLocale() {
        QFETCH(QLocale, locale);
        // The default locale is process-wide. It is put back to the system locale before the
        // comparison, so a failing row cannot leave it changed for later tests.
        QLocale::setDefault(locale);
        Document doc(DocumentKind::Telegrama);
        // A new telegram shows an empty date, not today's.
        QCOMPARE(doc.text(kDateFieldName), QString());
        doc.setDate(QDate(2026, 12, 9));
        const QString shown = doc.text(kDateFieldName);
        QLocale::setDefault(QLocale::system());
        QCOMPARE(shown, QString("09/12/2026"));
    }

    // The body's default family and point size come from the kind at construction: 10 pt for one
    // carta kind and 8 pt for the other.
    void bodyStartsInTheKindsFont() {
        Document carta(DocumentKind::CartaDocumentoCA);
        QCOMPARE(carta.body()->defaultFont().family(), QString("Tahoma"));
        QCOMPARE(carta.body()->defaultFont().pointSize(), 10);
        Document oca(DocumentKind::CartaDocumentoOCA);
        QCOMPARE(oca.body()->defaultFont().family(), QString("Arial"));
        QCOMPARE(oca.body()->defaultFont().pointSize(), 8);
    }
};

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
