#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

// A printer set up for the forms: A4 portrait, one copy, and the page origin at the paper's
// corner (full page), so a position means the same millimetres on paper, in the preview and
// in a PDF.
inline void setUpFormPrinter(QPrinter& printer, const QString& docName) {
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setCopyCount(1);
    printer.setDocName(docName);
}

// Every form stands portrait: whatever a dialog chose, the page is painted and sent to the
// printer that way. Called before the painter begins.
inline void keepPortrait(QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Portrait);
}
