/*
 * Implements Prompter with real Qt dialogs, each run in its own exec() loop, so every call blocks
 * until the user answers. Both file prompts go through one helper: it turns the request's
 * pipe-separated filter into QFileDialog name filters, offers the stored name and filter, and
 * writes the chosen file and filter back into the request. The message boxes turn the answer into
 * a bool or a SaveChoice by comparing the clicked button with the buttons they added.
 */
#include "app/Prompter.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// AcceptOpen with ExistingFile accepts only a file that exists; a save uses AnyFile so that a new
// name can be typed.
bool runFileDialog(QWidget* parent, Prompter::FileRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    const QStringList filters = QtPrompter::nameFilters(request.filter);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // An index out of range, such as 5 with two filters or the -1 stored below, selects nothing,
    // and the dialog keeps its first filter.
    if (request.filterIndex >= 0 && request.filterIndex < filters.size())
        dialog.selectNameFilter(filters.at(request.filterIndex));
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A cancel, or an accept without a selection, leaves the request exactly as it was offered.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    request.fileName = dialog.selectedFiles().first();
    // indexOf gives -1 when the selected filter is not in the list; the range check above then
    // ignores it next time.
    request.filterIndex = int(filters.indexOf(dialog.selectedNameFilter()));
    return true;
}

void messageBox(QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    box.exec();
}

} // namespace

QStringList QtPrompter::nameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken in pairs, so a trailing description without patterns is dropped: "A|*.a|B"
    // gives only "A (*.a)", and an empty filter gives no filters at all.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString patterns =
            QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' ')).simplified();
        // "Adobe PDF file (*.pdf)" already names its patterns: once is enough.
        const QString named = QStringLiteral("(%1)").arg(patterns);
        // Only the comparison uses the simplified text, so "Adobe PDF file  (*.pdf)" with two
        // spaces also counts as naming its pattern, and the trimmed description is kept as it was
        // written.
        if (description.simplified().endsWith(named))
            out << description;
        else
            out << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return out;
}

bool QtPrompter::openFile(QWidget* parent, FileRequest& request) {
    return runFileDialog(parent, request, QFileDialog::AcceptOpen);
}

bool QtPrompter::saveFile(QWidget* parent, FileRequest& request) {
    return runFileDialog(parent, request, QFileDialog::AcceptSave);
}

void QtPrompter::warning(const QString& title, const QString& text) {
    messageBox(QMessageBox::Warning, title, text);
}

void QtPrompter::information(const QString& title, const QString& text) {
    messageBox(QMessageBox::Information, title, text);
}

void QtPrompter::error(const QString& title, const QString& text) {
    messageBox(QMessageBox::Critical, title, text);
}

bool QtPrompter::question(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// goBack is both the default and the escape button, so Enter, Escape or closing the box all give
// false; only a click on goOn gives true.
bool QtPrompter::confirm(const QString& title, const QString& text, const QString& goOn,
                         const QString& goBack) {
    QMessageBox box(QMessageBox::Warning, title, text);
    QPushButton* on = box.addButton(goOn, QMessageBox::AcceptRole);
    QPushButton* back = box.addButton(goBack, QMessageBox::RejectRole);
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    return box.clickedButton() == on;
}

Prompter::SaveChoice QtPrompter::askToSave(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, text);
    QPushButton* save = box.addButton(QStringLiteral("Guardar"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QStringLiteral("No guardar"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // Any outcome other than the two buttons, closing the box included, falls through to Cancel.
    if (box.clickedButton() == save)
        return SaveChoice::Save;
    if (box.clickedButton() == discard)
        return SaveChoice::Discard;
    return SaveChoice::Cancel;
}

// Returns only when the dialog has closed; callers read its answer from the dialog's own result
// afterwards.
void QtPrompter::showModal(QDialog& dialog) {
    dialog.exec();
}
