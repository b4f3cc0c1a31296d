#pragma once

#include "documents/AppError.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// Data files for merging one letter with many recipients: CSV as spreadsheet programs export
// it (LibreOffice Calc, Excel). A header row names the columns; the separator is a comma or a
// semicolon, whichever the header uses more; fields may be quoted ("…"), with "" for a quote
// and separators and line breaks inside. The text is UTF-8, with or without a byte-order
// mark, or else Windows-1252 (bytes that are not valid UTF-8).
//
// The reader is strict: a quote left open, a stray quote, or a row with more fields than the
// header is an error naming its line, and nothing is returned. A row with fewer fields has
// the rest empty; blank lines are skipped.
namespace csv {

struct Row {
    int line = 0;   // where the row starts in the file, from 1: for finding it in an editor
    int number = 0; // its place among the data rows, from 1: "fila 3", the file "003-…"
    QStringList fields;
};

struct Table {
    QStringList header;
    QList<Row> rows;
    QChar separator;
    bool windows1252 = false; // decoded as Windows-1252 rather than UTF-8
    // Spanish sentences about the file as a whole that do not stop a merge: a Windows-1252
    // reading of a file that also holds valid UTF-8, with the line of its first other byte.
    QStringList warnings;
};

// A data file larger than any list of recipients a letter goes to.
inline constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
// A value far longer than any box of a form holds: refused with its line.
inline constexpr qsizetype kMaxValueLength = 4000;

// A data file read a row at a time, so that a merge of any length holds one row at once. The
// encoding, the separator and the header are settled, and every row checked as read() checks
// them, on opening (a pass over the bytes and one over the rows): a file with a fault is
// refused whole, before anything is done with it. next() then gives the data rows in order,
// and rewind() goes back to the first one for another pass. Errors are read()'s, as AppError.
class Reader {
public:
    // The data file at `path`, opened under the rule of readFile().
    explicit Reader(const QString& path);
    // Bytes in memory, which must outlive the reader.
    explicit Reader(QByteArrayView bytes);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const QStringList& header() const;
    QChar separator() const;
    bool windows1252() const;
    const QStringList& warnings() const;
    qsizetype rowCount() const;

    // The next data row into `row`; false after the last.
    bool next(Row& row);
    void rewind();

private:
    void checkEveryRow();
    struct Private;
    std::unique_ptr<Private> d;
};

// Throws AppError with a Spanish message: "Línea 7: …" (also for a value over kMaxValueLength
// characters), or for a file with no header or no rows, "El archivo de datos está vacío." /
// "El archivo de datos no tiene filas.".
Table read(QByteArrayView bytes);
// Reads the data file at `path`, a regular file of at most kMaxFileSize bytes, checked as
// documents are (see DocumentFile::readRegularFile).
Table readFile(const QString& path);

} // namespace csv
