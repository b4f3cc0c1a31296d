// The spelling check's judgement of words, with the system's Spanish dictionary: what is
// flagged and what is offered instead, the words of the trade that pass, the user's own list
// and choice kept across runs, and a machine without a dictionary.

#include "documents/spelling/SpellChecker.h"
#include "tests/support/Dictionaries.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

const QStringList kSystemFolders{kSystemDictionaries};

QStringList flagged(const SpellChecker& checker, const QString& text) {
    QStringList words;
    for (const WordSpan& span : checker.misspelt(text))
        words << text.mid(span.start, span.length);
    return words;
}

} // namespace

class TestSpelling : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!systemDictionaryInstalled())
            QFAIL("the Spanish dictionary (hunspell-es) is not installed: run tools/setup");
    }

    void judgesWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("wrong");
        QTest::addColumn<QString>("firstSuggestion"); // for the first word flagged

        const QStringList none;
        QTest::newRow("accents") << "Le informo la remuneración y la desvinculación" << none << "";
        QTest::newRow("missing accent")
            << "Le informo la remuneracion" << QStringList{"remuneracion"} << "remuneración";
        QTest::newRow("eñe") << "El año pasado vi un ñandú" << none << "";
        QTest::newRow("eñe without its accent") << "un ñandu" << QStringList{"ñandu"} << "ñandú";
        QTest::newRow("diaeresis") << "Sin vergüenza alguna" << none << "";
        QTest::newRow("diaeresis missing")
            << "Sin verguenza alguna" << QStringList{"verguenza"} << "vergüenza";
        QTest::newRow("capital at a sentence's start")
            << "Despido con causa. Intimo a usted. Queda notificado." << none << "";
        QTest::newRow("capitals keep their accent")
            << "INTIMACION FEHACIENTE" << QStringList{"INTIMACION"} << "INTIMACIÓN";
        QTest::newRow("typing slips")
            << "Al emplador por telgrama" << QStringList{"emplador", "telgrama"} << "empleador";
        QTest::newRow("trade words")
            << "CUIT 20-12345678-9, CUIL, DNI 12.345.678, LCT, Sr. Pérez, Sra. Gómez, Dr. López, "
               "Dra. Ruiz, inc. c), art. 245, Art. 246, arts. 232 y 233, S.A., S.R.L., Av. "
               "Corrientes, Dto. 4"
            << none << "";
        QTest::newRow("numbers, dates and postal codes")
            << "El 13/12/2026, a las 10:30, en C1043AAZ y B1900, por 1º vez y 3er aviso, $ 1.500,50"
            << none << "";
        QTest::newRow("capitals of two to five letters")
            << "ANSES, OSDE y UOCRA lo saben; también la AFIP" << none << "";
        QTest::newRow("six capitals are checked") << "QWERTY" << QStringList{"QWERTY"} << "";
        QTest::newRow("hyphenated, each part")
            << "curso teorico-práctico" << QStringList{"teorico"} << "teórico";
        QTest::newRow("addresses")
            << "Escriba a juan.perez@estudiojuridico.com.ar, o vea www.correoargentino.com.ar "
               "y https://www.andreani.com/envios"
            << none << "";
        QTest::newRow("longer than any word")
            << "la " + QString(200, 'a') << QStringList{QString(200, 'a')} << "";
        QTest::newRow("abbreviation not of the trade")
            << "la remuneracion etc." << QStringList{"remuneracion"} << "remuneración";
    }
    void judgesWords() {
        QFETCH(QString, text);
        QFETCH(QStringList, wrong);
        QFETCH(QString, firstSuggestion);
        QTemporaryDir user;
        SpellChecker checker(user.path(), kSystemFolders);
        QCOMPARE(checker.dictionaryName(), QString("es_AR"));
        checker.waitUntilReady();
        QVERIFY(checker.isActive());
        QCOMPARE(flagged(checker, text), wrong);
        if (!firstSuggestion.isEmpty()) {
            const QStringList offered = checker.suggestions(wrong.first());
            QVERIFY(!offered.isEmpty());
            QVERIFY(offered.size() <= 5);
            QCOMPARE(offered.first(), firstSuggestion);
        }
    }

    // A word cut by the part that shows is judged whole, and only words in that part are.
    void checksOnlyThePartAsked() {
        QTemporaryDir user;
        SpellChecker checker(user.path(), kSystemFolders);
        checker.waitUntilReady();
        const QString text = "informacion, remuneracion, desvinculacion";
        const QList<WordSpan> spans = checker.misspelt(text, 16, 18);
        QCOMPARE(spans.size(), 1);
        QCOMPARE(text.mid(spans[0].start, spans[0].length), QString("remuneracion"));
    }

    // "Agregar al diccionario" lasts: the list is a file of the user's, read at the next start;
    // "Ignorar" lasts for the run only.
    void personalListOutlivesTheRun() {
        QTemporaryDir user;
        {
            SpellChecker first(user.path(), kSystemFolders);
            first.waitUntilReady();
            QCOMPARE(flagged(first, "Veldoran y Zanetti"), (QStringList{"Veldoran", "Zanetti"}));
            QSignalSpy changed(&first, &SpellChecker::changed);
            QVERIFY(first.addToDictionary("Veldoran"));
            first.ignore("Zanetti");
            QCOMPARE(changed.size(), 2);
            QCOMPARE(flagged(first, "Veldoran y Zanetti"), QStringList());
            // As a heading writes it, too.
            QCOMPARE(flagged(first, "CORREO VELDORAN"), QStringList());
        }
        QCOMPARE(readAll(user.filePath("diccionario-personal.dic")), QByteArray("Veldoran\n"));
        SpellChecker second(user.path(), kSystemFolders);
        second.waitUntilReady();
        QCOMPARE(flagged(second, "Veldoran y Zanetti"), QStringList{"Zanetti"});
        QCOMPARE(flagged(second, "CORREO VELDORAN"), QStringList());
        QVERIFY(second.addToDictionary("Ñañez"));
        QCOMPARE(readAll(user.filePath("diccionario-personal.dic")),
                 QByteArray("Veldoran\nÑañez\n"));
    }

    // Two copies of the program adding words: neither loses the other's.
    void twoCopiesKeepEachOthersWords() {
        QTemporaryDir user;
        SpellChecker first(user.path(), kSystemFolders);
        SpellChecker second(user.path(), kSystemFolders);
        QVERIFY(first.addToDictionary("Alfonsina"));
        QVERIFY(second.addToDictionary("Zanetti"));
        QVERIFY(first.addToDictionary("Veldoran"));
        QCOMPARE(readAll(user.filePath("diccionario-personal.dic")),
                 QByteArray("Alfonsina\nZanetti\nVeldoran\n"));
    }

    // A list that cannot be written is not replaced: the word stays flagged, the user is
    // told which file and why, and the list keeps its bytes.
    void failedWriteLosesNothing() {
        QTemporaryDir user;
        const QString elsewhere = user.filePath("otra-lista.txt");
        writePlain(elsewhere, "Alfonsina\n");
        QVERIFY(QFile::link(elsewhere, user.filePath("diccionario-personal.dic")));

        SpellChecker checker(user.path(), kSystemFolders);
        checker.waitUntilReady();
        QCOMPARE(flagged(checker, "Alfonsina y Zanetti"), QStringList{"Zanetti"});
        QSignalSpy failed(&checker, &SpellChecker::writeFailed);
        QVERIFY(!checker.addToDictionary("Zanetti"));
        QCOMPARE(failed.size(), 1);
        const QString message = failed.first().first().toString();
        QVERIFY2(message.contains("diccionario-personal.dic"), qPrintable(message));
        QCOMPARE(flagged(checker, "Alfonsina y Zanetti"), QStringList{"Zanetti"});
        QCOMPARE(readAll(elsewhere), QByteArray("Alfonsina\n"));
        QVERIFY(QFileInfo(user.filePath("diccionario-personal.dic")).isSymLink());
    }

    // A list that cannot be read whole as text is never written over with what could be
    // read of it: the word is not added, the user is told why, the list keeps its bytes.
    void unreadableListIsLeftAsItIs_data() {
        QTest::addColumn<QByteArray>("bytes"); // empty: the list is a folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("another encoding")
            << QByteArray("Alfonsina\n\xd1\x61\xf1\x65z\n") << "la lista no es texto UTF-8";
        QTest::newRow("too large") << QByteArray(4 * 1024 * 1024 + 1, 'a')
                                   << "el archivo ocupa 4.194.305 bytes; el máximo es 4 MB";
        QTest::newRow("a folder") << QByteArray() << "es una carpeta, no un archivo";
        QTest::newRow("a pipe") << QByteArray("fifo")
                                << "no es un archivo común (es una tubería o un dispositivo)";
    }
    void unreadableListIsLeftAsItIs() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir user;
        const QString list = user.filePath("diccionario-personal.dic");
        if (bytes.isEmpty())
            QVERIFY(QDir(user.path()).mkdir("diccionario-personal.dic"));
        else if (bytes == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
        else
            writePlain(list, bytes);
        SpellChecker checker(user.path(), kSystemFolders);
        checker.waitUntilReady();
        QSignalSpy failed(&checker, &SpellChecker::writeFailed);
        QVERIFY(!checker.addToDictionary("Zanetti"));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(),
                 QString("No se pudo agregar «Zanetti» a «%1»: %2.").arg(list, reason));
        QCOMPARE(flagged(checker, "Zanetti"), QStringList{"Zanetti"});
        if (bytes.isEmpty())
            QVERIFY(QFileInfo(list).isDir());
        else if (bytes == "fifo")
            QVERIFY(!QFileInfo(list).isFile());
        else
            QCOMPARE(readAll(list), bytes);
    }

    // The check is on by default; turned off, it stays off at the next start.
    void choiceIsRemembered() {
        QTemporaryDir user;
        {
            SpellChecker first(user.path(), kSystemFolders);
            QVERIFY(first.isEnabled());
            first.waitUntilReady();
            QVERIFY(first.setEnabled(false));
            QCOMPARE(flagged(first, "informacion"), QStringList());
        }
        SpellChecker second(user.path(), kSystemFolders);
        second.waitUntilReady();
        QVERIFY(!second.isEnabled());
        QVERIFY(!second.isActive());
        QCOMPARE(flagged(second, "informacion"), QStringList());
        QVERIFY(second.setEnabled(true));
        QCOMPARE(flagged(second, "informacion"), QStringList{"informacion"});
        SpellChecker third(user.path(), kSystemFolders);
        QVERIFY(third.isEnabled());
    }

    // Where Argentina's dictionary is missing, Spain's serves.
    void fallsBackToSpainsDictionary() {
        QTemporaryDir user, dictionaries;
        for (const char* ext : {".aff", ".dic"})
            QVERIFY(QFile::link(QString("/usr/share/hunspell/es_ES") + ext,
                                dictionaries.filePath(QString("es_ES") + ext)));
        SpellChecker checker(user.path(), {dictionaries.path()});
        QCOMPARE(checker.dictionaryName(), QString("es_ES"));
        checker.waitUntilReady();
        QCOMPARE(flagged(checker, "la informacion"), QStringList{"informacion"});
    }

    // Without a dictionary nothing is flagged, nothing is read, nothing fails.
    void noDictionaryNoCheck() {
        QTemporaryDir user, empty;
        SpellChecker checker(user.path(), {empty.path(), user.filePath("no-existe")});
        QVERIFY(!checker.hasDictionary());
        QCOMPARE(checker.dictionaryName(), QString());
        checker.startLoading();
        checker.waitUntilReady();
        QVERIFY(!checker.isReady());
        QVERIFY(!checker.isActive());
        QCOMPARE(flagged(checker, "informacion"), QStringList());
        QCOMPARE(checker.suggestions("informacion"), QStringList());
    }

    // A dictionary that knows no words (damaged, or cut short) would flag everything: it
    // counts as none.
    void damagedDictionaryCountsAsNone() {
        QTemporaryDir user, dictionaries;
        writeDamagedDictionary(dictionaries.path());
        SpellChecker checker(user.path(), {dictionaries.path()});
        QCOMPARE(checker.dictionaryName(), QString("es_AR"));
        QSignalSpy changed(&checker, &SpellChecker::changed);
        checker.waitUntilReady();
        QCOMPARE(changed.size(), 1);
        QVERIFY(!checker.hasDictionary());
        QVERIFY(!checker.isActive());
        QCOMPARE(flagged(checker, "la carta documento"), QStringList());
    }

    // A checker destroyed while a large dictionary is still being read (a quit right after
    // start) never waits for it: the reading thread finishes on its own and goes away.
    void aCheckerGoneNeverWaitsForItsDictionary() {
        QTemporaryDir user, dictionaries;
        QVERIFY(QFile::link(kSystemDictionaries + "/es_AR.aff",
                            QDir(dictionaries.path()).filePath("es_AR.aff")));
        // A word list of some 25 MB, which takes Hunspell seconds to read.
        constexpr int kWords = 2'000'000;
        QByteArray words = QByteArray::number(kWords) + "\n";
        words.reserve(kWords * 13);
        for (int i = 0; i < kWords; ++i)
            words += "palabra" + QByteArray::number(i) + "\n";
        writePlain(QDir(dictionaries.path()).filePath("es_AR.dic"), words);
        QCOMPARE(SpellChecker::abandonedLoads(), 0);
        {
            SpellChecker checker(user.path(), {dictionaries.path()});
            checker.startLoading();
        }
        QCOMPARE(SpellChecker::abandonedLoads(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(SpellChecker::abandonedLoads(), 0, 300'000);
    }

    // Tests and packaging point the program at other folders through the environment.
    void dictionaryFoldersFromTheEnvironment() {
        qputenv("CORREO_DICTIONARY_DIRS", "/a:/b/c");
        QCOMPARE(SpellChecker::defaultDictionaryFolders(), (QStringList{"/a", "/b/c"}));
        qunsetenv("CORREO_DICTIONARY_DIRS");
        QVERIFY(SpellChecker::defaultDictionaryFolders().contains("/usr/share/hunspell"));
    }
};

QTEST_GUILESS_MAIN(TestSpelling)
#include "tst_spelling.moc"
