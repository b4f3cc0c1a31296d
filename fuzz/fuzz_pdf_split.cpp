// Splits arbitrary bytes as a PDF. Splitting must either succeed or throw AppError, and each
// page it makes must split again into one page that splits into itself: the output is a file
// the splitter reads completely, with nothing left to renumber.

#include "AppError.h"
#include "PdfSplit.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QList<QByteArray> pages;
    try {
        pages =
            PdfSplit::splitPages(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const AppError&) {
        return 0;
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
