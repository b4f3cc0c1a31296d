// The editor panels: building all four, and one keystroke in a 20-page body with the word
// count brought up to date (one frame is 16 ms).
#include "bench/BodyGenerator.h"
#include "documents/DocumentFile.h"
#include "documents/Fonts.h"
#include "documents/Rtf.h"
#include "documents/spelling/SpellChecker.h"
#include "editor/BodyEditor.h"
#include "editor/DocumentoAndreaniFrame.h"
#include "editor/DocumentoFrame.h"
#include "editor/DocumentoOCAFrame.h"
#include "editor/TelegramaFrame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <benchmark/benchmark.h>

namespace {

void BM_BuildAllFourPanels(benchmark::State& state) {
    for (auto _ : state) {
        TFrameTelegrama telegrama;
        TFrameDocumento correo;
        TFrameDocumentoOCA oca;
        TFrameDocumentoAndreani andreani;
        benchmark::DoNotOptimize(andreani.Editor);
    }
}
BENCHMARK(BM_BuildAllFourPanels)->Unit(benchmark::kMillisecond);

// About 10,000 words in 20 pages of letter paragraphs.
QString twentyPages() {
    const QString paragraph = QStringLiteral(
        "Por la presente intimo a Ud. para que en el plazo de cuarenta y ocho horas aclare mi "
        "situación laboral, bajo apercibimiento de considerarme injuriado y despedido por su "
        "exclusiva culpa, reclamando las indemnizaciones de ley. Queda Ud. debidamente notificado "
        "de lo expuesto, en los términos de la normativa vigente y a todos sus efectos legales. ");
    QStringList paragraphs;
    for (int i = 0; i < 180; ++i)
        paragraphs << paragraph;
    return paragraphs.join(QLatin1Char('\n'));
}

void BM_TypeOneCharacterInTwentyPages(benchmark::State& state) {
    TFrameDocumento panel;
    panel.resize(900, 700);
    panel.show();
    panel.Editor->setPlainText(twentyPages());
    panel.Editor->moveCursor(QTextCursor::End);
    panel.Editor->setFocus();
    QApplication::processEvents();
    int words = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(panel.Editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(panel.Editor, &release);
        words = panel.LblPal->text().toInt();
    }
    state.counters["words"] = words;
}
BENCHMARK(BM_TypeOneCharacterInTwentyPages)->Unit(benchmark::kMillisecond);

// The heaviest paragraph a file may bring: 31 KB (under the 32,000-character ceiling) of
// words of the given length (4,000 letters: at the ceiling of a run without a break; or 8), every
// other one bold, loaded from a file as a user opens it; then one keystroke in the middle of
// it, the word count updated.
void BM_TypeOneCharacterInLongestParagraph(benchmark::State& state) {
    QByteArray content = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20 ";
    const int wordLength = int(state.range(1));
    for (int i = 0; i < state.range(0) * 1024 / (wordLength + 1); ++i)
        content += (i % 2 ? "{\\b " + QByteArray(wordLength, 'b') + "} "
                          : QByteArray(wordLength, 'a') + " ");
    content += "}";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largo.frd"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray("\x02\0\0\0\r\n", 6) + content);
    }
    TFrameDocumento panel;
    panel.resize(900, 700);
    panel.show();
    QElapsedTimer load;
    load.start();
    panel.LoadFromFile(path);
    QApplication::processEvents();
    state.counters["load_ms"] = double(load.elapsed());
    QTextCursor middle(panel.Editor->document());
    middle.setPosition(panel.Editor->document()->characterCount() / 2);
    panel.Editor->setTextCursor(middle);
    panel.Editor->setFocus();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(panel.Editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(panel.Editor, &release);
    }
    state.counters["words"] = panel.LblPal->text().toInt();
}
BENCHMARK(BM_TypeOneCharacterInLongestParagraph)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Args({31, 4000})
    ->Args({31, 8});

// Opening the large body of the benchmarks (5 MB of RTF, 20,000 Spanish paragraphs) into a
// shown panel, until the window is idle again: without the spelling check (0), as before it
// existed, and with it on (1), where only the lines that show are checked.
void BM_OpenLargeBody(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grande.frd"));
    {
        Document letter(DocumentKind::CartaDocumentoCA);
        rtf::read(bench::makeLargeBody(5 * 1024 * 1024, 20'000, bench::Words::Spanish).rtf,
                  *letter.body());
        DocumentFile::SaveToFile(letter, path);
    }
    SpellChecker checker(dir.path());
    checker.waitUntilReady();
    int marks = 0;
    for (auto _ : state) {
        TFrameDocumento panel;
        if (state.range(0) == 1)
            panel.setSpellChecker(&checker);
        panel.resize(900, 700);
        panel.show();
        QApplication::processEvents();
        panel.LoadFromFile(path);
        QApplication::processEvents();
        marks = int(panel.Editor->misspeltWords().size());
    }
    state.counters["marks"] = marks;
}
BENCHMARK(BM_OpenLargeBody)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// One keystroke at the end of a field, repainted at once: a name (3 words, one misspelt), and a
// value of 100,000 characters pasted into it (only the part that shows is checked and
// measured); without the spelling check (second argument 0) and with it (1).
void BM_KeystrokeInAField(benchmark::State& state) {
    QTemporaryDir user;
    SpellChecker checker(user.path());
    checker.waitUntilReady();
    TFrameDocumento panel;
    if (state.range(1) == 1)
        panel.setSpellChecker(&checker);
    panel.resize(900, 700);
    panel.show();
    QLineEdit* field = panel.field(QStringLiteral("Edit2"));
    const QString words = QStringLiteral("Juan Perez informacion ");
    field->setText(words.repeated(qMax<qint64>(1, state.range(0) / words.size())));
    field->end(false);
    field->setFocus();
    QApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(field, &release);
        field->repaint();
    }
    state.counters["chars"] = double(field->text().size());
}
BENCHMARK(BM_KeystrokeInAField)
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({100'000, 0})
    ->Args({100'000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerFormFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
