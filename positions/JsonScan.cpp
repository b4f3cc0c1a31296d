#include "positions/JsonScan.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

namespace JsonScan {

namespace {

using Json = nlohmann::ordered_json;

// Builds the reading from nlohmann's events, refusing on the way what the parser lets by: a
// key twice in one object, a number beyond a double's range, nesting deeper than any file of
// the program's needs.
class Reader final : public nlohmann::json_sax<Json> {
public:
    explicit Reader(const QByteArray& text) : m_text(text) {}

    Json root;
    QString problem;

    bool null() override { return place(Json(nullptr)) != nullptr; }
    bool boolean(bool value) override { return place(Json(value)) != nullptr; }
    bool number_integer(number_integer_t value) override { return place(Json(value)) != nullptr; }
    bool number_unsigned(number_unsigned_t value) override { return place(Json(value)) != nullptr; }
    bool number_float(number_float_t value, const string_t& literal) override {
        if (!std::isfinite(value))
            return fail(outOfRange(literal), true);
        return place(Json(value)) != nullptr;
    }
    bool string(string_t& value) override { return place(Json(std::move(value))) != nullptr; }
    bool binary(binary_t&) override { return fail(QStringLiteral("hay un valor binario"), true); }

    bool start_object(std::size_t) override { return open(Json::object()); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override {
        Open& top = m_open.back();
        if (!top.keys.insert(name).second)
            return fail(QStringLiteral("la clave «%1» se repite").arg(shown(toQString(name))),
                        false);
        top.key = std::move(name);
        top.hasKey = true;
        top.valued = false;
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        if (error.id == 406) // a number overflow
            return fail(outOfRange(token), true);
        // Within a member, the path ends with its key until its value has been read.
        const bool inValue = !m_open.empty() && m_open.back().hasKey && !m_open.back().valued;
        if (const QString number = leadingZero(qsizetype(position), token); !number.isEmpty())
            return fail(QStringLiteral("«%1» no es un número válido: un número no empieza con 0")
                            .arg(shown(number)),
                        true);
        return fail(syntaxProblem(qsizetype(position), token, error.what()), inValue);
    }

private:
    static constexpr std::size_t kMaxDepth = 64;

    struct Open {
        Json* value;
        std::unordered_set<std::string> keys;
        std::string key; // the key of the member being read
        bool hasKey = false;
        bool valued = false; // the member's value has been read
    };

    // Records the first problem, naming the keys that lead to it; `atValue`: the problem is in
    // the value of the innermost key, which the path then ends with. Returns false, which stops
    // the parser.
    bool fail(const QString& what, bool atValue) {
        if (!problem.isEmpty())
            return false;
        QStringList path;
        for (std::size_t i = 0; i < m_open.size(); ++i) {
            const bool innermost = i + 1 == m_open.size();
            if (m_open[i].hasKey && (!innermost || atValue))
                path << QStringLiteral("«%1»").arg(shown(toQString(m_open[i].key)));
        }
        problem = path.isEmpty() ? what : QStringLiteral("%1 en %2").arg(what, path.join(" → "));
        return false;
    }

    static QString outOfRange(const std::string& literal) {
        return QStringLiteral("«%1» está fuera del rango de los números")
            .arg(shown(toQString(literal)));
    }

    // Puts a value in the innermost open object or list, or at the top; returns where it went.
    // The pointers kept to open containers stay good: only the innermost one grows.
    Json* place(Json&& value) {
        if (m_open.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& parent = *m_open.back().value;
        if (parent.is_array()) {
            auto& items = parent.get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        // Appended without a search: key() has made sure the key is new.
        m_open.back().valued = true;
        auto& members = parent.get_ref<Json::object_t&>();
        members.Container::emplace_back(m_open.back().key, std::move(value));
        return &members.back().second;
    }

    bool open(Json&& container) {
        if (m_open.size() >= kMaxDepth)
            return fail(QStringLiteral("hay demasiados niveles anidados"), true);
        Json* placed = place(std::move(container));
        m_open.push_back(Open{placed, {}, {}, false, false});
        return true;
    }
    bool close() {
        m_open.pop_back();
        return true;
    }

    // The parser's complaint in Spanish, with its line and column. `position` counts the bytes
    // read up to the end of `token`, the text the parser stopped at.
    QString syntaxProblem(qsizetype position, const std::string& token, const char* what) const {
        position = std::clamp<qsizetype>(position, 0, m_text.size());
        const auto says = [what](const char* words) { return std::strstr(what, words); };
        QString text;
        if (says("unexpected end of input"))
            text = QStringLiteral("el texto termina antes de tiempo");
        else if (says("; expected end of input"))
            text = QStringLiteral("sobra texto al final");
        else if (says("invalid string: control character"))
            text = QStringLiteral("un texto tiene un carácter de control sin escapar");
        else if (says("invalid string"))
            text = QStringLiteral("un texto tiene un escape o una codificación no válidos");
        else if (says("invalid number"))
            text = QStringLiteral("«%1» no es un número válido").arg(shown(toQString(token)));
        else if (says("invalid literal"))
            text = QStringLiteral("hay un valor no válido");
        else if (says("; expected ':'"))
            text = QStringLiteral("falta \":\" después de una clave");
        else if (says("; expected string literal"))
            text = QStringLiteral("falta el nombre entre comillas de una clave");
        else
            text = QStringLiteral("falta \",\" o el cierre de un objeto o una lista");
        const qsizetype lineStart = m_text.lastIndexOf('\n', position - 1) + 1;
        return QStringLiteral("%1 (línea %2, columna %3)")
            .arg(text)
            .arg(m_text.first(position).count('\n') + 1)
            .arg(position - lineStart);
    }

    // The parser reads "01" as the number 0 followed by the number 1; the whole number, when
    // that is what stopped it.
    QString leadingZero(qsizetype position, const std::string& token) const {
        position = std::clamp<qsizetype>(position, 0, m_text.size());
        const qsizetype tokenStart = std::max<qsizetype>(0, position - qsizetype(token.size()));
        const auto inNumber = [](char c) { return std::strchr("0123456789+-.eE", c) && c; };
        if (token.empty() || token[0] < '0' || token[0] > '9' || tokenStart == 0 ||
            m_text.at(tokenStart - 1) != '0')
            return QString();
        qsizetype start = tokenStart - 1;
        while (start > 0 && inNumber(m_text.at(start - 1)))
            --start;
        const QByteArray before = m_text.sliced(start, tokenStart - start);
        if (before != "0" && before != "-0")
            return QString();
        qsizetype end = tokenStart;
        while (end < m_text.size() && inNumber(m_text.at(end)))
            ++end;
        return QString::fromUtf8(m_text.sliced(start, end - start));
    }

    const QByteArray& m_text;
    std::vector<Open> m_open;
};

} // namespace

QString shown(const QString& text) {
    // A message quotes at most the start of a value: a key of megabytes is no message.
    constexpr qsizetype kLongest = 80;
    QString out;
    for (const QChar c : text.left(kLongest))
        out += c.unicode() < 0x20
                   ? QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'))
                   : QString(c);
    if (text.size() > kLongest)
        out += QStringLiteral("…");
    return out;
}

Reading read(const QByteArray& json) {
    // A positions file is an object; a list at least is a container, for a message of its own.
    qsizetype first = 0;
    while (first < json.size() && std::strchr(" \t\r\n", json.at(first)) && json.at(first))
        ++first;
    if (first == json.size() || (json.at(first) != '{' && json.at(first) != '['))
        return {Json(), QStringLiteral("el texto debe empezar con «{»: un objeto JSON")};
    Reader reader(json);
    if (!Json::sax_parse(json.constData(), json.constData() + json.size(), &reader) ||
        !reader.problem.isEmpty())
        return {Json(), reader.problem.isEmpty() ? QStringLiteral("hay un error de sintaxis")
                                                 : reader.problem};
    return {std::move(reader.root), QString()};
}

QString problemIn(const QByteArray& json) {
    return read(json).problem;
}

} // namespace JsonScan
