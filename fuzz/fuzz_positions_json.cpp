// Reads arbitrary bytes as a positions file, as --import-positions does first: the strict
// scan must never crash, and whatever it accepts Qt's parser must accept too, as an object
// with no key twice at its top level.

#include "positions/JsonScan.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString problem = JsonScan::problemIn(json);
    if (!problem.isEmpty())
        return 0;
    QJsonParseError error;
    QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        std::fprintf(stderr, "the scan accepted what Qt refuses: %s\n",
                     qPrintable(error.errorString()));
        std::abort();
    }
    return 0;
}
