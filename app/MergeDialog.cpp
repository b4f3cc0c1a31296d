/*
 * Runs the mail merge of one letter with the rows of a CSV file, inside a dialog. It holds the
 * letter, the settings store, the table read from the file, and one column match per data column
 * (`m_columns`). Row i of the columns table shows `m_columns[i]`, and row i of the rows table
 * shows data row i. Any change to the letter, the table or the matches must be followed by the
 * matching show* calls so the tables agree with that state again. Output goes through
 * `OutputController`, which is handed a function that fills each chosen row's form only when its
 * page is needed.
 */
#include "app/MergeDialog.h"

#include "app/ErrorBox.h"
#include "app/FillForm.h"
#include "app/Prompter.h"
#include "documents/Document.h"
#include "editor/WheelNeedsFocus.h"
#include "forms/FitCheck.h"
#include "forms/FormTemplate.h"
#include "positions/SettingsStore.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Gives the button an object name, so it can be looked up by that name.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A warning in dark red, hidden while it has nothing to say.
QLabel* warningLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #a00000"));
    label->hide();
    return label;
}

} // namespace

// `m_output` gets this dialog as its parent widget, so its preview and progress windows belong to
// the dialog. The show calls at the end run with no letter and no data: both tables are empty and
// the four output buttons are disabled.
MergeDialog::MergeDialog(Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_output(prompter, *this) {
    setObjectName(QStringLiteral("mergeDialog"));
    setWindowTitle(QStringLiteral("Combinar correspondencia"));
    m_dataButton = button(this, "dataButton", QStringLiteral("Archivo de datos (CSV)..."));
    m_warningsLabel = warningLabel(this, "warningsLabel");
    m_recipientNoticeLabel = warningLabel(this, "recipientNoticeLabel");
    m_columnsLabel = new QLabel(this);
    m_columnsLabel->setObjectName(QStringLiteral("columnsLabel"));
    m_columnsLabel->setWordWrap(true);
    m_columnsTable = new QTableWidget(0, 2, this);
    m_columnsTable->setObjectName(QStringLiteral("columnsTable"));
    m_columnsTable->setHorizontalHeaderLabels({QStringLiteral("Columna"), QStringLiteral("Campo")});
    m_columnsTable->horizontalHeader()->setStretchLastSection(true);
    m_columnsTable->verticalHeader()->hide();
    m_columnsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_columnsTable->setMaximumHeight(150);
    m_unfilledLabel = warningLabel(this, "unfilledLabel");
    m_rowsTable = new QTableWidget(0, 4, this);
    m_rowsTable->setObjectName(QStringLiteral("rowsTable"));
    m_rowsTable->setHorizontalHeaderLabels({QStringLiteral("Incluir"), QStringLiteral("Fila"),
                                            QStringLiteral("Destinatario"),
                                            QStringLiteral("Avisos")});
    m_rowsTable->horizontalHeader()->setStretchLastSection(true);
    m_rowsTable->verticalHeader()->hide();
    m_rowsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rowsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_printButton = button(this, "printButton", QStringLiteral("Imprimir (sin fondo)"));
    m_printWithBackgroundButton =
        button(this, "printWithBackgroundButton", QStringLiteral("Imprimir (con fondo)"));
    m_exportButton = button(this, "exportButton", QStringLiteral("Exportar PDF (sin fondo)"));
    m_exportWithBackgroundButton =
        button(this, "exportWithBackgroundButton", QStringLiteral("Exportar PDF (con fondo)"));
    m_closeButton = button(this, "closeButton", QStringLiteral("Cerrar"));

    auto* actions = new QHBoxLayout;
    actions->addWidget(m_printButton);
    actions->addWidget(m_printWithBackgroundButton);
    actions->addWidget(m_exportButton);
    actions->addWidget(m_exportWithBackgroundButton);
    actions->addStretch();
    actions->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_dataButton, 0, Qt::AlignLeft);
    layout->addWidget(m_warningsLabel);
    layout->addWidget(m_recipientNoticeLabel);
    layout->addWidget(m_columnsLabel);
    layout->addWidget(m_columnsTable);
    layout->addWidget(m_unfilledLabel);
    layout->addWidget(m_rowsTable);
    layout->addLayout(actions);
    resize(760, 520);

    connect(m_dataButton, &QPushButton::clicked, this, &MergeDialog::chooseDataFile);
    connect(m_printButton, &QPushButton::clicked, this, &MergeDialog::printWithoutBackground);
    connect(m_printWithBackgroundButton, &QPushButton::clicked, this,
            &MergeDialog::printWithBackground);
    connect(m_exportButton, &QPushButton::clicked, this, &MergeDialog::exportWithoutBackground);
    connect(m_exportWithBackgroundButton, &QPushButton::clicked, this,
            &MergeDialog::exportWithBackground);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    showColumns();
    showRows();
}

void MergeDialog::setLetter(const Document* letter, const SettingsStore* store) {
    m_letter = letter;
    m_store = store;
    // Matching again replaces every choice made with `setColumnField` under the previous letter;
    // with no letter there are no matches, and the columns table stays empty.
    m_columns = m_letter ? merge::matchColumns(m_letter->kind(), m_table.header)
                         : QList<merge::ColumnMatch>();
    showColumns();
    showRows();
}

void MergeDialog::loadData(const QString& path) {
    // Cleared before reading, so if `readFile` throws, `runGuarded` reports it and the dialog
    // shows no rows rather than the previous file's.
    m_table = csv::Table();
    m_columns.clear();
    runGuarded(m_prompter, [&] {
        m_table = csv::readFile(path);
        if (m_letter)
            m_columns = merge::matchColumns(m_letter->kind(), m_table.header);
    });
    showColumns();
    showRows();
}

void MergeDialog::setColumnField(int column, const QString& field) {
    // An out-of-range column is ignored.
    if (column < 0 || column >= m_columns.size())
        return;
    // A field is filled by at most one column. If column 0 fills a field and the user picks that
    // field for column 2, column 0 falls back to none. An empty field clears nothing, so many
    // columns may fill nothing.
    for (merge::ColumnMatch& other : m_columns)
        if (!field.isEmpty() && other.field == field)
            other.field.clear();
    m_columns[column].field = field;
    // The lists stay: the one in use keeps the focus, so the wheel goes on turning it.
    showChoices();
    showWarnings();
    showRows();
}

void MergeDialog::showColumns() {
    m_warningsLabel->setText(m_table.warnings.join(QLatin1Char('\n')));
    m_warningsLabel->setVisible(!m_table.warnings.isEmpty());
    m_columnsLabel->setText(
        m_table.header.isEmpty()
            ? QStringLiteral("Elija un archivo de datos con una fila de encabezados.")
            : QStringLiteral("Qué campo llena cada columna (las columnas sin campo sirven para "
                             "{{Columna}} en el texto):"));
    // Setting the row count to 0 deletes the old items and their combo boxes. The warnings are
    // updated before the letter check, so they are cleared when there is no letter.
    m_columnsTable->setRowCount(0);
    showWarnings();
    if (!m_letter)
        return;
    const DocumentKind kind = m_letter->kind();
    m_columnsTable->setRowCount(int(m_columns.size()));
    for (int i = 0; i < m_columns.size(); ++i) {
        m_columnsTable->setItem(i, 0, new QTableWidgetItem(m_columns.at(i).header));
        auto* choice = new QComboBox(m_columnsTable);
        choice->setObjectName(QStringLiteral("campo%1").arg(i));
        // Index 0 carries empty data, meaning "no field"; `showChoices` falls back to it.
        choice->addItem(QStringLiteral("(ninguno)"), QString());
        // The date field is never offered as a choice.
        for (const QString& field : m_letter->fieldOrder())
            if (field != kDateFieldName)
                choice->addItem(merge::fieldLabel(kind, field), field);
        // Passing over the lists, the wheel scrolls the table; it changes a field only in the
        // list the user chose.
        wheelNeedsFocus(choice, [this](QWheelEvent* event) {
            QCoreApplication::sendEvent(m_columnsTable->viewport(), event);
        });
        // `activated` fires only on a user's choice, not on `setCurrentIndex`, so `showChoices`
        // does not call back into `setColumnField`.
        connect(choice, &QComboBox::activated, this,
                [this, i, choice] { setColumnField(i, choice->currentData().toString()); });
        m_columnsTable->setCellWidget(i, 1, choice);
    }
    showChoices();
}

void MergeDialog::showChoices() {
    for (int i = 0; i < m_columnsTable->rowCount(); ++i)
        if (auto* choice = qobject_cast<QComboBox*>(m_columnsTable->cellWidget(i, 1)))
            choice->setCurrentIndex(qMax(0, choice->findData(m_columns.value(i).field)));
}

void MergeDialog::showWarnings() {
    // The unfilled-fields notice needs both a letter and a header; the recipient notice needs only
    // the letter.
    const bool data = m_letter && !m_table.header.isEmpty();
    const QString unfilled = data ? merge::unfilledNotice(m_letter->kind(), m_columns) : QString();
    m_unfilledLabel->setText(unfilled);
    m_unfilledLabel->setVisible(!unfilled.isEmpty());
    const QString names = m_letter ? merge::namesItsRecipient(*m_letter, m_columns) : QString();
    m_recipientNoticeLabel->setText(names);
    m_recipientNoticeLabel->setVisible(!names.isEmpty());
}

void MergeDialog::showRows() {
    m_rowsTable->setRowCount(0);
    // Rows are shown only with both a letter and a store. The check fills each row "sin fondo",
    // and one `Checker` serves every row.
    if (m_letter && m_store) {
        const MergeFiller filler(*m_letter, m_table.header, m_columns, *m_store, false);
        FitCheck::Checker checker;
        m_rowsTable->setRowCount(int(m_table.rows.size()));
        for (int i = 0; i < m_table.rows.size(); ++i) {
            const MergedRow row = filler.row(m_table.rows.at(i));
            QStringList problems;
            // `problem[0]` is safe because of the empty check. A problem "abc" is shown as "Abc.".
            if (QString problem = row.problem; !problem.isEmpty()) {
                problem[0] = problem[0].toUpper();
                problems << problem + QLatin1Char('.');
            }
            for (const FitCheck::Loss& loss : checker.check(row.form))
                problems << FitCheck::describe(loss) + QLatin1Char('.');
            auto* include = new QTableWidgetItem;
            include->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // Only problems (the row's own, or text that would be cut) leave a row unchecked and
            // tinted. `row.warnings` are listed after them but change neither.
            include->setCheckState(problems.isEmpty() ? Qt::Checked : Qt::Unchecked);
            m_rowsTable->setItem(i, IncludeColumn, include);
            m_rowsTable->setItem(i, NumberColumn,
                                 new QTableWidgetItem(QString::number(m_table.rows.at(i).number)));
            m_rowsTable->setItem(i, RecipientColumn, new QTableWidgetItem(row.recipient));
            m_rowsTable->setItem(
                i, ProblemsColumn,
                new QTableWidgetItem((problems + row.warnings).join(QLatin1Char(' '))));
            if (!problems.isEmpty())
                for (int column = 0; column < m_rowsTable->columnCount(); ++column)
                    m_rowsTable->item(i, column)->setBackground(QColor(255, 225, 225));
        }
    }
    // The buttons follow whether there are rows, not whether any are checked; `preview` and
    // `exportPdf` warn when nothing is included.
    const bool any = m_rowsTable->rowCount() > 0;
    for (QPushButton* b :
         {m_printButton, m_printWithBackgroundButton, m_exportButton, m_exportWithBackgroundButton})
        b->setEnabled(any);
}

// Row indexes in the table equal indexes into `m_table.rows`, as `showRows` built them.
QList<int> MergeDialog::chosenRows() const {
    QList<int> included;
    for (int i = 0; i < m_rowsTable->rowCount(); ++i)
        if (m_rowsTable->item(i, IncludeColumn)->checkState() == Qt::Checked)
            included << i;
    QList<int> selected;
    for (const QModelIndex& index : m_rowsTable->selectionModel()->selectedRows())
        if (included.contains(index.row()))
            selected << index.row();
    // `selectedRows` need not come in table order; the sort keeps the pages in data order.
    std::sort(selected.begin(), selected.end());
    return m_rowsTable->selectionModel()->hasSelection() ? selected : included;
}

void MergeDialog::chooseDataFile() {
    Prompter::FileRequest request;
    request.title = QStringLiteral("Archivo de datos");
    request.filter = QStringLiteral("Datos separados por comas (*.csv)|*.csv|Todos (*.*)|*.*");
    // Cancelling the file dialog leaves the loaded data as it was.
    if (m_prompter.openFile(this, request))
        loadData(request.fileName);
}

void MergeDialog::printWithoutBackground() {
    // Each output slot goes through `runGuarded`, so a failure while filling or writing is shown
    // to the user instead of leaving the slot.
    runGuarded(m_prompter, [this] { preview(false); });
}

void MergeDialog::printWithBackground() {
    runGuarded(m_prompter, [this] { preview(true); });
}

void MergeDialog::exportWithoutBackground() {
    runGuarded(m_prompter, [this] { exportPdf(false); });
}

void MergeDialog::exportWithBackground() {
    runGuarded(m_prompter, [this] { exportPdf(true); });
}

void MergeDialog::preview(bool conFondo) {
    // Reached only through buttons that `showRows` enables, which needs both `m_letter` and
    // `m_store`; both are dereferenced below.
    const QList<int> rows = chosenRows();
    if (rows.isEmpty()) {
        m_prompter.warning(QStringLiteral("Requisito"),
                           QStringLiteral("No hay filas incluidas para imprimir."));
        return;
    }
    // The filler is captured by reference and lives until `showPreview` returns. Page i is data
    // row `rows[i]`.
    const MergeFiller filler(*m_letter, m_table.header, m_columns, *m_store, conFondo);
    m_output.showPreview(m_letter->kindInfo().tabCaption, rows.size(),
                         [&](qsizetype i) { return filler.row(m_table.rows.at(rows.at(i))).form; });
}

void MergeDialog::exportPdf(bool conFondo) {
    const QList<int> rows = chosenRows();
    if (rows.isEmpty()) {
        m_prompter.warning(QStringLiteral("Requisito"),
                           QStringLiteral("No hay filas incluidas para exportar."));
        return;
    }
    Prompter::FileRequest request;
    // Cancelling the file question ends the export with nothing written.
    if (!m_output.askPdfFileName(request))
        return;
    const MergeFiller filler(*m_letter, m_table.header, m_columns, *m_store, conFondo);
    // Whether the user cancelled the writing is not reported further here.
    m_output.writePdf(request.fileName, QStringLiteral("Exportando las cartas..."), rows.size(),
                      [&](qsizetype i) { return filler.row(m_table.rows.at(rows.at(i))).form; });
}
