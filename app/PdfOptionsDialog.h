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

private:
    QLineEdit* m_titleEdit = nullptr;
    QLineEdit* m_authorEdit = nullptr;
    QLineEdit* m_subjectEdit = nullptr;
    QLineEdit* m_keywordsEdit = nullptr;
    QLineEdit* m_creatorEdit = nullptr;
    QCheckBox* m_pdfACheck = nullptr;
    QCheckBox* m_openAfterExportCheck = nullptr;
};
