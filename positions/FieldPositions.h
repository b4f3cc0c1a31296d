#pragma once

#include "documents/DocumentKind.h"
#include "positions/FieldPositionTable.h"

#include <QList>

class FormTemplate;
struct FormObject;
class SettingsStore;

// Where each form's data fields stand: stored per kind in the SettingsStore, in report
// units, under "Telegrama\<kind>\<object>_izq" (left) and "..._tope" (top); edited in
// centimetres. The positioned objects are a template's text objects with tag 0; their design
// positions are the defaults.
namespace FieldPositions {

// A position lies in a generous range around the A4 page: -30 to 60 cm from its top-left
// corner. Anything else (a typing slip, a corrupt store, a hostile file) is refused.
inline constexpr double kMinCentimetres = -30;
inline constexpr double kMaxCentimetres = 60;
bool isWithinPage(double centimetres);
// "La posición 75 cm está fuera de la página: se admite de -30 a 60 cm."
QString outOfPageMessage(double centimetres);

// A number as the user types it, read in the user's locale. Where the locale groups thousands
// with a point ("1.234,5" in es_AR), a single point followed by anything but exactly three
// digits groups nothing and is read as the decimal separator: "4.2" is 4,2. NaN (and `ok`
// false) when the text is no number.
double typedNumber(const QString& text, bool* ok);

// The section key of a kind: "Telegrama\Telegrama", "Telegrama\CartaDocumentoCA", ...
QString sectionKey(DocumentKind kind);
// The key paths of an object's left and top.
QString leftKeyPath(DocumentKind kind, const QString& objectName);
QString topKeyPath(DocumentKind kind, const QString& objectName);

// A template's positioned objects, in its object order.
bool isPositioned(const FormObject& object);

// Loading one kind: a row per positioned object of the template, from the store or, where
// nothing is stored, the object's current position; in centimetres, sorted. Never writes.
void LevantaMargenes(const FormTemplate& form, const SettingsStore& store,
                     FieldPositionTable& table);

// Saving: every row of the tables, in the order given, both values, changed or not.
struct KindTable {
    DocumentKind kind;
    const FieldPositionTable* table;
};
void SalvaMargenes(SettingsStore& store, const QList<KindTable>& tables);

// Writes one kind's default positions (its template's design positions) to the store.
void FijaMargenes(DocumentKind kind, SettingsStore& store);

// Restoring one kind's defaults in its table, as if each had been typed: every row takes its
// object's design position. Nothing is written; saving the table keeps them.
void restoreDefaults(DocumentKind kind, FieldPositionTable& table);

// Puts the stored positions on a template's positioned objects before it is filled; a
// missing value leaves the object where it is. Width, height and every other object stay.
void AplicaMargenes(FormTemplate& form, const SettingsStore& store);

// "Copia Reg": two lines per positioned object of the Correo Argentino template, with its
// current left and top, each ended by CR LF.
QString CopiaReg(const FormTemplate& correoArgentino);

} // namespace FieldPositions
