// Writes the large benchmark body to a file, for tools that read RTF files (unrtf).
// Usage: make_body OUT.rtf

#include "BodyGenerator.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_body OUT.rtf\n");
        return 2;
    }
    const bench::LargeBody body = bench::makeLargeBody();
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(body.rtf) != body.rtf.size()) {
        std::fprintf(stderr, "make_body: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%lld bytes, %d paragraphs, %lld characters above U+00FF (%zu distinct)\n",
                static_cast<long long>(body.rtf.size()), body.paragraphs,
                static_cast<long long>(bench::total(body.nonLatin1)), body.nonLatin1.size());
    return 0;
}
