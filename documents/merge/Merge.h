#pragma once

#include "Csv.h"
#include "DocumentKind.h"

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

// Matches each header to a field of `kind`: by the field's name ("Edit11"), or by its hint as
// the panel shows it ("destinatario", "cód postal"), compared without regard to case, accents
// and surrounding spaces. Where several fields share a hint ("domicilio" of the sender and of
// the recipient), the columns that name it take them in the panel's tab order, left to right.
// A carta documento's lower copies are taken by name only: a column for an upper field fills
// its lower copy as typing would.
QList<ColumnMatch> matchColumns(DocumentKind kind, const QStringList& header);

// A copy of `letter` filled from `row`: each matched column's value into its field (in field
// order, so a lower copy with a column of its own keeps that value), and "{{Header}}" in the
// body replaced by that column's value, keeping the formatting around it. A value with line
// breaks goes in as one line, as typing would, and is listed in `warnings`. Without
// `withBody` the copy's body stays empty, for a caller that already holds the letter's body.
std::unique_ptr<Document> fill(const Document& letter, const csv::Table& table, const csv::Row& row,
                               const QList<ColumnMatch>& columns, QStringList& warnings,
                               bool withBody = true);

// Whether the body holds a "{{…}}" placeholder, so that each row's body is its own.
bool hasPlaceholders(const QTextDocument& body);

// The recipient's name in a filled letter: the telegram's employer, a carta's "destinatario".
QString recipientOf(const Document& letter);

// A file name from a row number and a recipient: "007-Perez Juan.pdf"; characters that are
// not safe in file names on any system become "_".
QString fileNameFor(int rowNumber, int rowCount, const QString& recipient, const QString& suffix);

} // namespace merge
