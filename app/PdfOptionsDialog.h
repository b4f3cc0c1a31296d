#pragma once

#include "forms/output/PdfOptions.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// "Exportar a PDF": the document information and the options of a PDF export, shown before
// the save dialog. The main window keeps what the user accepts for the rest of the run.
class PdfOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PdfOptionsDialog(QWidget* parent = nullptr);

    void setOptions(const PdfOptions& options);
    PdfOptions options() const;

    QLineEdit* EdTitulo = nullptr;
    QLineEdit* EdAutor = nullptr;
    QLineEdit* EdAsunto = nullptr;
    QLineEdit* EdPalabrasClave = nullptr;
    QLineEdit* EdCreador = nullptr;
    QCheckBox* CbPdfA = nullptr;
    QCheckBox* CbAbrir = nullptr;
};
