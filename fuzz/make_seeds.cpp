// Writes the seed inputs that come from the program itself: document files of each kind as
// DocumentFile::toBytes saves them (behind the kind and width bytes fuzz_document_file reads
// first), and bodies as rtf::write writes them. Usage: fuzz_make_seeds CORPUS_DIR (the fuzz/corpus
// folder).

#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "documents/Rtf.h"
#include "fuzz/FuzzApp.h"

#include <QDir>
#include <QFile>
#include <QTextCursor>
#include <cstdio>
#include <iterator>

namespace {

// Opens the file write-only, replacing its contents. A failed open or a short write is reported
// and returns false, so main keeps writing the other seeds and fails only at the end.
bool save(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz_make_seeds: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s (%lld bytes)\n", qPrintable(path), static_cast<long long>(bytes.size()));
    return true;
}

// Writes three paragraphs, centred, justified and right-aligned. They mix bold, a styled run (font
// family, size, italic, underline, colour) and plain text, and hold characters beyond ASCII, an
// emoji outside the Basic Multilingual Plane, a tab and a line break within a paragraph.
void writeBody(QTextDocument& body) {
    QTextCursor c(&body);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat styled;
    styled.setFontFamilies({QStringLiteral("Courier New")});
    styled.setFontPointSize(14);
    styled.setFontItalic(true);
    styled.setFontUnderline(true);
    styled.setForeground(QColor(192, 0, 0));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The first block already exists, so it gets its format by setBlockFormat; each later block
    // takes its format from insertBlock.
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("INTIMACIÓN"), bold);
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    c.insertBlock(justified);
    c.insertText(QStringLiteral("Intimo a usted en el plazo de "), plain);
    c.insertText(QStringLiteral("dos (2) días hábiles"), styled);
    c.insertText(QStringLiteral(" — “Peña” € Ж Ω 郵便 📨\tfin"), plain);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right);
    c.insertText(QStringLiteral("Firma") + QChar(QChar::LineSeparator) + QStringLiteral("DNI"),
                 plain);
}

} // namespace

int main(int argc, char** argv) {
    fuzz::startApplication();
    // The exit code is 2 for wrong usage, 1 when any seed failed to be written, and 0 otherwise.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds CORPUS_DIR\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString files = root.filePath(QStringLiteral("fuzz_document_file"));
    const QString bodies = root.filePath(QStringLiteral("fuzz_rtf_reader"));
    // The results of mkpath go unchecked; a folder that could not be made shows up as failed
    // saves.
    QDir().mkpath(files);
    QDir().mkpath(bodies);
    bool ok = true;

    // The index i becomes the seed's first byte, so each kind is named by its position in
    // kAllKinds.
    for (std::size_t i = 0; i < std::size(kAllKinds); ++i) {
        Document doc(kAllKinds[i]);
        const QString name = doc.kindInfo().name;
        const QString extension = doc.kindInfo().extension;
        // The kind, then a layout width of 20 + 180 × 3 = 560 pixels, near the panels' editors.
        const QByteArray kindByte = QByteArray(1, char(i)) + char(180);
        // The empty seed is saved before any field is filled, so each kind gets one empty file and
        // one filled file.
        ok &= save(QDir(files).filePath(name + QStringLiteral("-empty") + extension),
                   kindByte + DocumentFile::toBytes(doc));

        int n = 0;
        // The date field takes a fixed date; every other field takes a text holding its name and a
        // running number that counts text fields only, so the first one gets "Campo <name> Peña Nº
        // 1".
        for (const QString& field : doc.fieldOrder()) {
            if (field == kDateFieldName)
                doc.setDate(QDate(2024, 3, 14));
            else
                doc.setText(field, QStringLiteral("Campo %1 Peña Nº %2").arg(field).arg(++n));
        }
        writeBody(*doc.body());
        ok &= save(QDir(files).filePath(name + extension), kindByte + DocumentFile::toBytes(doc));
        // Only the first kind's body is saved as the RTF seed.
        if (i == 0)
            ok &=
                save(QDir(bodies).filePath(QStringLiteral("written.rtf")), rtf::write(*doc.body()));
    }
    return ok ? 0 : 1;
}
