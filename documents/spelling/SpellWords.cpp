#include "documents/spelling/SpellWords.h"

#include <QString>

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing;
}

struct Run {
    int start;
    int end;
    bool hasDigit;
    int letters;
    bool allCapitals;
};

// The run of word characters from `start`, joined across dots between them ("S.R.L").
Run runAt(QStringView text, int start) {
    Run run{start, start, false, 0, true};
    const int size = int(text.size());
    int i = start;
    while (i < size) {
        const QChar c = text[i];
        if (isWordChar(c)) {
            if (c.isDigit())
                run.hasDigit = true;
            if (c.isLetter()) {
                ++run.letters;
                if (!c.isUpper())
                    run.allCapitals = false;
            }
            ++i;
            run.end = i;
        } else if (c == QLatin1Char('.') && i + 1 < size && text[i + 1].isLetter() && i > start) {
            ++i; // a dot inside an abbreviation
        } else {
            break;
        }
    }
    return run;
}

void addParts(QStringView text, const Run& run, QList<WordSpan>& words) {
    // Each dotted part on its own; single letters and capitals pass as above.
    int partStart = run.start;
    for (int i = run.start; i <= run.end; ++i) {
        if (i < run.end && text[i] != QLatin1Char('.'))
            continue;
        const Run part = runAt(text.first(i), partStart);
        if (part.letters >= 2 && !part.hasDigit && !(part.allCapitals && part.letters <= 5))
            words.append({part.start, part.end - part.start});
        partStart = i + 1;
    }
}

// Whether the run is part of an e-mail or web address: the text around it, up to the spaces,
// holds an "@" or "://", or starts with "www.".
bool inAddress(QStringView text, const Run& run) {
    qsizetype start = run.start, end = run.end;
    while (start > 0 && !text[start - 1].isSpace())
        --start;
    while (end < text.size() && !text[end].isSpace())
        ++end;
    const QStringView chunk = text.sliced(start, end - start);
    return chunk.contains(QLatin1Char('@')) || chunk.contains(QLatin1String("://")) ||
           chunk.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

} // namespace

QList<WordSpan> SpellWords::toCheck(QStringView text, int from, int to) {
    const int size = int(text.size());
    if (to < 0 || to > size)
        to = size;
    from = qBound(0, from, size);
    // Back to the start of a word cut by `from`.
    while (from > 0 && (isWordChar(text[from - 1]) ||
                        (text[from - 1] == QLatin1Char('.') && from - 2 >= 0 &&
                         isWordChar(text[from - 2]) && from < size && text[from].isLetter())))
        --from;

    QList<WordSpan> words;
    int i = from;
    while (i < to) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        const Run run = runAt(text, i);
        i = run.end;
        if (run.hasDigit || run.letters < 2)
            continue;
        if (run.allCapitals && run.letters <= 5)
            continue;
        const QStringView word = text.sliced(run.start, run.end - run.start);
        const bool closingDot = run.end < size && text[run.end] == QLatin1Char('.');
        if (isTradeWord(word) ||
            (closingDot && isTradeWord(text.sliced(run.start, run.end - run.start + 1))) ||
            inAddress(text, run))
            continue;
        if (word.contains(QLatin1Char('.')))
            addParts(text, run, words);
        else
            words.append({run.start, run.end - run.start});
    }
    return words;
}
