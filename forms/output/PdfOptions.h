#pragma once

#include <QString>

// What a PDF export writes besides the page: the document information a viewer shows under
// "Properties", and whether the file is PDF/A-1b (archival). The window's options dialog edits
// one of these for the whole run; the command line uses the defaults.
struct PdfOptions {
    QString title; // empty: the viewer shows the file name
    QString author = QStringLiteral("CORREO - VELDORAN");
    QString subject = QStringLiteral("CORREO - VELDORAN: exportación a PDF");
    QString keywords;
    QString creator = QStringLiteral("CORREO - VELDORAN");
    bool pdfA1b = false;
    // Hand the written file to the desktop's PDF viewer (the window only).
    bool openAfterExport = false;

    friend bool operator==(const PdfOptions&, const PdfOptions&) = default;
};
