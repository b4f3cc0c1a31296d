/*
 * Opens local files and addresses with the desktop's default handler. When an observer is set, the
 * file URL or address goes to the observer instead and nothing opens; for files, the stored answer
 * is returned as the result.
 */
#include "app/ShellOpen.h"

#include "documents/WebLinks.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

std::function<void(const QString&)>& observer() {
    static std::function<void(const QString&)> instance;
    return instance;
}

// Undoes shellQuoted, so the quoted text "a""b" becomes a"b. Text not wrapped in a pair of quotes
// is returned unchanged.
QString unquoted(const QString& address) {
    if (address.size() >= 2 && address.startsWith(QLatin1Char('"')) &&
        address.endsWith(QLatin1Char('"')))
        return address.mid(1, address.size() - 2)
            .replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return address;
}

} // namespace

bool& observedAnswer() {
    static bool opens = true;
    return opens;
}

void setShellOpenObserver(std::function<void(const QString&)> o, bool opens) {
    observer() = std::move(o);
    observedAnswer() = opens;
}

// The path is made absolute first, so a relative name becomes a full file URL for both the
// observer and the desktop.
bool shellOpenFile(const QString& path) {
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (observer()) {
        observer()(url.toString());
        return observedAnswer();
    }
    return QDesktopServices::openUrl(url);
}

QString shellQuoted(const QString& address) {
    return QLatin1Char('"') +
           QString(address).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

void shellOpen(const QString& address) {
    if (observer()) {
        observer()(address);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromUserInput(unquoted(address)));
}

namespace HelpLinks {

QString postalCodeLookup() {
    return WebLinks::postalCodeLookup().toString();
}

// These addresses are returned quoted. shellOpen strips the quotes before QUrl::fromUserInput
// guesses a scheme for a bare host.
QString support() {
    return shellQuoted(WebLinks::kMakerHost + QStringLiteral("/soporte"));
}

QString news() {
    return shellQuoted(WebLinks::kMakerHost + QStringLiteral("/foro"));
}

QString makerHome() {
    return shellQuoted(QStringLiteral("http://") + WebLinks::kMakerHost);
}

} // namespace HelpLinks
