#pragma once

// What the RTF and clipboard tests read back from a QTextDocument: its paragraphs, the
// format at a position, a paragraph's alignment, and compact checks of both.
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace format_checks {

// Paragraph texts joined with '\n'.
inline QString paragraphs(const QTextDocument& doc) {
    QStringList texts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        texts << b.text();
    return texts.join(u'\n');
}

inline QTextCharFormat formatAt(const QTextDocument& doc, int pos) {
    const QTextBlock block = doc.findBlock(pos);
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().contains(pos))
            return it.fragment().charFormat();
    return {};
}

inline QString alignmentName(Qt::Alignment a) {
    const Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignJustify)
        return "justify";
    if (h & Qt::AlignHCenter)
        return "center";
    if (h & Qt::AlignRight)
        return "right";
    return "left";
}

inline QString alignmentOfBlock(const QTextDocument& doc, int block) {
    return alignmentName(doc.findBlockByNumber(block).blockFormat().alignment());
}

// Checks written as "key@position=value" separated by ';' against a document:
// b, i, u (prefix '!' for off), fs (points), font, color (#rrggbb, or "none") and
// align@block.
inline void verifyChecks(const QTextDocument& doc, const QString& checks) {
    for (const QString& check : checks.split(u';', Qt::SkipEmptyParts)) {
        const QString key = check.section(u'@', 0, 0);
        const QString rest = check.section(u'@', 1);
        const int pos = rest.section(u'=', 0, 0).toInt();
        const QString value = rest.section(u'=', 1);
        const QByteArray what = check.toUtf8();
        if (key == "align") {
            QVERIFY2(alignmentOfBlock(doc, pos) == value, what);
            continue;
        }
        const QTextCharFormat f = formatAt(doc, pos);
        if (key == "b" || key == "!b")
            QVERIFY2((f.fontWeight() == QFont::Bold) == (key == "b"), what);
        else if (key == "i" || key == "!i")
            QVERIFY2(f.fontItalic() == (key == "i"), what);
        else if (key == "u" || key == "!u")
            QVERIFY2(f.fontUnderline() == (key == "u"), what);
        else if (key == "fs")
            QVERIFY2(qFuzzyCompare(f.fontPointSize(), value.toDouble()), what);
        else if (key == "font")
            QVERIFY2(f.fontFamilies().toStringList() == QStringList{value}, what);
        else if (key == "color" && value == "none")
            QVERIFY2(!f.hasProperty(QTextFormat::ForegroundBrush), what);
        else if (key == "color")
            QVERIFY2(f.foreground().color().name() == value, what);
        else
            QFAIL(qPrintable("unknown check " + check));
    }
}

} // namespace format_checks
