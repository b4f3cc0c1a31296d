#pragma once

#include "FormTemplate.h"
#include "PdfOptions.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

class QPainter;
class QPagedPaintDevice;

// Lays a template out into its one page and paints it; preview, printer, PDF and image
// export all draw through here. The page origin is the paper's top-left corner.
namespace FormRenderer {

// Paints in report units: the caller's painter maps one unit to 1/96 inch of paper from the
// sheet's top-left corner. Everything is clipped to the A4 sheet, nothing to the band.
void paint(const FormTemplate& form, QPainter& painter);

// Paints on a paged device (QPdfWriter, QPrinter) set to full page, A4 portrait.
void paintPage(const FormTemplate& form, QPagedPaintDevice& device, QPainter& painter);

// The page as a picture at `dpi`, white paper.
QImage renderImage(const FormTemplate& form, int dpi);

// Writes the page as a one-page PDF file with the options' document information, atomically;
// throws AppError when the file cannot be written (an existing file of that name is then left
// as it was). Fonts are embedded as subsets, so the page prints the same everywhere.
void writePdf(const FormTemplate& form, const QString& path,
              const PdfOptions& options = PdfOptions());
// The same with the default options and the given title.
void writePdf(const FormTemplate& form, const QString& path, const QString& title);

// A PDF of several pages, one form each, written atomically when committed: until commit()
// succeeds nothing is at `path`, and an existing file of that name stays as it was. Pages are
// painted as they are added, so the forms need not be kept.
class PdfBook {
public:
    PdfBook(const QString& path, const PdfOptions& options = PdfOptions());
    ~PdfBook();
    void addPage(const FormTemplate& form);
    int pageCount() const { return m_pages; }
    // Throws AppError when the file cannot be written.
    void commit();
    // The finished PDF, document information included, for the caller to store; the book
    // takes no more pages.
    QByteArray finish();

private:
    struct Writer;
    QString m_path;
    PdfOptions m_options;
    std::unique_ptr<Writer> m_writer;
    int m_pages = 0;
};

// One PDF file per form, each complete and written atomically like writePdf's. The forms are
// painted as pages of one PDF a batch at a time and the batch is then split into its pages, so
// the fonts and the background are embedded once a batch rather than once a file: much faster
// for the hundreds of letters of a merge. Batches are painted and written on worker threads,
// one a processor, while the caller fills the next forms; memory stays that of a few batches.
class PdfFiles {
public:
    explicit PdfFiles(const PdfOptions& options = PdfOptions(), int pagesPerBatch = 32);
    // Waits for the batches still being written.
    ~PdfFiles();
    // Evens the batches out for `forms` forms in all: as many batches for each processor, none
    // bigger than the batch size given. Each batch embeds the fonts and pictures afresh, so
    // batches stay large, but a last short batch would leave processors idle.
    void planFor(qsizetype forms);
    // Takes the form to paint; its file appears at `path` when its batch is written (at the
    // latest on commit()). Throws AppError when a file of an earlier batch could not be written.
    void add(const FormTemplate& form, const QString& path);
    // Writes the forms still pending and waits for every batch. Throws AppError when a file
    // cannot be written; the files written before it stay complete.
    void commit();

private:
    struct Workers;
    void startBatch();
    PdfOptions m_options;
    const int m_largestBatch;
    int m_pagesPerBatch;
    QList<FormTemplate> m_forms;
    QStringList m_paths;
    std::unique_ptr<Workers> m_workers;
};

// Writes the page as a PNG (or JPEG, by the name's ending) picture at `dpi`, atomically.
void writeImage(const FormTemplate& form, int dpi, const QString& path);

} // namespace FormRenderer
