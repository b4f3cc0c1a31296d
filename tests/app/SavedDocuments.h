#pragma once

#include "documents/Document.h"
#include "documents/DocumentFile.h"

#include <QDate>
#include <QTextCursor>

// Small documents saved for the command-line and printing tests.

// A Correo Argentino letter: the sender PEREZJUAN, the recipient EMPRESASA, a short body.
inline QString saveCarta(const QString& path) {
    Document doc(DocumentKind::CartaDocumentoCA);
    doc.setText("Edit2", "PEREZJUAN");
    doc.setText("Edit11", "EMPRESASA");
    QTextCursor(doc.body()).insertText("Intimo a usted");
    DocumentFile::SaveToFile(doc, path);
    return path;
}

// A telegram to GOMEZ dated 9 December 2026.
inline QString saveTelegrama(const QString& path) {
    Document doc(DocumentKind::Telegrama);
    doc.setText("Edit3", "GOMEZ");
    doc.setDate(QDate(2026, 12, 9));
    DocumentFile::SaveToFile(doc, path);
    return path;
}
