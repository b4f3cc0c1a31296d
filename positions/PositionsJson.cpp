#include "positions/PositionsJson.h"

#include "documents/AppError.h"
#include "documents/DocumentFile.h"
#include "positions/FieldPositionTable.h"
#include "positions/FieldPositions.h"
#include "documents/FormKeys.h"
#include "forms/FormTemplate.h"
#include "positions/JsonScan.h"
#include "documents/ReadFailure.h"
#include "documents/SafeWrite.h"
#include "positions/SettingsStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <cmath>
#include <optional>

namespace {

const QString kLeftKey = QStringLiteral("left_cm");
const QString kTopKey = QStringLiteral("top_cm");

QSet<QString> positionedNames(DocumentKind kind) {
    const FormTemplate design = FormTemplate::forKind(kind);
    QSet<QString> names;
    for (const FormObject& object : design.objects())
        if (FieldPositions::isPositioned(object))
            names.insert(object.Name);
    return names;
}

QString parseErrorText(const QJsonParseError& error) {
    switch (error.error) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("un objeto no está cerrado");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("falta \":\" después de un nombre");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("una lista no está cerrada");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("falta \",\" entre dos valores");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("hay un valor no válido");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("el texto termina en medio de un número");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("hay un número no válido o fuera de rango");
    case QJsonParseError::IllegalEscapeSequence:
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("hay un texto mal codificado");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("un texto no está cerrado");
    case QJsonParseError::MissingObject:
        return QStringLiteral("falta el objeto principal");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("hay demasiados niveles anidados");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("sobra texto al final");
    default:
        return QStringLiteral("error de sintaxis");
    }
}

// One position the file names, checked and converted, ready to store.
struct Entry {
    QString keyPath;
    double units;
};

// The number at `key` of a field's object, in units; AppError naming it when it is missing,
// not a number or not finite.
double unitsOfValue(const QJsonObject& field, const QString& key, const QString& form,
                    const QString& name) {
    const QString where =
        QStringLiteral("\"%1\" del campo \"%2\" del formulario \"%3\"").arg(key, name, form);
    const auto it = field.constFind(key);
    if (it == field.constEnd())
        throw AppError(QStringLiteral("falta %1").arg(where));
    if (!it->isDouble())
        throw AppError(QStringLiteral("%1 no es un número").arg(where));
    const double cm = it->toDouble();
    if (!std::isfinite(cm))
        throw AppError(QStringLiteral("%1 no es un número finito").arg(where));
    if (!FieldPositions::isWithinPage(cm))
        throw AppError(QStringLiteral("%1: %2").arg(where, FieldPositions::outOfPageMessage(cm)));
    const double stored = units::fromCentimetres(cm);
    if (!std::isfinite(stored))
        throw AppError(QStringLiteral("%1 está fuera de rango").arg(where));
    return stored;
}

// Every position `json` names, or an AppError for the first thing wrong in it.
QList<Entry> checkedEntries(const QByteArray& json) {
    if (json.trimmed().isEmpty())
        throw AppError(QStringLiteral("el archivo está vacío"));
    if (const QString problem = JsonScan::problemIn(json); !problem.isEmpty())
        throw AppError(QStringLiteral("no es JSON válido: %1").arg(problem));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw AppError(QStringLiteral("no es JSON válido: %1 (posición %2)")
                           .arg(parseErrorText(parseError))
                           .arg(parseError.offset));
    if (!document.isObject())
        throw AppError(QStringLiteral("el archivo debe contener un objeto JSON con los "
                                      "formularios telegrama, ca, oca o andreani"));

    QList<Entry> entries;
    const QJsonObject forms = document.object();
    for (auto form = forms.constBegin(); form != forms.constEnd(); ++form) {
        const QString formKey = form.key();
        const std::optional<DocumentKind> kind = kindOfFormKey(formKey);
        if (!kind)
            throw AppError(QStringLiteral("formulario desconocido \"%1\" (se esperaba "
                                          "telegrama, ca, oca o andreani)")
                               .arg(JsonScan::shown(formKey)));
        if (!form->isObject())
            throw AppError(QStringLiteral("el formulario \"%1\" debe ser un objeto con sus campos")
                               .arg(formKey));
        const QSet<QString> names = positionedNames(*kind);
        const QJsonObject fields = form->toObject();
        for (auto field = fields.constBegin(); field != fields.constEnd(); ++field) {
            const QString name = field.key();
            if (!names.contains(name))
                throw AppError(QStringLiteral("campo desconocido \"%1\" en el formulario \"%2\"")
                                   .arg(JsonScan::shown(name), formKey));
            if (!field->isObject())
                throw AppError(QStringLiteral("el campo \"%1\" del formulario \"%2\" debe ser "
                                              "un objeto con left_cm y top_cm")
                                   .arg(name, formKey));
            const QJsonObject values = field->toObject();
            for (auto value = values.constBegin(); value != values.constEnd(); ++value)
                if (value.key() != kLeftKey && value.key() != kTopKey)
                    throw AppError(QStringLiteral("clave desconocida \"%1\" en el campo \"%2\" "
                                                  "del formulario \"%3\" (se admiten left_cm "
                                                  "y top_cm)")
                                       .arg(JsonScan::shown(value.key()), name, formKey));
            entries.append({FieldPositions::leftKeyPath(*kind, name),
                            unitsOfValue(values, kLeftKey, formKey, name)});
            entries.append({FieldPositions::topKeyPath(*kind, name),
                            unitsOfValue(values, kTopKey, formKey, name)});
        }
    }
    return entries;
}

} // namespace

namespace PositionsJson {

QByteArray exportJson(const SettingsStore& store) {
    QJsonObject forms;
    for (const FormKey& form : kFormKeys) {
        FieldPositionTable table;
        FieldPositions::LevantaMargenes(FormTemplate::forKind(form.kind), store, table);
        QJsonObject fields;
        for (const FieldPositionTable::Row& row : table.rows()) {
            if (!std::isfinite(row.posicion) || !std::isfinite(row.ancho))
                throw AppError(QStringLiteral("la posición guardada del campo \"%1\" del "
                                              "formulario \"%2\" no es un número finito")
                                   .arg(row.campo, QLatin1String(form.name)));
            fields.insert(row.campo, QJsonObject{{kLeftKey, row.posicion}, {kTopKey, row.ancho}});
        }
        forms.insert(QLatin1String(form.name), fields);
    }
    return QJsonDocument(forms).toJson(QJsonDocument::Indented);
}

void exportToFile(const SettingsStore& store, const QString& fileName) {
    SafeWrite::writeFile(fileName, exportJson(store));
}

void importJson(SettingsStore& store, const QByteArray& json, const QString& source) {
    QList<Entry> entries;
    try {
        entries = checkedEntries(json);
    } catch (const AppError& error) {
        throw AppError(QStringLiteral("No se importaron las posiciones de \"%1\": %2")
                           .arg(source, error.message()));
    }
    for (const Entry& entry : entries)
        store.WriteFloat(entry.keyPath, entry.units);
    store.Flush();
}

void importFromFile(SettingsStore& store, const QString& fileName) {
    // Only a regular file, and no larger than a positions file ever is: a pipe or a device
    // is refused at once, never waited on or read without end.
    importJson(store, DocumentFile::readRegularFile(fileName, kMaxFileSize), fileName);
}

} // namespace PositionsJson
