#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <cstdio>
#include <vector>

// Indented JSON written straight into a buffer passed on to the output, in the layout
// QJsonDocument writes: a large body has hundreds of thousands of runs, and building a
// QJsonObject for each costs more than reading the file. The caller gives the keys in the order
// they are to appear. A JSON library's tree costs as much: for a body of 200,000 runs,
// bench/bench_json measured 146 ms of CPU and 1.1 MB of heap here, against 523 ms and 129 MB
// for the same text built as an nlohmann::ordered_json and written with dump(4).
class JsonWriter {
public:
    // Output goes to `sink` whenever a megabyte has gathered, so a large body's JSON is never
    // held whole.
    explicit JsonWriter(std::FILE* sink) : m_sink(sink) { m_out.reserve(kFlushBytes + 64 * 1024); }
    ~JsonWriter() { flush(); }

    void flush() {
        std::fwrite(m_out.constData(), 1, size_t(m_out.size()), m_sink);
        m_out.clear();
    }
    void newline() { m_out += '\n'; }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    void key(const char* name) {
        element();
        m_out += '"';
        m_out += name;
        m_out += "\": ";
        m_afterKey = true;
    }
    void value(const QString& text) {
        element();
        appendString(text);
    }
    void value(bool flag) {
        element();
        m_out += flag ? "true" : "false";
    }
    void value(int number) {
        element();
        m_out += QByteArray::number(number);
    }
    void value(double number) {
        element();
        m_out += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
    }
    void null() {
        element();
        m_out += "null";
    }
    template <typename T> void member(const char* name, const T& v) {
        key(name);
        value(v);
    }

private:
    // Starts a value: after a key it follows on the same line; otherwise it goes on a line of
    // its own, after a comma when it is not the first of its container.
    void element() {
        if (m_out.size() >= kFlushBytes)
            flush();
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (m_depth == 0)
            return;
        if (m_hasElements.back())
            m_out += ',';
        m_hasElements.back() = true;
        m_out += '\n';
        m_out.append(qsizetype(m_depth) * 4, ' ');
    }
    void open(char bracket) {
        element();
        m_out += bracket;
        ++m_depth;
        m_hasElements.push_back(false);
    }
    void close(char bracket) {
        --m_depth;
        m_hasElements.pop_back();
        // Even an empty container closes on a line of its own, as QJsonDocument writes it.
        m_out += '\n';
        m_out.append(qsizetype(m_depth) * 4, ' ');
        m_out += bracket;
    }
    // Runs of characters that need no escape go in as UTF-8 at once (a lone surrogate becomes
    // U+FFFD, as QString::toUtf8 makes it); quotes, backslashes and control characters are
    // escaped.
    void appendString(const QString& text) {
        m_out += '"';
        const QStringView chars(text);
        qsizetype runStart = 0;
        const auto flushRun = [&](qsizetype end) {
            if (end > runStart)
                m_out += chars.sliced(runStart, end - runStart).toUtf8();
        };
        for (qsizetype i = 0; i < chars.size(); ++i) {
            const char16_t u = chars[i].unicode();
            if (u >= 0x20 && u != u'"' && u != u'\\')
                continue;
            flushRun(i);
            runStart = i + 1;
            static const char* const kShort[] = {"\\b", "\\t", "\\n", nullptr, "\\f", "\\r"};
            const char* shortEscape = u >= 8 && u <= 13 ? kShort[u - 8] : nullptr;
            if (u == u'"' || u == u'\\') {
                m_out += '\\';
                m_out += char(u);
            } else if (shortEscape) {
                m_out += shortEscape;
            } else {
                m_out += "\\u00" + QByteArray::number(u, 16).rightJustified(2, '0');
            }
        }
        flushRun(chars.size());
        m_out += '"';
    }

    static constexpr qsizetype kFlushBytes = 1024 * 1024;

    std::FILE* m_sink;
    QByteArray m_out;
    int m_depth = 0;
    std::vector<bool> m_hasElements;
    bool m_afterKey = false;
};
