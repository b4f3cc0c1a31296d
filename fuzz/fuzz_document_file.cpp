// Loads arbitrary bytes as a saved document. The first byte picks the kind of document, the
// rest is the file. Loading must either succeed or throw AppError; anything else is a bug.

#include "AppError.h"
#include "Document.h"
#include "DocumentFile.h"
#include "FuzzApp.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const DocumentKind kind = kAllKinds[data[0] % std::size(kAllKinds)];
    Document doc(kind);
    try {
        DocumentFile::fromBytes(
            doc, QByteArrayView(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    } catch (const AppError&) {
    }
    return 0;
}
