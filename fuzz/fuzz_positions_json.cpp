// Reads arbitrary bytes as a positions file, as --import-positions does first: the strict
// reading must never crash, and whatever it accepts is an object or a list that, written out
// again, reads back as the same value.

#include "positions/JsonScan.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    const JsonScan::Reading reading = JsonScan::read(json);
    if (!reading.problem.isEmpty())
        return 0;
    if (!reading.value.is_object() && !reading.value.is_array()) {
        std::fprintf(stderr, "the reading accepted neither an object nor a list\n");
        std::abort();
    }
    const JsonScan::Reading again = JsonScan::read(QByteArray::fromStdString(reading.value.dump()));
    if (!again.problem.isEmpty() || again.value != reading.value) {
        std::fprintf(stderr, "what the reading accepted does not read back: %s\n",
                     qPrintable(again.problem));
        std::abort();
    }
    return 0;
}
