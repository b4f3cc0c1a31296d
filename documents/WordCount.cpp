#include "WordCount.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>

namespace {

inline bool isSeparator(char16_t c) {
    return c == u' ' || c == u'\r' || c == u'\n';
}

const WordBandSpec kBands[] = {
    {WordBand::Short, 15, QColor(128, 255, 128), "short"},
    {WordBand::Medium, 25, QColor(239, 194, 16), "medium"},
    {WordBand::Long, INT_MAX, QColor(255, 128, 128), "long"},
};

} // namespace

int CountWords(QStringView text) {
    const qsizetype n = text.size();
    if (n == 0)
        return 0;
    const char16_t* s = text.utf16();
    // 1 plus every place where a non-separator follows a separator; written without
    // branches so the compiler can vectorise it.
    qsizetype starts = 0;
    bool previous = isSeparator(s[0]);
    for (qsizetype i = 1; i < n; ++i) {
        const bool current = isSeparator(s[i]);
        starts += previous & !current;
        previous = current;
    }
    return int(1 + starts);
}

WordBand wordBand(int words) {
    for (const WordBandSpec& spec : kBands)
        if (words <= spec.maxWords)
            return spec.band;
    return WordBand::Long;
}

const WordBandSpec& wordBandSpec(WordBand band) {
    return kBands[static_cast<int>(band)];
}

QString displayedText(const QTextDocument& doc) {
    if (doc.characterCount() <= 1) // only the final paragraph mark
        return QString();
    doc.documentLayout()->documentSize(); // make sure every block is laid out
    QString out;
    out.reserve(doc.characterCount() + doc.blockCount() * 2);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        const int lines = layout ? layout->lineCount() : 0;
        if (lines == 0) {
            out += text;
            out += QLatin1String("\r\n");
            continue;
        }
        for (int i = 0; i < lines; ++i) {
            const QTextLine line = layout->lineAt(i);
            // A line separator (Shift+Enter) ends a displayed line; show it as the break it is.
            QStringView piece = QStringView(text).mid(line.textStart(), line.textLength());
            if (piece.endsWith(QChar::LineSeparator))
                piece.chop(1);
            out += piece;
            out += QLatin1String("\r\n");
        }
    }
    return out;
}

QString displayedText(const QTextDocument& doc, qreal textWidth) {
    std::unique_ptr<QTextDocument> copy(doc.clone());
    // Wrap as the body editor does: at word boundaries, inside a word only where it must.
    QTextOption option = copy->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    copy->setDefaultTextOption(option);
    copy->setTextWidth(textWidth);
    return displayedText(*copy);
}

int countBodyWords(const QTextDocument& doc, qreal textWidth) {
    return CountWords(displayedText(doc, textWidth));
}
