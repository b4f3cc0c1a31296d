// Benchmarks of the document core: RTF read and write of a large body, the word count, saving
// and loading a typical letter, hostile inputs, and unrtf on the same body for comparison.
// After the run it prints each figure against its target.
//
// The large body is written to $CORREO_BENCH_BODY (or a temporary file) so other tools can read
// the same bytes; with $CORREO_BENCH_FIGURES set, the figures are also written there as
// "key value" lines.

#include "bench/BodyGenerator.h"
#include "documents/AppError.h"
#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "documents/Rtf.h"
#include "documents/Windows1252.h"
#include "documents/WordCount.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// State built once by prepareCorpus before any benchmark runs and read by the benchmarks and by
// printTargets. The body's RTF is parsed once into doc; the timed reads in BM_RtfRead build their
// own documents, so the counters come from this parse and not from the timed ones.
struct Corpus {
    bench::LargeBody body;
    QString bodyPath;
    std::unique_ptr<QTextDocument> doc; // the body as our reader reads it
    // Empty when the single parse succeeded. When it is set, BM_RtfRead, BM_RtfWrite and the
    // mixed-scripts runs of BM_BodyWordCount skip with it as the reason.
    QString readError;
    // Text of doc, parsed once, so BM_CountWords times only the count and not the extraction.
    QString plainText;
    // Characters above U+00FF found in plainText, compared with body.nonLatin1 through
    // bench::found.
    bench::CharCounts ourNonLatin1;
    // Set only when $CORREO_BENCH_BODY is unset. Holding it here keeps the folder, and body.rtf in
    // it, until the program exits, because a QTemporaryDir removes its folder when destroyed;
    // rtf_read_memory and unrtf read that file later.
    std::unique_ptr<QTemporaryDir> tempDir;
};

// Function-local static, so every benchmark and printTargets reach the one instance, created on
// the first call.
Corpus& corpus() {
    static Corpus c;
    return c;
}

// The field list of an empty carta documento, as the head of a document file.
QByteArray emptyFileHead() {
    // The fields of an empty document are serialised and only the bytes before the first "{\rtf"
    // are kept. Appending a hostile body then gives a file whose fields are well formed, so only
    // the body differs from a normal file.
    const Document empty(DocumentKind::CartaDocumentoCA);
    const QByteArray bytes = DocumentFile::toBytes(empty);
    return bytes.left(bytes.indexOf("{\\rtf"));
}

// 100,000 opening braces, one letter and 100,000 closing braces inside an outer \rtf1 group: 6 +
// 100,000 + 1 + 100,000 + 1 = 200,008 bytes. This measures how the reader handles deep group
// nesting.
QByteArray nestedGroups() {
    constexpr int kDepth = 100'000;
    return "{\\rtf1" + QByteArray(kDepth, '{') + "x" + QByteArray(kDepth, '}') + "}";
}

// \bin announces 999,999,999 bytes of binary data, but only 1,000 filler bytes and "}}" follow.
// The prefix is 33 bytes, including the space that ends the control word, so the input is 33 +
// 1,000 + 2 = 1,035 bytes.
QByteArray binPastEnd() {
    return "{\\rtf1\\ansi{\\*\\pict\\bin999999999 " + QByteArray(1000, '\x7F') + "}}";
}

// ---- RTF read and write of the large body ----

// Figures of one read in a process of its own (rtf_read_memory, beside this program).
std::map<std::string, double> readMemoryFigures() {
    // Emplaced before the child starts, so the child runs at most once per program. A failed run
    // leaves an empty map that is returned on every later call and is never retried.
    static std::optional<std::map<std::string, double>> cached;
    if (cached)
        return *cached;
    cached.emplace();
    QProcess p;
    // The helper is looked up in the same folder as this executable and gets the path of the body
    // file written by prepareCorpus.
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/rtf_read_memory"),
            {corpus().bodyPath});
    // Waits with no timeout. If the child cannot start, crashes or exits with a non-zero code, the
    // map stays empty: BM_RtfRead then sets no memory counters, and printTargets prints no memory
    // line.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return *cached;
    // Output is parsed as "key value" lines. A line that does not split into exactly two parts,
    // such as the empty piece after the last newline, is dropped.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            (*cached)[parts[0].toStdString()] = parts[1].toDouble();
    }
    return *cached;
}

void BM_RtfRead(benchmark::State& state) {
    Corpus& c = corpus();
    if (!c.readError.isEmpty()) {
        state.SkipWithError(qPrintable(c.readError));
        return;
    }
    // Only rtf::read is timed. Creating and destroying the QTextDocument happen while timing is
    // paused, so allocating and tearing down a large document are not counted.
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<QTextDocument>();
        // With undo off, the reader's inserts do not build an undo history, which would add both
        // time and memory to the read.
        doc->setUndoRedoEnabled(false);
        state.ResumeTiming();
        rtf::read(c.body.rtf, *doc);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    // The figure counts the whole RTF size once per iteration.
    state.SetBytesProcessed(state.iterations() * c.body.rtf.size());
    state.counters["paragraphs"] = c.doc->blockCount();
    state.counters["nonlatin1_expected"] = double(bench::total(c.body.nonLatin1));
    // printTargets prints PASS for the reader only when this equals nonlatin1_expected exactly.
    state.counters["nonlatin1_found"] = double(bench::found(c.body.nonLatin1, c.ourNonLatin1));
    const auto memory = readMemoryFigures();
    // The memory counters are set only when the child reported its figures. The figures are in
    // KiB, divided by 1024 for MiB: a high-water mark of 307,200 KiB gives 300.0 MiB.
    if (memory.count("hwm_after_kib")) {
        state.counters["peak_rss_MiB"] = memory.at("hwm_after_kib") / 1024.0;
        state.counters["read_growth_MiB"] =
            (memory.at("hwm_after_kib") - memory.at("hwm_before_kib")) / 1024.0;
    }
}
// Real time is used because Targets::seconds reads real_accumulated_time.
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RtfWrite(benchmark::State& state) {
    Corpus& c = corpus();
    if (!c.readError.isEmpty()) {
        state.SkipWithError(qPrintable(c.readError));
        return;
    }
    qint64 size = 0;
    for (auto _ : state) {
        // Each iteration writes the same shared document again; size keeps the length from the
        // last write.
        const QByteArray out = rtf::write(*c.doc);
        size = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["rtf_bytes"] = double(size);
}
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CountWords(benchmark::State& state) {
    const QString& text = corpus().plainText;
    int words = 0;
    for (auto _ : state) {
        words = CountWords(text);
        benchmark::DoNotOptimize(words);
    }
    // The size counts UTF-16 code units times two, so the GB/s that printTargets shows is in
    // UTF-16 bytes. For example, 1,000,000 characters counted 1,000 times in one second gives 2
    // GB/s.
    state.SetBytesProcessed(state.iterations() * text.size() * qint64(sizeof(char16_t)));
    state.counters["chars"] = double(text.size());
    state.counters["words"] = words;
}
BENCHMARK(BM_CountWords)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The body's word count at the carta documento's editor width. Arg 0: paragraph by paragraph,
// laying out only those that may wrap inside a word (what --inspect does); 1: the whole body
// laid out. Arg 1 of the pair: 0 the mixed-scripts body, 1 a Spanish-only body of the same
// size. Both ways must count the same words.
void BM_BodyWordCount(benchmark::State& state) {
    const bool wholeLayout = state.range(0) == 1;
    const bool spanish = state.range(1) == 1;
    // Built on the first Spanish run and kept for the later ones, so generating and reading this
    // body is never timed. It does not depend on the shared corpus.
    static std::unique_ptr<QTextDocument> spanishBody;
    if (spanish && !spanishBody) {
        spanishBody = std::make_unique<QTextDocument>();
        spanishBody->setUndoRedoEnabled(false);
        rtf::read(bench::makeLargeBody(5 * 1024 * 1024, 20'000, bench::Words::Spanish).rtf,
                  *spanishBody);
    }
    Corpus& c = corpus();
    // Only the mixed-scripts body comes from the shared parse, so only those runs depend on
    // readError.
    if (!spanish && !c.readError.isEmpty()) {
        state.SkipWithError(qPrintable(c.readError));
        return;
    }
    const QTextDocument& body = spanish ? *spanishBody : *c.doc;
    // Both counting modes use the same width, so their word counts can be compared.
    const qreal width = bodyLayoutWidth(DocumentKind::CartaDocumentoCA);
    int words = 0;
    for (auto _ : state) {
        words = wholeLayout ? CountWords(displayedText(body, width)) : countBodyWords(body, width);
        benchmark::DoNotOptimize(words);
    }
    state.counters["words"] = words;
    state.counters["paragraphs"] = body.blockCount();
}
// The product gives four runs, (0,0), (0,1), (1,0) and (1,1), each fixed at two iterations instead
// of a count chosen by the library.
BENCHMARK(BM_BodyWordCount)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// ---- A typical letter, saved and loaded ----

void BM_SaveLoadBytes(benchmark::State& state) {
    Document letter(DocumentKind::CartaDocumentoCA);
    bench::fillLetter(letter);
    // One target document receives every load, so the loop times only toBytes and fromBytes.
    Document loaded(DocumentKind::CartaDocumentoCA);
    qint64 size = 0;
    // The try covers the whole loop: the first AppError ends the benchmark, with its message as
    // the reason for skipping.
    try {
        for (auto _ : state) {
            const QByteArray bytes = DocumentFile::toBytes(letter);
            DocumentFile::fromBytes(loaded, bytes);
            size = bytes.size();
        }
    } catch (const AppError& e) {
        state.SkipWithError(qPrintable(e.message()));
        return;
    }
    state.counters["file_bytes"] = double(size);
    // Counted once, after the loop, from the letter that was saved.
    state.counters["words"] = CountWords(letter.body()->toPlainText());
}
BENCHMARK(BM_SaveLoadBytes)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Saves and loads through a file in `folder`. Saving syncs the file to its disk before renaming
// it over the old one, so the disk's sync time counts in; a memory file system (/dev/shm) shows
// the time without it.
void saveLoadFile(benchmark::State& state, const QString& folder) {
    // Qt replaces the XXXXXX with random characters. isValid is false when the folder cannot be
    // created, for example when /dev/shm does not exist, and the benchmark is then skipped. The
    // folder is removed when dir goes out of scope, which happens after the file size is read
    // below.
    QTemporaryDir dir(folder + QStringLiteral("/correo-bench-XXXXXX"));
    if (!dir.isValid()) {
        state.SkipWithError("no temporary folder there");
        return;
    }
    Document letter(DocumentKind::CartaDocumentoCA);
    bench::fillLetter(letter);
    Document loaded(DocumentKind::CartaDocumentoCA);
    const QString path = dir.filePath(QStringLiteral("carta.frd"));
    try {
        for (auto _ : state) {
            DocumentFile::SaveToFile(letter, path);
            DocumentFile::LoadFromFile(loaded, path);
        }
    } catch (const AppError& e) {
        state.SkipWithError(qPrintable(e.message()));
        return;
    }
    // Read while dir still exists; it is the size of the file left by the last save.
    state.counters["file_bytes"] = double(QFileInfo(path).size());
}

void BM_SaveLoadFile(benchmark::State& state) {
    saveLoadFile(state, QDir::tempPath());
}
BENCHMARK(BM_SaveLoadFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveLoadFileInMemory(benchmark::State& state) {
    saveLoadFile(state, QStringLiteral("/dev/shm"));
}
BENCHMARK(BM_SaveLoadFileInMemory)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- Hostile inputs ----

// Reads `body` with rtf::read; "refused" tells whether the reader raised RtfError.
void hostileRtfRead(benchmark::State& state, const QByteArray& body) {
    // One document is reused across iterations, so allocating it is not timed.
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    bool refused = false;
    for (auto _ : state) {
        try {
            rtf::read(body, doc);
            // Reset on success so that the counter reflects the last iteration only.
            refused = false;
        } catch (const rtf::RtfError&) {
            refused = true;
        }
    }
    state.counters["input_bytes"] = double(body.size());
    // Stored as 1 or 0; printTargets adds " (refused)" or " (read)" to the row from it.
    state.counters["refused"] = refused;
}

// Loads a carta documento file whose body is `body`; "refused" tells whether loading failed.
void hostileDocumentFile(benchmark::State& state, const QByteArray& body) {
    // Built once, outside the loop, so only fromBytes is timed.
    const QByteArray bytes = emptyFileHead() + body;
    Document doc(DocumentKind::CartaDocumentoCA);
    bool refused = false;
    for (auto _ : state) {
        try {
            DocumentFile::fromBytes(doc, bytes);
            refused = false;
        } catch (const AppError&) {
            refused = true;
        }
    }
    state.counters["input_bytes"] = double(bytes.size());
    state.counters["refused"] = refused;
}

void BM_HostileNestedGroupsRtfRead(benchmark::State& state) {
    hostileRtfRead(state, nestedGroups());
}
BENCHMARK(BM_HostileNestedGroupsRtfRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HostileNestedGroupsDocumentFile(benchmark::State& state) {
    hostileDocumentFile(state, nestedGroups());
}
BENCHMARK(BM_HostileNestedGroupsDocumentFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HostileBinPastEndRtfRead(benchmark::State& state) {
    hostileRtfRead(state, binPastEnd());
}
BENCHMARK(BM_HostileBinPastEndRtfRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HostileBinPastEndDocumentFile(benchmark::State& state) {
    hostileDocumentFile(state, binPastEnd());
}
BENCHMARK(BM_HostileBinPastEndDocumentFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- unrtf on the same body ----

void BM_UnrtfText(benchmark::State& state) {
    // Searches PATH; the result is empty when no unrtf is found there.
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) {
        state.SkipWithError("unrtf is not installed");
        return;
    }
    QByteArray output;
    for (auto _ : state) {
        // The timer covers starting the process and waiting for it, so process start-up is part of
        // unrtf's figure. With UseManualTime, the value passed to SetIterationTime is the
        // iteration's whole time.
        QElapsedTimer timer;
        timer.start();
        QProcess p;
        p.start(unrtf, {QStringLiteral("--text"), corpus().bodyPath});
        // Only a failure to finish or a crash skips the run; a non-zero exit code is still
        // accepted here.
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit) {
            state.SkipWithError("unrtf failed");
            return;
        }
        // Only the output of the last iteration is decoded and counted.
        output = p.readAllStandardOutput();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    const bench::CharCounts& expected = corpus().body.nonLatin1;
    state.SetBytesProcessed(state.iterations() * corpus().body.rtf.size());
    state.counters["nonlatin1_expected"] = double(bench::total(expected));
    // unrtf writes its text in a single-byte character set; read it as UTF-8 when it is, else
    // as Windows-1252, which gives it the most characters above U+00FF it could have meant.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(output);
    // hasError reports any invalid UTF-8 sequence in the whole output.
    if (utf8.hasError())
        text = cp1252::decode(output);
    state.counters["nonlatin1_found"] = double(bench::found(expected, bench::countNonLatin1(text)));
}
// Manual time with a fixed count of three runs of the external program.
BENCHMARK(BM_UnrtfText)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// ---- The figures against their targets ----

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // The tabular option prints the counters as columns.
    CollectingReporter() : benchmark::ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            // Failed runs are dropped. Plain iteration runs are kept, and among aggregates only
            // the median; a later entry with the same function name replaces an earlier one.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                runs[run.run_name.function_name] = run;
        }
        // The base reporter still prints everything to the console.
        benchmark::ConsoleReporter::ReportRuns(reports);
    }
    // Keyed by function name alone, so runs of one function with different arguments share a
    // single entry.
    std::map<std::string, Run> runs;
};

class Targets {
public:
    // Holds a reference to the reporter's map, so the reporter must outlive this object, as it
    // does in printTargets.
    explicit Targets(const std::map<std::string, benchmark::BenchmarkReporter::Run>& runs)
        : m_runs(runs) {}

    // Seconds per iteration, when the benchmark ran.
    std::optional<double> seconds(const char* name) const {
        const auto it = m_runs.find(name);
        // A run with zero iterations gives no figure instead of a division by zero.
        if (it == m_runs.end() || it->second.iterations == 0)
            return std::nullopt;
        return it->second.real_accumulated_time / double(it->second.iterations);
    }
    // The counter's value as the run reported it. For bytes_per_second this is already a rate per
    // second.
    std::optional<double> counter(const char* name, const char* counterName) const {
        const auto it = m_runs.find(name);
        if (it == m_runs.end())
            return std::nullopt;
        const auto c = it->second.counters.find(counterName);
        if (c == it->second.counters.end())
            return std::nullopt;
        return c->second.value;
    }

    // `ratio` is how far the figure is on the good side of the target: >= 1 passes.
    void line(const char* what, const std::optional<QString>& figure, const char* target,
              std::optional<double> ratio, bool lowerIsBetter = false) {
        const char* verdict = "n/a";
        // When lower is better, the comparison is strict, so a figure exactly at the limit misses,
        // in line with "< 1 ms" goals. For example, 0.8 ms against 1 ms gives 1.25, PASS; 1 ms
        // gives 1.00, MISS.
        if (ratio)
            verdict = (lowerIsBetter ? *ratio > 1.0 : *ratio >= 1.0) ? "PASS" : "MISS";
        // Each qPrintable pointer stays valid until the end of this full expression, which covers
        // the printf call.
        std::printf("%-44s %-40s %-10s %8s  %s\n", what,
                    figure ? qPrintable(*figure) : "not measured", target,
                    ratio ? qPrintable(QStringLiteral("%1x").arg(*ratio, 0, 'f', 2)) : "-",
                    verdict);
    }

    void figure(const QString& key, double value) {
        // Ten significant digits in "key value" lines, the format written to
        // $CORREO_BENCH_FIGURES.
        m_figures += key + ' ' + QString::number(value, 'g', 10) + '\n';
    }
    const QString& figures() const { return m_figures; }

private:
    const std::map<std::string, benchmark::BenchmarkReporter::Run>& m_runs;
    QString m_figures;
};

QString ms(double seconds) {
    // Three decimals below 10 ms and one from there up: 0.0042 s prints "4.200 ms", and 0.125 s
    // prints "125.0 ms".
    return QStringLiteral("%1 ms").arg(seconds * 1e3, 0, 'f', seconds < 0.01 ? 3 : 1);
}

void printTargets(const CollectingReporter& reporter) {
    Targets t(reporter.runs);
    // Ratio: the figure against its goal, >= 1 (above 1 for "<" goals) on the good side.
    std::printf("\n%-44s %-40s %-10s %8s  %s\n", "Target", "Figure", "Goal", "Ratio", "Result");

    const auto read = t.seconds("BM_RtfRead");
    const auto write = t.seconds("BM_RtfWrite");
    const auto unrtf = t.seconds("BM_UnrtfText");
    // The factor is slow over fast, and the ratio is the factor halved, so 2x maps to a ratio of
    // 1. For example, read 0.5 s and unrtf 1.5 s give 3.00x and a ratio of 1.50, PASS. If either
    // time is missing, the row shows "not measured" and "n/a".
    const auto speedUp = [&](const char* what, const char* fast, std::optional<double> fastS,
                             const char* slow, std::optional<double> slowS) {
        if (!fastS || !slowS) {
            t.line(what, std::nullopt, ">= 2x", std::nullopt);
            return;
        }
        const double factor = *slowS / *fastS;
        t.line(what,
               QStringLiteral("%1x (%2 %3, %4 %5)")
                   .arg(factor, 0, 'f', 2)
                   .arg(QLatin1StringView(fast), ms(*fastS), QLatin1StringView(slow), ms(*slowS)),
               ">= 2x", factor / 2.0);
    };
    speedUp("RTF read of the body, faster than unrtf", "read", read, "unrtf", unrtf);
    // The same rule is applied to the write, with our read as the slower side.
    speedUp("RTF write, faster than our RTF read", "write", write, "read", read);

    // Present only when BM_CountWords ran; the rate divided by 1e9 is both the GB/s figure and the
    // ratio, since the goal is 1 GB/s.
    const auto words = t.counter("BM_CountWords", "bytes_per_second");
    t.line("CountWords throughput (UTF-16 bytes)",
           words ? std::optional(QStringLiteral("%1 GB/s").arg(*words / 1e9, 0, 'f', 2))
                 : std::nullopt,
           ">= 1 GB/s", words ? std::optional(*words / 1e9) : std::nullopt);

    struct Limit {
        const char* name;
        const char* what;
        double limit;
        const char* goal;
    };
    const Limit limits[] = {
        {"BM_SaveLoadBytes", "Letter toBytes + fromBytes", 1e-3, "< 1 ms"},
        {"BM_SaveLoadFile", "Letter SaveToFile + LoadFromFile", 1e-3, "< 1 ms"},
        {"BM_SaveLoadFileInMemory", "  the same in /dev/shm (no disk sync)", 1e-3, "< 1 ms"},
        {"BM_HostileNestedGroupsRtfRead", "100,000 nested groups, rtf::read", 50e-3, "< 50 ms"},
        {"BM_HostileNestedGroupsDocumentFile", "100,000 nested groups, fromBytes", 50e-3,
         "< 50 ms"},
        {"BM_HostileBinPastEndRtfRead", "\\bin past the end, rtf::read", 50e-3, "< 50 ms"},
        {"BM_HostileBinPastEndDocumentFile", "\\bin past the end, fromBytes", 50e-3, "< 50 ms"},
    };
    for (const Limit& l : limits) {
        const auto s = t.seconds(l.name);
        QString what = QString::fromLatin1(l.what);
        // Only the hostile benchmarks set "refused", so only their rows get the suffix.
        if (const auto refused = t.counter(l.name, "refused"))
            what += *refused != 0.0 ? QStringLiteral(" (refused)") : QStringLiteral(" (read)");
        // The ratio is limit over time: 20 ms against a 50 ms limit gives 2.50, PASS.
        t.line(qPrintable(what), s ? std::optional(ms(*s)) : std::nullopt, l.goal,
               s ? std::optional(l.limit / *s) : std::nullopt, true);
        if (s)
            t.figure(QString::fromLatin1(l.name) + QStringLiteral("_s"), *s);
    }

    std::printf("\n");
    const auto expected = t.counter("BM_RtfRead", "nonlatin1_expected");
    const auto ours = t.counter("BM_RtfRead", "nonlatin1_found");
    const auto theirs = t.counter("BM_UnrtfText", "nonlatin1_found");
    if (expected) {
        std::printf("Characters above U+00FF in the body: %.0f\n", *expected);
        if (ours)
            std::printf("  kept by our reader:  %.0f (%.2f%%)%s\n", *ours,
                        100.0 * *ours / *expected, *ours == *expected ? "  PASS" : "  MISS");
        if (theirs)
            std::printf("  kept by unrtf --text: %.0f (%.2f%%), %.0f lost\n", *theirs,
                        100.0 * *theirs / *expected, *expected - *theirs);
    }
    const auto peak = t.counter("BM_RtfRead", "peak_rss_MiB");
    const auto growth = t.counter("BM_RtfRead", "read_growth_MiB");
    // Both come from the same child run, so the line is printed only when that run gave both.
    if (peak && growth)
        std::printf("Peak memory of one read of the %.1f MB body: %.1f MiB resident at peak, "
                    "%.1f MiB of it for the read\n",
                    double(corpus().body.rtf.size()) / 1e6, *peak, *growth);

    if (read)
        t.figure(QStringLiteral("read_s"), *read);
    if (write)
        t.figure(QStringLiteral("write_s"), *write);
    if (unrtf)
        t.figure(QStringLiteral("unrtf_s"), *unrtf);
    if (words)
        t.figure(QStringLiteral("countwords_bytes_per_s"), *words);
    if (expected)
        t.figure(QStringLiteral("nonlatin1_expected"), *expected);
    if (ours)
        t.figure(QStringLiteral("nonlatin1_ours"), *ours);
    if (theirs)
        t.figure(QStringLiteral("nonlatin1_unrtf"), *theirs);
    if (peak)
        t.figure(QStringLiteral("read_peak_rss_mib"), *peak);
    if (growth)
        t.figure(QStringLiteral("read_growth_mib"), *growth);
    // Written unconditionally, since prepareCorpus has already produced the body before any
    // benchmark runs.
    t.figure(QStringLiteral("body_bytes"), double(corpus().body.rtf.size()));

    const QString figuresPath = qEnvironmentVariable("CORREO_BENCH_FIGURES");
    // Without the variable, or when the file cannot be opened, the figures appear only on the
    // console.
    if (!figuresPath.isEmpty()) {
        QFile f(figuresPath);
        if (f.open(QIODevice::WriteOnly))
            f.write(t.figures().toUtf8());
    }
}

// Must run before RunSpecifiedBenchmarks, because every benchmark reads the shared corpus. It
// returns false only when the body file cannot be written. A failed parse is kept in readError and
// still returns true, so the benchmarks that do not need the parse still run.
bool prepareCorpus() {
    Corpus& c = corpus();
    c.body = bench::makeLargeBody();
    c.bodyPath = qEnvironmentVariable("CORREO_BENCH_BODY");
    if (c.bodyPath.isEmpty()) {
        c.tempDir = std::make_unique<QTemporaryDir>();
        c.bodyPath = c.tempDir->filePath(QStringLiteral("body.rtf"));
    }
    QFile f(c.bodyPath);
    // A short write counts as a failure: the bytes written must equal the body's size.
    if (!f.open(QIODevice::WriteOnly) || f.write(c.body.rtf) != c.body.rtf.size()) {
        std::fprintf(stderr, "bench_documents: cannot write %s\n", qPrintable(c.bodyPath));
        return false;
    }
    f.close();
    std::printf("Body: %s, %lld bytes, %d paragraphs, %lld characters above U+00FF\n",
                qPrintable(c.bodyPath), static_cast<long long>(c.body.rtf.size()),
                c.body.paragraphs, static_cast<long long>(bench::total(c.body.nonLatin1)));

    c.doc = std::make_unique<QTextDocument>();
    c.doc->setUndoRedoEnabled(false);
    try {
        // On RtfError the document keeps whatever the reader inserted, and plainText below is
        // taken from that.
        rtf::read(c.body.rtf, *c.doc);
    } catch (const rtf::RtfError& e) {
        c.readError = QStringLiteral("rtf::read failed: %1").arg(QString::fromUtf8(e.what()));
    }
    c.plainText = c.doc->toPlainText();
    c.ourNonLatin1 = bench::countNonLatin1(c.plainText);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Defaults to the offscreen platform so the program runs without a display; a platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program name, which leaves every flag for benchmark::Initialize. qtArgc
    // lives until main returns, as long as the application object that refers to it.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    benchmark::Initialize(&argc, argv);
    // Any flag the library did not recognise ends the program with exit code 1 before the body is
    // generated.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!prepareCorpus())
        return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Runs only after every benchmark has finished, so the reporter's map is complete.
    printTargets(reporter);
    benchmark::Shutdown();
    return 0;
}
