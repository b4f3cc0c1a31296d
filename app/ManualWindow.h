#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QTextBrowser;
class QUrl;

// The user's manual, read in the program's own browser: it needs no network and no web
// browser. Links inside the manual move through it; a web address goes to the desktop's
// browser. A window of its own beside the main one, not modal.
class ManualWindow : public QDialog {
    Q_OBJECT
public:
    explicit ManualWindow(const QString& manualFile, QWidget* parent = nullptr);

    // The manual's first page, "index.html" in the first of `folders` that has one; empty
    // when none has.
    static QString findManual(const QStringList& folders);
    // Where the program looks: CORREO_MANUAL_DIR when set, else "manual" beside the program
    // (the Windows layout, the build) and the installed "share/doc/correo-veldoran/manual".
    static QStringList manualFolders();

private:
    void follow(const QUrl& link);

    QTextBrowser* m_browser;
};
