#pragma once

#include "PdfOptions.h"

#include <QImage>
#include <QString>
#include <memory>

class FormTemplate;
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

private:
    struct Writer;
    QString m_path;
    PdfOptions m_options;
    std::unique_ptr<Writer> m_writer;
    int m_pages = 0;
};

// Writes the page as a PNG (or JPEG, by the name's ending) picture at `dpi`, atomically.
void writeImage(const FormTemplate& form, int dpi, const QString& path);

} // namespace FormRenderer
