// Splits arbitrary bytes as a PDF, and stacks each page over the first. Both must either
// succeed or throw AppError, and each page they make must split again into one page that splits
// into itself: the output is a file the splitter reads completely, with nothing left to
// renumber.

#include "documents/AppError.h"
#include "forms/output/PdfSplit.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Every page drawn over the first, as a merge draws its letters over their shared background.
QList<QByteArray> overFirst(const QByteArray& pdf, qsizetype pageCount) {
    QList<QList<qsizetype>> stacks;
    for (qsizetype i = 1; i < pageCount; ++i)
        stacks.append({0, i});
    return PdfSplit::stackPages(pdf, stacks);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray pdf(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> pages;
    try {
        pages = PdfSplit::splitPages(pdf);
    } catch (const AppError&) {
        return 0;
    }
    // Stacking may refuse what splitting takes (a page without resources), never crash; what
    // it makes is a file of one page.
    try {
        pages += overFirst(pdf, pages.size());
    } catch (const AppError&) {
    }
    for (const QByteArray& page : pages) {
        try {
            const QList<QByteArray> once = PdfSplit::splitPages(page);
            if (once.size() != 1 || PdfSplit::splitPages(once[0]) != once) {
                std::fprintf(stderr, "a split page does not split into itself\n");
                std::abort();
            }
        } catch (const AppError& e) {
            std::fprintf(stderr, "a split page cannot be split: %s\n", e.what());
            std::abort();
        }
    }
    return 0;
}
