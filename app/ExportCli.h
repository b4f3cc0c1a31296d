#pragma once

#include <QStringList>

// `correo-veldoran --export-pdf OUT.pdf [--con-fondo] [--form telegrama|ca|oca|andreani] FILE`
// and `--export-png OUT.png [--dpi N] [--con-fondo] [--form ...] FILE`: fills the form of a
// saved document with the stored field positions and writes it, without a window. The form
// defaults to the telegram for a ".frt" and Correo Argentino for a ".frd". Several FILEs, or
// an existing folder as OUT, write each document to its own file in that folder, named after
// it. Errors go to stderr; returns the process exit code (2 for a wrong command line, 1 for
// a failure).
int runExport(const QStringList& arguments);

// `correo-veldoran --print [--printer NAME] [--con-fondo] [--form ...] FILE...`: fills each
// saved document's form and prints it on the named printer, or the default one, without a
// window or a dialog. Every document is read first: a broken one prints nothing.
int runPrint(const QStringList& arguments);
