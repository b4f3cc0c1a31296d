#include "MergeDialog.h"

#include "Document.h"
#include "ErrorBox.h"
#include "FillForm.h"
#include "FormPrinter.h"
#include "FormRenderer.h"
#include "FormTemplate.h"
#include "OutputPrompts.h"
#include "PdfBook.h"
#include "Prompter.h"
#include "SettingsStore.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

MergeDialog::MergeDialog(Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter) {
    setObjectName(QStringLiteral("mergeDialog"));
    setWindowTitle(QStringLiteral("Combinar correspondencia"));
    BtnDatos = button(this, "BtnDatos", QStringLiteral("Archivo de datos (CSV)..."));
    LblColumnas = new QLabel(this);
    LblColumnas->setObjectName(QStringLiteral("LblColumnas"));
    LblColumnas->setWordWrap(true);
    TbFilas = new QTableWidget(0, 3, this);
    TbFilas->setObjectName(QStringLiteral("TbFilas"));
    TbFilas->setHorizontalHeaderLabels(
        {QStringLiteral("Línea"), QStringLiteral("Destinatario"), QStringLiteral("Avisos")});
    TbFilas->horizontalHeader()->setStretchLastSection(true);
    TbFilas->setSelectionBehavior(QAbstractItemView::SelectRows);
    TbFilas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BtnImprimirSinFondo =
        button(this, "BtnImprimirSinFondo", QStringLiteral("Imprimir (sin fondo)"));
    BtnImprimirConFondo =
        button(this, "BtnImprimirConFondo", QStringLiteral("Imprimir (con fondo)"));
    BtnExportar = button(this, "BtnExportar", QStringLiteral("Exportar PDF"));

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(BtnImprimirSinFondo);
    actions->addWidget(BtnImprimirConFondo);
    actions->addWidget(BtnExportar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BtnDatos, 0, Qt::AlignLeft);
    layout->addWidget(LblColumnas);
    layout->addWidget(TbFilas);
    layout->addLayout(actions);
    resize(640, 420);

    connect(BtnDatos, &QPushButton::clicked, this, &MergeDialog::BtnDatosClick);
    connect(BtnImprimirSinFondo, &QPushButton::clicked, this,
            &MergeDialog::BtnImprimirSinFondoClick);
    connect(BtnImprimirConFondo, &QPushButton::clicked, this,
            &MergeDialog::BtnImprimirConFondoClick);
    connect(BtnExportar, &QPushButton::clicked, this, &MergeDialog::BtnExportarClick);
    showRows();
}

void MergeDialog::setLetter(const Document* letter, const SettingsStore* store) {
    m_letter = letter;
    m_store = store;
    m_columns = m_letter ? merge::matchColumns(m_letter->kind(), m_table.header)
                         : QList<merge::ColumnMatch>();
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
    showRows();
}

void MergeDialog::showRows() {
    QStringList matched, unused;
    for (const merge::ColumnMatch& column : m_columns)
        (column.field.isEmpty() ? unused : matched)
            << (column.field.isEmpty() ? column.header : column.header + " → " + column.field);
    LblColumnas->setText(
        m_table.header.isEmpty()
            ? QStringLiteral("Elija un archivo de datos con una fila de encabezados.")
            : QStringLiteral("Campos: %1.%2")
                  .arg(matched.isEmpty() ? QStringLiteral("ninguno") : matched.join(", "),
                       unused.isEmpty() ? QString()
                                        : QStringLiteral(" Sin campo (solo para {{…}}): %1.")
                                              .arg(unused.join(", "))));
    TbFilas->setRowCount(0);
    if (m_letter) {
        TbFilas->setRowCount(int(m_table.rows.size()));
        for (int i = 0; i < m_table.rows.size(); ++i) {
            QStringList warnings;
            const auto filled =
                merge::fill(*m_letter, m_table, m_table.rows.at(i), m_columns, warnings);
            TbFilas->setItem(i, 0, new QTableWidgetItem(QString::number(m_table.rows.at(i).line)));
            TbFilas->setItem(i, 1, new QTableWidgetItem(merge::recipientOf(*filled)));
            TbFilas->setItem(i, 2, new QTableWidgetItem(warnings.join(QLatin1Char(' '))));
        }
    }
    const bool any = TbFilas->rowCount() > 0;
    for (QPushButton* b : {BtnImprimirSinFondo, BtnImprimirConFondo, BtnExportar})
        b->setEnabled(any);
}

QList<int> MergeDialog::chosenRows() const {
    QList<int> rows;
    for (const QModelIndex& index : TbFilas->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty())
        for (int i = 0; i < TbFilas->rowCount(); ++i)
            rows << i;
    return rows;
}

FormTemplate MergeDialog::filledForm(int row, bool conFondo) const {
    return MergeFiller(*m_letter, m_table, m_columns, *m_store, conFondo).row(row).form;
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
    runGuarded(m_prompter, [this] { exportPdf(); });
}

void MergeDialog::preview(bool conFondo) {
    const QList<int> rows = chosenRows();
    showFormPreview(m_prompter, this, m_letter->kindInfo().templateName, [&](QPrinter* device) {
        QPainter painter(device);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (i > 0)
                device->newPage();
            FormRenderer::paintPage(filledForm(rows.at(i), conFondo), *device, painter);
        }
    });
}

void MergeDialog::exportPdf() {
    Prompter::FileRequest request;
    if (!askPdfFileName(m_prompter, this, request))
        return;
    const QList<int> rows = chosenRows();
    QProgressDialog progress(QStringLiteral("Exportando las cartas..."), QStringLiteral("Cancelar"),
                             0, int(rows.size()), this);
    progress.setObjectName(QStringLiteral("pdfProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    FormOutput::PdfBook book(request.fileName);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        progress.setValue(int(i));
        if (progress.wasCanceled())
            return; // nothing written
        book.addPage(filledForm(rows.at(i), false));
    }
    book.commit();
    progress.setValue(int(rows.size()));
}
