// The fit indicator: one keystroke in a letter that fills its printed box, with the check
// that tells whether it still fits run at once (the window runs it a moment after typing
// stops; here it follows every keystroke). One frame is 16 ms. And the check's share of
// opening a 5 MB letter from the command line: --inspect with and without a form to judge it
// against, each run a process of its own, its time and peak memory.
#include "app/FitWatcher.h"
#include "app/MainFrm.h"
#include "app/Prompter.h"
#include "bench/BodyGenerator.h"
#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "documents/Fonts.h"
#include "documents/Rtf.h"
#include "documents/spelling/SpellChecker.h"
#include "editor/BodyEditor.h"
#include "editor/DocumentoFrame.h"
#include "forms/FitCheck.h"
#include "forms/FormTemplate.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextCursor>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kParagraph = QStringLiteral(
    "Por la presente intimo a Ud. para que en el plazo de cuarenta y ocho horas aclare mi "
    "situación laboral, bajo apercibimiento de considerarme injuriado y despedido por su "
    "exclusiva culpa. ");

void BM_KeystrokeWithFitCheck(benchmark::State& state) {
    TFrameDocumento panel;
    panel.resize(900, 700);
    panel.show();
    FitWatcher watcher(panel, DocumentKind::CartaDocumentoCA);
    // Paragraphs up to the box's last line.
    QString body;
    for (;;) {
        const QString longer = body.isEmpty() ? kParagraph : body + QLatin1Char('\n') + kParagraph;
        panel.Editor->setPlainText(longer);
        if (!panel.fitLabel->text().isEmpty() && !watcher.checkNow().isEmpty())
            break;
        body = longer;
    }
    panel.Editor->setPlainText(body);
    panel.Editor->moveCursor(QTextCursor::End);
    panel.Editor->setFocus();
    watcher.checkNow();
    QApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(panel.Editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(panel.Editor, &release);
        benchmark::DoNotOptimize(watcher.checkNow());
    }
    state.counters["words"] = panel.LblPal->text().toInt();
}
BENCHMARK(BM_KeystrokeWithFitCheck)->Unit(benchmark::kMillisecond);

// The same keystroke in the main window, where every change of the letter also restarts the
// timer that keeps it for recovery a few seconds later: the keystroke pays for no write. With
// the spelling check on (argument 1), the lines that show are checked again after each
// keystroke; every paragraph has two misspelt words, so the marks are redrawn too.
void BM_KeystrokeInTheWindow(benchmark::State& state) {
    const bool spelling = state.range(0) == 1;
    QTemporaryDir recovery, user;
    QtPrompter prompter;
    TfrmMain main(prompter);
    main.setRecoveryFolder(recovery.path());
    main.setSpellChecker(new SpellChecker(user.path()));
    main.spellChecker()->setEnabled(spelling);
    main.resize(1000, 800);
    main.show();
    main.command(QStringLiteral("ActCartaDocumento"))->trigger();
    main.spellChecker()->waitUntilReady();
    TFrameBase* panel = main.FrameDocumento1;
    QString body;
    for (int i = 0; i < 12; ++i)
        body += (body.isEmpty() ? QString() : QStringLiteral("\n")) + kParagraph +
                QStringLiteral("La informacion del emplador. ");
    panel->Editor->setPlainText(body);
    panel->Editor->moveCursor(QTextCursor::End);
    panel->Editor->setFocus();
    QApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(panel->Editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(panel->Editor, &release);
        QApplication::processEvents();
    }
    state.counters["kept files"] = double(QDir(recovery.path()).entryList(QDir::Files).size());
    state.counters["marks"] = double(panel->Editor->misspeltWords().size());
}
BENCHMARK(BM_KeystrokeInTheWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A recipient's box filled by one value: words that fill it and run on (the full box), or a
// single word of as many characters (a value that was never meant as text). Both should cost
// what the box holds, not the value's length.
void BM_FieldOfOneValue(benchmark::State& state, bool oneWord) {
    const qsizetype length = state.range(0);
    const QString value =
        oneWord ? QString(length, QLatin1Char('W')) : QStringLiteral("Juan ").repeated(length / 5);
    FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
    form.setMemoText(u"DestinatarioT", value);
    for (auto _ : state)
        benchmark::DoNotOptimize(FitCheck::check(form));
}
BENCHMARK_CAPTURE(BM_FieldOfOneValue, words, false)
    ->Arg(4'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FieldOfOneValue, one_word, true)
    ->Arg(4'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// A Correo Argentino carta documento with the 5 MB body, saved once per kind of words.
QString largeLetter(bench::Words words) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(words == bench::Words::Spanish ? QStringLiteral("es.frd")
                                                                     : QStringLiteral("mixta.frd"));
    if (!QFileInfo::exists(path)) {
        Document letter(DocumentKind::CartaDocumentoCA);
        bench::fillLetter(letter);
        rtf::read(bench::makeLargeBody(5 * 1024 * 1024, 20'000, words).rtf, *letter.body());
        DocumentFile::SaveToFile(letter, path);
    }
    return path;
}

// Runs the program with `arguments`, its output thrown away; the seconds it took and its peak
// resident memory in KiB, from wait4.
std::pair<double, long> runProgram(const QStringList& arguments) {
    const QByteArray program =
        QFile::encodeName(QCoreApplication::applicationDirPath() + "/../app/correo-veldoran");
    std::vector<QByteArray> bytes{program};
    for (const QString& argument : arguments)
        bytes.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return {-1, -1};
    return {timer.nsecsElapsed() / 1e9, usage.ru_maxrss};
}

// --inspect of the 5 MB letter without a form (argument 0) and judged against its own form
// (argument 1: the fit check); the second argument picks the words (0 mixed scripts, 1
// Spanish alone). Peak memory is the highest of the runs; the fastest run is kept too, as the
// figure least disturbed by whatever else the machine does.
void BM_InspectLargeLetter(benchmark::State& state) {
    const bool check = state.range(0) == 1;
    const QString letter =
        largeLetter(state.range(1) == 1 ? bench::Words::Spanish : bench::Words::Mixed);
    QStringList arguments{QStringLiteral("--inspect")};
    if (check)
        arguments << QStringLiteral("--form") << QStringLiteral("ca");
    arguments << letter;
    long peak = 0;
    double fastest = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        const auto [seconds, kib] = runProgram(arguments);
        if (seconds < 0) {
            state.SkipWithError("correo-veldoran --inspect failed");
            return;
        }
        state.SetIterationTime(seconds);
        peak = std::max(peak, kib);
        fastest = std::min(fastest, seconds);
    }
    state.counters["peak_rss_mib"] = double(peak) / 1024;
    state.counters["fastest_ms"] = fastest * 1000;
}
BENCHMARK(BM_InspectLargeLetter)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"check", "spanish"})
    ->Iterations(9)
    ->UseManualTime()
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
