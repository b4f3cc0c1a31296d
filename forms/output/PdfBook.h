#pragma once

#include "FormTemplate.h"
#include "PdfOptions.h"
#include "SafeWrite.h"

#include <QByteArray>
#include <QString>
#include <memory>

// PDF files of filled forms. Fonts are embedded as subsets, so a page prints the same
// everywhere; every file is written through the one safe write.
namespace FormOutput {

// A PDF of several pages, one form each, written atomically when committed: until commit()
// succeeds nothing is at `target`, and an existing file of that name stays as it was. Pages are
// painted as they are added, so the forms need not be kept.
class PdfBook {
public:
    PdfBook(const SafeWrite::Target& target, const PdfOptions& options = PdfOptions());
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
    SafeWrite::Target m_target;
    PdfOptions m_options;
    std::unique_ptr<Writer> m_writer;
    int m_pages = 0;
};

// Writes the page as a one-page PDF file with the options' document information, atomically;
// throws AppError when the file cannot be written (an existing file of that name is then left
// as it was).
void writePdf(const FormTemplate& form, const SafeWrite::Target& target,
              const PdfOptions& options = PdfOptions());
// The same with the default options and the given title.
void writePdf(const FormTemplate& form, const SafeWrite::Target& target, const QString& title);

} // namespace FormOutput
