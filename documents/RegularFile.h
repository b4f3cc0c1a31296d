#pragma once

#include <QString>

class QFile;

namespace RegularFile {

// Opens `path` into `file` for reading if it is a regular file; otherwise raises FileRefused
// with the reason. A FIFO would block the open until a writer opens its other end, and a
// device never ends, so both are refused before reading, as is a folder. One implementation
// per system.
void open(QFile& file, const QString& path);

} // namespace RegularFile
