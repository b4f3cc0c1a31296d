/*
 * Writes a document as the JSON object --inspect prints, through a JsonWriter that streams to the
 * sink as it goes. The body comes first, as its paragraphs with their alignment and runs, its word
 * band, its plain text and its word count. Then come the date or null, the fields in the
 * document's order, the optional fit losses and the kind. Keys are written by hand in alphabetical
 * order, so a new member must go where its name sorts.
 */
#include "app/cli/DocumentJson.h"

#include "app/cli/JsonWriter.h"
#include "documents/Document.h"
#include "documents/WordCount.h"

#include <QHash>
#include <QLocale>
#include <QTextBlock>
#include <cstdio>

namespace {

// Justify is tested first, so a value carrying both justify and another horizontal bit reports
// "justify". A value with no center, right or justify bit, including an empty one, reports "left".
QString alignmentName(Qt::Alignment alignment) {
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("justify");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

// What a run shows of its font. Runs share few formats, so each format's font is resolved once.
struct RunFont {
    bool bold;
    QString family;
    bool italic;
    qreal size;
    bool underline;
};

void writeParagraphs(JsonWriter& json, const QTextDocument& body) {
    // The cache is keyed by the fragment's index into the body's format collection and lives only
    // for this call.
    QHash<int, RunFont> fontsByFormat;
    const auto runFont = [&](const QTextFragment& fragment) -> const RunFont& {
        auto found = fontsByFormat.find(fragment.charFormatIndex());
        if (found == fontsByFormat.end()) {
            // The font is resolved against the body's default font, so the family and size a
            // format leaves unset show the document's defaults.
            const QFont font = fragment.charFormat().font().resolve(body.defaultFont());
            found = fontsByFormat.insert(fragment.charFormatIndex(),
                                         RunFont{font.bold(), font.family(), font.italic(),
                                                 font.pointSizeF(), font.underline()});
        }
        // The reference points into the hash, and the next insert may rehash it. Each run reads
        // all its members before runFont is called again.
        return *found;
    };
    json.beginArray();
    for (QTextBlock block = body.begin(); block.isValid(); block = block.next()) {
        json.beginObject();
        json.member("align", alignmentName(block.blockFormat().alignment()));
        json.key("runs");
        json.beginArray();
        // Each fragment is a stretch with one character format. A block with no text writes "runs"
        // as an empty array.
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

} // namespace

void writeDocumentJson(Document& doc, std::FILE* sink,
                       const std::optional<QList<FitCheck::Loss>>& fit) {
    const QTextDocument& body = *doc.body();
    QString bodyText;
    for (QTextBlock block = body.begin(); block.isValid(); block = block.next()) {
        // The paragraphs are joined with '\n' and none follows the last, so an empty body gives
        // "".
        if (block != body.begin())
            bodyText += QLatin1Char('\n');
        bodyText += block.text();
    }
    // The words are counted at the body width for this document's kind, so the same text can count
    // differently under another kind. The band is taken from this count.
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
    // The date is null both for a kind without a date and for a date that is not valid. Otherwise
    // it is written as ISO yyyy-MM-dd.
    if (doc.kindInfo().hasDate() && doc.date().isValid())
        json.value(doc.date().toString(Qt::ISODate));
    else
        json.null();
    json.key("fields");
    json.beginArray();
    for (const QString& name : doc.fieldOrder()) {
        json.beginObject();
        json.member("name", name);
        json.member("text", doc.text(name));
        json.endObject();
    }
    json.endArray();
    // With no form given, "fit" is left out entirely. A form that loses nothing gives an empty
    // array.
    if (fit) {
        json.key("fit");
        json.beginArray();
        for (const FitCheck::Loss& loss : *fit) {
            json.beginObject();
            json.key("first_words");
            json.beginArray();
            for (const QString& word : loss.lost.firstWords)
                json.value(word);
            json.endArray();
            json.member("label", FitCheck::labelOf(loss.object));
            // null: more lines than are counted; the words tell how much is lost.
            json.key("lines");
            if (loss.lost.lines)
                json.value(*loss.lost.lines);
            else
                json.null();
            json.member("object", loss.object);
            json.member("words", loss.lost.words);
            json.endObject();
        }
        json.endArray();
    }
    // "kind" is written last because it sorts after "fit".
    json.member("kind", kindName(doc.kind()));
    json.endObject();
    // The destructor of json flushes whatever remains to the sink when this scope ends.
    json.newline();
}
