// The JSON of a large body as --inspect writes it: the streaming JsonWriter against the same
// layout built as an nlohmann::ordered_json tree and written with dump(4). Both write to
// /dev/null; the figures are the time per body and the heap each holds at its peak.
//
// The body: 20,000 paragraphs of 10 runs each (200,000 runs), as a long letter pasted from a
// word processor has them.

#include "app/cli/JsonWriter.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

struct Run {
    bool bold;
    QString family;
    bool italic;
    double size;
    QString text;
    bool underline;
};

struct Body {
    std::vector<std::vector<Run>> paragraphs;
};

// Built once, on the first call from whichever benchmark runs first, and then shared by both.
// Because that call comes before the timed loop, building the 200,000 runs is never timed. The
// flags follow the run index: for r = 1, bold is false (1 % 3 ≠ 0), italic is true (1 % 4 == 1),
// size is 10.5 (9.5 + 1) and underline is false. The text ends in p * 10 + r, so every run's text
// differs.
const Body& body() {
    static const Body made = [] {
        Body b;
        const QString words = QStringLiteral("Intimo a Ud. para que en el plazo de 48 horas ");
        for (int p = 0; p < 20000; ++p) {
            std::vector<Run> runs;
            for (int r = 0; r < 10; ++r)
                runs.push_back({r % 3 == 0, QStringLiteral("Arial"), r % 4 == 1, 9.5 + r % 3,
                                words + QString::number(p * 10 + r), r % 5 == 2});
            b.paragraphs.push_back(std::move(runs));
        }
        return b;
    }();
    return made;
}

// Bytes the glibc allocator has handed out and not yet freed. It is only read as a difference
// against an earlier reading, so anything else that allocates in between is counted too.
std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

void BM_JsonWriter(benchmark::State& state) {
    const Body& b = body();
    std::FILE* sink = std::fopen("/dev/null", "w");
    // Kept across all iterations: the largest growth any pass showed over its own starting figure.
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        JsonWriter json(sink);
        json.beginArray();
        for (const auto& runs : b.paragraphs) {
            json.beginObject();
            json.member("align", QStringLiteral("left"));
            json.key("runs");
            json.beginArray();
            for (const Run& run : runs) {
                json.beginObject();
                json.member("bold", run.bold);
                json.member("font", run.family);
                json.member("italic", run.italic);
                json.member("size", run.size);
                json.member("text", run.text);
                json.member("underline", run.underline);
                json.endObject();
            }
            json.endArray();
            json.endObject();
            // Sampled after every paragraph, 20,000 times a pass, so growth anywhere in the stream
            // is caught, not just at the end.
            peak = std::max(peak, heapInUse() - before);
        }
        json.endArray();
        // Flushed inside the timed pass, so bytes still held by the writer are paid for in this
        // iteration.
        json.flush();
    }
    std::fclose(sink);
    // Decimal megabytes: a peak of 1,500,000 bytes reports 1.5.
    state.counters["peak_heap_MB"] = double(peak) / 1e6;
}
BENCHMARK(BM_JsonWriter)->Unit(benchmark::kMillisecond);

void BM_NlohmannOrderedJson(benchmark::State& state) {
    using Json = nlohmann::ordered_json;
    const Body& b = body();
    std::FILE* sink = std::fopen("/dev/null", "w");
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        Json paragraphs = Json::array();
        for (const auto& runs : b.paragraphs) {
            Json list = Json::array();
            // Each run becomes a six-member object, with both QStrings converted to std::string
            // first. The tree therefore holds its own copy of all the text.
            for (const Run& run : runs)
                list.push_back({{"bold", run.bold},
                                {"font", run.family.toStdString()},
                                {"italic", run.italic},
                                {"size", run.size},
                                {"text", run.text.toStdString()},
                                {"underline", run.underline}});
            paragraphs.push_back({{"align", "left"}, {"runs", std::move(list)}});
        }
        // The whole document is turned into one string before anything is written. The peak is
        // read after this line, while the tree and the text are both still alive, so it counts
        // both.
        const std::string text = paragraphs.dump(4);
        peak = std::max(peak, heapInUse() - before);
        // Written after the heap sample, so the write costs time but not measured memory.
        std::fwrite(text.data(), 1, text.size(), sink);
    }
    std::fclose(sink);
    state.counters["peak_heap_MB"] = double(peak) / 1e6;
}
BENCHMARK(BM_NlohmannOrderedJson)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
