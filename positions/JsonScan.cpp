#include "positions/JsonScan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <cstring>

namespace JsonScan {

namespace {

class Scanner {
public:
    explicit Scanner(const QByteArray& text) : m_text(text) {}

    QString run() {
        skipSpace();
        // Qt reads only an object or a list at the top; a positions file is an object.
        if (peek() != '{' && peek() != '[')
            return QStringLiteral("el texto debe empezar con «{»: un objeto JSON");
        value(0);
        skipSpace();
        if (m_problem.isEmpty() && m_at < m_text.size())
            fail(QStringLiteral("sobra texto al final"));
        return m_problem;
    }

private:
    static constexpr int kMaxDepth = 64;

    bool failed() const { return !m_problem.isEmpty(); }
    void fail(const QString& what) {
        if (!failed())
            m_problem =
                m_path.isEmpty() ? what : QStringLiteral("%1 en %2").arg(what, m_path.join(" → "));
    }
    char peek() const { return m_at < m_text.size() ? m_text.at(m_at) : '\0'; }
    bool atEnd() const { return m_at >= m_text.size(); }
    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_at;
    }

    void value(int depth) {
        if (failed())
            return;
        if (depth > kMaxDepth)
            return fail(QStringLiteral("hay demasiados niveles anidados"));
        if (atEnd())
            return fail(QStringLiteral("el texto termina antes de un valor"));
        switch (peek()) {
        case '{':
            return object(depth);
        case '[':
            return array(depth);
        case '"':
            string();
            return;
        default:
            break;
        }
        if (peek() == '-' || (peek() >= '0' && peek() <= '9'))
            return number();
        for (const char* word : {"true", "false", "null"})
            if (m_text.mid(m_at, qsizetype(qstrlen(word))) == word) {
                m_at += qstrlen(word);
                return;
            }
        fail(QStringLiteral("«%1» no es un valor JSON").arg(shown(word())));
    }

    void object(int depth) {
        ++m_at; // {
        QSet<QString> keys;
        skipSpace();
        if (peek() == '}') {
            ++m_at;
            return;
        }
        for (;;) {
            skipSpace();
            if (peek() != '"')
                return fail(QStringLiteral("falta el nombre entre comillas de una clave"));
            const QString key = string();
            if (failed())
                return;
            if (keys.contains(key))
                return fail(QStringLiteral("la clave «%1» se repite").arg(shown(key)));
            keys.insert(key);
            skipSpace();
            if (peek() != ':')
                return fail(QStringLiteral("falta \":\" después de la clave «%1»").arg(shown(key)));
            ++m_at;
            skipSpace();
            m_path.append(QStringLiteral("«%1»").arg(shown(key)));
            value(depth + 1);
            if (failed())
                return;
            m_path.removeLast();
            skipSpace();
            if (peek() == ',') {
                ++m_at;
                continue;
            }
            if (peek() == '}') {
                ++m_at;
                return;
            }
            return fail(
                atEnd() ? QStringLiteral("un objeto no está cerrado")
                        : QStringLiteral("falta \",\" o \"}\" después de «%1»").arg(shown(key)));
        }
    }

    void array(int depth) {
        ++m_at; // [
        skipSpace();
        if (peek() == ']') {
            ++m_at;
            return;
        }
        for (;;) {
            skipSpace();
            value(depth + 1);
            if (failed())
                return;
            skipSpace();
            if (peek() == ',') {
                ++m_at;
                continue;
            }
            if (peek() == ']') {
                ++m_at;
                return;
            }
            return fail(QStringLiteral("una lista no está cerrada"));
        }
    }

    // The string at the cursor, its escapes read; the cursor ends after its closing quote.
    QString string() {
        ++m_at; // "
        QByteArray bytes;
        while (!atEnd() && peek() != '"') {
            const char c = peek();
            if (static_cast<unsigned char>(c) < 0x20) {
                fail(QStringLiteral("un texto tiene un carácter de control sin escapar"));
                return QString();
            }
            if (c == '\\') {
                bytes += m_text.mid(m_at, 2);
                m_at += 2;
                if (bytes.endsWith("\\u")) {
                    bytes += m_text.mid(m_at, 4);
                    m_at += 4;
                }
                continue;
            }
            bytes += c;
            ++m_at;
        }
        if (atEnd()) {
            fail(QStringLiteral("un texto no está cerrado"));
            return QString();
        }
        ++m_at; // "
        // The escapes as JSON has them, read by Qt's own parser.
        const QByteArray quoted = "[\"" + bytes + "\"]";
        QJsonParseError error;
        const QJsonDocument one = QJsonDocument::fromJson(quoted, &error);
        if (error.error != QJsonParseError::NoError) {
            fail(QStringLiteral("un texto tiene un escape o una codificación no válidos"));
            return QString();
        }
        return one.array().first().toString();
    }

    void number() {
        const qsizetype start = m_at;
        if (peek() == '-')
            ++m_at;
        const qsizetype digits = m_at;
        while (!atEnd() && peek() >= '0' && peek() <= '9')
            ++m_at;
        const bool leadingZero = m_at - digits > 1 && m_text.at(digits) == '0';
        bool good = m_at > digits && !leadingZero;
        if (good && peek() == '.') {
            ++m_at;
            const qsizetype fraction = m_at;
            while (!atEnd() && peek() >= '0' && peek() <= '9')
                ++m_at;
            good = m_at > fraction;
        }
        if (good && (peek() == 'e' || peek() == 'E')) {
            ++m_at;
            if (peek() == '+' || peek() == '-')
                ++m_at;
            const qsizetype exponent = m_at;
            while (!atEnd() && peek() >= '0' && peek() <= '9')
                ++m_at;
            good = m_at > exponent;
        }
        // A number runs on to a separator.
        while (!atEnd() && !strchr(" \t\r\n,]}", peek()))
            ++m_at, good = false;
        // Within the range of a double, as Qt's parser requires.
        if (good) {
            bool inRange = false;
            const double number = m_text.mid(start, m_at - start).toDouble(&inRange);
            if (!inRange || !std::isfinite(number))
                return fail(QStringLiteral("«%1» está fuera del rango de los números")
                                .arg(shown(QString::fromUtf8(m_text.mid(start, m_at - start)))));
        }
        if (!good)
            fail(
                QStringLiteral("«%1» no es un número válido%2")
                    .arg(shown(QString::fromUtf8(m_text.mid(start, m_at - start))),
                         leadingZero ? QStringLiteral(": un número no empieza con 0") : QString()));
    }

    // The word at the cursor, for a message.
    QString word() const {
        qsizetype end = m_at;
        while (end < m_text.size() && end - m_at < 20 && !strchr(" \t\r\n,:]}", m_text.at(end)))
            ++end;
        return QString::fromUtf8(m_text.mid(m_at, qMax<qsizetype>(1, end - m_at)));
    }

    const QByteArray& m_text;
    qsizetype m_at = 0;
    QStringList m_path;
    QString m_problem;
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

QString problemIn(const QByteArray& json) {
    return Scanner(json).run();
}

} // namespace JsonScan
