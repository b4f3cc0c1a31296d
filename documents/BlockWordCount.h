#pragma once

#include <QtGlobal>
#include <optional>

class QTextDocument;

// The word count of `doc` wrapped at `textWidth` as the editor wraps it, laying out only the
// paragraphs whose wrapping could split a word (the others are counted from their text).
// Returns nothing for a body it cannot count this way (tables, lists, images, unbreakable
// paragraphs); the caller then lays the document out whole and counts that.
std::optional<int> countWordsBlockByBlock(const QTextDocument& doc, qreal textWidth);
