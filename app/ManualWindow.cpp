#include "app/ManualWindow.h"

#include "app/ShellOpen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

ManualWindow::ManualWindow(const QString& manualFile, QWidget* parent)
    : QDialog(parent), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("ManualWindow"));
    setWindowTitle(QStringLiteral("Manual de uso"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_browser->setObjectName(QStringLiteral("manualBrowser"));
    // Every link comes to follow(): the manual's own in place, the web's to the browser.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &ManualWindow::follow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(820, 700);
    m_browser->setSource(QUrl::fromLocalFile(manualFile));
}

void ManualWindow::follow(const QUrl& link) {
    const QUrl target = m_browser->source().resolved(link);
    if (target.isLocalFile())
        m_browser->setSource(target);
    else
        shellOpen(target.toString());
}

QString ManualWindow::findManual(const QStringList& folders) {
    for (const QString& folder : folders) {
        const QFileInfo index(QDir(folder).filePath(QStringLiteral("index.html")));
        if (index.isFile())
            return index.absoluteFilePath();
    }
    return QString();
}

QStringList ManualWindow::manualFolders() {
    if (qEnvironmentVariableIsSet("CORREO_MANUAL_DIR"))
        return {qEnvironmentVariable("CORREO_MANUAL_DIR")};
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder + QStringLiteral("/manual"),
            programFolder + QStringLiteral("/../share/doc/correo-veldoran/manual")};
}
