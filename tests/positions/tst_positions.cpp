// The field positions: the store, loading, saving, restoring, applying and "Copia Reg",
// against the default positions the forms are designed with and a store in a scratch file.
#include "documents/AppError.h"
#include "forms/FormTemplate.h"
#include "forms/Units.h"
#include "positions/FieldPositions.h"
#include "positions/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

// One expected default per field: the form kind and field name as text, then left and top in
// report units and the same two values in centimetres rounded to two decimals. The pairs give
// about 37.795 units per centimetre, for example 1.10 cm → 41.57480315.
struct DefaultRow {
    const char* kind;
    const char* campo;
    double leftUnits, topUnits, leftCm, topCm;
};

// Each form's default positions: report units and the centimetres the dialog shows.
const DefaultRow kDefaults[] = {
    {"Telegrama", "DestCodPostal", 287.24409449, 211.65354331, 7.60, 5.60},
    {"Telegrama", "DestDomicilio", 41.57480315, 211.65354331, 1.10, 5.60},
    {"Telegrama", "DestLocalidad", 41.57480315, 249.4488189, 1.10, 6.60},
    {"Telegrama", "DestNombre", 41.57480315, 139.84261, 1.10, 3.70},
    {"Telegrama", "DestProvincia", 287.24415307, 249.4488189, 7.60, 6.60},
    {"Telegrama", "DestRamo", 41.57480315, 179.41744, 1.10, 4.75},
    {"Telegrama", "RemCodPostal", 660.28348409, 211.65354331, 17.47, 5.60},
    {"Telegrama", "REmDNI", 414.61417323, 179.52755906, 10.97, 4.75},
    {"Telegrama", "RemDomicilio", 414.61417323, 211.65354331, 10.97, 5.60},
    {"Telegrama", "RemFecha", 660.28348409, 179.52755906, 17.47, 4.75},
    {"Telegrama", "RemLocalidad", 414.61417323, 249.4488189, 10.97, 6.60},
    {"Telegrama", "RemNombre", 414.61417323, 139.84251969, 10.97, 3.70},
    {"Telegrama", "RemProvincia", 660.28352315, 249.4488189, 17.47, 6.60},
    {"CartaDocumentoCA", "DestCodigoB", 413.85826772, 570.70866142, 10.95, 15.10},
    {"CartaDocumentoCA", "DestCodigoT", 413.85826772, 217.322834645669, 10.95, 5.75},
    {"CartaDocumentoCA", "DestDomicilioB", 413.85826772, 536.69291339, 10.95, 14.20},
    {"CartaDocumentoCA", "DestDomicilioT", 413.85826772, 183.30708661, 10.95, 4.85},
    {"CartaDocumentoCA", "DestinatarioB", 413.85826772, 498.8976378, 10.95, 13.20},
    {"CartaDocumentoCA", "DestinatarioT", 413.85826772, 151.18110236, 10.95, 4.00},
    {"CartaDocumentoCA", "DestLocalidadB", 523.46456693, 570.70866142, 13.85, 15.10},
    {"CartaDocumentoCA", "DestLocalidadT", 523.46456693, 217.32283465, 13.85, 5.75},
    {"CartaDocumentoCA", "DestProvinciaB", 640.62992126, 570.70866142, 16.95, 15.10},
    {"CartaDocumentoCA", "DestProvinciaT", 640.62992126, 217.32283465, 16.95, 5.75},
    {"CartaDocumentoCA", "RemCodigoB", 94.48818898, 570.70866142, 2.50, 15.10},
    {"CartaDocumentoCA", "RemCodigoT", 94.48818898, 217.322834645669, 2.50, 5.75},
    {"CartaDocumentoCA", "RemDomicilioB", 94.48818898, 536.69291339, 2.50, 14.20},
    {"CartaDocumentoCA", "RemDomicilioT", 94.48818898, 183.30708661, 2.50, 4.85},
    {"CartaDocumentoCA", "RemitenteB", 94.48818898, 498.8976378, 2.50, 13.20},
    {"CartaDocumentoCA", "RemitenteT", 94.48818898, 151.18110236, 2.50, 4.00},
    {"CartaDocumentoCA", "RemLocalidadB", 205.98425197, 570.70866142, 5.45, 15.10},
    {"CartaDocumentoCA", "RemLocalidadT", 205.98425197, 217.32283465, 5.45, 5.75},
    {"CartaDocumentoCA", "RemProvinciaB", 319.37007874, 570.70866142, 8.45, 15.10},
    {"CartaDocumentoCA", "RemProvinciaT", 319.37007874, 217.32283465, 8.45, 5.75},
    {"CartaDocumentoOCA", "DestCodigoB", 434.64566929, 443.71651591, 11.50, 11.74},
    {"CartaDocumentoOCA", "DestCodigoT", 434.64566929, 139.84250748, 11.50, 3.70},
    {"CartaDocumentoOCA", "DestDomicilioB", 434.64566929, 410.07872063, 11.50, 10.85},
    {"CartaDocumentoOCA", "DestDomicilioT", 434.64566929, 109.60628701, 11.50, 2.90},
    {"CartaDocumentoOCA", "DestinatarioB", 434.64566929, 376.0629726, 11.50, 9.95},
    {"CartaDocumentoOCA", "DestinatarioT", 434.64566929, 75.59053898, 11.50, 2.00},
    {"CartaDocumentoOCA", "DestLocalidadB", 548.03149606, 443.71651591, 14.50, 11.74},
    {"CartaDocumentoOCA", "DestLocalidadT", 548.03149606, 139.84250748, 14.50, 3.70},
    {"CartaDocumentoOCA", "DestProvinciaB", 661.41732283, 443.71651591, 17.50, 11.74},
    {"CartaDocumentoOCA", "DestProvinciaT", 661.41732283, 139.84250748, 17.50, 3.70},
    {"CartaDocumentoOCA", "RemCodigoB", 45.35433071, 447.49604591, 1.20, 11.84},
    {"CartaDocumentoOCA", "RemCodigoT", 45.35433803, 139.84250748, 1.20, 3.70},
    {"CartaDocumentoOCA", "RemDomicilioB", 45.35433071, 413.85825063, 1.20, 10.95},
    {"CartaDocumentoOCA", "RemDomicilioT", 45.35433803, 109.60628701, 1.20, 2.90},
    {"CartaDocumentoOCA", "RemitenteB", 45.35433071, 379.8425026, 1.20, 10.05},
    {"CartaDocumentoOCA", "RemitenteT", 45.35433803, 75.59053898, 1.20, 2.00},
    {"CartaDocumentoOCA", "RemLocalidadB", 158.74015748, 447.49604591, 4.20, 11.84},
    {"CartaDocumentoOCA", "RemLocalidadT", 158.74015748, 139.84250748, 4.20, 3.70},
    {"CartaDocumentoOCA", "RemProvinciaB", 272.12598425, 447.49604591, 7.20, 11.84},
    {"CartaDocumentoOCA", "RemProvinciaT", 272.12598425, 139.84250748, 7.20, 3.70},
    {"CartaDocumentoAndreani", "DestCodigoB", 423.30708661, 449.76377953, 11.20, 11.90},
    {"CartaDocumentoAndreani", "DestCodigoT", 423.30708661, 170.07874016, 11.20, 4.50},
    {"CartaDocumentoAndreani", "DestDomicilioB", 423.30708661, 419.52755906, 11.20, 11.10},
    {"CartaDocumentoAndreani", "DestDomicilioT", 423.307086614173, 139.84251969, 11.20, 3.70},
    {"CartaDocumentoAndreani", "DestinatarioB", 423.30708661, 381.73228346, 11.20, 10.10},
    {"CartaDocumentoAndreani", "DestinatarioT", 423.30708661, 102.04724409, 11.20, 2.70},
    {"CartaDocumentoAndreani", "DestLocalidadB", 528.26772142, 449.76377953, 13.98, 11.90},
    {"CartaDocumentoAndreani", "DestLocalidadT", 528.26778, 170.07874016, 13.98, 4.50},
    {"CartaDocumentoAndreani", "DestProvinciaB", 623.62207165, 449.76377953, 16.50, 11.90},
    {"CartaDocumentoAndreani", "DestProvinciaT", 623.62207165, 170.07874016, 16.50, 4.50},
    {"CartaDocumentoAndreani", "RemCodigoB", 30.23622047, 449.76377953, 0.80, 11.90},
    {"CartaDocumentoAndreani", "RemCodigoT", 30.23622047, 170.07874016, 0.80, 4.50},
    {"CartaDocumentoAndreani", "RemDomicilioB", 30.23622047, 419.52755906, 0.80, 11.10},
    {"CartaDocumentoAndreani", "RemDomicilioT", 30.23622047, 139.84251969, 0.80, 3.70},
    {"CartaDocumentoAndreani", "RemitenteB", 30.23622047, 381.73228346, 0.80, 10.10},
    {"CartaDocumentoAndreani", "RemitenteT", 30.23622047, 102.04724409, 0.80, 2.70},
    {"CartaDocumentoAndreani", "RemLocalidadB", 124.72440945, 449.76377953, 3.30, 11.90},
    {"CartaDocumentoAndreani", "RemLocalidadT", 124.72440945, 170.07874016, 3.30, 4.50},
    {"CartaDocumentoAndreani", "RemProvinciaB", 241.77951535, 449.76377953, 6.40, 11.90},
    {"CartaDocumentoAndreani", "RemProvinciaT", 241.77951535, 170.07874016, 6.40, 4.50},
};

// Maps a kind name from kDefaults back to its DocumentKind by comparing it with kindName of each
// member of kAllKinds.
DocumentKind kindNamed(const QString& name) {
    for (DocumentKind kind : kAllKinds)
        if (kindName(kind) == name)
            return kind;
    // A name that matches no kind ends the test run here instead of returning a kind.
    qFatal("unknown kind");
}

// A store of its own in a scratch folder, and the four tables loaded from it.
struct Fixture {
    // Each Fixture gets its own temporary folder, which QTemporaryDir removes when destroyed, so
    // no test sees another test's store.
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir must stay above file and file above
    // store: the path needs the folder, and the store needs the path.
    QString file = dir.filePath("VELDORAN.conf");
    SettingsStore store{file};
    // tables[i] belongs to forms[i]. The forms are listed in their own order, so callers should
    // look tables up through table(kind) rather than by index.
    FieldPositionTable tables[4];
    FormTemplate forms[4] = {FormTemplate::forKind(DocumentKind::CartaDocumentoCA),
                             FormTemplate::forKind(DocumentKind::Telegrama),
                             FormTemplate::forKind(DocumentKind::CartaDocumentoOCA),
                             FormTemplate::forKind(DocumentKind::CartaDocumentoAndreani)};

    // Fills every table from the store. Calling it again after saveAll rereads what was saved, and
    // editsAreStoredInReportUnits relies on that.
    void loadAll() {
        for (int i = 0; i < 4; ++i)
            FieldPositions::LevantaMargenes(forms[i], store, tables[i]);
    }
    // Saves all four tables in one call, each paired with its form's kind. The pointers refer to
    // the Fixture's own tables, so they stay valid for the whole call.
    void saveAll() {
        FieldPositions::SalvaMargenes(store, {{forms[0].kind, &tables[0]},
                                              {forms[1].kind, &tables[1]},
                                              {forms[2].kind, &tables[2]},
                                              {forms[3].kind, &tables[3]}});
    }
    // Finds the table by comparing kinds, so it does not depend on where each form sits in the
    // array.
    FieldPositionTable& table(DocumentKind kind) {
        for (int i = 0; i < 4; ++i)
            if (forms[i].kind == kind)
                return tables[i];
        qFatal("unknown kind");
    }
    // Returns the index of the field's row in the table's sorted rows, or -1 when the field is
    // absent.
    int row(DocumentKind kind, const QString& campo) {
        const auto& rows = table(kind).rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].campo == campo)
                return i;
        return -1;
    }
    // Opens the file with a separate QSettings in INI format, so the count covers only what
    // reached the file, whatever the store holds in memory.
    QStringList storedKeys() {
        QSettings raw(file, QSettings::IniFormat);
        return raw.allKeys();
    }
};

} // namespace

// Each private slot is run as a test function; the _data slots feed rows to the slot of the same
// name without the suffix.
class TestPositions : public QObject {
    Q_OBJECT
private slots:
    // Several tests set the default locale, and the Fixture tables format and parse with it.
    // Resetting to C after each test keeps one test's locale from changing how the next one reads
    // "3,25" or shows "16,95".
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Every path starts with the segment "Telegrama", even for a CA field, then the kind name,
    // then the field with _izq for the left or _tope for the top. The field's capitals are kept as
    // given, as in "REmDNI".
    void keyPaths() {
        QCOMPARE(FieldPositions::leftKeyPath(DocumentKind::CartaDocumentoCA, "RemitenteT"),
                 QString("Telegrama\\CartaDocumentoCA\\RemitenteT_izq"));
        QCOMPARE(FieldPositions::topKeyPath(DocumentKind::Telegrama, "REmDNI"),
                 QString("Telegrama\\Telegrama\\REmDNI_tope"));
    }

    // An empty store: each table shows the default positions, in centimetres.
    void emptyStoreShowsTheDefaults() {
        // No value is written beforehand, so LevantaMargenes can only take positions from the form
        // designs.
        Fixture f;
        f.loadAll();
        int rows = 0;
        for (const DefaultRow& d : kDefaults) {
            const DocumentKind kind = kindNamed(d.kind);
            const int at = f.row(kind, d.campo);
            QVERIFY2(at >= 0, d.campo);
            const FieldPositionTable::Row& row = f.table(kind).rows()[at];
            // posicion holds the left and ancho holds the top, both in centimetres. The tolerance
            // of 0.005 allows for kDefaults' two-decimal rounding.
            QVERIFY2(std::abs(row.posicion - d.leftCm) < 0.005, d.campo);
            QVERIFY2(std::abs(row.ancho - d.topCm) < 0.005, d.campo);
            // Converting back gives the design units within 1e-8, so the table keeps the unrounded
            // centimetres and not the two digits shown. For example, 287.24409449 and 287.24415307
            // both show as 7.60 but convert back separately.
            QVERIFY2(std::abs(units::fromCentimetres(row.posicion) - d.leftUnits) < 1e-8, d.campo);
            QVERIFY2(std::abs(units::fromCentimetres(row.ancho) - d.topUnits) < 1e-8, d.campo);
            ++rows;
        }
        // 13 telegram fields and 20 for each of the three cartas make 73 rows. Each row has a left
        // and a top, hence the 146 keys expected elsewhere.
        QCOMPARE(rows, 13 + 20 + 20 + 20);
        QCOMPARE(f.table(DocumentKind::Telegrama).rowCount(), 13);
        QCOMPARE(f.table(DocumentKind::CartaDocumentoOCA).rowCount(), 20);
        QVERIFY(f.storedKeys().isEmpty()); // loading never writes
    }

    // Writing one kind's defaults stores exactly its design positions.
    void defaultsWrittenAreTheForms() {
        Fixture f;
        for (DocumentKind kind : kAllKinds)
            FieldPositions::FijaMargenes(kind, f.store);
        // FijaMargenes for all four kinds writes 73 fields × 2 = 146 values, and no others.
        QCOMPARE(f.storedKeys().size(), 146);
        for (const DefaultRow& d : kDefaults) {
            const DocumentKind kind = kindNamed(d.kind);
            // The default of -1 is returned for a missing key; no expected left or top equals it,
            // so an unwritten key fails the comparison.
            const double left = f.store.ReadFloat(FieldPositions::leftKeyPath(kind, d.campo), -1);
            const double top = f.store.ReadFloat(FieldPositions::topKeyPath(kind, d.campo), -1);
            QVERIFY2(std::abs(left - d.leftUnits) < 1e-8, d.campo);
            QVERIFY2(std::abs(top - d.topUnits) < 1e-8, d.campo);
        }
    }

    // Rows are ordered without regard to case: "remcodpostal" < "remdni" < "remdomicilio". Ordered
    // by case, the capital E would put "REmDNI" before every "Rem..." name, and both checks below
    // would fail.
    void rowsSortWithoutRegardToCase() {
        Fixture f;
        f.loadAll();
        QStringList names;
        for (const auto& row : f.table(DocumentKind::Telegrama).rows())
            names << row.campo;
        QCOMPARE(names.indexOf("REmDNI"), names.indexOf("RemCodPostal") + 1);
        QCOMPARE(names.indexOf("RemDomicilio"), names.indexOf("REmDNI") + 1);
        QCOMPARE(names.first(), QString("DestCodPostal"));
    }

    // An OK with nothing edited still writes all 146 values, and a second store on the same file
    // reads them back.
    void okWithoutChangesWritesEveryValue() {
        Fixture f;
        f.loadAll();
        f.saveAll();
        QCOMPARE(f.storedKeys().size(), 146);
        SettingsStore again(f.file); // a later run reads the same
        // The expected value is the design's full-digit value, not 5.75 cm converted. QCOMPARE on
        // doubles is fuzzy, so this does not check every bit.
        QCOMPARE(again.ReadFloat("Telegrama\\CartaDocumentoCA\\RemCodigoT_tope", 0),
                 217.322834645669);
    }

    // Typed in the user's locale, stored in report units, shown back unchanged.
    void editsAreStoredInReportUnits_data() {
        // Each row gives the locale to set, what is typed into the left of RemitenteT, and the
        // centimetres it must mean.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<double>("cm");
        QTest::newRow("es_AR 3,25")
            << QLocale(QLocale::Spanish, QLocale::Argentina) << QVariant("3,25") << 3.25;
        QTest::newRow("en_US 3.25")
            << QLocale(QLocale::English, QLocale::UnitedStates) << QVariant("3.25") << 3.25;
        QTest::newRow("negative") << QLocale(QLocale::Spanish, QLocale::Argentina)
                                  << QVariant("-0,50") << -0.5;
        // A QVariant holding a double rather than text must be accepted as well, here under the C
        // locale.
        QTest::newRow("a number") << QLocale::c() << QVariant(12.125) << 12.125;
    }
    void editsAreStoredInReportUnits() {
        QFETCH(QLocale, locale);
        QFETCH(QVariant, typed);
        QFETCH(double, cm);
        // This must be set before the Fixture is built, so the table parses the typed text and
        // formats its display in this locale.
        QLocale::setDefault(locale);
        Fixture f;
        f.loadAll();
        FieldPositionTable& ca = f.table(DocumentKind::CartaDocumentoCA);
        const int row = f.row(DocumentKind::CartaDocumentoCA, "RemitenteT");
        QVERIFY(ca.setData(ca.index(row, FieldPositionTable::Posicion), typed, Qt::EditRole));
        f.saveAll();
        // The store gets report units and not centimetres: 3.25 cm is about 122.83 units.
        QCOMPARE(f.store.ReadFloat("Telegrama\\CartaDocumentoCA\\RemitenteT_izq", 0),
                 units::fromCentimetres(cm));
        // Reloading from the store must give back the same centimetres, shown with two decimals in
        // the current locale, for example "3,25" in es_AR and "-0,50" for the negative row.
        f.loadAll();
        QCOMPARE(ca.rows()[row].posicion, cm);
        QCOMPARE(ca.data(ca.index(row, FieldPositionTable::Posicion), Qt::DisplayRole).toString(),
                 locale.toString(cm, 'f', 2));
    }

    // Each row is text typed into the top of the first telegram row under es_AR. It has no number,
    // more than one decimal point, an infinity, or a value outside the accepted -30 to 60 cm:
    // "60,01" is just over the upper bound and "-30,5" is just under the lower one.
    void textThatIsNoNumberIsRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("words") << "tres";
        QTest::newRow("empty") << "";
        QTest::newRow("point in es_AR") << "3.2.5";
        QTest::newRow("infinity") << "inf";
        QTest::newRow("off the page, right") << "60,01";
        QTest::newRow("off the page, left") << "-30,5";
        QTest::newRow("far off") << "1e300";
    }
    void textThatIsNoNumberIsRefused() {
        QFETCH(QString, typed);
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        Fixture f;
        f.loadAll();
        FieldPositionTable& tele = f.table(DocumentKind::Telegrama);
        const QModelIndex top = tele.index(0, FieldPositionTable::Ancho);
        // A refused edit makes setData return false and must leave the previous value in place.
        const double before = tele.rows()[0].ancho;
        QVERIFY(!tele.setData(top, typed, Qt::EditRole));
        QCOMPARE(tele.rows()[0].ancho, before);
        // The name column cannot be edited at all.
        QVERIFY(!(tele.flags(tele.index(0, FieldPositionTable::Campo)) & Qt::ItemIsEditable));
        QVERIFY(!tele.setData(tele.index(0, FieldPositionTable::Campo), "Otro", Qt::EditRole));
    }

    // Under es_AR, headers and cells follow the locale: DestProvinciaB's 16.95 and 15.10 cm show
    // with a decimal comma.
    void headersAndFormat() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        Fixture f;
        f.loadAll();
        const FieldPositionTable& ca = f.table(DocumentKind::CartaDocumentoCA);
        QCOMPARE(ca.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Campo"));
        QCOMPARE(ca.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Izq (cm)"));
        QCOMPARE(ca.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QString("Tope (cm)"));
        const int row = f.row(DocumentKind::CartaDocumentoCA, "DestProvinciaB");
        QCOMPARE(ca.data(ca.index(row, 1), Qt::DisplayRole).toString(), QString("16,95"));
        QCOMPARE(ca.data(ca.index(row, 2), Qt::DisplayRole).toString(), QString("15,10"));
        // Thousands are grouped: 1234.5 cm shows "1.234,50".
        FieldPositionTable big;
        // setRows takes rows as {campo, left cm, top cm}. It accepts 1234.5 cm, which setData
        // would refuse as off the page, so display formatting can be checked on a large number.
        big.setRows({{"X", 1234.5, 0}});
        QCOMPARE(big.data(big.index(0, 1), Qt::DisplayRole).toString(), QString("1.234,50"));
    }

    // Restoring one kind puts its design positions in its table only; the store keeps what
    // was saved until the table is saved again.
    void restoringOneKindKeepsTheOthers() {
        Fixture f;
        f.loadAll();
        FieldPositionTable& andreani = f.table(DocumentKind::CartaDocumentoAndreani);
        FieldPositionTable& oca = f.table(DocumentKind::CartaDocumentoOCA);
        // Columns 1 and 2 are the left and the top. Row 0 is DestCodigoB, the first name in sorted
        // order. The return values are not checked; 9, 1 and 8 cm are all in range.
        andreani.setData(andreani.index(0, 1), 9.0, Qt::EditRole);
        andreani.setData(andreani.index(0, 2), 1.0, Qt::EditRole);
        oca.setData(oca.index(0, 1), 8.0, Qt::EditRole);
        f.saveAll();
        // restoreDefaults replaces the rows of the given table only; it neither reads nor writes
        // the store.
        FieldPositions::restoreDefaults(DocumentKind::CartaDocumentoAndreani, andreani);
        QCOMPARE(andreani.rows()[0].campo, QString("DestCodigoB"));
        QVERIFY(std::abs(andreani.rows()[0].posicion - 11.20) < 0.005);
        QVERIFY(std::abs(andreani.rows()[0].ancho - 11.90) < 0.005);
        QCOMPARE(oca.rows()[0].posicion, 8.0);
        const QString left = "Telegrama\\CartaDocumentoAndreani\\DestCodigoB_izq";
        // Until the next save, the store still holds the 9 cm saved above.
        QCOMPARE(f.store.ReadFloat(left, 0), units::fromCentimetres(9.0)); // not yet
        f.saveAll();
        // After saving, the store holds the design units. 11.20 cm × ~37.795 gives about the same
        // 423.307, within QCOMPARE's fuzzy tolerance.
        QCOMPARE(f.store.ReadFloat(left, 0), 423.30708661);
        QCOMPARE(f.store.ReadFloat("Telegrama\\CartaDocumentoOCA\\DestCodigoB_izq", 0),
                 units::fromCentimetres(8.0));
        // The restore and the second save add no keys beyond the 146.
        QCOMPARE(f.storedKeys().size(), 146);
    }

    // A stored position off the page (a NaN, an infinity, 1e300, 61 cm) stops the reading with
    // a message naming its path, like a value of the wrong size; -30 and 60 cm are read.
    void storedPositionOffThePage_data() {
        // units is the raw value written under the top of CA RemitenteT; refused says whether
        // reading it must throw. The bounds -30 and 60 cm are inclusive, so -31 and 61 cm fall
        // outside.
        QTest::addColumn<double>("units");
        QTest::addColumn<bool>("refused");
        QTest::newRow("NaN") << std::nan("") << true;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << true;
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << true;
        QTest::newRow("1e300") << 1e300 << true;
        QTest::newRow("61 cm") << units::fromCentimetres(61) << true;
        QTest::newRow("-31 cm") << units::fromCentimetres(-31) << true;
        QTest::newRow("60 cm") << units::fromCentimetres(60) << false;
        QTest::newRow("-30 cm") << units::fromCentimetres(-30) << false;
    }
    void storedPositionOffThePage() {
        QFETCH(double, units);
        QFETCH(bool, refused);
        Fixture f;
        // No Flush is called, so AplicaMargenes must see the value through the same store that
        // wrote it.
        f.store.WriteFloat("Telegrama\\CartaDocumentoCA\\RemitenteT_tope", units);
        FormTemplate ca = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
        // message stays empty when AplicaMargenes does not throw. The check for an accepted value
        // depends on that.
        QString message;
        try {
            FieldPositions::AplicaMargenes(ca, f.store);
        } catch (const AppError& e) {
            message = e.message();
        }
        if (!refused) {
            QCOMPARE(message, QString());
            // An accepted value lands as the object's Top exactly as stored, in report units, with
            // no trip through centimetres.
            QCOMPARE(ca.find(u"RemitenteT")->Top, units);
            return;
        }
        QVERIFY2(message.contains("Telegrama\\CartaDocumentoCA\\RemitenteT_tope") &&
                     message.contains("no es una posición dentro de la página"),
                 qPrintable(message));
        FieldPositionTable table;
        // The table path, LevantaMargenes, must refuse the same value as AplicaMargenes.
        QVERIFY_THROWS_EXCEPTION(AppError, FieldPositions::LevantaMargenes(ca, f.store, table));
    }

    // A store file that is no settings file (binary bytes, a folder) is an error naming the
    // file, for reading and for writing, never silent defaults; the file stays as it was.
    void anUnreadableStoreIsAnError_data() {
        // An empty content means the store path is created as a folder instead of a file.
        QTest::addColumn<QByteArray>("content"); // empty: a folder
        QTest::addColumn<QString>("reason");
        // The explicit length of 17 is needed because the literal contains zero bytes; without it
        // the QByteArray would stop at the first one.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR[", 17)
                                << "no es un archivo de configuración (INI)";
        QTest::newRow("folder") << QByteArray() << "es una carpeta";
    }
    void anUnreadableStoreIsAnError() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("VELDORAN.conf");
        // The QFile is scoped to this block, so it is closed, and its bytes written, before the
        // store opens the path.
        if (content.isEmpty()) {
            QVERIFY(QDir(dir.path()).mkdir("VELDORAN.conf"));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Building the store over an unreadable path must not throw; the test expects the error
        // from the first read, write or flush.
        SettingsStore store(path);
        FormTemplate ca = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
        QString message;
        try {
            FieldPositions::AplicaMargenes(ca, store);
        } catch (const AppError& e) {
            message = e.message();
        }
        // The message must name the absolute path, so a relative path from the caller is not
        // enough for the user to find the file.
        QVERIFY2(message.contains(QFileInfo(path).absoluteFilePath()) && message.contains(reason),
                 qPrintable(message));
        // Writing and flushing must also throw rather than overwrite the bad file. The byte
        // comparison below checks that it stayed intact; it is skipped for the folder case.
        QVERIFY_THROWS_EXCEPTION(
            AppError, store.WriteFloat("Telegrama\\CartaDocumentoCA\\RemitenteT_izq", 1));
        QVERIFY_THROWS_EXCEPTION(AppError, store.Flush());
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
    }

    // A value of another type stops the reading with a message naming its path.
    void wrongTypeStopsWithAClearMessage_data() {
        // None of these is stored as a floating-point value: text that looks like a number, an
        // integer, and 8 raw bytes are all refused.
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("text") << QVariant("113.38");
        QTest::newRow("number") << QVariant(113);
        QTest::newRow("8 bytes") << QVariant(QByteArray(8, '\x01'));
    }
    void wrongTypeStopsWithAClearMessage() {
        QFETCH(QVariant, stored);
        Fixture f;
        {
            QSettings raw(f.file, QSettings::IniFormat);
            raw.setValue("Telegrama/CartaDocumentoCA/RemitenteT_izq", stored);
        }
        FormTemplate ca = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
        try {
            FieldPositions::AplicaMargenes(ca, f.store);
            // Reached only if no AppError was thrown.
            QFAIL("a value of another type must stop the reading");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains("Telegrama\\CartaDocumentoCA\\RemitenteT_izq"),
                     qPrintable(e.message()));
        }
        FieldPositionTable table;
        QVERIFY_THROWS_EXCEPTION(AppError, FieldPositions::LevantaMargenes(ca, f.store, table));
    }

    // ca is changed in place, while design is a second, untouched template of the same kind used
    // as the reference.
    void applyingMovesOnlyStoredFields() {
        Fixture f;
        FormTemplate ca = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
        const FormTemplate design = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
        // With nothing stored, every object keeps its design Left and Top, unpositioned objects
        // included.
        FieldPositions::AplicaMargenes(ca, f.store); // empty store: nothing moves
        for (int i = 0; i < ca.objects().size(); ++i) {
            QCOMPARE(ca.objects()[i].Left, design.objects()[i].Left);
            QCOMPARE(ca.objects()[i].Top, design.objects()[i].Top);
        }
        f.loadAll();
        FieldPositionTable& table = f.table(DocumentKind::CartaDocumentoCA);
        // 3.0 cm on the left of RemitenteT becomes 113.38582677 units, the value checked below.
        QVERIFY(table.setData(table.index(f.row(DocumentKind::CartaDocumentoCA, "RemitenteT"), 1),
                              3.0, Qt::EditRole));
        // saveAll writes all 146 values. The unedited fields are stored with their design
        // positions, so applying them moves those fields by less than 1e-9.
        f.saveAll();
        FieldPositions::AplicaMargenes(ca, f.store);
        for (int i = 0; i < ca.objects().size(); ++i) {
            const FormObject& moved = ca.objects()[i];
            const FormObject& was = design.objects()[i];
            if (moved.Name == "RemitenteT")
                QVERIFY(std::abs(moved.Left - 113.38582677) < 1e-8);
            else
                QVERIFY2(std::abs(moved.Left - was.Left) < 1e-9, qPrintable(moved.Name));
            QVERIFY2(std::abs(moved.Top - was.Top) < 1e-9, qPrintable(moved.Name));
            // Applying only ever changes Left and Top; sizes stay as designed.
            QCOMPARE(moved.Width, was.Width);
            QCOMPARE(moved.Height, was.Height);
        }
        // A second application with the same store gives the same positions.
        const double left = ca.find(u"RemitenteT")->Left;
        FieldPositions::AplicaMargenes(ca, f.store);
        QCOMPARE(ca.find(u"RemitenteT")->Left, left);
    }

    // CopiaReg lists one WriteFloat line for each stored value of the template's positioned
    // fields, taken from the template as it is now.
    void copiaRegListsTheCurrentPositions() {
        FormTemplate ca = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
        QString text = FieldPositions::CopiaReg(ca);
        QStringList lines = text.split("\r\n");
        // Splitting on CR LF leaves an empty last element only if the text ends with CR LF.
        QCOMPARE(lines.takeLast(), QString()); // every line ends in CR LF
        // 20 CA fields × (_izq, _tope) = 40 lines. The first line is DestinatarioB's and not
        // DestCodigoB's, so the listing does not follow the table's sorted order.
        QCOMPARE(lines.size(), 40);
        QVERIFY(lines[0].startsWith(
            "frmmain.JvAppRegistryStorage1.WriteFloat('Telegrama\\CartaDocumentoCA\\"
            "DestinatarioB_izq',"));
        QVERIFY(lines.contains("frmmain.JvAppRegistryStorage1.WriteFloat('Telegrama\\"
                               "CartaDocumentoCA\\RemCodigoT_izq',94.48818898);"));
        QVERIFY(lines.contains("frmmain.JvAppRegistryStorage1.WriteFloat('Telegrama\\"
                               "CartaDocumentoCA\\RemCodigoT_tope',217.322834645669);"));
        // After a print with a moved field, the moved position.
        ca.find(u"RemCodigoT")->Left = 1234.5;
        QVERIFY(FieldPositions::CopiaReg(ca).contains("RemCodigoT_izq',1234.5);"));
    }
};

// QTEST_MAIN builds the application object and runs every private slot. The .moc include is needed
// because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPositions)
#include "tst_positions.moc"
