// Documents of hostile shape, scaled to run in about a second each: each one loads cleanly or
// is refused with its reason, and a refused one leaves the document as it was.
#include "documents/AppError.h"
#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "documents/WordCount.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QtEndian>

namespace {

// A saved Correo Argentino carta documento: its field list (none filled by default), then
// `body`.
QByteArray cartaFile(const QByteArray& body, const QByteArray& fieldList = "\r\n") {
    // The first four bytes hold the field list's length as a little-endian 32-bit count, which is
    // how a reader finds where the body starts. The default "\r\n" gives a count of 2; the
    // megabyte list further down gives 1,048,576.
    QByteArray head(4, '\0');
    qToLittleEndian<qint32>(qint32(fieldList.size()), head.data());
    return head + fieldList + body;
}

// With `colours` empty, no \colortbl group is written at all, so the document has no colour table
// rather than an empty one.
QByteArray rtfBody(const QByteArray& fonts, const QByteArray& content,
                   const QByteArray& colours = {}) {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl" + fonts + "}" +
           (colours.isEmpty() ? QByteArray() : "{\\colortbl" + colours + "}") + content + "}";
}

QByteArray repeated(const QByteArray& piece, int times) {
    QByteArray out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// One unbreakable paragraph of `chars` letters in runs of 8, every other one bold.
QByteArray boldRuns(int chars) {
    QByteArray content = "\\f0\\fs20 ";
    // Only whole runs of 8 are written, so a count that is not a multiple of 8 is rounded down.
    // 4,000 makes 500 runs, 250 of them bold, with no space anywhere, so the paragraph is a single
    // word.
    for (int i = 0; i < chars / 8; ++i)
        content += (i % 2) ? QByteArray("{\\b abcdefgh}") : QByteArray("ijklmnop");
    return rtfBody("{\\f0 Tahoma;}", content);
}

// The space after each \f number ends the control word, so each typeface adds just the two
// characters "x ". That is how 1,000 typefaces give 2,000 characters.
QByteArray fontsUsed(int count) {
    QByteArray fonts, content;
    for (int i = 0; i < count; ++i) {
        fonts += "{\\f" + QByteArray::number(i) + " Familia" + QByteArray::number(i) + ";}";
        content += "\\f" + QByteArray::number(i) + " x ";
    }
    return rtfBody(fonts, content);
}

} // namespace

class TestHostile : public QObject {
    Q_OBJECT
private slots:
    void shapes_data() {
        // Four times the 18 characters of "una palabra corta ", plus the 8 of "y un fin", make a
        // line of exactly 80.
        const QByteArray eighty = repeated("una palabra corta ", 4) + "y un fin";
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("refusal"); // empty: it loads
        QTest::addColumn<int>("paragraphs");  // when it loads
        QTest::addColumn<int>("characters");  // when it loads, without paragraph marks

        QTest::newRow("unbreakable paragraph of bold runs, 4,000 letters")
            << cartaFile(boldRuns(4000)) << QString() << 1 << 4000;
        QTest::newRow("unbreakable paragraph of bold runs, 12,000 letters")
            << cartaFile(boldRuns(12000))
            << "El cuerpo tiene un texto de 12.000 caracteres sin espacios; el máximo es 4.000."
            << 0 << 0;
        QTest::newRow("words of 4,000 letters")
            << cartaFile(rtfBody("{\\f0 Tahoma;}",
                                 QByteArray(4000, 'a') + " {\\b " + QByteArray(4000, 'b') + "}"))
            << QString() << 1 << 8001;
        QTest::newRow("a word of 4,001 letters")
            << cartaFile(rtfBody("{\\f0 Tahoma;}", "una " + QByteArray(4001, 'a') + " palabra"))
            << "El cuerpo tiene un texto de 4.001 caracteres sin espacios; el máximo es 4.000." << 0
            << 0;
        // 1,777 repeats of the 18-character phrase make 31,986 characters. The 14 of
        // "fin.xyzabcdefg" bring the paragraph to exactly 32,000, and the next row adds one letter
        // to go over.
        QTest::newRow("a paragraph of 32,000 characters")
            << cartaFile(repeated("una palabra corta ", 1777) + "fin.xyzabcdefg") << QString() << 1
            << 32'000;
        QTest::newRow("a paragraph of 32,001 characters")
            << cartaFile(repeated("una palabra corta ", 1777) + "fin.xyzabcdefgh")
            << "El cuerpo tiene un párrafo de 32.001 caracteres; el máximo es 32.000." << 0 << 0;
        QTest::newRow("ideographs without spaces, 30,000")
            << cartaFile(rtfBody("{\\f0 Tahoma;}", repeated("\\u20013?\\u25991?", 15000)))
            << QString() << 1 << 30000;
        // Nesting past the reader's limit: read as plain text, one run of braces.
        QTest::newRow("a million and one unclosed braces")
            << cartaFile(QByteArray(1'000'001, '{'))
            << "El cuerpo tiene un párrafo de 1.000.001 caracteres; el máximo es 32.000." << 0 << 0;
        // 99,999 line breaks make 100,000 paragraphs: 99,999 of "linea" (5 letters) and a last
        // "fin" (3).
        QTest::newRow("plain text, 100,000 lines")
            << cartaFile(repeated("linea\r\n", 99'999) + "fin") << QString() << 100'000
            << 99'999 * 5 + 3;
        QTest::newRow("plain text, 100,001 lines")
            << cartaFile(repeated("linea\r\n", 100'000) + "fin")
            << "El cuerpo tiene más de 100.000 párrafos; el máximo es 100.000." << 0 << 0;
        // 100,000 \par marks start a new paragraph after the last "hola", giving one paragraph
        // more than the limit.
        QTest::newRow("RTF, 100,000 \\par")
            << cartaFile(rtfBody("{\\f0 Tahoma;}", repeated("hola\\par ", 100'000)))
            << "El cuerpo tiene más de 100.000 párrafos; el máximo es 100.000." << 0 << 0;
        // 50,000 lines of 80 characters.
        QTest::newRow("plain text of 4,000,000 characters")
            << cartaFile(repeated(eighty + "\r\n", 49'999) + eighty) << QString() << 50'000
            << 4'000'000;
        // 49,999 lines of 80 plus a last 80 reach 4,000,000 characters, so the trailing "!" is the
        // one too many.
        QTest::newRow("plain text of 4,000,001 characters")
            << cartaFile(repeated(eighty + "\r\n", 49'999) + eighty + "!")
            << "El cuerpo tiene más de 4.000.000 caracteres; el máximo es 4.000.000." << 0 << 0;
        // The refusal names the same count as the plain-text row above, so the bold groups and
        // \par marks do not count toward the limit.
        QTest::newRow("RTF of 4,000,001 characters")
            << cartaFile(rtfBody("{\\f0 Tahoma;}",
                                 repeated("{\\b " + eighty + "}\\par ", 49'999) + eighty + "!"))
            << "El cuerpo tiene más de 4.000.000 caracteres; el máximo es 4.000.000." << 0 << 0;
        QTest::newRow("1,000 typefaces") << cartaFile(fontsUsed(1000)) << QString() << 1 << 2000;
        QTest::newRow("1,001 typefaces")
            << cartaFile(fontsUsed(1001))
            << "El cuerpo usa más de 1.000 tipos de letra; el máximo es 1.000." << 0 << 0;
        QTest::newRow("colour table of 2 MB")
            << cartaFile(rtfBody("{\\f0 Tahoma;}", "\\cf1 x", QByteArray(2 * 1024 * 1024, ';')))
            << QString() << 1 << 1;
        // The length prefix skips the megabyte of line feeds, leaving "{\rtf1 x}" to load as one
        // paragraph of one character.
        QTest::newRow("field list of 1 MB of line feeds")
            << cartaFile("{\\rtf1 x}", QByteArray(1024 * 1024, '\n')) << QString() << 1 << 1;
    }
    void shapes() {
        QFETCH(QByteArray, file);
        QFETCH(QString, refusal);
        QFETCH(int, paragraphs);
        QFETCH(int, characters);
        Document doc(DocumentKind::CartaDocumentoCA);
        // Text in both the body and the first field makes the comparison after a refusal tell an
        // untouched document from an emptied one.
        QTextCursor(doc.body()).insertText("Cuerpo anterior");
        doc.setText(doc.fieldOrder().first(), "campo anterior");
        const QByteArray before = DocumentFile::toBytes(doc);
        QString message;
        // A refusal arrives as an AppError. When the load succeeds, `message` stays empty, which
        // is what an empty `refusal` expects.
        try {
            DocumentFile::fromBytes(doc, file);
        } catch (const AppError& e) {
            message = e.message();
        }
        QCOMPARE(message, refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(DocumentFile::toBytes(doc), before);
            return;
        }
        QCOMPARE(doc.body()->blockCount(), paragraphs);
        // characterCount includes one paragraph separator per block, so subtracting blockCount
        // leaves the letters alone. For "hola" in one block that is 5 − 1 = 4.
        QCOMPARE(doc.body()->characterCount() - doc.body()->blockCount(), characters);
        // The editor's layout and the word count finish on whatever loaded.
        QVERIFY(countBodyWords(*doc.body(), 600) >= 1);
    }

    // Colour table entries past 65,536 are dropped: their numbers mean the automatic colour,
    // the earlier ones keep theirs.
    void coloursPastTheCeilingAreAutomatic() {
        // With the leading ";" added below, the empty entry is 0 and red is 1. The 70,000 empty
        // entries take 2 to 70,001, and blue lands at 70,002, past the ceiling.
        const QByteArray table =
            "\\red255\\green0\\blue0;" + repeated(";", 70'000) + "\\red0\\green0\\blue255;";
        Document doc(DocumentKind::CartaDocumentoCA);
        DocumentFile::fromBytes(
            doc,
            cartaFile(rtfBody("{\\f0 Tahoma;}", "{\\cf1 rojo} {\\cf70002 azul}", ";" + table)));
        QTextBlock block = doc.body()->begin();
        QList<QColor> colours;
        // Fragments of whitespace only, like the space between the two groups, are skipped. A
        // fragment without a foreground brush is recorded as a default QColor, the automatic
        // colour in the comparison.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (!it.fragment().text().trimmed().isEmpty())
                colours << (it.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush)
                                ? it.fragment().charFormat().foreground().color()
                                : QColor());
        QCOMPARE(colours, (QList<QColor>{QColor(255, 0, 0), QColor()}));
    }
};

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
