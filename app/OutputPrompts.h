#pragma once

#include "app/Prompter.h"

#include <QString>
#include <functional>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

// The print preview and the PDF file prompt, under the output both windows share
// (app/OutputController.h).

// Shows the modal print preview ("Vista previa", maximized, at 100 %) of the pages `paint`
// draws on the printer it is given, A4 and full page. `decorate` may add to the preview before
// it shows (the export button of a single form's preview).
void showFormPreview(Prompter& prompter, QWidget* parent, const QString& docName,
                     const std::function<void(QPrinter*)>& paint,
                     const std::function<void(QPrintPreviewDialog&)>& decorate = {});

// Asks where to write a PDF ("Exportar PDF", PDF files only); a name typed without an ending
// gains ".pdf". `request` keeps the folder and name for the next time. False when cancelled.
bool askPdfFileName(Prompter& prompter, QWidget* parent, Prompter::FileRequest& request);
