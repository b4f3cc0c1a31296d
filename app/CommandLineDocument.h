#pragma once

#include <QStringList>

class TfrmMain;

// The document named on the command line, the way a file opened from the desktop reaches the
// program: the first argument (the others are ignored), when it names a file that exists, opens
// in its form as the window first shows. A ".frt" (in any case) opens in the telegram's tab; a
// ".frd" in the carrier's the user picks in "Seleccionar Empresa", or nowhere when none is
// picked. Any other path is ignored without a word.
void openCommandLineDocument(TfrmMain& window, const QStringList& arguments);

// Makes `window` open the document `arguments` name as it first shows, before the letters kept
// for recovery are offered.
void openAtFirstShow(TfrmMain& window, const QStringList& arguments);
