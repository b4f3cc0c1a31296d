#pragma once

#include <QStringList>

// `correo-veldoran --inspect [--form telegrama|ca|oca|andreani] FILE`: loads FILE as the
// kind's panel would and prints the document as one JSON object on stdout. On failure it
// prints the error text on stderr. Returns the process exit code.
int runInspect(const QStringList& arguments);
