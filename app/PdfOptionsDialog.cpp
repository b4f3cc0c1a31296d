/*
 * Builds the form shown before a PDF export: five text fields for the document information in one
 * group and two check boxes for the options in another, closed by Aceptar or Cancelar. The caller
 * fills it with setOptions before showing it and reads the edited values back with options() once
 * it is accepted. Both methods map the widgets field for field onto PdfOptions. Every widget is
 * parented to the dialog, or to one of its groups, so Qt deletes them with it, and the member
 * pointers stay valid for the dialog's whole life.
 */
#include "app/PdfOptionsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The object name lets the field be found with findChild; the QFormLayout built afterwards places
// it, so its parent here only gives it an owner.
QLineEdit* textField(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

} // namespace

PdfOptionsDialog::PdfOptionsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("pdfOptionsDialog"));
    setWindowTitle(QStringLiteral("Exportar a PDF"));

    // The five edits are created inside this group before its layout exists; the QFormLayout set
    // on the group afterwards lays them out as labelled rows.
    auto* information = new QGroupBox(QStringLiteral("Información del documento"), this);
    m_titleEdit = textField(information, "titleEdit");
    m_authorEdit = textField(information, "authorEdit");
    m_subjectEdit = textField(information, "subjectEdit");
    m_keywordsEdit = textField(information, "keywordsEdit");
    m_creatorEdit = textField(information, "creatorEdit");
    auto* fields = new QFormLayout(information);
    // The ampersand makes the next letter a mnemonic, and the form layout makes each field its
    // label's buddy, so Alt with T, A, S, P or C moves to that row; each of the five letters is
    // used once.
    fields->addRow(QStringLiteral("&Título:"), m_titleEdit);
    fields->addRow(QStringLiteral("&Autor:"), m_authorEdit);
    fields->addRow(QStringLiteral("A&sunto:"), m_subjectEdit);
    fields->addRow(QStringLiteral("&Palabras clave:"), m_keywordsEdit);
    fields->addRow(QStringLiteral("&Creador:"), m_creatorEdit);

    auto* choices = new QGroupBox(QStringLiteral("Opciones"), this);
    m_pdfACheck = new QCheckBox(QStringLiteral("PDF/A-1b (para archivo a largo plazo)"), choices);
    m_pdfACheck->setObjectName(QStringLiteral("pdfACheck"));
    m_openAfterExportCheck =
        new QCheckBox(QStringLiteral("Abrir el archivo después de exportar"), choices);
    m_openAfterExportCheck->setObjectName(QStringLiteral("openAfterExportCheck"));
    auto* choiceLayout = new QVBoxLayout(choices);
    choiceLayout->addWidget(m_pdfACheck);
    choiceLayout->addWidget(m_openAfterExportCheck);

    // The standard Ok and Cancel roles keep Enter and Escape bound to accept and reject; only the
    // captions change, and the object names let each button be found by name.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("acceptButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(information);
    layout->addWidget(choices);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

// Overwrites every field and both boxes; they start empty and unchecked, and nothing else fills
// them, so this is called before the dialog shows.
void PdfOptionsDialog::setOptions(const PdfOptions& options) {
    m_titleEdit->setText(options.title);
    m_authorEdit->setText(options.author);
    m_subjectEdit->setText(options.subject);
    m_keywordsEdit->setText(options.keywords);
    m_creatorEdit->setText(options.creator);
    m_pdfACheck->setChecked(options.pdfA1b);
    m_openAfterExportCheck->setChecked(options.openAfterExport);
}

// Reads the widgets as they stand, accepted or not; whether to keep the result is decided by the
// dialog's result, not here.
PdfOptions PdfOptionsDialog::options() const {
    PdfOptions options;
    options.title = m_titleEdit->text();
    options.author = m_authorEdit->text();
    options.subject = m_subjectEdit->text();
    options.keywords = m_keywordsEdit->text();
    options.creator = m_creatorEdit->text();
    options.pdfA1b = m_pdfACheck->isChecked();
    options.openAfterExport = m_openAfterExportCheck->isChecked();
    return options;
}
