// Writes the large benchmark body to a file, for tools that read RTF files (unrtf), or, for an
// OUT ending in .frd, the Correo Argentino carta documento the fit benchmark opens, for a
// profiler run on the program itself.
// Usage: make_body [--spanish] OUT.rtf|OUT.frd   (--spanish: Spanish words alone)

#include "bench/BodyGenerator.h"
#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "documents/Rtf.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool spanish = argc == 3 && qstrcmp(argv[1], "--spanish") == 0;
    if (argc != 2 && !spanish) {
        std::fprintf(stderr, "usage: make_body [--spanish] OUT.rtf|OUT.frd\n");
        return 2;
    }
    const char* out = argv[argc - 1];
    const bench::LargeBody body = bench::makeLargeBody(
        5 * 1024 * 1024, 20'000, spanish ? bench::Words::Spanish : bench::Words::Mixed);
    const QString path = QString::fromLocal8Bit(out);
    if (path.endsWith(QStringLiteral(".frd"))) {
        Document letter(DocumentKind::CartaDocumentoCA);
        bench::fillLetter(letter);
        rtf::read(body.rtf, *letter.body());
        DocumentFile::SaveToFile(letter, path);
        return 0;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(body.rtf) != body.rtf.size()) {
        std::fprintf(stderr, "make_body: cannot write %s\n", out);
        return 1;
    }
    std::printf("%lld bytes, %d paragraphs, %lld characters above U+00FF (%zu distinct)\n",
                static_cast<long long>(body.rtf.size()), body.paragraphs,
                static_cast<long long>(bench::total(body.nonLatin1)), body.nonLatin1.size());
    return 0;
}
