/*
 * Keeps form field positions in a SettingsStore under one key path per kind, object and
 * coordinate, converting between the stored units and the centimetres the table edits. Loading
 * reads every positioned object of a template into a FieldPositionTable, falling back to its
 * design position; saving writes every table row back and flushes once. Any stored value outside
 * the page range is refused with an AppError naming its key. Defaults come from
 * FormTemplate::forKind, either written straight to the store or typed into a table, and CopiaReg
 * prints the Correo Argentino positions as assignment lines.
 */
#include "positions/FieldPositions.h"

#include "documents/AppError.h"
#include "forms/FormTemplate.h"
#include "positions/SettingsStore.h"

#include <QLocale>
#include <cmath>

namespace FieldPositions {

QString sectionKey(DocumentKind kind) {
    return QStringLiteral("Telegrama\\") + kindName(kind);
}

QString leftKeyPath(DocumentKind kind, const QString& objectName) {
    // For example, the object "Memo1" of Telegrama gives "Telegrama\Telegrama\Memo1_izq".
    return sectionKey(kind) + QLatin1Char('\\') + objectName + QStringLiteral("_izq");
}

QString topKeyPath(DocumentKind kind, const QString& objectName) {
    return sectionKey(kind) + QLatin1Char('\\') + objectName + QStringLiteral("_tope");
}

bool isPositioned(const FormObject& object) {
    // Only Memo objects with Tag 0 are loaded, saved, moved or copied; other memos and other
    // object kinds keep their design positions.
    return object.kind == ObjectKind::Memo && object.Tag == 0;
}

bool isWithinPage(double centimetres) {
    // The limits themselves are in, whatever rounding the unit conversion brings.
    constexpr double slack = 1e-9;
    // NaN and infinities fail isfinite; with the slack, 60.0000000001 is accepted but 60.001 is
    // refused.
    return std::isfinite(centimetres) && centimetres >= kMinCentimetres - slack &&
           centimetres <= kMaxCentimetres + slack;
}

QString outOfPageMessage(double centimetres) {
    return QStringLiteral("La posición %1 cm está fuera de la página: se admite de %2 a %3 cm.")
        .arg(QLocale().toString(centimetres, 'g', 6))
        .arg(kMinCentimetres)
        .arg(kMaxCentimetres);
}

double typedNumber(const QString& typed, bool* ok) {
    const QLocale locale;
    QString text = typed.trimmed();
    const QString point = QStringLiteral(".");
    if (locale.groupSeparator() == point && locale.decimalPoint() != point &&
        !text.contains(locale.decimalPoint()) && text.count(point) == 1) {
        const qsizetype at = text.indexOf(point);
        qsizetype end = at + 1;
        while (end < text.size() && text.at(end) >= QLatin1Char('0') &&
               text.at(end) <= QLatin1Char('9'))
            ++end;
        const bool thousands = end - at - 1 == 3 && end == text.size();
        if (!thousands)
            text.replace(at, 1, locale.decimalPoint());
    }
    bool read = false;
    const double number = locale.toDouble(text, &read);
    if (ok)
        *ok = read;
    // NaN rather than 0, so a caller that ignores ok still fails isWithinPage.
    return read ? number : std::nan("");
}

namespace {

// A stored position in units, its design position where none is stored; AppError naming the
// key when what is stored is no position on the page (an infinity, a NaN, 1e300).
double storedPosition(const SettingsStore& store, const QString& keyPath, double design) {
    const double units = store.ReadFloat(keyPath, design);
    // The check applies to the design fallback too, in centimetres, and the message gives 17
    // significant digits so the exact stored value shows.
    if (!isWithinPage(units::toCentimetres(units)))
        throw AppError(QStringLiteral("El valor guardado en \"%1\" no es una posición dentro de "
                                      "la página (de %2 a %3 cm): %4")
                           .arg(keyPath)
                           .arg(kMinCentimetres)
                           .arg(kMaxCentimetres)
                           .arg(units, 0, 'g', 17));
    return units;
}

} // namespace

void LevantaMargenes(const FormTemplate& form, const SettingsStore& store,
                     FieldPositionTable& table) {
    QList<FieldPositionTable::Row> rows;
    for (const FormObject& object : form.objects()) {
        if (!isPositioned(object))
            continue;
        // Either read can throw AppError; setRows runs only after the loop, so a throw leaves the
        // table as it was.
        rows.append({object.Name,
                     units::toCentimetres(
                         storedPosition(store, leftKeyPath(form.kind, object.Name), object.Left)),
                     units::toCentimetres(
                         storedPosition(store, topKeyPath(form.kind, object.Name), object.Top))});
    }
    table.setRows(rows);
}

void SalvaMargenes(SettingsStore& store, const QList<KindTable>& tables) {
    // Every row is written whether or not it changed, and the store is flushed once after all the
    // tables.
    for (const KindTable& entry : tables)
        for (const FieldPositionTable::Row& row : entry.table->rows()) {
            store.WriteFloat(leftKeyPath(entry.kind, row.campo),
                             units::fromCentimetres(row.posicion));
            store.WriteFloat(topKeyPath(entry.kind, row.campo), units::fromCentimetres(row.ancho));
        }
    store.Flush();
}

void FijaMargenes(DocumentKind kind, SettingsStore& store) {
    const FormTemplate design = FormTemplate::forKind(kind);
    for (const FormObject& object : design.objects())
        if (isPositioned(object)) {
            // The values come from the template forKind returns, not from the store, and are
            // written in report units without conversion.
            store.WriteFloat(leftKeyPath(kind, object.Name), object.Left);
            store.WriteFloat(topKeyPath(kind, object.Name), object.Top);
        }
    store.Flush();
}

void restoreDefaults(DocumentKind kind, FieldPositionTable& table) {
    const FormTemplate design = FormTemplate::forKind(kind);
    // Going through setData applies the same range check as typing and signals views. Rows whose
    // name has no positioned object in the template keep their values.
    for (int row = 0; row < table.rowCount(); ++row) {
        const FormObject* object = design.find(table.rows().at(row).campo);
        if (!object || !isPositioned(*object))
            continue;
        table.setData(table.index(row, FieldPositionTable::Posicion),
                      units::toCentimetres(object->Left), Qt::EditRole);
        table.setData(table.index(row, FieldPositionTable::Ancho),
                      units::toCentimetres(object->Top), Qt::EditRole);
    }
}

void AplicaMargenes(FormTemplate& form, const SettingsStore& store) {
    for (FormObject& object : form.objects()) {
        if (!isPositioned(object))
            continue;
        // Left is assigned before top is read, so a throw on an object's top leaves its left, and
        // every earlier object, already moved.
        object.Left = storedPosition(store, leftKeyPath(form.kind, object.Name), object.Left);
        object.Top = storedPosition(store, topKeyPath(form.kind, object.Name), object.Top);
    }
}

QString CopiaReg(const FormTemplate& correoArgentino) {
    // The English locale makes the decimal separator a point; any group separator is removed, so
    // 1234.5 gives "1234.5" and never "1,234.5".
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    auto line = [&](const QString& keyPath, double value) {
        QString quoted = keyPath;
        // Single quotes are doubled to stay inside the quoted literal: O'Neil becomes O''Neil.
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        QString number = english.toString(value, 'g', 15);
        number.remove(english.groupSeparator());
        return QStringLiteral("frmmain.JvAppRegistryStorage1.WriteFloat('%1',%2);\r\n")
            .arg(quoted, number);
    };
    QString text;
    for (const FormObject& object : correoArgentino.objects())
        if (isPositioned(object)) {
            // The keys are always those of CartaDocumentoCA, whatever kind the given template has.
            text += line(leftKeyPath(DocumentKind::CartaDocumentoCA, object.Name), object.Left);
            text += line(topKeyPath(DocumentKind::CartaDocumentoCA, object.Name), object.Top);
        }
    return text;
}

} // namespace FieldPositions
