// Reads arbitrary bytes as RTF. Reading must either succeed or throw rtf::RtfError; what it
// read must write as RTF that reads again without error. With CORREO_FUZZ_STRICT=1 the second
// reading must also give the same text as the first.

#include "documents/Rtf.h"
#include "documents/WordCount.h"
#include "fuzz/FuzzApp.h"

#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
bool strict = false;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    strict = qEnvironmentVariableIntValue("CORREO_FUZZ_STRICT") == 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    try {
        rtf::read(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), doc);
    } catch (const rtf::RtfError&) {
        return 0;
    }

    // Layout and word count must finish on whatever was read (the sanitizers watch them), and
    // counting paragraph by paragraph must give the count of the whole body laid out.
    const qreal width = 100 + (size % 600);
    const int words = countBodyWords(doc, width);
    if (doc.characterCount() > 1 && words < 1)
        std::abort();
    const int laidOut = CountWords(displayedText(doc, width));
    if (words != laidOut) {
        std::fprintf(stderr, "%d words counted paragraph by paragraph, %d laid out\n", words,
                     laidOut);
        std::abort();
    }

    const QByteArray written = rtf::write(doc);
    QTextDocument again;
    again.setUndoRedoEnabled(false);
    try {
        rtf::read(written, again);
    } catch (const rtf::RtfError& e) {
        std::fprintf(stderr, "rtf::write gave RTF that rtf::read refuses: %s\n%s\n", e.what(),
                     written.constData());
        std::abort();
    }
    if (strict && again.toPlainText() != doc.toPlainText()) {
        std::fprintf(stderr, "The text changed through rtf::write and rtf::read:\n%s\n%s\n",
                     doc.toPlainText().toUtf8().constData(),
                     again.toPlainText().toUtf8().constData());
        std::abort();
    }
    return 0;
}
