#pragma once

#include "app/OutputController.h"
#include "documents/merge/Csv.h"
#include "documents/merge/Merge.h"

#include <QDialog>

class Document;
class FormTemplate;
class Prompter;
class QLabel;
class QPushButton;
class QTableWidget;
class SettingsStore;

// "Combinar correspondencia": the letter on the tab shown, merged with the rows of a data file
// (CSV). Each column's field is shown with the panel's own words and may be changed, or left
// unused (the wheel changes a choice only once it has the focus); the recipient's fields no
// column fills, and a body that names the letter's own saved recipient, are said above; a row
// per letter, numbered as its file would be ("Fila 3"), with its problems (blank, no recipient,
// address or locality, text that would not fit the printed form), problem rows left out unless
// the user includes them; then printing (through the preview, a page a letter) or one PDF with
// a page a letter, "sin fondo" or "con fondo", for the included rows (the selected ones among
// them, when some are selected).
class MergeDialog : public QDialog {
    Q_OBJECT
public:
    MergeDialog(Prompter& prompter, QWidget* parent = nullptr);

    // The letter to merge and the field positions to print it with; both outlive the dialog's
    // showing.
    void setLetter(const Document* letter, const SettingsStore* store);
    // Reads a data file and shows its rows; an unreadable one shows the error and no rows.
    void loadData(const QString& path);
    // The rows to act on (indexes into the data): the included ones, and of those the
    // selected ones when some are selected.
    QList<int> chosenRows() const;
    // Makes column `column` fill `field` (empty: none); a column that filled it before fills
    // nothing now.
    void setColumnField(int column, const QString& field);
    const QList<merge::ColumnMatch>& columns() const { return m_columns; }

    // The rows table's columns.
    enum RowColumn { IncludeColumn, NumberColumn, RecipientColumn, ProblemsColumn };

private slots:
    void chooseDataFile();
    void printWithoutBackground();
    void printWithBackground();
    void exportWithoutBackground();
    void exportWithBackground();

private:
    void preview(bool conFondo);
    void exportPdf(bool conFondo);
    void showColumns();
    void showChoices();
    void showWarnings();
    void showRows();

    QPushButton* m_dataButton = nullptr;
    QLabel* m_warningsLabel = nullptr; // what the data file's reading warns of, hidden when nothing
    QLabel* m_recipientNoticeLabel =
        nullptr; // a body that names its saved recipient, hidden when not
    QLabel* m_columnsLabel = nullptr;
    QTableWidget* m_columnsTable = nullptr; // a row per data column: its header and field
    QLabel* m_unfilledLabel = nullptr; // the recipient's fields no column fills, hidden if none
    QTableWidget* m_rowsTable = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_printWithBackgroundButton = nullptr;
    QPushButton* m_exportButton = nullptr;               // PDF, sin fondo
    QPushButton* m_exportWithBackgroundButton = nullptr; // PDF, con fondo
    QPushButton* m_closeButton = nullptr;

    Prompter& m_prompter;
    OutputController m_output;
    const Document* m_letter = nullptr;
    const SettingsStore* m_store = nullptr;
    csv::Table m_table;
    QList<merge::ColumnMatch> m_columns;
};
