#pragma once

#include "forms/output/PdfOptions.h"

#include <QByteArray>
#include <QDateTime>

// The document information of a written PDF. QPdfWriter (Qt 6.4) writes only a title and a
// creator, so the complete information is appended as an incremental update that redefines
// the information dictionary; the XMP packet carries the same values, as PDF/A requires.
namespace PdfMetadata {

// The XMP packet for the document, with the PDF/A-1b identification when asked for.
QByteArray xmpPacket(const PdfOptions& options, const QDateTime& created);

// `pdf` (a complete file as QPdfWriter writes it) with an update appended that makes its
// information dictionary hold the options' title, author, subject, keywords and creator, the
// producer and the dates. Throws AppError when `pdf` does not end in a cross-reference table.
QByteArray withDocumentInfo(const QByteArray& pdf, const PdfOptions& options,
                            const QDateTime& created);
// The update alone, to append to a file of `size` bytes whose last bytes are `end` (enough of
// them to hold its last trailer and startxref): a file being written need not be kept whole.
QByteArray documentInfoUpdate(const QByteArray& end, qint64 size, const PdfOptions& options,
                              const QDateTime& created);

// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray textString(const QString& text);

} // namespace PdfMetadata
