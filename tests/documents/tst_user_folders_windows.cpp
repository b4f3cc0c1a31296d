// Where the Windows program keeps the user's own files: what follows the user from computer to
// computer (the word list, the spelling choice) in the roaming application data, the letters
// kept for recovery in this computer's local application data. Run under Wine.

#include "documents/UserFolders.h"

#include <QTest>

class TestUserFoldersWindows : public QObject {
    Q_OBJECT
private slots:
    void folders_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("ending");
        QTest::newRow("settings") << UserFolders::settings() << "/AppData/Roaming/VELDORAN";
        QTest::newRow("recovery") << UserFolders::recovery()
                                  << "/AppData/Local/VELDORAN/recuperacion";
    }
    void folders() {
        QFETCH(QString, folder);
        QFETCH(QString, ending);
        QVERIFY2(folder.endsWith(ending, Qt::CaseInsensitive), qPrintable(folder));
        QVERIFY2(folder.at(1) == QLatin1Char(':'), qPrintable(folder)); // on a drive
    }
};

QTEST_MAIN(TestUserFoldersWindows)
#include "tst_user_folders_windows.moc"
