// The names Windows will not take for a file in a folder: the devices it keeps in every folder,
// the characters it forbids, and a trailing dot or space it would drop.

#include "documents/WindowsNames.h"

#include <QTest>

class TestWindowsNames : public QObject {
    Q_OBJECT
private slots:
    // Each row has two expectations. Unusable covers devices, forbidden characters, control
    // characters, the empty name and a trailing dot or space. Device is true only for the reserved
    // device names. So rows such as "carta." or the tab are unusable without being devices.
    void names_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unusable");
        QTest::addColumn<bool>("device");
        QTest::newRow("a letter") << "carta.pdf" << false << false;
        QTest::newRow("accented") << "Núñez.frd" << false << false;
        QTest::newRow("console") << "CON" << true << true;
        QTest::newRow("console, lower case, extension") << "con.pdf" << true << true;
        // The spaces between "nul" and the dot still leave a device name, so the device part is
        // matched after the extension and the spaces before it are set aside.
        QTest::newRow("null device, spaces before the dot") << "nul  .txt" << true << true;
        QTest::newRow("printer") << "Prn" << true << true;
        QTest::newRow("aux, two extensions") << "aux.tar.gz" << true << true;
        QTest::newRow("serial port 1") << "COM1.pdf" << true << true;
        QTest::newRow("parallel port 9") << "lpt9" << true << true;
        // A superscript one after COM counts as a port, while COM0 and LPT10 below do not. So the
        // rule is not "any digits after COM or LPT".
        QTest::newRow("superscript port") << QString::fromUtf8("COM\u00B9") << true << true;
        QTest::newRow("port 0 is a name") << "COM0" << false << false;
        QTest::newRow("port 10 is a name") << "LPT10.pdf" << false << false;
        QTest::newRow("a word starting with con") << "Contrato.pdf" << false << false;
        QTest::newRow("con inside") << "001-Con.pdf" << false << false;
        QTest::newRow("con after a dot") << "x.con" << false << false;
        QTest::newRow("trailing dot") << "carta." << true << false;
        QTest::newRow("trailing space") << "carta.pdf " << true << false;
        QTest::newRow("empty") << "" << true << false;
        QTest::newRow("tab") << "a\tb" << true << false;
        // addRow puts the character into the row name with %c, giving one row per forbidden
        // character. Each character sits between letters and before an extension, so only the
        // character itself can make the name unusable.
        for (const char c : {'<', '>', ':', '"', '/', '\\', '|', '?', '*'})
            QTest::addRow("character %c", c)
                << QString("a%1b.pdf").arg(QLatin1Char(c)) << true << false;
    }
    void names() {
        QFETCH(QString, name);
        QFETCH(bool, unusable);
        QFETCH(bool, device);
        QCOMPARE(WindowsNames::unusable(name), unusable);
        // Both functions are checked on every row, so a device row must fail both and a character
        // row only the first.
        QCOMPARE(WindowsNames::isDevice(name), device);
    }
};

QTEST_MAIN(TestWindowsNames)
#include "tst_windows_names.moc"
