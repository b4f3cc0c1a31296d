#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

class QTextBlock;
class QTextDocument;

// The letter body's exchange format: Rich Text Format, read into and written from a
// QTextDocument. Qt itself has no RTF support.
namespace rtf {

// Raised when bytes cannot be read as RTF (not RTF, nested too deeply, a \bin running past
// the end). A document cut short is no error: what is there is read, its open groups closed.
// The document loader turns the error into its own fallback and messages.
class RtfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when a document is readable but larger in shape than any letter, so that reading or
// laying it out would take minutes or the machine's memory: more paragraphs than
// kMaxParagraphs, more typefaces in use than kMaxFontsUsed, more characters than
// kMaxCharacters. what() is the user's message,
// in UTF-8.
class LimitError : public RtfError {
public:
    using RtfError::RtfError;
};

// Group nesting allowed before the reader gives up; far above what real writers produce.
inline constexpr int kMaxGroupDepth = 1'000'000;
// Paragraphs allowed in one document: a one-page letter has dozens, a 5 MB one 20,000.
inline constexpr int kMaxParagraphs = 100'000;
// Typefaces one document may use; a letter uses one or two.
inline constexpr int kMaxFontsUsed = 1'000;
// Characters one document may hold: a one-page letter has a few thousand, a 5 MB one two
// million. Laying text out takes Qt tens of bytes a character, so this bounds the memory an
// open document can take.
inline constexpr qsizetype kMaxCharacters = 4'000'000;

// The messages of LimitError.
QString tooManyParagraphsMessage();
QString tooManyFontsMessage();
QString tooManyCharactersMessage();

// Replaces the content of `doc` by the RTF document in `bytes`. On error `doc` may hold a
// partial reading; callers that must not change on failure read into a scratch document.
void read(QByteArrayView bytes, QTextDocument& doc);

// What readPrefix leaves out of the document.
struct Rest {
    bool any = false; // paragraphs follow those read into the document
    QString text;     // their text without its formatting, a '\n' between paragraphs
};

// Reads `bytes` into `doc` as read() does, up to the end of the paragraph that brings the
// document to `characters` characters (the end of each paragraph counted as one); of the
// paragraphs after it only the text is kept, which costs a fraction of building them.
Rest readPrefix(QByteArrayView bytes, QTextDocument& doc, qsizetype characters);

// The whole document as one complete RTF document, starting "{\rtf1\ansi\ansicpg1252\deff0".
// Every run carries its font, size, bold, italic, underline and colour explicitly.
QByteArray write(const QTextDocument& doc);
// The document's first paragraphs written as write() writes a whole document: up to the end of
// the one that brings them to `characters` characters (the end of each paragraph counted as
// one), as readPrefix() reads. `rest` becomes the first paragraph left out (invalid: none).
QByteArray writePrefix(const QTextDocument& doc, qsizetype characters, QTextBlock& rest);

} // namespace rtf
