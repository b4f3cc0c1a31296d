#include "app/MergeDialog.h"

#include "documents/Document.h"
#include "app/ErrorBox.h"
#include "app/FillForm.h"
#include "forms/FitCheck.h"
#include "forms/FormTemplate.h"
#include "app/Prompter.h"
#include "positions/SettingsStore.h"
#include "editor/WheelNeedsFocus.h"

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

MergeDialog::MergeDialog(Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_output(prompter, *this) {
    setObjectName(QStringLiteral("mergeDialog"));
    setWindowTitle(QStringLiteral("Combinar correspondencia"));
    BtnDatos = button(this, "BtnDatos", QStringLiteral("Archivo de datos (CSV)..."));
    LblAvisos = warningLabel(this, "LblAvisos");
    LblCarta = warningLabel(this, "LblCarta");
    LblColumnas = new QLabel(this);
    LblColumnas->setObjectName(QStringLiteral("LblColumnas"));
    LblColumnas->setWordWrap(true);
    TbColumnas = new QTableWidget(0, 2, this);
    TbColumnas->setObjectName(QStringLiteral("TbColumnas"));
    TbColumnas->setHorizontalHeaderLabels({QStringLiteral("Columna"), QStringLiteral("Campo")});
    TbColumnas->horizontalHeader()->setStretchLastSection(true);
    TbColumnas->verticalHeader()->hide();
    TbColumnas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TbColumnas->setMaximumHeight(150);
    LblSinColumna = warningLabel(this, "LblSinColumna");
    TbFilas = new QTableWidget(0, 4, this);
    TbFilas->setObjectName(QStringLiteral("TbFilas"));
    TbFilas->setHorizontalHeaderLabels({QStringLiteral("Incluir"), QStringLiteral("Fila"),
                                        QStringLiteral("Destinatario"), QStringLiteral("Avisos")});
    TbFilas->horizontalHeader()->setStretchLastSection(true);
    TbFilas->verticalHeader()->hide();
    TbFilas->setSelectionBehavior(QAbstractItemView::SelectRows);
    TbFilas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BtnImprimirSinFondo =
        button(this, "BtnImprimirSinFondo", QStringLiteral("Imprimir (sin fondo)"));
    BtnImprimirConFondo =
        button(this, "BtnImprimirConFondo", QStringLiteral("Imprimir (con fondo)"));
    BtnExportar = button(this, "BtnExportar", QStringLiteral("Exportar PDF (sin fondo)"));
    BtnExportarConFondo =
        button(this, "BtnExportarConFondo", QStringLiteral("Exportar PDF (con fondo)"));
    BtnCerrar = button(this, "BtnCerrar", QStringLiteral("Cerrar"));

    auto* actions = new QHBoxLayout;
    actions->addWidget(BtnImprimirSinFondo);
    actions->addWidget(BtnImprimirConFondo);
    actions->addWidget(BtnExportar);
    actions->addWidget(BtnExportarConFondo);
    actions->addStretch();
    actions->addWidget(BtnCerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BtnDatos, 0, Qt::AlignLeft);
    layout->addWidget(LblAvisos);
    layout->addWidget(LblCarta);
    layout->addWidget(LblColumnas);
    layout->addWidget(TbColumnas);
    layout->addWidget(LblSinColumna);
    layout->addWidget(TbFilas);
    layout->addLayout(actions);
    resize(760, 520);

    connect(BtnDatos, &QPushButton::clicked, this, &MergeDialog::BtnDatosClick);
    connect(BtnImprimirSinFondo, &QPushButton::clicked, this,
            &MergeDialog::BtnImprimirSinFondoClick);
    connect(BtnImprimirConFondo, &QPushButton::clicked, this,
            &MergeDialog::BtnImprimirConFondoClick);
    connect(BtnExportar, &QPushButton::clicked, this, &MergeDialog::BtnExportarClick);
    connect(BtnExportarConFondo, &QPushButton::clicked, this,
            &MergeDialog::BtnExportarConFondoClick);
    connect(BtnCerrar, &QPushButton::clicked, this, &QDialog::reject);
    showColumns();
    showRows();
}

void MergeDialog::setLetter(const Document* letter, const SettingsStore* store) {
    m_letter = letter;
    m_store = store;
    m_columns = m_letter ? merge::matchColumns(m_letter->kind(), m_table.header)
                         : QList<merge::ColumnMatch>();
    showColumns();
    showRows();
}

void MergeDialog::loadData(const QString& path) {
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
    if (column < 0 || column >= m_columns.size())
        return;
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
    LblAvisos->setText(m_table.warnings.join(QLatin1Char('\n')));
    LblAvisos->setVisible(!m_table.warnings.isEmpty());
    LblColumnas->setText(
        m_table.header.isEmpty()
            ? QStringLiteral("Elija un archivo de datos con una fila de encabezados.")
            : QStringLiteral("Qué campo llena cada columna (las columnas sin campo sirven para "
                             "{{Columna}} en el texto):"));
    TbColumnas->setRowCount(0);
    showWarnings();
    if (!m_letter)
        return;
    const DocumentKind kind = m_letter->kind();
    TbColumnas->setRowCount(int(m_columns.size()));
    for (int i = 0; i < m_columns.size(); ++i) {
        TbColumnas->setItem(i, 0, new QTableWidgetItem(m_columns.at(i).header));
        auto* choice = new QComboBox(TbColumnas);
        choice->setObjectName(QStringLiteral("campo%1").arg(i));
        choice->addItem(QStringLiteral("(ninguno)"), QString());
        for (const QString& field : m_letter->fieldOrder())
            if (field != kDateFieldName)
                choice->addItem(merge::fieldLabel(kind, field), field);
        // Passing over the lists, the wheel scrolls the table; it changes a field only in the
        // list the user chose.
        wheelNeedsFocus(choice, [this](QWheelEvent* event) {
            QCoreApplication::sendEvent(TbColumnas->viewport(), event);
        });
        connect(choice, &QComboBox::activated, this,
                [this, i, choice] { setColumnField(i, choice->currentData().toString()); });
        TbColumnas->setCellWidget(i, 1, choice);
    }
    showChoices();
}

void MergeDialog::showChoices() {
    for (int i = 0; i < TbColumnas->rowCount(); ++i)
        if (auto* choice = qobject_cast<QComboBox*>(TbColumnas->cellWidget(i, 1)))
            choice->setCurrentIndex(qMax(0, choice->findData(m_columns.value(i).field)));
}

void MergeDialog::showWarnings() {
    const bool data = m_letter && !m_table.header.isEmpty();
    const QString unfilled = data ? merge::unfilledNotice(m_letter->kind(), m_columns) : QString();
    LblSinColumna->setText(unfilled);
    LblSinColumna->setVisible(!unfilled.isEmpty());
    const QString names = m_letter ? merge::namesItsRecipient(*m_letter, m_columns) : QString();
    LblCarta->setText(names);
    LblCarta->setVisible(!names.isEmpty());
}

void MergeDialog::showRows() {
    TbFilas->setRowCount(0);
    if (m_letter && m_store) {
        const MergeFiller filler(*m_letter, m_table.header, m_columns, *m_store, false);
        FitCheck::Checker checker;
        TbFilas->setRowCount(int(m_table.rows.size()));
        for (int i = 0; i < m_table.rows.size(); ++i) {
            const MergedRow row = filler.row(m_table.rows.at(i));
            QStringList problems;
            if (QString problem = row.problem; !problem.isEmpty()) {
                problem[0] = problem[0].toUpper();
                problems << problem + QLatin1Char('.');
            }
            for (const FitCheck::Loss& loss : checker.check(row.form))
                problems << FitCheck::describe(loss) + QLatin1Char('.');
            auto* include = new QTableWidgetItem;
            include->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            include->setCheckState(problems.isEmpty() ? Qt::Checked : Qt::Unchecked);
            TbFilas->setItem(i, IncludeColumn, include);
            TbFilas->setItem(i, NumberColumn,
                             new QTableWidgetItem(QString::number(m_table.rows.at(i).number)));
            TbFilas->setItem(i, RecipientColumn, new QTableWidgetItem(row.recipient));
            TbFilas->setItem(
                i, ProblemsColumn,
                new QTableWidgetItem((problems + row.warnings).join(QLatin1Char(' '))));
            if (!problems.isEmpty())
                for (int column = 0; column < TbFilas->columnCount(); ++column)
                    TbFilas->item(i, column)->setBackground(QColor(255, 225, 225));
        }
    }
    const bool any = TbFilas->rowCount() > 0;
    for (QPushButton* b :
         {BtnImprimirSinFondo, BtnImprimirConFondo, BtnExportar, BtnExportarConFondo})
        b->setEnabled(any);
}

QList<int> MergeDialog::chosenRows() const {
    QList<int> included;
    for (int i = 0; i < TbFilas->rowCount(); ++i)
        if (TbFilas->item(i, IncludeColumn)->checkState() == Qt::Checked)
            included << i;
    QList<int> selected;
    for (const QModelIndex& index : TbFilas->selectionModel()->selectedRows())
        if (included.contains(index.row()))
            selected << index.row();
    std::sort(selected.begin(), selected.end());
    return TbFilas->selectionModel()->hasSelection() ? selected : included;
}

void MergeDialog::BtnDatosClick() {
    Prompter::FileRequest request;
    request.title = QStringLiteral("Archivo de datos");
    request.filter = QStringLiteral("Datos separados por comas (*.csv)|*.csv|Todos (*.*)|*.*");
    if (m_prompter.openFile(this, request))
        loadData(request.fileName);
}

void MergeDialog::BtnImprimirSinFondoClick() {
    runGuarded(m_prompter, [this] { preview(false); });
}

void MergeDialog::BtnImprimirConFondoClick() {
    runGuarded(m_prompter, [this] { preview(true); });
}

void MergeDialog::BtnExportarClick() {
    runGuarded(m_prompter, [this] { exportPdf(false); });
}

void MergeDialog::BtnExportarConFondoClick() {
    runGuarded(m_prompter, [this] { exportPdf(true); });
}

void MergeDialog::preview(bool conFondo) {
    const QList<int> rows = chosenRows();
    if (rows.isEmpty()) {
        m_prompter.warning(QStringLiteral("Requisito"),
                           QStringLiteral("No hay filas incluidas para imprimir."));
        return;
    }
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
    if (!m_output.askPdfFileName(request))
        return;
    const MergeFiller filler(*m_letter, m_table.header, m_columns, *m_store, conFondo);
    m_output.writePdf(request.fileName, QStringLiteral("Exportando las cartas..."), rows.size(),
                      [&](qsizetype i) { return filler.row(m_table.rows.at(rows.at(i))).form; });
}
