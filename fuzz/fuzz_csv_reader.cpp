// Reads arbitrary bytes as a merge data file. Reading must either succeed or throw AppError;
// what it returns has a field for every column of the header in every row, and rows in the
// order of their lines.

#include "documents/AppError.h"
#include "documents/merge/Csv.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    csv::Table table;
    try {
        table = csv::read(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const AppError&) {
        return 0;
    }
    int previous = 0;
    for (const csv::Row& row : table.rows) {
        if (row.fields.size() != table.header.size() || row.line <= previous) {
            std::fprintf(stderr, "row at line %d: %lld fields for %lld columns (after line %d)\n",
                         row.line, static_cast<long long>(row.fields.size()),
                         static_cast<long long>(table.header.size()), previous);
            std::abort();
        }
        previous = row.line;
    }
    return 0;
}
