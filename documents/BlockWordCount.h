#pragma once

#include <QtGlobal>
#include <optional>

class QTextDocument;

// The word count of a body laid out at `textWidth` as the editor wraps it, without laying out
// the whole document. Wrapping after a space adds no word; only a line that breaks between two
// word characters does (after a hyphen or a tab, between ideographs, inside a word too long
// for the line). A paragraph of plain Latin, Greek or Cyrillic text whose every break
// opportunity follows a space and whose every unbreakable piece surely fits on a line is
// counted from its text alone; only the other paragraphs are laid out, one at a time, at the
// width the document layout gives them. Returns nothing for a body this cannot follow (tables,
// lists, images, unbreakable paragraphs), which must then be laid out whole.
std::optional<int> countWordsBlockByBlock(const QTextDocument& doc, qreal textWidth);
