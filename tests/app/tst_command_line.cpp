// The command-line kit: which face the first argument names, --help, --version, and the usage
// errors every face shares.

#include "app/AboutFrm.h"
#include "app/cli/CommandLine.h"
#include "tests/app/RunProgram.h"

#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Registers StartMode with Qt's meta-type system so that QTest::addColumn<StartMode> and QFETCH
// can carry it as a column of the data-driven test.
Q_DECLARE_METATYPE(StartMode)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // The program's options count only as the first argument, exactly as written.
    void startModeComesFromTheFirstArgument_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<StartMode>("mode");
        QTest::newRow("none") << QStringList{} << StartMode::Window;
        QTest::newRow("a document") << QStringList{"carta.frd"} << StartMode::Window;
        QTest::newRow("inspect") << QStringList{"--inspect", "t.frt"} << StartMode::Inspect;
        QTest::newRow("screenshot") << QStringList{"--screenshot", "dir"} << StartMode::Screenshot;
        QTest::newRow("export positions")
            << QStringList{"--export-positions", "x.json"} << StartMode::ExportPositions;
        // The face is chosen from the option alone, even with its value missing; the missing value
        // is reported afterwards as a usage error with status 2, as the matching row of
        // usageErrorsExitWithTwo shows.
        QTest::newRow("export positions without file")
            << QStringList{"--export-positions"} << StartMode::ExportPositions;
        QTest::newRow("import positions")
            << QStringList{"--import-positions", "x.json"} << StartMode::ImportPositions;
        QTest::newRow("export pdf")
            << QStringList{"--export-pdf", "o.pdf", "c.frd"} << StartMode::Export;
        QTest::newRow("export png")
            << QStringList{"--export-png", "o.png", "c.frd"} << StartMode::Export;
        QTest::newRow("print") << QStringList{"--print", "c.frd"} << StartMode::Print;
        QTest::newRow("merge") << QStringList{"--merge", "d.csv", "--print", "c.frd"}
                               << StartMode::Merge;
        QTest::newRow("help") << QStringList{"--help"} << StartMode::Help;
        QTest::newRow("version") << QStringList{"--version"} << StartMode::Version;
        // Once a document's name comes first, options after it do not change the face: each of
        // these rows opens the window.
        QTest::newRow("inspect after the document")
            << QStringList{"carta.frd", "--inspect"} << StartMode::Window;
        QTest::newRow("screenshot after the document")
            << QStringList{"carta.frd", "--screenshot"} << StartMode::Window;
        QTest::newRow("export after the document")
            << QStringList{"CARTA.FRD", "--export-pdf", "o.pdf"} << StartMode::Window;
        QTest::newRow("import after the document")
            << QStringList{"CARTA.FRD", "--import-positions", "x.json"} << StartMode::Window;
        // Matching is case-sensitive: a known option written in other letter case is no face, yet
        // because it starts with two dashes it is reported as unknown rather than opened as a
        // document.
        QTest::newRow("other letter case")
            << QStringList{"--Export-Positions", "x.json"} << StartMode::UnknownOption;
        QTest::newRow("a mistyped option")
            << QStringList{"--exportpdf", "x.pdf", "carta.frd"} << StartMode::UnknownOption;
        // A single leading dash does not mark an option here, so the argument is taken as a
        // document's name.
        QTest::newRow("one dash") << QStringList{"-export-pdf", "o.pdf"} << StartMode::Window;
    }
    void startModeComesFromTheFirstArgument() {
        QFETCH(QStringList, arguments);
        QFETCH(StartMode, mode);
        // startModeOf is called directly, in this process; only the tests below start the program
        // itself.
        QCOMPARE(startModeOf(arguments), mode);
    }

    // --help names every face and every option, and the exit statuses, on stdout.
    void helpListsEveryFaceAndOption() {
        // A scratch folder given to the program as its configuration home and removed when the
        // test ends, so the run neither reads nor changes the user's own settings.
        QTemporaryDir config;
        const Run run = runProgram({"--help"}, config.path());
        QCOMPARE(run.exitCode, 0);
        // An empty stderr shows the whole help goes to stdout.
        QCOMPARE(run.err, QByteArray());
        const QString help = QString::fromUtf8(run.out);
        for (const char* option :
             {"--inspect", "--export-pdf", "--export-png", "--dpi", "--test-page", "--con-fondo",
              "--form", "--print", "--printer", "--merge", "--export-positions",
              "--import-positions", "--help", "--version"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        QVERIFY(help.startsWith("Uso: correo-veldoran"));
        QVERIFY(help.contains("Estado de salida"));
        // Each status is looked for with two spaces on each side, so the digit must stand alone as
        // an entry and not merely appear inside another word or number.
        for (const char* status : {"  0  ", "  1  ", "  2  "})
            QVERIFY2(help.contains(QLatin1String(status)), status);
        QVERIFY(help.contains("telegrama, ca, oca o andreani"));
    }

    // --version prints the version as the packages carry it, major.minor.release.build: the
    // four numbers the about box shows as "major.minor (B release.build)".
    void versionIsTheAboutBoxs() {
        QTemporaryDir config;
        const Run run = runProgram({"--version"}, config.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        const QRegularExpressionMatch printed =
            QRegularExpression("^CORREO - VELDORAN (\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)\n$")
                .match(QString::fromUtf8(run.out));
        QVERIFY2(printed.hasMatch(), run.out.constData());
        // The about box is built in this process, which QTEST_MAIN gives a QApplication, and its
        // label is compared with the four captured numbers.
        TfrmAbout about;
        QCOMPARE(about.LblVer->text(), QString("Versión:%1.%2 (B %3.%4)")
                                           .arg(printed.captured(1), printed.captured(2),
                                                printed.captured(3), printed.captured(4)));
    }

    // A wrong command line after any face: the message, the face's usage, status 2, nothing
    // written.
    void usageErrorsExitWithTwo_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("inspect, unknown option")
            << QStringList{"--inspect", "--bogus", "c.frd"} << "Opción desconocida: --bogus";
        // Only the usage text is required for this row; no message of its own is checked.
        QTest::newRow("inspect without a file") << QStringList{"--inspect"} << "Uso:";
        QTest::newRow("inspect, unknown form")
            << QStringList{"--inspect", "--form", "fax", "c.frd"} << "Formulario desconocido: fax";
        QTest::newRow("export, unknown option")
            << QStringList{"--export-pdf", "o.pdf", "--bogus", "c.frd"}
            << "Opción desconocida: --bogus";
        QTest::newRow("export, a print option")
            << QStringList{"--export-pdf", "o.pdf", "--printer", "x", "c.frd"}
            << "Opción desconocida: --printer";
        // Options are still parsed after the document's name, so a value-taking option left last
        // is reported as missing its value.
        QTest::newRow("export, the last option's value missing")
            << QStringList{"--export-pdf", "o.pdf", "c.frd", "--form"}
            << "Falta el valor de --form";
        // A switch does not accept the name=value form.
        QTest::newRow("export, a switch given a value")
            << QStringList{"--export-pdf", "o.pdf", "--con-fondo=1", "c.frd"}
            << "--con-fondo no lleva valor";
        QTest::newRow("export without a document")
            << QStringList{"--export-pdf", "o.pdf"} << "Falta el documento";
        // Only the option's name is matched in the message, not its wording about the range.
        QTest::newRow("png, dpi out of range")
            << QStringList{"--export-png", "o.png", "--dpi", "5", "c.frd"} << "--dpi";
        QTest::newRow("print, unknown option")
            << QStringList{"--print", "--bogus", "c.frd"} << "Opción desconocida: --bogus";
        QTest::newRow("merge, unknown option")
            << QStringList{"--merge", "d.csv", "--print", "--bogus", "c.frd"}
            << "Opción desconocida: --bogus";
        // A merge given neither --export-pdf nor --print is a usage error.
        QTest::newRow("merge, neither output")
            << QStringList{"--merge", "d.csv", "c.frd"} << "--export-pdf o --print";
        QTest::newRow("export positions, unknown option")
            << QStringList{"--export-positions", "x.json", "--bogus"}
            << "Opción desconocida: --bogus";
        QTest::newRow("export positions without a file")
            << QStringList{"--export-positions"} << "Falta el valor de --export-positions";
        QTest::newRow("import positions, two files")
            << QStringList{"--import-positions", "a.json", "b.json"} << "Sobran argumentos";
        QTest::newRow("help, unknown option")
            << QStringList{"--help", "--bogus"} << "Opción desconocida: --bogus";
        QTest::newRow("version, short option")
            << QStringList{"--version", "-x"} << "Opción desconocida: -x";
    }
    void usageErrorsExitWithTwo() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // The program runs with an empty folder as its current directory, so relative output names
        // such as o.pdf would land there; the final check proves that none did.
        QTemporaryDir config, work;
        QVERIFY(QDir::setCurrent(work.path()));
        const Run run = runProgram(arguments, config.path());
        QCOMPARE(run.exitCode, 2);
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains(message), qPrintable(err));
        QVERIFY2(err.contains("Uso: correo-veldoran "), qPrintable(err));
        // The usage shown is that of the face the first argument named, e.g. "correo-veldoran
        // --inspect" for the inspect rows.
        QVERIFY2(err.contains("correo-veldoran " + arguments.first()), qPrintable(err));
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A first argument that looks like an option and is none is a usage error, never a
    // document's name: no window opens (there may be no display), nothing is written.
    void aMistypedOptionIsAUsageError_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("--exportpdf") << QStringList{"--exportpdf", "x.pdf", "carta.frd"}
                                     << "Opción desconocida: --exportpdf";
        // Two hundred x's after the dashes are echoed cut short: the dashes and 78 x's, 80
        // characters in all, then an ellipsis and the line's end, so the exact cut point is
        // checked.
        QTest::newRow("a long one")
            << QStringList{"--" + QString(200, QLatin1Char('x'))}
            << "Opción desconocida: --" + QString(78, QLatin1Char('x')) + "…\n";
    }
    void aMistypedOptionIsAUsageError() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir config, work;
        QVERIFY(QDir::setCurrent(work.path()));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());
        // With no platform plugin or display named, the program has nowhere to open a window; a
        // normal exit with status 2 shows the first argument was judged before any window was
        // tried.
        env.remove("QT_QPA_PLATFORM");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        process.setProcessEnvironment(env);
        process.start(APP_PATH, arguments);
        QVERIFY(process.waitForFinished(60000));
        // NormalExit rules out a crash, which the exit code alone would not.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 2);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(message), qPrintable(err));
        QVERIFY2(err.contains("Uso: correo-veldoran "), qPrintable(err));
        // The message also points the user to --help.
        QVERIFY2(err.contains("--help"), qPrintable(err));
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // --help and --version whose output cannot be written fail, and say why.
    void outputThatCannotBeWrittenFails_data() {
        QTest::addColumn<QString>("option");
        QTest::newRow("--help") << "--help";
        QTest::newRow("--version") << "--version";
    }
    void outputThatCannotBeWrittenFails() {
        QFETCH(QString, option);
        QTemporaryDir config;
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());
        process.setProcessEnvironment(env);
        // Every write to /dev/full fails as if the device were full, so the program's output is
        // lost; it must notice, exit with 1 rather than 0, and say so on stderr.
        process.setStandardOutputFile("/dev/full");
        process.start(APP_PATH, {option});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains("No se pudo escribir en la salida estándar"), qPrintable(err));
    }
};

// QTEST_MAIN, unlike the GUI-less form, creates a QApplication, which the about box built in
// versionIsTheAboutBoxs needs.
QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
