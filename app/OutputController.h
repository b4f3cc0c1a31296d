#pragma once

#include "app/Prompter.h"
#include "forms/output/PdfOptions.h"

#include <QString>
#include <functional>
#include <memory>

class FormTemplate;
class PdfOptionsDialog;
class QProgressDialog;
class QWidget;
class SettingsStore;
class TFrameBase;

// Filled forms out of the windows: a form filled from a panel's letter, the warning before an
// output that would cut text, the print preview (one form, or a page a form), and PDF files
// written while a progress window shows. The main window prints its letters through it, and the
// merge dialog its rows.
class OutputController {
public:
    OutputController(Prompter& prompter, QWidget& parent);
    ~OutputController();

    // The panel's letter, with what is being typed, in `form` as it will print: the stored
    // positions applied, the drawing shown ("con fondo") or not.
    static void fill(FormTemplate& form, TFrameBase& panel, const SettingsStore& store,
                     bool conFondo);
    // Before an output: when text would be cut or the telegram's date text is no date, the
    // user is told what would be lost and chooses to go on (true) or go back.
    bool confirmWhatPrints(const TFrameBase& panel, const FormTemplate& form, bool enPdf);

    // The print preview of a filled form, with a button that exports the page as PDF (with
    // `pdfOptions`), PNG or JPG; `jobName` names the print job (and the file the print dialog
    // offers).
    void showPreview(const FormTemplate& form, const QString& jobName,
                     const PdfOptions& pdfOptions);
    // The print preview of `pages` forms, a page each, `page` making each as it is painted.
    void showPreview(const QString& jobName, qsizetype pages,
                     const std::function<FormTemplate(qsizetype)>& page);

    // "Exportar PDF" of a filled form: the options first (what is accepted stays in
    // `options`), then the file, written while a progress window shows; then the user is told
    // where it went, or it is opened. Cancelling either question writes nothing.
    void exportPdf(const FormTemplate& form, PdfOptions& options);
    // Asks where to write a PDF; see askPdfFileName in app/OutputPrompts.h.
    bool askPdfFileName(Prompter::FileRequest& request);
    // Writes `pages` forms to one PDF at `path`, a page each, while a progress window with
    // "Cancelar" counts them. False when the user cancels: nothing is written, and an earlier
    // file of that name stays.
    bool writePdf(const QString& path, const QString& label, qsizetype pages,
                  const std::function<FormTemplate(qsizetype)>& page);

private:
    // The progress window of a PDF being written, up at once.
    std::unique_ptr<QProgressDialog> progressWindow(const QString& label, const QString& cancel,
                                                    int steps);
    void exportPage(const FormTemplate& form, const PdfOptions& pdfOptions, QWidget* parent);
    // After an export: opens the file when asked to, and otherwise (or when no program opens
    // it) says where it went.
    void tellWhereItWent(const QString& path, bool open);

    Prompter& m_prompter;
    QWidget& m_parent;
    PdfOptionsDialog* m_optionsDialog = nullptr; // built at the first PDF export
    Prompter::FileRequest m_pdfRequest;
    Prompter::FileRequest m_pageRequest; // export from the preview
};
