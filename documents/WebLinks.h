#pragma once

#include <QString>
#include <QUrl>

// The web sites the program sends the user to; the hosts are set here and nowhere else.
namespace WebLinks {

inline const QString kPostalServiceHost = QStringLiteral("www.correoargentino.com.ar");
inline const QString kMakerHost = QStringLiteral("www.veldoran.com.ar");

// Correo Argentino's postal-code lookup page.
inline QUrl postalCodeLookup() {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(kPostalServiceHost);
    url.setPath(QStringLiteral("/formularios/cpa"));
    return url;
}

} // namespace WebLinks
