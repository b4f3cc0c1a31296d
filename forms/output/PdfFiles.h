#pragma once

#include "documents/SafeWrite.h"
#include "forms/FormTemplate.h"
#include "forms/output/PdfOptions.h"

#include <QList>
#include <memory>

namespace FormOutput {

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
    // Takes the form to paint; its file appears at `target` when its batch is written (at the
    // latest on commit()). Throws AppError when a file of an earlier batch could not be written.
    void add(const FormTemplate& form, const SafeWrite::Target& target);
    // Writes the forms still pending and waits for every batch. Throws AppError when a file
    // cannot be written; the files written before it stay complete.
    void commit();
    // After a failure: drops the forms still pending and waits for the batches under way.
    void finishQuietly();
    // The files complete so far.
    qsizetype filesWritten() const;

private:
    struct Workers;
    void startBatch();
    PdfOptions m_options;
    const int m_largestBatch;
    int m_pagesPerBatch;
    QList<FormTemplate> m_forms;
    QList<SafeWrite::Target> m_targets;
    std::unique_ptr<Workers> m_workers;
};

} // namespace FormOutput
