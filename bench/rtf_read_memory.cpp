// Measures the memory one RTF read takes, in a process of its own so nothing else has raised
// the high-water mark. Usage: rtf_read_memory FILE.rtf
// Prints "key value" lines: the file size, the peak resident set before and after the read
// (VmHWM, KiB), getrusage's ru_maxrss (KiB) and the paragraphs read.

#include "documents/Rtf.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>
#include <sys/resource.h>

namespace {

long long vmHwmKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: rtf_read_memory FILE.rtf\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "rtf_read_memory: cannot open %s\n", argv[1]);
        return 1;
    }
    const QByteArray bytes = file.readAll();
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    const long long before = vmHwmKiB();
    try {
        rtf::read(bytes, doc);
    } catch (const rtf::RtfError& e) {
        std::fprintf(stderr, "rtf_read_memory: %s\n", e.what());
        return 1;
    }
    const long long after = vmHwmKiB();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("file_bytes %lld\nhwm_before_kib %lld\nhwm_after_kib %lld\nmaxrss_kib %ld\n"
                "paragraphs %d\n",
                static_cast<long long>(bytes.size()), before, after, usage.ru_maxrss,
                doc.blockCount());
    return 0;
}
