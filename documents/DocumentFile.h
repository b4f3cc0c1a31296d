#pragma once

#include <QByteArray>
#include <QString>

class Document;

// The saved-document file: a 4-byte little-endian length N, N bytes of field lines in
// Windows-1252 each ended by CR LF, then the body as RTF to the end of the file. Carta
// documento files (".frd") name each field ("Edit2=..."); telegram files (".frt") hold only
// the texts, in the telegram's field order.
//
// Both operations either complete or leave everything as it was: a failed save leaves the
// earlier file untouched, a failed load leaves the document untouched. Failures throw AppError.
namespace DocumentFile {

QByteArray toBytes(const Document& doc);
void fromBytes(Document& doc, QByteArrayView bytes);

void SaveToFile(const Document& doc, const QString& aFn);
void LoadFromFile(Document& doc, const QString& aFn);

} // namespace DocumentFile
