#pragma once

#include <QList>
#include <QStringView>

// Where the words of a text stand, for the spelling check.
struct WordSpan {
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
    bool operator==(const WordSpan&) const = default;
};

namespace SpellWords {

// The words of text[from, to) that the dictionary has to judge, in order: runs of letters,
// split at hyphens, apostrophes and other marks. Left out, as never misspelt:
// - anything with a digit in it: numbers, dates, "1º", postal codes such as "C1043AAZ";
// - a single letter;
// - capitals of two to five letters, with or without dots: "DNI", "ANSES", "S.A.";
// - the words of the trade ("CUIT", "Sr.", "art.", "S.R.L." …), also with a capital at the
//   start of a sentence ("Art.");
// - e-mail and web addresses.
// A word cut by `from` or `to` is taken whole.
QList<WordSpan> toCheck(QStringView text, int from = 0, int to = -1);

// Whether `word` (with its closing dot, for an abbreviation) is one of the trade's words.
bool isTradeWord(QStringView word);

} // namespace SpellWords
