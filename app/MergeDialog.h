#pragma once

#include "Csv.h"
#include "Merge.h"

#include <QDialog>

class Document;
class FormTemplate;
class Prompter;
class QLabel;
class QPushButton;
class QTableWidget;
class SettingsStore;

// "Combinar correspondencia": the letter on the tab shown, merged with the rows of a data file
// (CSV): which column fills which field, a row per letter with its problems, then printing
// (through the preview, a page a letter) or one PDF with a page a letter, for the selected
// rows or all of them.
class MergeDialog : public QDialog {
    Q_OBJECT
public:
    MergeDialog(Prompter& prompter, QWidget* parent = nullptr);

    // The letter to merge and the field positions to print it with; both outlive the dialog's
    // showing.
    void setLetter(const Document* letter, const SettingsStore* store);
    // Reads a data file and shows its rows; an unreadable one shows the error and no rows.
    void loadData(const QString& path);
    // The rows to act on: the selected ones, else every row (indexes into the data).
    QList<int> chosenRows() const;

    QPushButton* BtnDatos = nullptr;
    QLabel* LblColumnas = nullptr;
    QTableWidget* TbFilas = nullptr;
    QPushButton* BtnImprimirSinFondo = nullptr;
    QPushButton* BtnImprimirConFondo = nullptr;
    QPushButton* BtnExportar = nullptr;

public slots:
    void BtnDatosClick();
    void BtnImprimirSinFondoClick();
    void BtnImprimirConFondoClick();
    void BtnExportarClick();

private:
    FormTemplate filledForm(int row, bool conFondo) const;
    void preview(bool conFondo);
    void exportPdf();
    void showRows();

    Prompter& m_prompter;
    const Document* m_letter = nullptr;
    const SettingsStore* m_store = nullptr;
    csv::Table m_table;
    QList<merge::ColumnMatch> m_columns;
};
