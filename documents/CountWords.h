#pragma once

#include <QStringView>

// The word rule every count of the program shares. Words are what lies between spaces, CRs
// and LFs; every other character (tab and punctuation included) belongs to a word. An empty
// text has 0 words and any other text at least 1, so a leading separator counts as one word
// more: a text is one word plus each place where a word starts after a separator.
int CountWords(QStringView text);
// Whether `c` separates words: a space, a CR or an LF.
constexpr bool isWordSeparator(char16_t c) {
    return c == u' ' || c == u'\r' || c == u'\n';
}
