#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <string>

// A strict reading of JSON text, for files a person may have edited: nlohmann's parser reads
// the text, and the reading refuses what the parser would let by and names the way to it
// ("la clave «left_cm» se repite en «ca» → «RemitenteT»", "«01» no es un número válido: un
// número no empieza con 0 en «ca» → «RemitenteT» → «left_cm»"). The problem is in Spanish; a
// NUL or other control character in a key is shown escaped (\u0000).
namespace JsonScan {

struct Reading {
    // The text's object or list, its keys in the order the text has them; null on a problem.
    nlohmann::ordered_json value;
    // The first problem, or empty when the text is well-formed JSON with an object or a list
    // at the top and no key twice in one object.
    QString problem;
};

Reading read(const QByteArray& json);

// read(json).problem.
QString problemIn(const QByteArray& json);

// `text` with its control characters escaped (a NUL as \u0000), for a message; at most its
// first 80 characters, then "…".
QString shown(const QString& text);

// A key or a text of a reading as a QString (UTF-8, a NUL kept).
inline QString toQString(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace JsonScan
