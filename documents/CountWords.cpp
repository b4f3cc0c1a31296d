#include "documents/CountWords.h"

#include <QtAlgorithms>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Places in s[from, n) where a word starts after a separator: s[i-1] is one, s[i] is not.
qsizetype wordStartsScalar(const char16_t* s, qsizetype from, qsizetype n) {
    qsizetype starts = 0;
    for (qsizetype i = from; i < n; ++i)
        starts += isWordSeparator(s[i - 1]) && !isWordSeparator(s[i]);
    return starts;
}

#if defined(__SSE2__)
// Eight characters at a time; the compilers do not vectorise the scalar loop.
__m128i separatorMask(__m128i chars) {
    const __m128i space = _mm_set1_epi16(' '), cr = _mm_set1_epi16('\r'), lf = _mm_set1_epi16('\n');
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(chars, space), _mm_cmpeq_epi16(chars, cr)),
                        _mm_cmpeq_epi16(chars, lf));
}

qsizetype wordStarts(const char16_t* s, qsizetype n) {
    qsizetype starts = 0;
    qsizetype i = 1;
    for (; i + 8 <= n; i += 8) {
        const __m128i previous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 1));
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i start = _mm_andnot_si128(separatorMask(current), separatorMask(previous));
        // Each starting character sets the two bytes of its lane.
        starts += qPopulationCount(uint(_mm_movemask_epi8(start))) / 2;
    }
    return starts + wordStartsScalar(s, i, n);
}
#else
qsizetype wordStarts(const char16_t* s, qsizetype n) {
    return wordStartsScalar(s, 1, n);
}
#endif

} // namespace

int CountWords(QStringView text) {
    if (text.isEmpty())
        return 0;
    // 1 plus every place where a non-separator follows a separator.
    return int(1 + wordStarts(text.utf16(), text.size()));
}
