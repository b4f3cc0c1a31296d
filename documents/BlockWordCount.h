#pragma once

#include <QtGlobal>
#include <optional>

class QTextDocument;

// The word count of a body laid out at `textWidth` as the editor wraps it, without laying out
// the whole document. Wrapping after a space adds no word; only a line that breaks between two
// word characters does (after a hyphen or a tab, between ideographs, inside a word too long
// for the line). A paragraph is counted from its text alone when no such break can happen:
// every place where one could lies surely on its first line (the text up to there fits the
// line whatever the glyphs' exact widths), and every unbreakable piece surely fits a line. Only
// the other paragraphs are laid out, at the width the document layout gives them. Returns
// nothing for a body this cannot follow (tables, lists, images, unbreakable paragraphs), which
// must then be laid out whole.
std::optional<int> countWordsBlockByBlock(const QTextDocument& doc, qreal textWidth);
