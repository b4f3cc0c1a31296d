// Merging a row into a letter: placeholders are replaced in one pass over the body, so a value
// that holds placeholders costs its length, and many columns cost one pass, not one each.
#include "documents/Document.h"
#include "documents/merge/Csv.h"
#include "documents/merge/Merge.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <benchmark/benchmark.h>

namespace {

// Columns c1..cN, each value two copies of the previous column's placeholder: expanded again
// and again this doubles with every column.
void BM_PlaceholderChain(benchmark::State& state) {
    const int columns = int(state.range(0));
    QStringList header, values;
    for (int i = 1; i <= columns; ++i) {
        header << QStringLiteral("c%1").arg(i);
        values << (i == 1 ? QStringLiteral("x") : QStringLiteral("{{c%1}}{{c%1}}").arg(i - 1));
    }
    const csv::Table table = csv::read(
        (header.join(QLatin1Char(',')) + "\n" + values.join(QLatin1Char(',')) + "\n").toUtf8());
    Document letter(DocumentKind::CartaDocumentoCA);
    QTextCursor(letter.body()).insertText(QStringLiteral("{{c%1}}").arg(columns));
    const auto matches = merge::matchColumns(letter.kind(), table.header);
    for (auto _ : state) {
        QStringList warnings;
        benchmark::DoNotOptimize(merge::fill(letter, table, table.rows.first(), matches, warnings));
    }
    state.counters["file_bytes"] = double(header.join(',').size() + values.join(',').size() + 2);
}
BENCHMARK(BM_PlaceholderChain)->Unit(benchmark::kMillisecond)->Arg(20)->Arg(24);

// A 3.9 M-character letter with a placeholder every paragraph and 200 columns, one row.
void BM_LongLetterManyColumns(benchmark::State& state) {
    QStringList header, values;
    for (int i = 1; i <= 200; ++i) {
        header << QStringLiteral("col%1").arg(i);
        values << QStringLiteral("valor %1").arg(i);
    }
    const csv::Table table = csv::read(
        (header.join(QLatin1Char(';')) + "\n" + values.join(QLatin1Char(';')) + "\n").toUtf8());
    Document letter(DocumentKind::CartaDocumentoCA);
    QTextCursor cursor(letter.body());
    const QString paragraph = QStringLiteral(
        "Por la presente intimo a Ud. para que en el plazo de cuarenta y ocho horas aclare mi "
        "situación laboral, bajo apercibimiento de ley. ");
    for (int i = 0; cursor.position() < 3900000; ++i) {
        cursor.insertText(paragraph.repeated(20) + QStringLiteral("{{col%1}}").arg(i % 200 + 1));
        cursor.insertBlock();
    }
    const auto matches = merge::matchColumns(letter.kind(), table.header);
    for (auto _ : state) {
        QStringList warnings;
        benchmark::DoNotOptimize(merge::fill(letter, table, table.rows.first(), matches, warnings));
    }
    state.counters["characters"] = double(letter.body()->characterCount());
}
BENCHMARK(BM_LongLetterManyColumns)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
