/*
 * Implements the command-line inspection. runInspect parses the arguments and chooses the kind
 * from --form or from the file, then loads the file into a Document. writeDocumentJson then
 * streams the document to stdout through JsonWriter. JsonWriter writes keys in the order it is
 * called and adds commas, newlines and four-space indents itself, so the callers write keys
 * alphabetically to match QJsonDocument's output. Paragraphs are written run by run, and fonts are
 * cached per character format. The exit code is 1 for bad arguments, a failed load or a failed
 * write, and 0 otherwise.
 */
#include "Inspect.h"

#include "AppError.h"
#include "CliMessages.h"
#include "Document.h"
#include "DocumentFile.h"
#include "FormKeys.h"
#include "WordCount.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QTextBlock>
#include <cstdio>
#include <vector>

namespace {

// The first flag found wins, checked in the order justify, centre, right. Any other alignment,
// including one with no horizontal flag, is reported as "left".
QString alignmentName(Qt::Alignment alignment) {
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("justify");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

// Writes the document as indented JSON straight into a buffer passed on to the output: a large
// body has hundreds of thousands of runs, and building a QJsonObject for each costs more than
// reading the file.
// Keys come in alphabetical order, as QJsonDocument writes them.
class JsonWriter {
public:
    // Output goes to `sink` whenever a megabyte has gathered, so a large body's JSON is never
    // held whole.
    explicit JsonWriter(std::FILE* sink) : m_sink(sink) { m_out.reserve(kFlushBytes + 64 * 1024); }
    // Writes whatever is still buffered. The writer in writeDocumentJson goes out of scope before
    // runInspect calls fflush, so all the output reaches stdout's buffer before that check.
    ~JsonWriter() { flush(); }

    // fwrite's result is not inspected here. A failed write sets the stream's error flag, which
    // runInspect reads with ferror.
    void flush() {
        std::fwrite(m_out.constData(), 1, size_t(m_out.size()), m_sink);
        m_out.clear();
    }
    void newline() { m_out += '\n'; }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // The name is written without escaping; every caller here passes a plain ASCII literal. The
    // flag set at the end keeps the following value on the key's line.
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
    // Writes the key, then the value overload that matches T: QString, bool, int or double.
    template <typename T> void member(const char* name, const T& v) {
        key(name);
        value(v);
    }

private:
    // Starts a value: after a key it follows on the same line; otherwise it goes on a line of
    // its own, after a comma when it is not the first of its container.
    void element() {
        // The size is checked before each element, so the buffer can pass one megabyte by up to
        // one value before it is flushed. That is why the constructor reserves an extra 64 KB.
        if (m_out.size() >= kFlushBytes)
            flush();
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        // A top-level value gets no comma and no indent.
        if (m_depth == 0)
            return;
        // Every element after the first in its container is preceded by a comma. Two objects in an
        // array therefore come out as "[", "    {...},", "    {...}" and "]", each on its own
        // line.
        if (m_hasElements.back())
            m_out += ',';
        m_hasElements.back() = true;
        m_out += '\n';
        m_out.append(qsizetype(m_depth) * 4, ' ');
    }
    // element() runs first, so the bracket is placed as an element of the enclosing container;
    // only then does a new, still-empty level begin.
    void open(char bracket) {
        element();
        m_out += bracket;
        ++m_depth;
        m_hasElements.push_back(false);
    }
    void close(char bracket) {
        // The depth drops before the indent is written, so the closing bracket lines up with the
        // line that opened the container.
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
        // Scans for characters that need escaping and copies the runs between them in one go. For
        // a"b: the run "a" is copied, then \" is written, then the final run "b", giving "a\"b".
        m_out += '"';
        const QStringView chars(text);
        qsizetype runStart = 0;
        const auto flushRun = [&](qsizetype end) {
            if (end > runStart)
                m_out += chars.sliced(runStart, end - runStart).toUtf8();
        };
        for (qsizetype i = 0; i < chars.size(); ++i) {
            const char16_t u = chars[i].unicode();
            // Surrogates are at least 0x20, so they stay inside a run. A valid pair therefore
            // reaches toUtf8 whole.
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
    // One entry per open container, telling whether it has an element yet; open() pushes and
    // close() pops.
    std::vector<bool> m_hasElements;
    bool m_afterKey = false;
};

// What a run shows of its font. Runs share few formats, so each format's font is resolved once.
struct RunFont {
    bool bold;
    QString family;
    bool italic;
    qreal size;
    bool underline;
};

// Writes one object per block with its alignment and its runs, one run per text fragment.
// Fragments that share a character-format index resolve their font once.
void writeParagraphs(JsonWriter& json, const QTextDocument& body) {
    QHash<int, RunFont> fontsByFormat;
    const auto runFont = [&](const QTextFragment& fragment) -> const RunFont& {
        auto found = fontsByFormat.find(fragment.charFormatIndex());
        if (found == fontsByFormat.end()) {
            // Properties the format leaves unset are taken from the document's default font, so
            // every run reports a complete family, size and style.
            const QFont font = fragment.charFormat().font().resolve(body.defaultFont());
            found = fontsByFormat.insert(fragment.charFormatIndex(),
                                         RunFont{font.bold(), font.family(), font.italic(),
                                                 font.pointSizeF(), font.underline()});
        }
        // The returned reference points into the hash. The caller uses it before the next lookup,
        // which may insert and move entries.
        return *found;
    };
    json.beginArray();
    for (QTextBlock block = body.begin(); block.isValid(); block = block.next()) {
        json.beginObject();
        json.member("align", alignmentName(block.blockFormat().alignment()));
        json.key("runs");
        json.beginArray();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const RunFont& font = runFont(fragment);
            json.beginObject();
            json.member("bold", font.bold);
            json.member("font", font.family);
            json.member("italic", font.italic);
            json.member("size", font.size);
            json.member("text", fragment.text());
            json.member("underline", font.underline);
            json.endObject();
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
}

// Joins the blocks with '\n' and adds no trailing newline, so the paragraphs "Hola" and "" give
// "Hola\n". Words are counted at the kind's body layout width, and the band name comes from that
// count.
void writeDocumentJson(Document& doc, std::FILE* sink) {
    const QTextDocument& body = *doc.body();
    QString bodyText;
    for (QTextBlock block = body.begin(); block.isValid(); block = block.next()) {
        if (block != body.begin())
            bodyText += QLatin1Char('\n');
        bodyText += block.text();
    }
    const int words = countBodyWordsInPlace(*doc.body(), bodyLayoutWidth(doc.kind()));

    JsonWriter json(sink);
    json.beginObject();
    json.key("body");
    json.beginObject();
    json.member("band", QString::fromUtf8(wordBandInfo(wordBand(words)).name));
    json.key("paragraphs");
    writeParagraphs(json, body);
    json.member("text", bodyText);
    json.member("words", words);
    json.endObject();
    json.key("date");
    // The date is written only when the kind has one and it is valid; otherwise the value is JSON
    // null.
    if (doc.kindInfo().hasDate() && doc.date().isValid())
        json.value(doc.date().toString(Qt::ISODate));
    else
        json.null();
    json.key("fields");
    json.beginArray();
    // Fields are written as an array in the document's field order, so that order survives in the
    // output.
    for (const QString& name : doc.fieldOrder()) {
        json.beginObject();
        json.member("name", name);
        json.member("text", doc.text(name));
        json.endObject();
    }
    json.endArray();
    json.member("kind", kindName(doc.kind()));
    json.endObject();
    // Ends the output with a newline after the closing brace.
    json.newline();
}

} // namespace

// Accepts exactly one file. When --form is given, its value is lower-cased and must name a form;
// otherwise the kind is taken from the file. Each error is printed and returns 1.
int runInspect(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("inspect"), QStringLiteral("Muestra un documento como JSON.")});
    parser.addOption({QStringLiteral("form"),
                      QStringLiteral("Formulario: telegrama, ca, oca o andreani."),
                      QStringLiteral("form")});
    parser.addPositionalArgument(QStringLiteral("archivo"), QStringLiteral("Archivo .frt o .frd"));
    // parse() is used rather than process(), so a bad option is printed through printError and
    // returns 1 instead of exiting the process.
    if (!parser.parse(arguments)) {
        printError(parser.errorText());
        return 1;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) {
        printError(QStringLiteral(
            "Uso: correo-veldoran --inspect [--form telegrama|ca|oca|andreani] ARCHIVO"));
        return 1;
    }
    const QString path = files.first();

    std::optional<DocumentKind> kind;
    if (parser.isSet(QStringLiteral("form"))) {
        const QString form = parser.value(QStringLiteral("form")).toLower();
        kind = kindOfFormKey(form);
        if (!kind) {
            printError(QStringLiteral("Formulario desconocido: %1").arg(form));
            return 1;
        }
    } else {
        kind = kindOfFile(path);
    }

    Document doc(*kind);
    try {
        // A load failure arrives as an AppError, whose message is printed before returning 1.
        DocumentFile::LoadFromFile(doc, path);
    } catch (const AppError& error) {
        printError(error.message());
        return 1;
    }
    writeDocumentJson(doc, stdout);
    // The flush is checked together with ferror, so a failure in an earlier fwrite is caught as
    // well as a failure in the flush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        printError(QStringLiteral("No se pudo escribir la salida."));
        return 1;
    }
    return 0;
}
