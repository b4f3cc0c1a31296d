#include "app/ManualWindow.h"

#include "app/ShellOpen.h"
#include "documents/DocumentFile.h"
#include "documents/ReadFailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The largest page or picture the manual holds is well under a megabyte.
constexpr qint64 kMaxManualFileSize = 16 * 1024 * 1024;

// A text browser that reads the manual's page and pictures as the program reads every file: a
// regular file under a ceiling, so a pipe or a device in their place never blocks the window.
class ManualBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int /*type*/, const QUrl& name) override {
        // A picture is named from its page: "img/TfrmSelEmpresa.png".
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (!url.isLocalFile())
            return QVariant();
        try {
            return DocumentFile::readRegularFile(url.toLocalFile(), kMaxManualFileSize);
        } catch (const FileUnread&) {
            return QVariant(); // shown as a missing picture, or an empty page
        }
    }
};

} // namespace

ManualWindow::ManualWindow(const QString& manualFile, QWidget* parent)
    : QDialog(parent), m_browser(new ManualBrowser(this)) {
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
    // A page's width of text, within the screen's free area on a small one.
    const QSize wanted(820, 700);
    const QRect available = (parent ? parent->screen() : screen())->availableGeometry();
    resize(wanted.boundedTo(available.size() * 9 / 10));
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
