#pragma once

#include <QByteArray>
#include <QList>

// Splits a many-page PDF written by QPdfWriter into one standalone PDF per page. Painting many
// forms into one QPdfWriter embeds each font subset and background picture once; splitting the
// result afterwards is much faster than a QPdfWriter per page.
namespace PdfSplit {

// One complete PDF per page of `pdf`, in page order. `pdf` is a file as QPdfWriter writes it
// (a cross-reference table, possibly followed by incremental updates such as the one
// PdfMetadata::withDocumentInfo appends). Each output holds the page and every object it
// reaches, renumbered, with stream bytes copied unchanged; its catalog keeps the original's
// entries (XMP metadata, output intents) and its trailer the information dictionary and file
// identifier. Throws AppError when `pdf` is not such a file.
QList<QByteArray> splitPages(const QByteArray& pdf);

} // namespace PdfSplit
