// The field positions as a JSON file, end to end: the real program run on a scratch store.
#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "forms/FormTemplate.h"
#include "forms/Units.h"
#include "positions/FieldPositions.h"
#include "positions/SettingsStore.h"
#include "tests/app/RunProgram.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace {

// Positions are stored in units and shown in centimetres. The test data fix the ratio:
// 151.18110236 units export as 4.0 cm, so one centimetre is about 37.795 units, and 100 units come
// to about 2.6458 cm.
constexpr double kUnitsPerCm = units::kPerCentimetre;

// Every command-line run goes through here. The second argument is the configuration home, so the
// store the child process reads and writes is storePath() of that directory and nothing outside
// it.
Run run(const QStringList& args, const QString& configHome) {
    return runProgram(args, configHome);
}

// The settings file the program keeps the positions in. Several tests check that it is absent
// afterwards, to show that a run wrote nothing to the store.
QString storePath(const QTemporaryDir& configHome) {
    return configHome.filePath("VELDORAN.conf");
}

// Comparing the written count with the size catches a short write. A failed check returns from
// this helper only; QTest still records the failure for the calling test.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The exported file of the store in `configHome`.
QByteArray exportOf(const QTemporaryDir& configHome, const QTemporaryDir& work) {
    // Several calls share one work directory, as roundTrip's three exports do.
    const QString path = work.filePath("export.json");
    // Removing the old file first keeps a failed export from handing back the bytes of an earlier
    // one.
    QFile::remove(path);
    const Run result = run({"--export-positions", path}, configHome.path());
    // A failing export is not a test failure here. The warning shows stderr, and the caller gets
    // whatever readAll finds, which is empty for a missing file, as badFileChangesNothing relies
    // on.
    if (result.exitCode != 0)
        qWarning("export failed: %s", result.err.constData());
    return readAll(path);
}

// Looks up forms[form][field][key] in centimetres.
double cmOf(const QJsonObject& forms, const QString& form, const QString& field,
            const QString& key) {
    return forms[form].toObject()[field].toObject()[key].toDouble(std::nan(""));
}

} // namespace

// Each test runs the built program at APP_PATH as a child process, with its own temporary
// configuration home and working directory. No two tests share a store.
class TestPositionsCli : public QObject {
    Q_OBJECT
private slots:
    // After a document's name the option is no option: the program opens its main window
    // instead, and writes no file. CORREO_BENCH_FIRST_PAINT makes it say "first_paint_ns" once
    // the window has painted and then quit, so the run ends once the window is up.
    void optionAfterADocumentDoesNotExport() {
        // Both directories start empty. The work directory is checked again at the end to prove
        // nothing at all was written into it.
        QTemporaryDir configHome, work;
        const QString target = work.filePath("x.json");
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", configHome.path());
        // The offscreen platform lets the main window show and paint with no display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("CORREO_BENCH_FIRST_PAINT", "1");
        process.setProcessEnvironment(env);
        // The document path is given first and does not exist. The export option after it must
        // then be taken as no option.
        process.start(APP_PATH, {work.filePath("CARTA.FRD"), "--export-positions", target});
        QVERIFY(process.waitForStarted());
        // If the program neither exports nor paints, it would run on. It is killed and reaped
        // before the failure is reported, so no child outlives the test.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            QFAIL("the program neither exported nor showed its window");
        }
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // Standard output starting with "first_paint_ns " is the sign that the window came up
        // instead of an export.
        QVERIFY2(process.readAllStandardOutput().startsWith("first_paint_ns "),
                 "the main window never painted");
        QVERIFY(!QFile::exists(target));
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        // Opening the window without changing anything leaves no settings file behind.
        QVERIFY(!QFile::exists(storePath(configHome)));
    }

    // Each form's count of positioned fields: 13 for the telegram and 20 for each letter form, 73
    // in all.
    void exportCountsEveryField_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("fields");
        QTest::newRow("telegrama") << "telegrama" << 13;
        QTest::newRow("ca") << "ca" << 20;
        QTest::newRow("oca") << "oca" << 20;
        QTest::newRow("andreani") << "andreani" << 20;
    }
    void exportCountsEveryField() {
        QFETCH(QString, form);
        QFETCH(int, fields);
        QTemporaryDir configHome, work;
        // The store is empty, so these are the design positions.
        const QJsonObject forms = QJsonDocument::fromJson(exportOf(configHome, work)).object();
        // QJsonObject keeps its keys sorted, so this checks which forms are present, not their
        // order in the file. exportKeepsTheMenuOrder checks the order on the raw bytes.
        QCOMPARE(forms.keys(), (QStringList{"andreani", "ca", "oca", "telegrama"}));
        const QJsonObject kindFields = forms[form].toObject();
        QCOMPARE(kindFields.size(), fields);
        for (const QJsonValue& value : kindFields) {
            const QJsonObject field = value.toObject();
            // Each field has exactly the two keys, both numbers, and nothing else.
            QCOMPARE(field.keys(), (QStringList{"left_cm", "top_cm"}));
            QVERIFY(field["left_cm"].isDouble());
            QVERIFY(field["top_cm"].isDouble());
        }
        QVERIFY(!QFile::exists(storePath(configHome))); // exporting writes nothing to the store
    }

    // The forms come in the order of the "Formulario" menu, not the alphabet's, so a person
    // reading the file finds the telegram first.
    void exportKeepsTheMenuOrder() {
        QTemporaryDir configHome, work;
        // The order is read from the exported text, not from parsed JSON, which would sort the
        // keys.
        const QByteArray text = exportOf(configHome, work);
        // Starting at -1 means a form that is missing fails at once. indexOf gives -1 for it, and
        // -1 > -1 is false; a missing later form also gives -1, which is below its predecessor.
        qsizetype previous = -1;
        for (const char* form : {"telegrama", "ca", "oca", "andreani"}) {
            // The pattern has one space after the colon, as in indented JSON text.
            const qsizetype at = text.indexOf("\"" + QByteArray(form) + "\": {");
            QVERIFY2(at > previous, form);
            previous = at;
        }
        // The file ends with the top-level closing brace and a newline.
        QVERIFY(text.endsWith("}\n"));
    }

    // Expected centimetres are the design units divided by the units per centimetre. For example,
    // 41.57480315 / 37.7952755906 gives 1.1 exactly enough, while 139.84261 gives 3.7000023896, so
    // an inexact design value shows its full quotient rather than a rounded one.
    void exportDefaults_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("leftCm");
        QTest::addColumn<double>("topCm");
        // 41.57480315 and 139.84261 units.
        QTest::newRow("telegrama DestNombre") << "telegrama"
                                              << "DestNombre" << 1.1 << 3.7000023896;
        // 414.61417323 and 179.52755906 units.
        QTest::newRow("telegrama REmDNI") << "telegrama"
                                          << "REmDNI" << 10.97 << 4.75;
        // 94.48818898 and 151.18110236 units.
        QTest::newRow("ca RemitenteT") << "ca"
                                       << "RemitenteT" << 2.5 << 4.0;
        // 640.62992126 and 570.70866142 units.
        QTest::newRow("ca DestProvinciaB") << "ca"
                                           << "DestProvinciaB" << 16.95 << 15.1;
        // 45.35433803 and 75.59053898 units.
        QTest::newRow("oca RemitenteT") << "oca"
                                        << "RemitenteT" << 1.2000001937 << 1.9999996772;
        // 528.26778 and 170.07874016 units.
        QTest::newRow("andreani DestLocalidadT") << "andreani"
                                                 << "DestLocalidadT" << 13.9770850127 << 4.5;
    }
    void exportDefaults() {
        QFETCH(QString, form);
        QFETCH(QString, field);
        QFETCH(double, leftCm);
        QFETCH(double, topCm);
        QTemporaryDir configHome, work;
        const QJsonObject forms = QJsonDocument::fromJson(exportOf(configHome, work)).object();
        // The tolerance of 1e-8 cm is tight enough to tell 3.7000023896 from 3.7.
        QVERIFY(std::abs(cmOf(forms, form, field, "left_cm") - leftCm) < 1e-8);
        QVERIFY(std::abs(cmOf(forms, form, field, "top_cm") - topCm) < 1e-8);
    }

    // A stored value wins over the design position; the other fields keep theirs.
    void exportStoredValue() {
        // Keys have the form "Telegrama\\<kind>\\<field>" plus "_izq" for the left or "_tope" for
        // the top. The form "ca" is the kind CartaDocumentoCA, and "telegrama" is the kind
        // Telegrama.
        QTemporaryDir configHome, work;
        {
            SettingsStore store(storePath(configHome));
            store.WriteFloat("Telegrama\\CartaDocumentoCA\\RemitenteT_izq", 100.0);
            // -18.897637795 units is -0.5 cm, a stored position above the page's top edge, which
            // export still accepts.
            store.WriteFloat("Telegrama\\Telegrama\\DestNombre_tope", -18.897637795);
            // Flush, and the store's end at the close of the block, put the values on disk before
            // the child process reads them.
            store.Flush();
        }
        const QJsonObject forms = QJsonDocument::fromJson(exportOf(configHome, work)).object();
        // The export divides the stored units by the same constant, so 100 units give 100 /
        // kUnitsPerCm, about 2.6458333334 cm, which the next line pins down.
        QCOMPARE(cmOf(forms, "ca", "RemitenteT", "left_cm"), 100.0 / kUnitsPerCm);
        QVERIFY(std::abs(cmOf(forms, "ca", "RemitenteT", "left_cm") - 2.6458333334) < 1e-8);
        // Only the left of RemitenteT was stored; its top keeps the design 4.0 cm.
        QCOMPARE(cmOf(forms, "ca", "RemitenteT", "top_cm"), 4.0);
        QVERIFY(std::abs(cmOf(forms, "telegrama", "DestNombre", "top_cm") + 0.5) < 1e-8);
        // DestNombre had only its top stored, so its left stays at the design 1.1 cm.
        QVERIFY(std::abs(cmOf(forms, "telegrama", "DestNombre", "left_cm") - 1.1) < 1e-8);
    }

    void exportCannotWrite() {
        QTemporaryDir configHome, work;
        // The folder does not exist and must not be created. The failure is exit code 1 with a
        // message on stderr, and no file is left.
        const QString target = work.filePath("missing-folder/x.json");
        const Run result = run({"--export-positions", target}, configHome.path());
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("No se exportaron las posiciones"), result.err);
        QVERIFY(!QFile::exists(target));
    }

    // Each row names one field and gives the expected stored units. Units are centimetres times
    // about 37.795: 3 cm becomes 113.38582677 and 12 cm becomes 453.54330708.
    void importStoresOnlyTheNamedField_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("leftPath");
        QTest::addColumn<double>("leftCm");
        QTest::addColumn<double>("leftUnits");
        QTest::addColumn<double>("topCm");
        QTest::addColumn<double>("topUnits");
        QTest::newRow("ca RemitenteT")
            << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": 3, "top_cm": 4.5}}})")
            << "Telegrama/CartaDocumentoCA/RemitenteT" << 3.0 << 113.38582677 << 4.5
            << 170.078740155;
        // The keys come in reverse order here, to show that the order inside a field does not
        // matter. The negative left of -0.5 cm is stored as -18.897637795 units.
        QTest::newRow("telegrama REmDNI, odd decimals")
            << QByteArray(R"({"telegrama": {"REmDNI": {"top_cm": 3.14159265, "left_cm": -0.5}}})")
            << "Telegrama/Telegrama/REmDNI" << -0.5 << -18.897637795 << 3.14159265
            << 118.73735999827;
        QTest::newRow("andreani DestCodigoB, zero")
            << QByteArray(R"({"andreani": {"DestCodigoB": {"left_cm": 0, "top_cm": 12}}})")
            << "Telegrama/CartaDocumentoAndreani/DestCodigoB" << 0.0 << 0.0 << 12.0 << 453.54330708;
        // An empty object for a form is accepted and writes nothing for that form.
        QTest::newRow("oca in an empty form list")
            << QByteArray(
                   R"({"telegrama": {}, "oca": {"RemCodigoB": {"left_cm": 1e-3, "top_cm": 20}}})")
            << "Telegrama/CartaDocumentoOCA/RemCodigoB" << 0.001 << 0.03779527559 << 20.0
            << 755.9055118;
    }
    void importStoresOnlyTheNamedField() {
        QFETCH(QByteArray, json);
        QFETCH(QString, leftPath);
        QFETCH(double, leftCm);
        QFETCH(double, leftUnits);
        QFETCH(double, topCm);
        QFETCH(double, topUnits);
        QTemporaryDir configHome, work;
        const QString file = work.filePath("in.json");
        writeAll(file, json);
        const Run result = run({"--import-positions", file}, configHome.path());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QByteArray());

        // Reading the file with plain QSettings lists its keys with '/' between groups. The
        // comparison at 590 proves the import wrote just the two keys of the named field.
        QSettings raw(storePath(configHome), QSettings::IniFormat);
        QCOMPARE(raw.allKeys(), (QStringList{leftPath + "_izq", leftPath + "_tope"}));
        const SettingsStore store(storePath(configHome));
        // SettingsStore takes the same keys with backslashes.
        const QString keyPath = QString(leftPath).replace('/', '\\');
        const double left = store.ReadFloat(keyPath + "_izq", std::nan(""));
        const double top = store.ReadFloat(keyPath + "_tope", std::nan(""));
        // On failure the message prints 17 significant digits, enough to show the whole double.
        QVERIFY2(std::abs(left - leftUnits) < 1e-8, qPrintable(QString::number(left, 'g', 17)));
        QVERIFY2(std::abs(top - topUnits) < 1e-8, qPrintable(QString::number(top, 'g', 17)));
        // Dividing back must give the centimetres in the file.
        QCOMPARE(left / kUnitsPerCm, leftCm);
        QCOMPARE(top / kUnitsPerCm, topCm);
    }

    // What was stored before and the file does not name stays as it was.
    void importKeepsOtherStoredValues() {
        QTemporaryDir configHome, work;
        {
            SettingsStore store(storePath(configHome));
            store.WriteFloat("Telegrama\\CartaDocumentoCA\\RemitenteT_izq", 100.0);
            // 7.25 is in raw units, so it must come back exactly, with no conversion.
            store.WriteFloat("Telegrama\\Telegrama\\DestNombre_tope", 7.25);
            store.Flush();
        }
        const QString file = work.filePath("in.json");
        writeAll(file, R"({"ca": {"RemitenteT": {"left_cm": 2, "top_cm": 3}}})");
        QCOMPARE(run({"--import-positions", file}, configHome.path()).exitCode, 0);
        const SettingsStore store(storePath(configHome));
        // The imported left replaces the old 100 units with 2 cm.
        QCOMPARE(store.ReadFloat("Telegrama\\CartaDocumentoCA\\RemitenteT_izq", -1) / kUnitsPerCm,
                 2.0);
        QCOMPARE(store.ReadFloat("Telegrama\\CartaDocumentoCA\\RemitenteT_tope", -1) / kUnitsPerCm,
                 3.0);
        QCOMPARE(store.ReadFloat("Telegrama\\Telegrama\\DestNombre_tope", -1), 7.25);
        // The default of -1 comes back only when the key is absent. DestNombre's left was never
        // stored before, and the import must not add it.
        QCOMPARE(store.ReadFloat("Telegrama\\Telegrama\\DestNombre_izq", -1), -1.0);
        // A field of the same form that the file does not name stays unstored.
        QCOMPARE(store.ReadFloat("Telegrama\\CartaDocumentoCA\\DestinatarioT_izq", -1), -1.0);
    }

    // Export, import into a fresh store, export again: the same bytes.
    void roundTrip_data() {
        QTest::addColumn<QStringList>("edits"); // "form/field/key"
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("design positions") << QStringList() << QList<double>();
        QTest::newRow("odd decimals")
            << QStringList{"telegrama/DestNombre/left_cm", "ca/RemitenteT/top_cm",
                           "oca/DestProvinciaB/left_cm", "andreani/RemCodigoT/top_cm"}
            << QList<double>{3.14159265, -0.5, 12.345678901234, 0.1};
        QTest::newRow("long and tiny")
            << QStringList{"telegrama/RemFecha/top_cm", "ca/DestCodigoB/left_cm",
                           "andreani/DestinatarioB/left_cm"}
            << QList<double>{29.699999999999999, 1e-9, 2.718281828459045};
    }
    void roundTrip() {
        QFETCH(QStringList, edits);
        QFETCH(QList<double>, values);
        // The four directories are: an empty configuration for the design export, two fresh stores
        // for the first and second imports, and a shared work directory.
        QTemporaryDir empty, first, second, work;
        const QByteArray design = exportOf(empty, work);
        QVERIFY(!design.isEmpty());

        QJsonObject forms = QJsonDocument::fromJson(design).object();
        // QJsonObject hands out copies, so each edited field must be written back into its form,
        // and the form into forms. Without that, the edit would be lost.
        for (qsizetype i = 0; i < edits.size(); ++i) {
            const QStringList path = edits[i].split('/');
            QJsonObject form = forms[path[0]].toObject();
            QJsonObject field = form[path[1]].toObject();
            // The key must already exist. A mistyped path would otherwise add a new key instead of
            // changing a position.
            QVERIFY(field.contains(path[2]));
            field[path[2]] = values[i];
            form[path[1]] = field;
            forms[path[0]] = form;
        }
        const QString source = work.filePath("source.json");
        writeAll(source, QJsonDocument(forms).toJson());
        QCOMPARE(run({"--import-positions", source}, first.path()).exitCode, 0);
        const QByteArray once = exportOf(first, work);
        // With no edits, importing the design and exporting again must give the design bytes
        // exactly.
        if (edits.isEmpty())
            QCOMPARE(once, design);
        const QJsonObject onceForms = QJsonDocument::fromJson(once).object();
        for (qsizetype i = 0; i < edits.size(); ++i) {
            const QStringList path = edits[i].split('/');
            const double read = cmOf(onceForms, path[0], path[1], path[2]);
            // Edited values pass through centimetres, units and back to centimetres. They must
            // survive that within 1e-12 cm.
            QVERIFY2(std::abs(read - values[i]) < 1e-12, qPrintable(edits[i]));
        }

        const QString onceFile = work.filePath("once.json");
        writeAll(onceFile, once);
        // The second import uses the first export's bytes in a new store. Getting the same bytes
        // back shows that one pass of import and export settles on a fixed point.
        QCOMPARE(run({"--import-positions", onceFile}, second.path()).exitCode, 0);
        QCOMPARE(exportOf(second, work), once);
    }

    // A position off the page found in the store stops an export and an export of the
    // positions with the key named; nothing is written.
    void aStoredPositionOffThePageIsAnError_data() {
        // NaN and infinity are not numbers on any page, and 1e300 units is finite but far off it.
        // Each is stored for one CA key.
        QTest::addColumn<double>("units");
        QTest::newRow("NaN") << std::nan("");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("1e300") << 1e300;
    }
    void aStoredPositionOffThePageIsAnError() {
        QFETCH(double, units);
        QTemporaryDir configHome, work;
        {
            SettingsStore store(storePath(configHome));
            store.WriteFloat("Telegrama\\CartaDocumentoCA\\DestinatarioT_izq", units);
            store.Flush();
        }
        const Run positions =
            run({"--export-positions", work.filePath("pos.json")}, configHome.path());
        QCOMPARE(positions.exitCode, 1);
        QVERIFY2(positions.err.contains("Telegrama\\CartaDocumentoCA\\DestinatarioT_izq"),
                 positions.err);
        const Run page =
            run({"--export-pdf", work.filePath("prueba.pdf"), "--test-page", "--form", "ca"},
                configHome.path());
        QCOMPARE(page.exitCode, 1);
        QVERIFY2(page.err.contains("Telegrama\\CartaDocumentoCA\\DestinatarioT_izq") &&
                     page.err.contains("no es una posición dentro de la página"),
                 page.err);
        // Neither run leaves a file in the work directory.
        QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList());
    }

    // Units shown in centimetres and turned back into units keep every bit.
    void unitsFromCentimetres_data() {
        // The rows include design values, a long literal, a tiny value, a negative value, a large
        // value and an unround third.
        QTest::addColumn<double>("units");
        QTest::newRow("DestNombre top") << 139.84261;
        QTest::newRow("RemitenteT left") << 94.48818898;
        QTest::newRow("four centimetres") << 151.18110236;
        QTest::newRow("long literal") << 217.322834645669;
        QTest::newRow("OCA DestCodigoB top") << 443.71651591;
        QTest::newRow("tiny") << 1e-7;
        QTest::newRow("negative") << -18.897637795;
        QTest::newRow("large") << 123456.789;
        QTest::newRow("one") << 1.0;
        QTest::newRow("a third") << 0.3333333333333333;
    }
    void unitsFromCentimetres() {
        QFETCH(double, units);
        // Each value goes from units to centimetres and back to units.
        const double cm = units::toCentimetres(units);
        QCOMPARE(units::fromCentimetres(cm), units);
    }

    // Exported from a fresh configuration and imported into another, every position is stored
    // as the very double the form's design gives it.
    void importOfTheDesignStoresTheDesignDoubles() {
        QTemporaryDir empty, imported, work;
        const QString file = work.filePath("design.json");
        // An empty configuration exports the design positions of every form.
        QCOMPARE(run({"--export-positions", file}, empty.path()).exitCode, 0);
        QCOMPARE(run({"--import-positions", file}, imported.path()).exitCode, 0);
        const SettingsStore store(storePath(imported));
        int compared = 0;
        // For every kind, each positioned object of its design template is looked up in the
        // imported store.
        for (DocumentKind kind : kAllKinds) {
            const FormTemplate design = FormTemplate::forKind(kind);
            for (const FormObject& object : design.objects()) {
                if (!FieldPositions::isPositioned(object))
                    continue;
                const QString left = FieldPositions::leftKeyPath(kind, object.Name);
                const QString top = FieldPositions::topKeyPath(kind, object.Name);
                // Exact == is used, not a tolerance. The default of -1e9 makes a missing key fail
                // too.
                QVERIFY2(store.ReadFloat(left, -1e9) == object.Left, qPrintable(left));
                QVERIFY2(store.ReadFloat(top, -1e9) == object.Top, qPrintable(top));
                compared += 2;
            }
        }
        // 73 positioned fields, which are 13 + 20 + 20 + 20 from exportCountsEveryField, times two
        // keys each give 146.
        QCOMPARE(compared, 146);
    }

    // Copies of the program writing the store at once each keep what the others wrote: the
    // store is locked while one writes, and read again before it is written.
    void copiesWritingAtOnceLoseNothing() {
        QTemporaryDir configHome;
        QTemporaryDir files;
        // Index i pairs a form with a field, so the four copies of a round write disjoint keys.
        const QStringList forms{"telegrama", "ca", "oca", "andreani"};
        const QStringList fields{"DestNombre", "RemitenteT", "RemitenteB", "DestinatarioT"};
        QList<QProcess*> copies;
        // There are 3 rounds of 4 copies. All twelve are started before any is waited on, so they
        // run at the same time against one store.
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < 4; ++i) {
                const QString path = files.filePath(QString("%1-%2.json").arg(i).arg(round));
                QFile json(path);
                QVERIFY(json.open(QIODevice::WriteOnly));
                // %1 and %2 take the form and field, then %3 takes round + 1. Round 0 writes a
                // left of 1 cm, round 1 writes 2 cm and round 2 writes 3 cm. Every round writes a
                // top of 1 cm.
                json.write(QString(R"({"%1": {"%2": {"left_cm": %3, "top_cm": 1}}})")
                               .arg(forms[i], fields[i])
                               .arg(round + 1)
                               .toUtf8());
                json.close();
                auto* copy = new QProcess(this);
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert("XDG_CONFIG_HOME", configHome.path());
                copy->setProcessEnvironment(env);
                copy->start(APP_PATH, {"--import-positions", path});
                copies << copy;
            }
        for (QProcess* copy : copies) {
            // Each copy must end within 30 seconds and report success before it is deleted.
            QVERIFY(copy->waitForFinished(30000));
            QCOMPARE(copy->exitCode(), 0);
            delete copy;
        }
        const SettingsStore store(storePath(configHome));
        const QStringList kinds{"Telegrama", "CartaDocumentoCA", "CartaDocumentoOCA",
                                "CartaDocumentoAndreani"};
        // kinds[i] is the store's kind name for forms[i], so this reads back exactly the keys copy
        // i wrote.
        for (int i = 0; i < 4; ++i) {
            const double left =
                store.ReadFloat(QString("Telegrama\\%1\\%2_izq").arg(kinds[i], fields[i]), -1);
            // One of the three rounds' values, whichever came last: never lost, never mixed.
            QVERIFY2(left == units::fromCentimetres(1) || left == units::fromCentimetres(2) ||
                         left == units::fromCentimetres(3),
                     qPrintable(fields[i] + QString(" %1").arg(left)));
            // Every round wrote a top of 1 cm for its field. A copy that wrote back a stale store
            // over another's work would leave this key absent, so it would read -1.
            QCOMPARE(
                store.ReadFloat(QString("Telegrama\\%1\\%2_tope").arg(kinds[i], fields[i]), -1),
                units::fromCentimetres(1));
        }
    }

    void badFileChangesNothing_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("named"); // what the message must name
        // Text that is not JSON and JSON cut short both give the same message.
        QTest::newRow("not JSON") << QByteArray("hola") << QByteArray("no es JSON válido");
        QTest::newRow("cut short") << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": 2)")
                                   << QByteArray("no es JSON válido");
        // Empty and blank files get their own message, naming them as empty.
        QTest::newRow("empty file") << QByteArray() << QByteArray("vacío");
        QTest::newRow("blank file") << QByteArray(" \n") << QByteArray("vacío");
        QTest::newRow("array at top")
            << QByteArray(R"([{"ca": {}}])") << QByteArray("debe contener un objeto");
        // A number at the top level is reported as invalid JSON. An array at the top is reported
        // as not containing an object.
        QTest::newRow("number at top") << QByteArray("12") << QByteArray("no es JSON válido");
        QTest::newRow("unknown form")
            << QByteArray(R"({"correo": {"RemitenteT": {"left_cm": 2, "top_cm": 3}}})")
            << QByteArray("formulario desconocido \"correo\"");
        // Forms are named by their short names. The kind name "Telegrama" is unknown.
        QTest::newRow("kind name as form")
            << QByteArray(R"({"Telegrama": {}})") << QByteArray("formulario desconocido");
        QTest::newRow("form not an object")
            << QByteArray(R"({"oca": [1, 2]})") << QByteArray("\"oca\" debe ser un objeto");
        QTest::newRow("unknown field")
            << QByteArray(R"({"telegrama": {"RemitenteT": {"left_cm": 2, "top_cm": 3}}})")
            << QByteArray("campo desconocido \"RemitenteT\" en el formulario \"telegrama\"");
        // The template's name is REmDNI, so field names are matched with case, and "RemDNI" is
        // unknown.
        QTest::newRow("field name in other case")
            << QByteArray(R"({"telegrama": {"RemDNI": {"left_cm": 2, "top_cm": 3}}})")
            << QByteArray("campo desconocido \"RemDNI\"");
        QTest::newRow("field not an object")
            << QByteArray(R"({"ca": {"RemitenteT": 2.5}})")
            << QByteArray("\"RemitenteT\" del formulario \"ca\" debe ser un objeto");
        QTest::newRow("number as text")
            << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": "3", "top_cm": 4}}})")
            << QByteArray("\"left_cm\" del campo \"RemitenteT\" del formulario \"ca\" no es un "
                          "número");
        QTest::newRow("null value")
            << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": 3, "top_cm": null}}})")
            << QByteArray("\"top_cm\" del campo \"RemitenteT\" del formulario \"ca\" no es un "
                          "número");
        QTest::newRow("missing top") << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": 3}}})")
                                     << QByteArray("falta \"top_cm\" del campo \"RemitenteT\"");
        QTest::newRow("unknown key")
            << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": 3, "top_cm": 4, "left": 1}}})")
            << QByteArray("clave desconocida \"left\"");
        // 1e400 does not fit in a double, so the value is rejected as a number.
        QTest::newRow("beyond double range")
            << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": 1e400, "top_cm": 4}}})")
            << QByteArray("número");
        // 1e307 cm is a double, but times about 37.795 it overflows the units, so it is rejected
        // as off the page.
        QTest::newRow("centimetres beyond the units' range")
            << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": 1e307, "top_cm": 4}}})")
            << QByteArray("\"left_cm\" del campo \"RemitenteT\" del formulario \"ca\": La "
                          "posición 1e+307 cm está fuera de la página");
        // 1e306 cm stays finite in units, about 3.78e307, yet lies outside the range of -30 to 60
        // cm, which the message states.
        QTest::newRow("far off the page")
            << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": 1e306, "top_cm": 4}}})")
            << QByteArray("fuera de la página: se admite de -30 a 60 cm.");
        // 60.5 cm is just past the upper limit of 60; the next row, at -31 cm, lies just below the
        // lower limit of -30.
        QTest::newRow("just past the page's range")
            << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": 3, "top_cm": 60.5}}})")
            << QByteArray("\"top_cm\" del campo \"RemitenteT\" del formulario \"ca\": La "
                          "posición 60");
        QTest::newRow("above the page")
            << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": -31, "top_cm": 4}}})")
            << QByteArray("La posición -31 cm está fuera de la página");
        // A key that appears twice is an error. The message names where it repeats, in the field
        // and in the top-level object alike.
        QTest::newRow("a key twice")
            << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": 3, "top_cm": 4, "left_cm": 9}}})")
            << QByteArray("la clave «left_cm» se repite en «ca» → «RemitenteT»");
        QTest::newRow("a form twice") << QByteArray(R"({"ca": {}, "oca": {}, "ca": {}})")
                                      << QByteArray("la clave «ca» se repite");
        // JSON allows no leading zero. The message quotes the text and gives the path down to the
        // key.
        QTest::newRow("a leading zero")
            << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": 01, "top_cm": 4}}})")
            << QByteArray("«01» no es un número válido: un número no empieza con 0 en «ca» → "
                          "«RemitenteT» → «left_cm»");
        QTest::newRow("a NUL in a key")
            << QByteArray(R"({"ca": {"Remi\u0000tenteT": {"left_cm": 3, "top_cm": 4}}})")
            << QByteArray("campo desconocido \"Remi\\u0000tenteT\"");
        // NaN and Infinity are not JSON literals, so both are invalid JSON.
        QTest::newRow("NaN") << QByteArray(
                                    R"({"ca": {"RemitenteT": {"left_cm": NaN, "top_cm": 4}}})")
                             << QByteArray("no es JSON válido");
        QTest::newRow("Infinity")
            << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": Infinity, "top_cm": 4}}})")
            << QByteArray("no es JSON válido");
        // Forms are checked in key order: the good one comes first and is not written either.
        QTest::newRow("good field, then a bad one")
            << QByteArray(R"({"andreani": {"RemitenteT": {"left_cm": 1, "top_cm": 2}},)"
                          R"( "telegrama": {"DestNombre": {"left_cm": 1}}})")
            << QByteArray("falta \"top_cm\" del campo \"DestNombre\" del formulario "
                          "\"telegrama\"");
        // The good field comes first in the same form, yet nothing of the file is stored.
        QTest::newRow("good field, then a bad one in the same form")
            << QByteArray(R"({"ca": {"DestCodigoB": {"left_cm": 1, "top_cm": 2},)"
                          R"( "RemitenteT": {"left_cm": 1, "top_cm": "x"}}})")
            << QByteArray("\"top_cm\" del campo \"RemitenteT\"");
    }
    void badFileChangesNothing() {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, named);
        // Each bad file is tried twice: once with no store yet, and once with a store that already
        // holds two values.
        for (const bool storeExists : {false, true}) {
            QTemporaryDir configHome, work;
            if (storeExists) {
                SettingsStore store(storePath(configHome));
                store.WriteFloat("Telegrama\\CartaDocumentoCA\\RemitenteT_izq", 100.0);
                store.WriteFloat("Telegrama\\CartaDocumentoAndreani\\RemitenteT_tope", 5.0);
                store.Flush();
            }
            // readAll gives empty bytes for a missing store, which the next line checks against
            // storeExists.
            const QByteArray before = readAll(storePath(configHome));
            QCOMPARE(before.isEmpty(), !storeExists);
            const QString file = work.filePath("in.json");
            writeAll(file, json);

            const Run result = run({"--import-positions", file}, configHome.path());
            QCOMPARE(result.exitCode, 1);
            // Every refusal starts with the same prefix, naming the file, and has the reason after
            // it.
            QVERIFY2(result.err.startsWith("No se importaron las posiciones de \"" + file.toUtf8() +
                                           "\": "),
                     result.err);
            QVERIFY2(result.err.contains(named), result.err);
            // The whole message is one line.
            QCOMPARE(result.err.count('\n'), 1);
            // The import neither creates the store nor changes a single byte of it.
            QCOMPARE(QFile::exists(storePath(configHome)), storeExists);
            QCOMPARE(readAll(storePath(configHome)), before);
        }
    }

    // What would hang or never end is refused at once, naming the file: the settings' file
    // replaced by a pipe (every face that reads the positions), and a pipe, a device or a file
    // far larger than any positions file given to --import-positions.
    void inputsThatWouldHangAreRefused_data() {
        // A column value names what to build: "fifo" is a named pipe, "big" is a 2 MB file, "json"
        // is a valid file, and "/dev/zero" is used as the path itself.
        QTest::addColumn<QString>("settings"); // "fifo" or "" (none yet)
        QTest::addColumn<QString>("input");    // "fifo", "/dev/zero", "big" or "json"
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("refused"); // "settings" or "input"
        QTest::addColumn<QString>("reason");
        const QString pipe = "no es un archivo común (es una tubería o un dispositivo)";
        // A pipe at the settings path is refused for all three command-line faces, since each of
        // them reads the positions.
        QTest::newRow("settings a pipe, export") << "fifo"
                                                 << ""
                                                 << "--export-positions"
                                                 << "settings" << pipe;
        QTest::newRow("settings a pipe, import") << "fifo"
                                                 << "json"
                                                 << "--import-positions"
                                                 << "settings" << pipe;
        QTest::newRow("settings a pipe, PDF") << "fifo"
                                              << ""
                                              << "--export-pdf"
                                              << "settings" << pipe;
        // In the input rows the settings file is absent, so the refusal can only come from the
        // input.
        QTest::newRow("import from a pipe") << ""
                                            << "fifo"
                                            << "--import-positions"
                                            << "input" << pipe;
        // /dev/zero is a device that never runs out of bytes. It gets the same message as a pipe.
        QTest::newRow("import from /dev/zero") << ""
                                               << "/dev/zero"
                                               << "--import-positions"
                                               << "input" << pipe;
        QTest::newRow("import 2 MB") << ""
                                     << "big"
                                     << "--import-positions"
                                     << "input"
                                     << "el archivo ocupa 2 MB; el máximo es 1 MB";
    }
    void inputsThatWouldHangAreRefused() {
        QFETCH(QString, settings);
        QFETCH(QString, input);
        QFETCH(QString, face);
        QFETCH(QString, refused);
        QFETCH(QString, reason);
        QTemporaryDir configHome, work;
        const QString store = storePath(configHome);
        if (settings == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(store).constData(), 0600), 0);
        // Left unchanged, inputPath is "/dev/zero" or empty for the faces that take no input file.
        QString inputPath = input;
        if (input == "fifo") {
            inputPath = work.filePath("posiciones.json");
            QCOMPARE(::mkfifo(QFile::encodeName(inputPath).constData(), 0600), 0);
        } else if (input == "big") {
            inputPath = work.filePath("posiciones.json");
            // "{}" plus 2 MiB minus 2 spaces makes exactly 2 * 1024 * 1024 bytes of valid JSON.
            // The refusal can then only come from the size.
            writeAll(inputPath, "{}" + QByteArray(2 * 1024 * 1024 - 2, ' '));
        } else if (input == "json") {
            inputPath = work.filePath("posiciones.json");
            // A valid file for the import row with a piped store, so the failure must be the
            // store's.
            writeAll(inputPath, R"({"ca": {"RemitenteT": {"left_cm": 1.5, "top_cm": 2}}})");
        }
        QStringList args{face};
        // The export takes an output path and the import takes the input. The PDF face takes an
        // output path, the form "ca" and a saved CA letter.
        if (face == "--export-positions")
            args << work.filePath("salida.json");
        else if (face == "--import-positions")
            args << inputPath;
        else
            args << work.filePath("salida.pdf") << "--form"
                 << "ca" << work.filePath("carta.frd");
        if (face == "--export-pdf") {
            // The letter is saved before the program starts, so a refusal cannot be blamed on a
            // missing document.
            Document letter(DocumentKind::CartaDocumentoCA);
            letter.setText("Edit2", "Ana Gomez");
            DocumentFile::SaveToFile(letter, work.filePath("carta.frd"));
        }
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", configHome.path());
        process.setProcessEnvironment(env);
        process.start(APP_PATH, args);
        // A hang would be the fault: the program must end on its own.
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // The refused column says whether the store path or the input path must appear in the
        // message, in «» quotes.
        const QString named = refused == "settings" ? store : inputPath;
        QVERIFY2(err.contains("«" + named + "»"), qPrintable(err));
        QVERIFY2(err.contains(reason), qPrintable(err));
        // No output file of either face may exist afterwards.
        QVERIFY(!QFile::exists(work.filePath("salida.json")));
        QVERIFY(!QFile::exists(work.filePath("salida.pdf")));
    }

    // A message quotes at most the start of a value: a key of 900 KB is no 900 KB line.
    void aHugeKeyIsQuotedShort() {
        QTemporaryDir configHome, work;
        const QString path = work.filePath("posiciones.json");
        // 900 * 1024 bytes of 'k' make a file of about 921,600 bytes. That is under the 1 MB
        // limit, so the file is parsed and the key is reported as an unknown form.
        const QByteArray key(900 * 1024, 'k');
        writeAll(path, "{\"" + key + "\": {}}");
        const Run result = run({"--import-positions", path}, configHome.path());
        QCOMPARE(result.exitCode, 1);
        // The whole of stderr stays under 1000 bytes.
        QVERIFY2(result.err.size() < 1000, result.err.left(300).constData());
        // The quote is cut to the first 80 characters, followed by an ellipsis.
        QVERIFY2(QString::fromUtf8(result.err).contains(QString(80, 'k') + "…"),
                 result.err.constData());
    }

    void missingFile() {
        QTemporaryDir configHome, work;
        const Run result =
            run({"--import-positions", work.filePath("nothing.json")}, configHome.path());
        QCOMPARE(result.exitCode, 1);
        // The exact message has the path in «» quotes and one newline.
        QCOMPARE(QString::fromUtf8(result.err), "No se pudo abrir «" +
                                                    work.filePath("nothing.json") +
                                                    "»: el archivo no existe.\n");
        // A failed import does not create the store.
        QVERIFY(!QFile::exists(storePath(configHome)));
    }

    void usage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("usage");
        // Each face prints its own usage line.
        QTest::newRow("export without file")
            << QStringList{"--export-positions"}
            << QByteArray("Uso: correo-veldoran --export-positions ARCHIVO.json\n");
        QTest::newRow("import without file")
            << QStringList{"--import-positions"}
            << QByteArray("Uso: correo-veldoran --import-positions ARCHIVO.json\n");
        // An empty file name counts as no file.
        QTest::newRow("empty file name")
            << QStringList{"--import-positions", ""}
            << QByteArray("Uso: correo-veldoran --import-positions ARCHIVO.json\n");
        // A second file is refused as well.
        QTest::newRow("two files")
            << QStringList{"--export-positions", "a.json", "b.json"}
            << QByteArray("Uso: correo-veldoran --export-positions ARCHIVO.json\n");
    }
    void usage() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, usage);
        QTemporaryDir configHome;
        const Run result = run(arguments, configHome.path());
        // Usage errors end with exit code 2, apart from the 1 of a failed import or export.
        QCOMPARE(result.exitCode, 2);
        // The reason on the first line, then the face's usage.
        const QList<QByteArray> lines = result.err.split('\n');
        QVERIFY2(lines.size() >= 2 && !lines[0].isEmpty(), result.err);
        // split drops the newlines, so one is added back before comparing.
        QCOMPARE(lines[1] + '\n', usage);
        // Nothing goes to standard output.
        QCOMPARE(result.out, QByteArray());
        // A usage error does not create the store.
        QVERIFY(!QFile::exists(storePath(configHome)));
    }
};

// The GUI runs only in the child processes, so the test itself needs no widgets.
QTEST_GUILESS_MAIN(TestPositionsCli)
#include "tst_positions_cli.moc"
