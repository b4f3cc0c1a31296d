// The editor panels: building all four, and one keystroke in a 20-page body with the word
// count brought up to date (one frame is 16 ms).
#include "BodyEditor.h"
#include "DocumentoAndreaniFrame.h"
#include "DocumentoFrame.h"
#include "DocumentoOCAFrame.h"
#include "Fonts.h"
#include "TelegramaFrame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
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
