/*
 * Exports every form's field positions as JSON shaped as {form: {field: {left_cm, top_cm}}}, and
 * imports them back into the settings store. Export loads each table from the store through
 * FieldPositions, as the dialog does. Import reads the text with JsonScan and checks every form,
 * field, key and number, converting each number to stored units. Only after the whole file passes
 * does it write the entries and flush, so a file with any problem changes nothing. Every import
 * error is wrapped with the source name.
 */
#include "positions/PositionsJson.h"

#include "documents/AppError.h"
#include "documents/DocumentFile.h"
#include "documents/FormKeys.h"
#include "documents/ReadFailure.h"
#include "documents/SafeWrite.h"
#include "forms/FormTemplate.h"
#include "positions/FieldPositionTable.h"
#include "positions/FieldPositions.h"
#include "positions/JsonScan.h"
#include "positions/SettingsStore.h"

#include <QList>
#include <QSet>
#include <cmath>
#include <optional>
#include <string>

namespace {

const std::string kLeftKey = "left_cm";
const std::string kTopKey = "top_cm";

// Built from the built-in design of each kind, not from the main window's template; a field counts
// only if FieldPositions marks it as positioned.
QSet<QString> positionedNames(DocumentKind kind) {
    const FormTemplate design = FormTemplate::forKind(kind);
    QSet<QString> names;
    for (const FormObject& object : design.objects())
        if (FieldPositions::isPositioned(object))
            names.insert(object.Name);
    return names;
}

// One position the file names, checked and converted, ready to store.
struct Entry {
    QString keyPath;
    // Already converted from centimetres to the store's units.
    double units;
};

using Json = nlohmann::ordered_json;

// The number at `key` of a field's object, in units; AppError naming it when it is missing,
// not a number or not finite.
double unitsOfValue(const Json& field, const std::string& key, const QString& form,
                    const QString& name) {
    const QString where = QStringLiteral("\"%1\" del campo \"%2\" del formulario \"%3\"")
                              .arg(QString::fromStdString(key), name, form);
    const auto it = field.find(key);
    if (it == field.end())
        throw AppError(QStringLiteral("falta %1").arg(where));
    if (!it->is_number())
        throw AppError(QStringLiteral("%1 no es un número").arg(where));
    // An integer in the file, such as 3, reads as 3.0.
    const double cm = it->get<double>();
    if (!std::isfinite(cm))
        throw AppError(QStringLiteral("%1 no es un número finito").arg(where));
    if (!FieldPositions::isWithinPage(cm))
        throw AppError(QStringLiteral("%1: %2").arg(where, FieldPositions::outOfPageMessage(cm)));
    // A finite number of centimetres can still overflow when converted to units, which is checked
    // here.
    const double stored = units::fromCentimetres(cm);
    if (!std::isfinite(stored))
        throw AppError(QStringLiteral("%1 está fuera de rango").arg(where));
    return stored;
}

// Every position `json` names, or an AppError for the first thing wrong in it, in the order
// the file has them.
QList<Entry> checkedEntries(const QByteArray& json) {
    // Text that is only whitespace counts as empty.
    if (json.trimmed().isEmpty())
        throw AppError(QStringLiteral("el archivo está vacío"));
    const JsonScan::Reading reading = JsonScan::read(json);
    if (!reading.problem.isEmpty())
        throw AppError(QStringLiteral("no es JSON válido: %1").arg(reading.problem));
    if (!reading.value.is_object())
        throw AppError(QStringLiteral("el archivo debe contener un objeto JSON con los "
                                      "formularios telegrama, ca, oca o andreani"));

    QList<Entry> entries;
    // ordered_json keeps the file's order, so the first error reported is the first in the file.
    // JsonScan refuses a key that appears twice, so each form and each field occurs once.
    for (const auto& [formName, form] : reading.value.items()) {
        const QString formKey = JsonScan::toQString(formName);
        const std::optional<DocumentKind> kind = kindOfFormKey(formKey);
        if (!kind)
            throw AppError(QStringLiteral("formulario desconocido \"%1\" (se esperaba "
                                          "telegrama, ca, oca o andreani)")
                               .arg(JsonScan::shown(formKey)));
        if (!form.is_object())
            throw AppError(QStringLiteral("el formulario \"%1\" debe ser un objeto con sus campos")
                               .arg(formKey));
        const QSet<QString> names = positionedNames(*kind);
        for (const auto& [fieldName, field] : form.items()) {
            const QString name = JsonScan::toQString(fieldName);
            if (!names.contains(name))
                throw AppError(QStringLiteral("campo desconocido \"%1\" en el formulario \"%2\"")
                                   .arg(JsonScan::shown(name), formKey));
            if (!field.is_object())
                throw AppError(QStringLiteral("el campo \"%1\" del formulario \"%2\" debe ser "
                                              "un objeto con left_cm y top_cm")
                                   .arg(name, formKey));
            // Unknown keys are checked before the values, so {"left_cm": 1, "x": 2} reports the
            // key "x" rather than the missing top_cm.
            for (const auto& [key, value] : field.items())
                if (key != kLeftKey && key != kTopKey)
                    throw AppError(
                        QStringLiteral("clave desconocida \"%1\" en el campo \"%2\" "
                                       "del formulario \"%3\" (se admiten left_cm "
                                       "y top_cm)")
                            .arg(JsonScan::shown(JsonScan::toQString(key)), name, formKey));
            // For each field, left is added before top.
            entries.append({FieldPositions::leftKeyPath(*kind, name),
                            unitsOfValue(field, kLeftKey, formKey, name)});
            entries.append({FieldPositions::topKeyPath(*kind, name),
                            unitsOfValue(field, kTopKey, formKey, name)});
        }
    }
    return entries;
}

} // namespace

namespace PositionsJson {

QByteArray exportJson(const SettingsStore& store) {
    // The forms in the order of the menu, each form's fields in the dialog's order.
    Json forms = Json::object();
    for (const FormKey& form : kFormKeys) {
        FieldPositionTable table;
        FieldPositions::LevantaMargenes(FormTemplate::forKind(form.kind), store, table);
        Json fields = Json::object();
        for (const FieldPositionTable::Row& row : table.rows()) {
            // nlohmann would write a NaN or an infinity as null, which import would then refuse;
            // so export refuses it first.
            if (!std::isfinite(row.posicion) || !std::isfinite(row.ancho))
                throw AppError(QStringLiteral("la posición guardada del campo \"%1\" del "
                                              "formulario \"%2\" no es un número finito")
                                   .arg(row.campo, QLatin1String(form.name)));
            // posicion is written as left_cm and ancho as top_cm, in the same centimetres the
            // dialog shows.
            fields[row.campo.toStdString()] = {{kLeftKey, row.posicion}, {kTopKey, row.ancho}};
        }
        forms[form.name] = std::move(fields);
    }
    // Each number as the shortest text that reads back to the very same double.
    return QByteArray::fromStdString(forms.dump(4) + '\n');
}

// The JSON is built in full before anything is written, so a refused value leaves the file
// untouched.
void exportToFile(const SettingsStore& store, const QString& fileName) {
    SafeWrite::writeFile(fileName, exportJson(store));
}

// Every error from the checks is rethrown with the source name in front, for example "No se
// importaron las posiciones de \"x.json\": el archivo está vacío".
void importJson(SettingsStore& store, const QByteArray& json, const QString& source) {
    QList<Entry> entries;
    try {
        entries = checkedEntries(json);
    } catch (const AppError& error) {
        throw AppError(QStringLiteral("No se importaron las posiciones de \"%1\": %2")
                           .arg(source, error.message()));
    }
    // Reached only when every entry has passed, so the store never holds half of a file.
    for (const Entry& entry : entries)
        store.WriteFloat(entry.keyPath, entry.units);
    // Called once, after all the writes.
    store.Flush();
}

void importFromFile(SettingsStore& store, const QString& fileName) {
    // Only a regular file, and no larger than a positions file ever is: a pipe or a device
    // is refused at once, never waited on or read without end.
    importJson(store, DocumentFile::readRegularFile(fileName, kMaxFileSize), fileName);
}

} // namespace PositionsJson
