// The manual page the build writes, as man shows it: every option --help lists, with its
// value's name, every exit status, the files the program keeps, and no complaint from groff.
// MANPAGE_PATH names the page in the build.

#include "tests/app/RunProgram.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The page as man formats it for an 80-column terminal, and what it says on stderr.
Run formatted() {
    QProcess man;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("MANWIDTH", "80");
    env.insert("MAN_KEEP_FORMATTING", "0");
    man.setProcessEnvironment(env);
    man.start("man", {"--warnings", "-E", "UTF-8", "-l", MANPAGE_PATH});
    return finished(man);
}

} // namespace

class TestManPage : public QObject {
    Q_OBJECT

private slots:
    void showsEveryOptionOfHelp() {
        QTemporaryDir config;
        const Run help = runProgram({"--help"}, config.path());
        QCOMPARE(help.exitCode, 0);
        const Run page = formatted();
        QCOMPARE(page.exitCode, 0);
        QCOMPARE(QString::fromUtf8(page.err), QString());
        // man marks bold and underline with backspaces; the words alone.
        const QString text = QString::fromUtf8(page.out).remove(QRegularExpression(".\\x08"));
        QVERIFY(text.startsWith("CORREO-VELDORAN(1)"));

        // "--name VALUE" in --help is "--name VALUE" in the page's list of options, alone on
        // its line or with the start of its description when it is short.
        QRegularExpressionMatchIterator options =
            QRegularExpression("^  (--[a-z-]+(?: [A-Z]+)?) ", QRegularExpression::MultilineOption)
                .globalMatch(QString::fromUtf8(help.out));
        int count = 0;
        while (options.hasNext()) {
            const QString option = options.next().captured(1);
            QVERIFY2(text.contains(QRegularExpression("^ {7}" + QRegularExpression::escape(option) +
                                                          "( .*)?$",
                                                      QRegularExpression::MultilineOption)),
                     qPrintable(option));
            ++count;
        }
        QCOMPARE(count, 16);
        for (const char* status : {"0", "1", "2", "3"})
            QVERIFY2(text.contains(QRegularExpression(QString("^ {7}%1 +\\S").arg(status),
                                                      QRegularExpression::MultilineOption)),
                     status);
        for (const char* section :
             {"NOMBRE", "SINOPSIS", "OPCIONES", "ESTADO DE SALIDA", "ARCHIVOS", "EJEMPLOS"})
            QVERIFY2(text.contains(QRegularExpression(QString("^%1$").arg(section),
                                                      QRegularExpression::MultilineOption)),
                     section);
        for (const char* file :
             {"~/.config/VELDORAN.conf", "~/.config/VELDORAN/diccionario-personal.dic",
              "~/.local/share/VELDORAN/recuperacion/"})
            QVERIFY2(text.contains(file), file);
        // An option's hyphens are hyphens, never dashes that a copied command would not take.
        QVERIFY(text.contains("correo-veldoran --export-pdf prueba.pdf --test-page --form ca"));
    }
};

QTEST_MAIN(TestManPage)
#include "tst_manpage.moc"
