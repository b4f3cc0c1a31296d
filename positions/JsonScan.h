#pragma once

#include <QByteArray>
#include <QString>

// A strict reading of JSON text before Qt's parser takes it, for files a person may have
// edited: it names what Qt's parser cannot or will not. Returns the first problem in Spanish
// ("la clave «left_cm» se repite en «ca» → «RemitenteT»", "«01» no es un número válido en
// «ca» → «RemitenteT» → «left_cm»: un número no empieza con 0"), or an empty string when the
// text is well-formed JSON with no key twice in one object. A NUL or other control character
// in a key is shown escaped (\u0000).
namespace JsonScan {

QString problemIn(const QByteArray& json);

// `text` with its control characters escaped (a NUL as \u0000), for a message; at most its
// first 80 characters, then "…".
QString shown(const QString& text);

} // namespace JsonScan
