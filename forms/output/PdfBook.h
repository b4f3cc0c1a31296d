#pragma once

#include "documents/SafeWrite.h"
#include "forms/FormTemplate.h"
#include "forms/output/PdfOptions.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QBuffer;
class QIODevice;

// PDF files of filled forms. Fonts are embedded as subsets, so a page prints the same
// everywhere; every file is written through the one safe write.
namespace FormOutput {

// A PDF of several pages, one form each. Pages are painted as they are added, so the forms
// need not be kept. Either the whole file is made with write(), its pages streamed to the disk,
// or the book is kept in memory until commit() or finish(), for a few pages.
class PdfBook {
public:
    // A book in memory, to be written atomically at `path` by commit(): until commit()
    // succeeds nothing is at `path`, and an existing file of that name stays as it was.
    PdfBook(const SafeWrite::Target& target, const PdfOptions& options = PdfOptions());
    ~PdfBook();
    // Throws AppError when the page cannot be painted or written.
    void addPage(const FormTemplate& form);
    int pageCount() const { return m_pages; }
    // Throws AppError when the file cannot be written.
    void commit();
    // The finished PDF, document information included, for the caller to store; the book
    // takes no more pages.
    QByteArray finish();

    // The PDF file at `path` made of the pages `addPages` adds to the book it is handed. Each
    // page goes to a file beside `path` as it is painted and the document information is
    // appended after the last, so memory stays the same for ten pages or a million; only a
    // complete file is put at `path` (the safe write). Throws AppError when the file cannot
    // be written, or what `addPages` throws; `path` then keeps what it had.
    static void write(const SafeWrite::Target& target, const PdfOptions& options,
                      const std::function<void(PdfBook&)>& addPages);

private:
    PdfBook(QIODevice& device, const SafeWrite::Target& target, const PdfOptions& options);
    void start(QIODevice& device, const PdfOptions& options);
    // Ends the painting and appends the document information.
    void end();

    struct Writer;
    SafeWrite::Target m_target;
    PdfOptions m_options;
    std::unique_ptr<QBuffer> m_memory;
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
