#include "forms/output/PdfSplit.h"

#include "documents/AppError.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace PdfSplit {

namespace {

// Every check on the input ends in the same message: the file is ours, so any surprise is a
// writing fault, not something the user can mend.
void expect(bool ok) {
    if (!ok)
        throw AppError(QStringLiteral("El PDF escrito no se pudo dividir en páginas."));
}

// A token outside streams. Kinds: 'n' number, '/' name, 's' string, '[' and ']', '<' and '>'
// for the dictionary brackets << and >>, 'w' any other word (R, obj, stream, true, null…).
struct Token {
    char kind;
    qsizetype begin, end;
};

// An indirect object's value as tokens, and where its stream bytes lie when it has a stream.
struct Object {
    QList<Token> tokens;
    qsizetype dataBegin = -1, dataSize = 0;
};

using Range = std::pair<qsizetype, qsizetype>; // tokens [first, second)

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
bool isDelimiter(char c) {
    return c != '\0' && std::strchr("()<>[]{}/%", c) != nullptr;
}

class Splitter {
public:
    explicit Splitter(const QByteArray& pdf);
    qsizetype pageCount() const { return m_pages.size(); }
    // The pages of `stack` drawn over one another as a file of its own.
    QByteArray page(const QList<qsizetype>& stack);

private:
    Token next(qsizetype& pos) const {
        const qsizetype size = m_pdf.size();
        while (pos < size && (isSpace(m_pdf[pos]) || m_pdf[pos] == '%')) {
            if (m_pdf[pos] == '%') // a comment runs to the end of its line
                while (pos < size && m_pdf[pos] != '\n' && m_pdf[pos] != '\r')
                    ++pos;
            else
                ++pos;
        }
        expect(pos < size);
        const qsizetype begin = pos;
        const char c = m_pdf[pos];
        const bool doubled = pos + 1 < size && m_pdf[pos + 1] == c;
        char kind = c;
        if (c == '(') { // nested parentheses balance; a backslash escapes the next byte
            kind = 's';
            for (int depth = 0;;) {
                expect(pos < size);
                const char b = m_pdf[pos++];
                if (b == '\\')
                    ++pos;
                else if (b == '(')
                    ++depth;
                else if (b == ')' && --depth == 0)
                    break;
            }
        } else if (c == '<' && !doubled) { // a hex string
            kind = 's';
            pos = m_pdf.indexOf('>', pos);
            expect(pos >= 0);
            ++pos;
        } else if (c == '<' || c == '>') {
            expect(doubled);
            pos += 2;
        } else if (c == '[' || c == ']' || c == '{' || c == '}') {
            kind = c == '{' || c == '}' ? 'w' : c;
            ++pos;
        } else {
            expect(c != ')');
            if (c != '/')
                kind = std::strchr("0123456789+-.", c) ? 'n' : 'w';
            ++pos;
            while (pos < size && !isSpace(m_pdf[pos]) && !isDelimiter(m_pdf[pos]))
                ++pos;
        }
        return {kind, begin, pos};
    }

    QByteArrayView text(const Token& t) const {
        return QByteArrayView(m_pdf).sliced(t.begin, t.end - t.begin);
    }
    bool isWord(const Token& t, const char* word) const { return t.kind == 'w' && text(t) == word; }

    qint64 integer(const Token& t) const {
        const QByteArrayView digits = text(t);
        expect(t.kind == 'n' && digits.size() <= 15);
        qint64 value = 0;
        for (const char d : digits) {
            expect(d >= '0' && d <= '9');
            value = value * 10 + (d - '0');
        }
        return value;
    }

    // "n g R". Reading makes sure that every R ends one, so "null R" or a lone R never passes
    // as a value to copy.
    bool isRef(const Object& o, qsizetype k) const {
        if (k < 0 || k + 2 >= o.tokens.size() || !isWord(o.tokens[k + 2], "R"))
            return false;
        integer(o.tokens[k]);
        integer(o.tokens[k + 1]);
        return true;
    }
    qint64 refAt(const Object& o, Range value) const {
        expect(value.second - value.first == 3 && isRef(o, value.first));
        return integer(o.tokens[value.first]);
    }
    template <typename F> void forEachRef(const Object& o, Range range, F f) const {
        for (qsizetype k = range.first; k + 2 < range.second; ++k) {
            if (isRef(o, k)) {
                f(k, integer(o.tokens[k]));
                k += 2;
            }
        }
    }

    // Past the value that starts at token k: a reference, a balanced array or dictionary, or
    // one token.
    qsizetype valueEnd(const Object& o, qsizetype k) const {
        if (isRef(o, k))
            return k + 3;
        QByteArray closers;
        for (; k < o.tokens.size(); ++k) {
            const char kind = o.tokens[k].kind;
            if (kind == '[' || kind == '<') {
                closers += kind == '[' ? ']' : '>';
            } else if (kind == ']' || kind == '>') {
                expect(!closers.isEmpty() && closers.back() == kind);
                closers.chop(1);
            }
            if (closers.isEmpty())
                return k + 1;
        }
        expect(false);
        return k;
    }

    // A dictionary's entries, each from its key to the end of its value. The object's value is
    // balanced, so the loop stops at the closing >> before the tokens end.
    QList<Range> entries(const Object& o) const {
        expect(o.tokens[0].kind == '<');
        QList<Range> all;
        for (qsizetype k = 1; o.tokens[k].kind != '>'; k = all.back().second) {
            expect(o.tokens[k].kind == '/');
            all.append({k, valueEnd(o, k + 1)});
        }
        return all;
    }
    Range entry(const Object& o, const char* key) const {
        for (const Range& e : entries(o))
            if (text(o.tokens[e.first]) == key)
                return {e.first + 1, e.second};
        return {-1, -1};
    }

    // Reads one whole value up to the keyword after it (endobj, stream, startxref), returned.
    QByteArrayView readValue(qsizetype& pos, Object& o) const {
        for (Token t = next(pos);; t = next(pos)) {
            if (t.kind == 'w' && !isWord(t, "R") && !isWord(t, "true") && !isWord(t, "false") &&
                !isWord(t, "null")) {
                expect(!o.tokens.isEmpty() && valueEnd(o, 0) == o.tokens.size());
                return text(t);
            }
            o.tokens.append(t);
            if (isWord(t, "R"))
                expect(isRef(o, o.tokens.size() - 3));
        }
    }

    // A stream's end comes from its length, which may be an object of its own; such a length
    // object may not have a stream, so reading lengths never recurses further.
    const Object& object(qint64 number, bool streamAllowed = true) {
        if (const auto found = m_objects.find(number); found != m_objects.end())
            return found->second;
        qsizetype pos = m_xref.value(number, -1);
        expect(pos >= 0 && integer(next(pos)) == number);
        integer(next(pos)); // the generation: Qt writes 0 everywhere, the output too
        expect(isWord(next(pos), "obj"));
        Object o;
        const QByteArrayView end = readValue(pos, o);
        if (end == "stream") {
            expect(streamAllowed);
            pos += pos < m_pdf.size() && m_pdf[pos] == '\r';
            pos += pos < m_pdf.size() && m_pdf[pos] == '\n';
            const Range length = entry(o, "/Length");
            if (length.second - length.first == 1) {
                o.dataSize = integer(o.tokens[length.first]);
            } else {
                const Object& held = object(refAt(o, length), false);
                expect(held.tokens.size() == 1);
                o.dataSize = integer(held.tokens[0]);
            }
            expect(o.dataSize <= m_pdf.size() - pos);
            o.dataBegin = pos;
            pos += o.dataSize;
            expect(isWord(next(pos), "endstream") && isWord(next(pos), "endobj"));
        } else {
            expect(end == "endobj");
        }
        return m_objects.emplace(number, std::move(o)).first->second;
    }

    // The pages in order, each with the node that lists it; a loop in the tree is an error.
    void collect(qint64 number, qint64 parent, int depth) {
        expect(depth < 32 && !m_nodes.contains(number) && !m_pageSet.contains(number));
        const Object& o = object(number);
        const Range type = entry(o, "/Type");
        if (type.first < 0 || text(o.tokens[type.first]) != "/Pages") {
            m_pageSet.insert(number);
            m_pages.append({number, parent});
            return;
        }
        m_nodes.insert(number);
        const Range kids = entry(o, "/Kids");
        expect(kids.first >= 0 && o.tokens[kids.first].kind == '[');
        for (qsizetype k = kids.first + 1; k < kids.second - 1; k += 3)
            collect(refAt(o, {k, std::min(k + 3, kids.second - 1)}), number, depth + 1);
    }

    const QByteArray& m_pdf;
    QByteArray m_header;                      // the %PDF- line
    QHash<qint64, qsizetype> m_xref;          // object number -> offset, -1 when free
    Object m_trailer;                         // the newest one
    std::map<qint64, Object> m_objects;       // read ones; a map, so references to them stay valid
    QList<std::pair<qint64, qint64>> m_pages; // page, the page-tree node listing it
    QSet<qint64> m_pageSet, m_nodes;
};

Splitter::Splitter(const QByteArray& pdf) : m_pdf(pdf) {
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    expect(pdf.startsWith("%PDF-") && startxref > 0);
    qsizetype headerEnd = 0;
    while (headerEnd < pdf.size() && pdf[headerEnd] != '\n' && pdf[headerEnd] != '\r')
        ++headerEnd;
    m_header = pdf.left(headerEnd);
    qsizetype pos = startxref + 9;
    qint64 at = integer(next(pos));
    // The newest table first (an update's, then the one it follows): an object's newest entry
    // wins over what older tables say.
    for (QSet<qint64> seen;;) {
        expect(!seen.contains(at) && at < pdf.size());
        seen.insert(at);
        pos = at;
        expect(isWord(next(pos), "xref"));
        for (Token t = next(pos); !isWord(t, "trailer"); t = next(pos)) {
            const qint64 first = integer(t);
            const qint64 count = integer(next(pos));
            for (qint64 i = 0; i < count; ++i) {
                const qint64 offset = integer(next(pos));
                integer(next(pos));
                const Token use = next(pos);
                expect(isWord(use, "n") || isWord(use, "f"));
                if (!m_xref.contains(first + i))
                    m_xref.insert(first + i, isWord(use, "n") ? offset : -1);
            }
        }
        Object trailer;
        expect(readValue(pos, trailer) == "startxref");
        if (seen.size() == 1)
            m_trailer = trailer;
        const Range previous = entry(trailer, "/Prev");
        if (previous.first < 0)
            break;
        at = integer(trailer.tokens[previous.first]);
    }
    const Object& catalog = object(refAt(m_trailer, entry(m_trailer, "/Root")));
    const qint64 root = refAt(catalog, entry(catalog, "/Pages"));
    collect(root, 0, 0);
    expect(m_nodes.contains(root));
}

QByteArray Splitter::page(const QList<qsizetype>& stack) {
    expect(!stack.isEmpty() && std::all_of(stack.begin(), stack.end(), [this](qsizetype index) {
        return index >= 0 && index < m_pages.size();
    }));
    const qsizetype index = stack.last();
    const bool stacked = stack.size() > 1;
    const qint64 page = m_pages[index].first;
    const Object& pageObject = object(page);
    const Object& node = object(m_pages[index].second);
    const Object& catalog = object(refAt(m_trailer, entry(m_trailer, "/Root")));
    const auto kept = [this](const Object& o, std::initializer_list<const char*> dropped) {
        QList<Range> all = entries(o);
        all.removeIf([&](const Range& e) {
            return std::any_of(dropped.begin(), dropped.end(),
                               [&](const char* key) { return text(o.tokens[e.first]) == key; });
        });
        return all;
    };
    // The new node keeps what the page inherits (resources, media box), the new catalog the
    // XMP metadata and output intents.
    const QList<Range> nodeKept = kept(node, {"/Type", "/Kids", "/Count", "/Parent"});
    const QList<Range> catalogKept = kept(catalog, {"/Type", "/Pages"});
    const Range info = entry(m_trailer, "/Info");

    // In a stack each page becomes a form: its content stream with the page's resources and
    // media box as its own.
    struct Layer {
        const Object* page;
        qint64 content;
        Range resources, mediaBox;
    };
    QList<Layer> layers;
    QHash<qint64, qsizetype> layerOfContent;
    if (stacked) {
        for (const qsizetype i : stack) {
            const Object& o = object(m_pages[i].first);
            const Layer layer{&o, refAt(o, entry(o, "/Contents")), entry(o, "/Resources"),
                              entry(o, "/MediaBox")};
            expect(layer.resources.first >= 0 && layer.mediaBox.first >= 0 &&
                   object(layer.content).dataBegin >= 0 && !m_pageSet.contains(layer.content) &&
                   !m_nodes.contains(layer.content) && !layerOfContent.contains(layer.content));
            layerOfContent.insert(layer.content, layers.size());
            layers.append(layer);
        }
    }

    // Numbers everything the page reaches from 1: the page and what it uses first, then what
    // the node, the catalog and the information need. The page tree's nodes become the new
    // Pages object; other pages are not followed.
    QHash<qint64, qint64> renumber;
    QList<qint64> order;
    const auto follow = [&](const Object& o, Range range) {
        forEachRef(o, range, [&](qsizetype, qint64 old) {
            if (!m_nodes.contains(old) && (old == page || !m_pageSet.contains(old)) &&
                !renumber.contains(old)) {
                order.append(old);
                renumber.insert(old, order.size());
            }
        });
    };
    order.append(page);
    renumber.insert(page, 1);
    qsizetype done = 0;
    const auto followAll = [&] { // everything the objects numbered so far reach
        for (; done < order.size(); ++done) {
            const Object& o = object(order[done]);
            follow(o, {0, o.tokens.size()});
        }
    };
    if (stacked) {
        done = 1; // the page's own contents and resources are its layer's
        for (const Range& e : kept(pageObject, {"/Contents", "/Resources"}))
            follow(pageObject, e);
        for (const Layer& layer : layers) {
            follow(*layer.page, entry(*layer.page, "/Contents"));
            follow(*layer.page, layer.resources);
            follow(*layer.page, layer.mediaBox);
        }
    }
    followAll();
    for (const Range& e : nodeKept)
        follow(node, e);
    for (const Range& e : catalogKept)
        follow(catalog, e);
    if (info.first >= 0)
        follow(m_trailer, info);
    followAll();
    // A stack has one more object: the page's content, which calls the forms in turn.
    const qint64 calls = stacked ? order.size() + 1 : 0;
    const qint64 pages = order.size() + (stacked ? 2 : 1), root = pages + 1;
    const qint64 infoNumber = info.first >= 0 ? renumber.value(refAt(m_trailer, info)) : root + 1;
    expect(infoNumber > 0);

    // The tokens in `range` as written, references renumbered; one to another page is null.
    const auto rewritten = [&](const Object& o, Range range) {
        QByteArray written;
        qsizetype copied = o.tokens[range.first].begin;
        forEachRef(o, range, [&](qsizetype k, qint64 old) {
            const qint64 now = m_nodes.contains(old) ? pages : renumber.value(old);
            written.append(QByteArrayView(m_pdf).sliced(copied, o.tokens[k].begin - copied));
            written += now > 0 ? QByteArray::number(now) + " 0 R" : QByteArray("null");
            copied = o.tokens[k + 2].end;
        });
        return written.append(
            QByteArrayView(m_pdf).sliced(copied, o.tokens[range.second - 1].end - copied));
    };
    const auto layerName = [](qsizetype i) { return "/CvCapa" + QByteArray::number(i + 1); };
    QByteArray out = m_header + "\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    const auto start = [&] {
        offsets.append(out.size());
        out += QByteArray::number(offsets.size()) + " 0 obj\n";
    };
    for (const qint64 old : order) {
        const Object& o = object(old);
        start();
        if (stacked && old == page) {
            out += "<<\n";
            for (const Range& e : kept(o, {"/Contents", "/Resources"}))
                out += rewritten(o, e) + '\n';
            out += "/Contents " + QByteArray::number(calls) + " 0 R\n/Resources << /XObject <<";
            for (qsizetype i = 0; i < layers.size(); ++i)
                out += ' ' + layerName(i) + ' ' +
                       QByteArray::number(renumber.value(layers[i].content)) + " 0 R";
            out += " >> >>\n>>";
        } else if (layerOfContent.contains(old)) {
            const Layer& layer = layers[layerOfContent.value(old)];
            out += "<<\n/Type /XObject\n/Subtype /Form\n/BBox " +
                   rewritten(*layer.page, layer.mediaBox) + "\n/Resources " +
                   rewritten(*layer.page, layer.resources) + '\n';
            for (const Range& e : kept(o, {"/Type", "/Subtype", "/BBox", "/Resources"}))
                out += rewritten(o, e) + '\n';
            out += ">>";
        } else {
            out += rewritten(o, {0, o.tokens.size()});
        }
        if (o.dataBegin >= 0)
            out.append("\nstream\n")
                .append(QByteArrayView(m_pdf).sliced(o.dataBegin, o.dataSize))
                .append("\nendstream");
        out += "\nendobj\n";
    }
    if (stacked) {
        QByteArray content;
        for (qsizetype i = 0; i < layers.size(); ++i)
            content += "q " + layerName(i) + " Do Q\n";
        start();
        out += "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
               "endstream\nendobj\n";
    }
    start();
    out += "<<\n/Type /Pages\n/Kids [1 0 R]\n/Count 1\n";
    for (const Range& e : nodeKept)
        out += rewritten(node, e) + '\n';
    out += ">>\nendobj\n";
    start();
    out += "<<\n/Type /Catalog\n/Pages " + QByteArray::number(pages) + " 0 R\n";
    for (const Range& e : catalogKept)
        out += rewritten(catalog, e) + '\n';
    out += ">>\nendobj\n";
    if (info.first < 0) {
        start();
        out += "<<\n>>\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<<\n/Size " + QByteArray::number(offsets.size() + 1) + "\n/Root " +
           QByteArray::number(root) + " 0 R\n/Info " + QByteArray::number(infoNumber) + " 0 R\n";
    if (const Range id = entry(m_trailer, "/ID"); id.first >= 0)
        out += "/ID " + rewritten(m_trailer, id) + '\n';
    return out + ">>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
}

} // namespace

QList<QByteArray> splitPages(const QByteArray& pdf) {
    Splitter splitter(pdf);
    QList<QByteArray> pages;
    for (qsizetype i = 0; i < splitter.pageCount(); ++i)
        pages.append(splitter.page({i}));
    return pages;
}

QList<QByteArray> stackPages(const QByteArray& pdf, const QList<QList<qsizetype>>& stacks) {
    Splitter splitter(pdf);
    QList<QByteArray> pages;
    for (const QList<qsizetype>& stack : stacks)
        pages.append(splitter.page(stack));
    return pages;
}

} // namespace PdfSplit
