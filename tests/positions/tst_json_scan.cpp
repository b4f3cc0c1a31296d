// The strict reading of a JSON text a person may have edited: what it refuses, in the words and
// with the path the import's message shows, and what it keeps of what it accepts.
#include "positions/JsonScan.h"

#include <QTest>

// Each test slot runs one data table through JsonScan; the refusal rows fix the exact Spanish
// messages that the import shows, so any change to wording or punctuation must change them here
// too.
class TestJsonScan : public QObject {
    Q_OBJECT
private slots:
    // Each message gives the fault. Syntax faults add a 1-based line and column: in "a comma
    // before the brace", column 9 is the "}". The path of keys, quoted in « » and joined by →,
    // names the object where the fault was found.
    void refusals_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a key twice in a field")
            << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": 3, "top_cm": 4, "left_cm": 9}}})")
            << QStringLiteral("la clave «left_cm» se repite en «ca» → «RemitenteT»");
        QTest::newRow("a form twice") << QByteArray(R"({"ca": {}, "oca": {}, "ca": {}})")
                                      << QStringLiteral("la clave «ca» se repite");
        // Repeats are found per object: "x" in both "a" and "b" passes, and only the second "y"
        // inside "b" is refused.
        QTest::newRow("the same key in two objects is no repeat, then one is")
            << QByteArray(R"({"a": {"x": 1}, "b": {"x": 2, "y": 3, "y": 4}})")
            << QStringLiteral("la clave «y» se repite en «b»");
        // A number fault shows no line or column; it quotes the number's text, and its path ends
        // with the key of the member that holds it.
        QTest::newRow("a leading zero")
            << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": 01, "top_cm": 4}}})")
            << QStringLiteral("«01» no es un número válido: un número no empieza con 0 en «ca» → "
                              "«RemitenteT» → «left_cm»");
        QTest::newRow("a negative leading zero with decimals")
            << QByteArray(R"({"x": -01.5})")
            << QStringLiteral("«-01.5» no es un número válido: un número no empieza con 0 en "
                              "«x»");
        QTest::newRow("two zeros") << QByteArray(R"({"x": 1, "y": 00})")
                                   << QStringLiteral("«00» no es un número válido: un número no "
                                                     "empieza con 0 en «y»");
        QTest::newRow("beyond a double")
            << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": 1e400}}})")
            << QStringLiteral("«1e400» está fuera del rango de los números en «ca» → "
                              "«RemitenteT» → «left_cm»");
        // The second line's column 30 is the "N" of NaN, after the two leading blanks.
        QTest::newRow("NaN, on the second line")
            << QByteArray("{\"ca\":\n  {\"RemitenteT\": {\"left_cm\": NaN}}}")
            << QStringLiteral("hay un valor no válido (línea 2, columna 30) en «ca» → "
                              "«RemitenteT» → «left_cm»");
        // The text ends inside "RemitenteT", which is the last key in this path; «left_cm» is not
        // part of it.
        QTest::newRow("cut short")
            << QByteArray(R"({"ca": {"RemitenteT": {"left_cm": 2)")
            << QStringLiteral("el texto termina antes de tiempo (línea 1, columna 35) en «ca» → "
                              "«RemitenteT»");
        QTest::newRow("no comma between members")
            << QByteArray(R"({"x": {"a": 1 "b": 2}})")
            << QStringLiteral("falta \",\" o el cierre de un objeto o una lista (línea 1, "
                              "columna 17) en «x»");
        QTest::newRow("a comma before the brace")
            << QByteArray(R"({"a": 1,})")
            << QStringLiteral("falta el nombre entre comillas de una clave (línea 1, columna 9)");
        QTest::newRow("no colon") << QByteArray(R"({"a" 1})")
                                  << QStringLiteral("falta \":\" después de una clave (línea 1, "
                                                    "columna 6) en «a»");
        QTest::newRow("text after the object")
            << QByteArray(R"({"a": 1} x)")
            << QStringLiteral("sobra texto al final (línea 1, columna 10)");
        QTest::newRow("a raw control character in a key")
            << QByteArray("{\"a\x01\": 1}")
            << QStringLiteral("un texto tiene un carácter de control sin escapar (línea 1, "
                              "columna 4)");
        QTest::newRow("a lone surrogate")
            << QByteArray(R"({"a": "\ud800"})")
            << QStringLiteral("un texto tiene un escape o una codificación no válidos (línea 1, "
                              "columna 14) en «a»");
        QTest::newRow("a byte that is not UTF-8")
            << QByteArray("{\"a\": \"\xFF\"}")
            << QStringLiteral("un texto tiene un escape o una codificación no válidos (línea 1, "
                              "columna 8) en «a»");
        // Anything at the top but an object, even after blanks, gets the same message without a
        // position.
        QTest::newRow("a number at the top")
            << QByteArray("12") << QStringLiteral("el texto debe empezar con «{»: un objeto JSON");
        QTest::newRow("a word at the top")
            << QByteArray(" hola")
            << QStringLiteral("el texto debe empezar con «{»: un objeto JSON");
        // Sixty-five nested lists are refused; the "64 lists deep" row below, an object holding 63
        // lists, is the deepest that passes.
        QTest::newRow("65 lists deep") << QByteArray(65, '[') + QByteArray(65, ']')
                                       << QStringLiteral("hay demasiados niveles anidados");
        // A key longer than 80 characters is quoted as its first 80 followed by "…", the same cut
        // that shown applies below.
        QTest::newRow("a long repeated key is quoted short")
            << QByteArray("{\"" + QByteArray(100, 'k') + "\": 1, \"" + QByteArray(100, 'k') +
                          "\": 2}")
            << QStringLiteral("la clave «%1…» se repite").arg(QString(80, 'k'));
        QTest::newRow("a NUL in a repeated key is shown escaped")
            << QByteArray(R"({"a\u0000b": 1, "a\u0000b": 2})")
            << QStringLiteral("la clave «a\\u0000b» se repite");
    }
    // A refusal must leave a null value. problemIn must give the same message as read, so both
    // ways of getting a problem stay in step.
    void refusals() {
        QFETCH(QByteArray, json);
        QFETCH(QString, problem);
        const JsonScan::Reading reading = JsonScan::read(json);
        QCOMPARE(reading.problem, problem);
        QVERIFY(reading.value.is_null());
        QCOMPARE(JsonScan::problemIn(json), problem);
    }

    // What is accepted keeps its keys in the order of the text, a NUL inside a key, and every
    // number as the text has it.
    void accepted_data() {
        // "first" is the value of the first member in the order of the text. It checks how numbers
        // are read as well as how keys are ordered.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<double>("first");
        QTest::newRow("keys out of alphabetical order")
            << QByteArray(R"({"telegrama": 1.1, "ca": 2, "oca": -3, "andreani": 4})")
            << QStringList{"telegrama", "ca", "oca", "andreani"} << 1.1;
        QTest::newRow("a NUL in a key")
            << QByteArray(R"({"Remi\u0000tenteT": 1e-3, "b": 0})")
            << QStringList{QStringLiteral("Remi") + QChar(0) + QStringLiteral("tenteT"), "b"}
            << 0.001;
        // 29.699999999999999 and 29.7 round to the same double, so this row also checks that a
        // number becomes the double nearest its text.
        QTest::newRow("64 lists deep") << QByteArray(R"({"x": 29.699999999999999, "y": )") +
                                              QByteArray(63, '[') + QByteArray(63, ']') + "}"
                                       << QStringList{"x", "y"} << 29.7;
        // The number is past the range of a 64-bit integer, yet it is accepted and read as its
        // nearest double, not refused.
        QTest::newRow("a large whole number") << QByteArray(R"({"n": 12345678901234567890123})")
                                              << QStringList{"n"} << 1.2345678901234568e22;
    }
    void accepted() {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, keys);
        QFETCH(double, first);
        const JsonScan::Reading reading = JsonScan::read(json);
        QCOMPARE(reading.problem, QString());
        QVERIFY(reading.value.is_object());
        QStringList got;
        // items() walks the members in the order that the reading keeps. toQString must keep a NUL
        // inside a key, or the second row fails.
        for (const auto& [key, value] : reading.value.items())
            got << JsonScan::toQString(key);
        QCOMPARE(got, keys);
        QCOMPARE(reading.value.front().get<double>(), first);
    }

    void shownQuotesTheStartAndEscapesControls_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("RemitenteT") << QStringLiteral("RemitenteT");
        QTest::newRow("tab and NUL")
            << QStringLiteral("a\tb") + QChar(0) << QStringLiteral("a\\u0009b\\u0000");
        QTest::newRow("80 characters") << QString(80, 'x') << QString(80, 'x');
        // At 81 characters the text is cut to 80 and "…" is added; the 80-character row above
        // stays whole.
        QTest::newRow("81 characters") << QString(81, 'x') << QString(80, 'x') + "…";
    }
    void shownQuotesTheStartAndEscapesControls() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(JsonScan::shown(text), shown);
    }
};

// The scanner needs no GUI, so the test runs under a QCoreApplication.
QTEST_GUILESS_MAIN(TestJsonScan)
#include "tst_json_scan.moc"
