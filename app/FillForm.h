#pragma once

#include "FormTemplate.h"
#include "Merge.h"

#include <QList>
#include <QStringList>

class Document;
class SettingsStore;

// Getting a form ready for output: the stored field positions put on it, the document's
// data and body written into it, and its drawing shown ("con fondo") or hidden ("sin
// fondo"). Runs without windows, so the command line uses it as the window does.
void fillForm(FormTemplate& form, const Document& document, int editorWidth,
              const SettingsStore& store, bool conFondo);

// One row of a merge, ready for output: the form of a copy of the letter filled from the row,
// the recipient it names (for the row's file name) and what the row's values needed changing
// for.
struct MergedRow {
    FormTemplate form;
    QString recipient;
    QStringList warnings;
};
// Row `row` of `table` merged into `letter`, its form made ready as fillForm does at the width
// of the letter's editor. The window's merge and the command line's both fill their rows here.
MergedRow fillFormForRow(const Document& letter, const csv::Table& table, qsizetype row,
                         const QList<merge::ColumnMatch>& columns, const SettingsStore& store,
                         bool conFondo);
