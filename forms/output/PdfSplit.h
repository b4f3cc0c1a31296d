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

// Pages of `pdf` drawn over one another: output i shows the pages `stacks[i]` lists, painted
// in that order, as if all had been painted on one page. Each page of a stack becomes a form
// XObject the output page calls in turn, so drawings many outputs share (a form's background)
// are painted and compressed once, not once a page. A stack of one page gives that page as
// splitPages does; the last page of a stack lends the output its page entries. Throws
// AppError when `pdf` is not a QPdfWriter file or a stack is empty or names no page of it.
QList<QByteArray> stackPages(const QByteArray& pdf, const QList<QList<qsizetype>>& stacks);

} // namespace PdfSplit
