#include "app/PdfOptionsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* textField(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

} // namespace

PdfOptionsDialog::PdfOptionsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("pdfOptionsDialog"));
    setWindowTitle(QStringLiteral("Exportar a PDF"));

    auto* information = new QGroupBox(QStringLiteral("Información del documento"), this);
    EdTitulo = textField(information, "EdTitulo");
    EdAutor = textField(information, "EdAutor");
    EdAsunto = textField(information, "EdAsunto");
    EdPalabrasClave = textField(information, "EdPalabrasClave");
    EdCreador = textField(information, "EdCreador");
    auto* fields = new QFormLayout(information);
    fields->addRow(QStringLiteral("&Título:"), EdTitulo);
    fields->addRow(QStringLiteral("&Autor:"), EdAutor);
    fields->addRow(QStringLiteral("A&sunto:"), EdAsunto);
    fields->addRow(QStringLiteral("&Palabras clave:"), EdPalabrasClave);
    fields->addRow(QStringLiteral("&Creador:"), EdCreador);

    auto* choices = new QGroupBox(QStringLiteral("Opciones"), this);
    CbPdfA = new QCheckBox(QStringLiteral("PDF/A-1b (para archivo a largo plazo)"), choices);
    CbPdfA->setObjectName(QStringLiteral("CbPdfA"));
    CbAbrir = new QCheckBox(QStringLiteral("Abrir el archivo después de exportar"), choices);
    CbAbrir->setObjectName(QStringLiteral("CbAbrir"));
    auto* choiceLayout = new QVBoxLayout(choices);
    choiceLayout->addWidget(CbPdfA);
    choiceLayout->addWidget(CbAbrir);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtnAceptar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BtnCancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(information);
    layout->addWidget(choices);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

void PdfOptionsDialog::setOptions(const PdfOptions& options) {
    EdTitulo->setText(options.title);
    EdAutor->setText(options.author);
    EdAsunto->setText(options.subject);
    EdPalabrasClave->setText(options.keywords);
    EdCreador->setText(options.creator);
    CbPdfA->setChecked(options.pdfA1b);
    CbAbrir->setChecked(options.openAfterExport);
}

PdfOptions PdfOptionsDialog::options() const {
    PdfOptions options;
    options.title = EdTitulo->text();
    options.author = EdAutor->text();
    options.subject = EdAsunto->text();
    options.keywords = EdPalabrasClave->text();
    options.creator = EdCreador->text();
    options.pdfA1b = CbPdfA->isChecked();
    options.openAfterExport = CbAbrir->isChecked();
    return options;
}
