#pragma once

#include "documents/DocumentKind.h"
#include "documents/merge/Csv.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Document;
class QTextDocument;

// One letter to many recipients: a saved document and the rows of a data file, each row
// filling its own copy of the document.
namespace merge {

// Which field a column of the data file fills, if any.
struct ColumnMatch {
    QString header;
    QString field; // "Edit2", ...; empty: the column names no field
};

// Matches each header to a field of `kind`, compared without regard to case, accents,
// punctuation and surrounding spaces. A data file is most often a list of recipients, so:
// - a field's own name ("Edit11", "Edit3") takes that field;
// - "Nombre", "Destinatario", "Razón social", "Apellido y nombre" take the recipient's name;
// - a header that repeats (or begins) a hint of the panel ("Domicilio", "Cód postal",
//   "Localidad", "Provincia") takes the recipient's field, also where the sender has one too;
//   a field only the sender has (the telegram's "DNI") is the sender's;
// - the sender's fields need a header that says so: "Remitente", "Remitente domicilio",
//   "Domicilio del remitente";
// - each field is taken once: a second "Domicilio" column fills nothing.
// A carta documento's lower copies are taken by name only: a column for an upper field fills
// its lower copy as typing would.
QList<ColumnMatch> matchColumns(DocumentKind kind, const QStringList& header);

// What the user reads for a field of `kind`: "Destinatario · Domicilio", "Remitente · Nombre",
// "Destinatario · Localidad (copia inferior)".
QString fieldLabel(DocumentKind kind, const QString& field);

// A copy of `letter` filled from `row` of a data file with `header`: the sender's fields the
// letter's, the recipient's the row's alone (a field no column fills stays empty, never the
// recipient saved in the letter); each matched column's value into its field (in field order, so a
// lower copy with a column of its own keeps that value), and "{{Header}}" in the body replaced by
// that column's value, keeping the formatting around it. A value with line breaks goes in as one
// line, as typing would, and is listed in `warnings` with the row's number ("Fila 3: …").
// Without `withBody` the copy's body stays empty, for a caller that already holds the
// letter's body.
std::unique_ptr<Document> fill(const Document& letter, const QStringList& header,
                               const csv::Row& row, const QList<ColumnMatch>& columns,
                               QStringList& warnings, bool withBody = true);

// The recipient's fields of `kind` that no column fills, so each prints empty on every letter;
// a carta's lower copies are not listed apart, as each follows its upper field.
QStringList unfilledFields(DocumentKind kind, const QList<ColumnMatch>& columns);
// Those fields said once for the user: "Ninguna columna llena: Destinatario · Provincia. Queda
// vacío en cada carta."; empty when a column fills every one.
QString unfilledNotice(DocumentKind kind, const QList<ColumnMatch>& columns);

// A warning when the letter's body names the recipient saved in it (whole words, without
// regard to case, accents or punctuation): every letter would name that same person. It
// suggests the placeholder of the column that fills the recipient's name. Empty otherwise.
QString namesItsRecipient(const Document& letter, const QList<ColumnMatch>& columns);

// Whether the body holds a "{{…}}" placeholder, so that each row's body is its own.
bool hasPlaceholders(const QTextDocument& body);

// Why a row makes no letter, from the row and its filled letter: "fila vacía" when every
// value is blank; else what the letter lacks: "sin destinatario" when it names no recipient,
// "sin domicilio", "sin localidad" when the row leaves blank the recipient's address or
// locality that a column fills, joined by ", ". Empty for a row that makes a letter.
QString rowProblem(const csv::Row& row, const Document& filled, const QList<ColumnMatch>& columns);

// The recipient's name in a filled letter: the telegram's employer, a carta's "destinatario".
QString recipientOf(const Document& letter);

// A file name from a row's number (csv::Row::number) and a recipient: "007-Perez Juan.pdf";
// characters that are not safe in file names on any system become "_".
QString fileNameFor(int rowNumber, int rowCount, const QString& recipient, const QString& suffix);

} // namespace merge
