/*
 * Turns filled forms into print previews, PDFs and images for the main window and the merge
 * dialog. A single letter goes through `fill`, then `confirmWhatPrints`, then either the one-form
 * preview (whose toolbar exports the page) or `exportPdf` (options, file name, writing, then
 * telling the user). Merged letters use the paged preview and `writePdf`, which call the given
 * function once per page index as they paint or write. The options dialog and the two file
 * requests are members, so what one call leaves in them is where the next call starts.
 */
#include "app/OutputController.h"

#include "app/ErrorBox.h"
#include "app/FillForm.h"
#include "app/OutputPrompts.h"
#include "app/PdfOptionsDialog.h"
#include "app/ShellOpen.h"
#include "assets/ImageList.h"
#include "editor/BodyEditor.h"
#include "editor/DateField.h"
#include "editor/TFrameBase.h"
#include "forms/FitCheck.h"
#include "forms/FormRenderer.h"
#include "forms/FormTemplate.h"
#include "forms/output/ImageFile.h"
#include "forms/output/PdfBook.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QToolBar>

OutputController::OutputController(Prompter& prompter, QWidget& parent)
    : m_prompter(prompter), m_parent(parent) {}

OutputController::~OutputController() = default;

void OutputController::fill(FormTemplate& form, TFrameBase& panel, const SettingsStore& store,
                            bool conFondo) {
    // Takes in what is still being typed, so the form holds the text as shown.
    panel.commitTypedInput();
    fillForm(form, panel.document(), store, conFondo);
}

bool OutputController::confirmWhatPrints(const TFrameBase& panel, const FormTemplate& form,
                                         bool enPdf) {
    QStringList lost;
    // Checked only when the panel has a date editor.
    if (panel.RzDateTimeEdit1 && panel.RzDateTimeEdit1->holdsInvalidText())
        lost << QStringLiteral("La fecha «%1» no es una fecha: el telegrama sale sin fecha.")
                    .arg(panel.RzDateTimeEdit1->text());
    for (const FitCheck::Loss& loss : FitCheck::check(form))
        lost << FitCheck::describe(loss) + QLatin1Char('.');
    if (lost.isEmpty())
        return true;
    const QString text =
        QStringLiteral("El formulario no saldrá como lo escribió; no entra en el papel:\n\n• ") +
        lost.join(QStringLiteral("\n• ")) +
        QStringLiteral("\n\nPuede volver y acortar el texto, o seguir igual.");
    return m_prompter.confirm(QStringLiteral("Texto que no entra"), text,
                              enPdf ? QStringLiteral("Exportar igual")
                                    : QStringLiteral("Imprimir igual"),
                              QStringLiteral("Volver"));
}

void OutputController::showPreview(const FormTemplate& form, const QString& jobName,
                                   const PdfOptions& pdfOptions) {
    // `form` and `pdfOptions` are captured by reference and must outlive the preview; the export
    // action uses them as they are then.
    showFormPreview(
        m_prompter, &m_parent, jobName,
        [&form](QPrinter* device) {
            QPainter painter(device);
            FormRenderer::paintPage(form, *device, painter);
        },
        [this, &form, &pdfOptions](QPrintPreviewDialog& preview) {
            // Export from the preview, as a PDF or a picture of the page.
            auto* toolbar = preview.findChild<QToolBar*>();
            // Without a toolbar, the preview shows with no export action.
            if (!toolbar)
                return;
            QAction* exportAction = toolbar->addAction(ImageList::icon(ImageList::kCommands32, 15),
                                                       QStringLiteral("Exportar"));
            exportAction->setObjectName(QStringLiteral("exportPageAction"));
            exportAction->setToolTip(QStringLiteral("Exportar la página a PDF, PNG o JPG"));
            QObject::connect(exportAction, &QAction::triggered, &preview,
                             [this, &form, &pdfOptions, &preview] {
                                 // A failed export is reported and the preview stays open.
                                 runGuarded(m_prompter, [this, &form, &pdfOptions, &preview] {
                                     exportPage(form, pdfOptions, &preview);
                                 });
                             });
        });
}

void OutputController::showPreview(const QString& jobName, qsizetype pages,
                                   const std::function<FormTemplate(qsizetype)>& page) {
    // One painter serves every page, with `newPage` before each page but the first. With `pages` 3
    // the order is paint, new page, paint, new page, paint; with 0 nothing is painted.
    showFormPreview(m_prompter, &m_parent, jobName, [&](QPrinter* device) {
        QPainter painter(device);
        for (qsizetype i = 0; i < pages; ++i) {
            if (i > 0)
                device->newPage();
            FormRenderer::paintPage(page(i), *device, painter);
        }
    });
}

void OutputController::exportPage(const FormTemplate& form, const PdfOptions& pdfOptions,
                                  QWidget* parent) {
    // Held in a member, so the next export starts from this request.
    Prompter::FileRequest& request = m_pageRequest;
    request.title = QStringLiteral("Exportar");
    request.filter = QStringLiteral(
        "Adobe PDF file (*.pdf)|*.pdf|Imagen PNG (*.png)|*.png|Imagen JPEG (*.jpg)|*.jpg");
    request.defaultSuffix = QStringLiteral("pdf");
    if (!m_prompter.saveFile(parent, request))
        return;
    // Without a suffix, one is taken from the chosen filter, clamped to 0..2: "carta" with filter
    // 1 becomes "carta.png".
    static const char* const suffixes[] = {"pdf", "png", "jpg"};
    QString suffix = QFileInfo(request.fileName).suffix().toLower();
    if (suffix.isEmpty()) {
        suffix = QString::fromLatin1(suffixes[qBound(0, request.filterIndex, 2)]);
        request.fileName += QLatin1Char('.') + suffix;
    }
    // Any suffix other than "pdf", even an unknown one, writes an image.
    if (suffix == QLatin1String("pdf"))
        FormOutput::writePdf(form, request.fileName, pdfOptions);
    else
        FormOutput::writeImage(form, 150, request.fileName);
    tellWhereItWent(request.fileName, false);
}

void OutputController::exportPdf(const FormTemplate& form, PdfOptions& options) {
    // The options first, then the file: cancelling either writes nothing.
    if (!m_optionsDialog)
        m_optionsDialog = new PdfOptionsDialog(&m_parent);
    m_optionsDialog->setOptions(options);
    m_prompter.showModal(*m_optionsDialog);
    if (m_optionsDialog->result() != QDialog::Accepted)
        return;
    // The caller's options change only when the dialog is accepted.
    options = m_optionsDialog->options();

    if (!askPdfFileName(m_pdfRequest))
        return;
    const QString& path = m_pdfRequest.fileName;
    {
        // The block closes the progress window before the message below. An empty cancel text
        // shows no cancel button, and the range is 0..1.
        const std::unique_ptr<QProgressDialog> progress = progressWindow(
            QStringLiteral("Exportando \"%1\"...").arg(QFileInfo(path).fileName()), QString(), 1);
        progress->setWindowTitle(QStringLiteral("Exportar PDF"));
        progress->setValue(0);
        // Painted before the work starts: the page is written in this thread.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        FormOutput::writePdf(form, path, options);
        progress->setValue(1);
    }
    tellWhereItWent(path, options.openAfterExport);
}

bool OutputController::askPdfFileName(Prompter::FileRequest& request) {
    return ::askPdfFileName(m_prompter, &m_parent, request);
}

bool OutputController::writePdf(const QString& path, const QString& label, qsizetype pages,
                                const std::function<FormTemplate(qsizetype)>& page) {
    // A window-modal progress dialog processes events in `setValue`, so a click on "Cancelar" is
    // seen before the next page.
    const std::unique_ptr<QProgressDialog> progress =
        progressWindow(label, QStringLiteral("Cancelar"), int(pages));
    // Cancelling drops the file being written; an earlier file of that name stays.
    struct Cancelled {};
    try {
        FormOutput::PdfBook::write(path, PdfOptions(), [&](FormOutput::PdfBook& book) {
            // With `pages` 3 the values are 0, 1 and 2, one before each page, then 3 once all are
            // written.
            for (qsizetype i = 0; i < pages; ++i) {
                progress->setValue(int(i));
                if (progress->wasCanceled())
                    throw Cancelled{};
                book.addPage(page(i));
            }
        });
    } catch (const Cancelled&) {
        return false; // nothing written
    }
    progress->setValue(int(pages));
    return true;
}

std::unique_ptr<QProgressDialog>
OutputController::progressWindow(const QString& label, const QString& cancel, int steps) {
    // Shown at once, with no delay, and blocking only `m_parent`'s window.
    auto progress = std::make_unique<QProgressDialog>(label, cancel, 0, steps, &m_parent);
    progress->setObjectName(QStringLiteral("pdfProgress"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    return progress;
}

void OutputController::tellWhereItWent(const QString& path, bool open) {
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // When the file opens, no message is shown. When `open` is asked for but fails, the message
    // says it was saved but no program opens it.
    if (open && shellOpenFile(path))
        return; // the user sees it
    m_prompter.information(
        QStringLiteral("Exportar"),
        open ? QStringLiteral("Se guardó «%1», pero no hay un programa para abrirlo en este "
                              "equipo.")
                   .arg(file)
             : QStringLiteral("Se guardó «%1».").arg(file));
}
