#pragma once

// What the safe write's platform files share: the texts of its refusals and the short-write
// signal. Not for the safe write's callers.

#include <QString>

namespace SafeWrite::Detail {

// A write that came out short; writeFile says why.
struct ShortWrite {};

// `text` with the file ("%1") and the reason ("%2") put in, where it has them.
QString filled(const QString& text, const QString& path, const QString& reason);

// Why writing `path` failed, from what its folder and its disk show now: the folder missing, a
// read-only or full disk, no permission; else that the system could not write it.
QString reasonSeen(const QString& path);

// The reasons given for a target refused before anything is written.
QString linkRefused();
QString notAFile();
QString nameTaken();
QString readOnlyRefused();
QString nameUnusable();

// The message of a folder that a batch cannot write into.
QString folderIsALink(const QString& path, const QString& leadsTo);
QString folderMissing(const QString& path);
QString folderUnusable(const QString& path, const QString& reason);

} // namespace SafeWrite::Detail
