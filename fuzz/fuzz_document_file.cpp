// Loads arbitrary bytes as a saved document. The first byte picks the kind of document, the
// rest is the file. Loading must either succeed or throw AppError; anything else is a bug.
// What loaded is then laid out as the editor does, at a width the second byte picks, and its
// words counted: the count of a non-empty body is at least 1, counting paragraph by paragraph
// gives the same, and the lines shown hold every character of the body.

#include "documents/AppError.h"
#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "documents/WordCount.h"
#include "fuzz/FuzzApp.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const DocumentKind kind = kAllKinds[data[0] % std::size(kAllKinds)];
    const qreal width = 20 + data[1] * 3; // 20 to 785 pixels, the panels' editors among them
    Document doc(kind);
    try {
        DocumentFile::fromBytes(
            doc, QByteArrayView(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)));
    } catch (const AppError&) {
        return 0;
    }

    const QTextDocument& body = *doc.body();
    const QString shown = displayedText(body, width);
    const int words = CountWords(shown);
    if (body.characterCount() > 1 && words < 1) {
        std::fprintf(stderr, "A body of %d characters counts %d words\n", body.characterCount(),
                     words);
        std::abort();
    }
    // The count --inspect gives, paragraph by paragraph, is the count of the lines shown.
    if (const int counted = countBodyWords(body, width); counted != words) {
        std::fprintf(stderr, "%d words counted paragraph by paragraph, %d on the lines shown\n",
                     counted, words);
        std::abort();
    }
    // Every character but the paragraph marks is on some line, plus CR LF a line.
    qsizetype shownCharacters = 0;
    for (const QChar c : shown)
        shownCharacters += c != QLatin1Char('\r') && c != QLatin1Char('\n');
    qsizetype bodyCharacters = 0;
    for (const QChar c : body.toPlainText())
        bodyCharacters += c != QLatin1Char('\r') && c != QLatin1Char('\n') &&
                          c != QChar::ParagraphSeparator && c != QChar::LineSeparator;
    if (shownCharacters < bodyCharacters) {
        std::fprintf(stderr, "The lines shown hold %lld of the body's %lld characters\n",
                     static_cast<long long>(shownCharacters),
                     static_cast<long long>(bodyCharacters));
        std::abort();
    }
    return 0;
}
