#pragma once

#include <QStringList>

// One letter to many recipients, from a script:
//   correo-veldoran --merge DATOS.csv --export-pdf SALIDA [--con-fondo] [--form ...] ARCHIVO
//   correo-veldoran --merge DATOS.csv --print [--printer NOMBRE] [--con-fondo] [--form ...] ARCHIVO
// Each row of the data file fills a copy of the saved letter (see merge::fill). With an
// existing folder as SALIDA each row gets its own PDF there, named from the row number and the
// recipient; with a file name, one PDF with a page per row. --print sends one job with a page
// per row. The data file and the letter are read and checked before anything is written:
// a malformed data file is reported with its line and nothing is written. Warnings (a value
// that had line breaks) go to stderr. Returns the exit code: 2 for a wrong command line, 1
// for a failure.
int runMerge(const QStringList& arguments);
