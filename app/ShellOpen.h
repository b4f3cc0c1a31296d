#pragma once

#include <QString>
#include <functional>

// Hands an address to the desktop to open, as the desktop shell's "open" verb does: an
// address enclosed in double quotes is taken without them, and one without a scheme is a web
// address. The call returns at once; a failure is not reported.
void shellOpen(const QString& address);

// Opens a file the program wrote with the desktop's program for its type; false when the
// desktop has none (or cannot start it).
bool shellOpenFile(const QString& path);

// Encloses an address in double quotes, doubling any double quote inside it.
QString shellQuoted(const QString& address);

// The addresses the Help menu and the about box hand to the shell.
namespace HelpLinks {
QString postalCodeLookup(); // https://<postal service>/formularios/cpa, unquoted
QString support();          // "<maker>/soporte", quoted, no scheme
QString news();             // "<maker>/foro", quoted, no scheme
QString makerHome();        // "http://<maker>", quoted
} // namespace HelpLinks

// Tests watch what reaches the shell; empty means the real desktop. `opens` is what
// shellOpenFile then answers.
void setShellOpenObserver(std::function<void(const QString&)> observer, bool opens = true);
