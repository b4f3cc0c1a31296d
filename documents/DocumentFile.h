#pragma once

#include <QByteArray>
#include <QString>

class AppError;
class Document;
class FileRefused;
class QFile;

// The saved-document file: a 4-byte little-endian length N, N bytes of field lines in
// Windows-1252 each ended by CR LF, then the body as RTF to the end of the file. Carta
// documento files (".frd") name each field ("Edit2=..."); telegram files (".frt") hold only
// the texts, in the telegram's field order.
//
// Both operations either complete or leave everything as it was: a failed save leaves the
// earlier file untouched, a failed load leaves the document untouched. Failures throw AppError.
namespace DocumentFile {

// Ceilings far above any real letter (a few KB) and far below what would exhaust the machine
// or Qt's text layout: a bigger file or field list is refused before it is read.
inline constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
inline constexpr qint64 kMaxFieldListSize = 1024 * 1024;
// The longest run of body text without a space that a file may bring (a real word has tens of
// letters, a long web address a few hundred); the body's paragraphs and typefaces are limited
// by rtf::kMaxParagraphs and rtf::kMaxFontsUsed.
inline constexpr qsizetype kMaxWordLength = 4'000;
// The longest paragraph a file may bring, about 5,000 words (a letter's run to a few hundred
// characters): the editor lays out the whole paragraph again at every keystroke in it, and
// this keeps that within a frame.
inline constexpr qsizetype kMaxParagraphLength = 32'000;

QByteArray toBytes(const Document& doc);
void fromBytes(Document& doc, QByteArrayView bytes);

void SaveToFile(const Document& doc, const QString& aFn);
// Opens only regular files, without blocking: a FIFO, a device or a folder is refused at once.
void LoadFromFile(Document& doc, const QString& aFn);

// The bytes of a regular file of at most `maxSize` bytes, checked as LoadFromFile checks a
// document: for the other files the program reads from anyone (a merge's data file).
QByteArray readRegularFile(const QString& path, qint64 maxSize);
// Opens `path` into `file` under the same rules, for a caller that reads it a piece at a time
// (and refuses it with grewPastCeiling() if it reads past `maxSize` bytes).
void openRegularFile(QFile& file, const QString& path, qint64 maxSize);
FileRefused grewPastCeiling(const QString& path, qint64 maxSize);

// Why reading `path` with the operations above failed (`failure`), as the end of a sentence
// that names the file itself: "el archivo está dañado: termina antes de lo que indica su
// encabezado", "no hay permiso para leerlo".
QString whyNotRead(const QString& path, const AppError& failure);

} // namespace DocumentFile
