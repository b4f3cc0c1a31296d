#pragma once

#include "documents/merge/Merge.h"
#include "forms/FormTemplate.h"

#include <QList>
#include <QStringList>
#include <optional>

class Document;
class SettingsStore;

// Getting a form ready for output: the stored field positions put on it, the document's
// data and body written into it, and its drawing shown ("con fondo") or hidden ("sin
// fondo"). Runs without windows, so the command line uses it as the window does.
// `bodyRtf`, when given, is the document's body already written as RTF.
void fillForm(FormTemplate& form, const Document& document, const SettingsStore& store,
              bool conFondo, const QByteArray* bodyRtf = nullptr);

// One row of a merge, ready for output: the form of a copy of the letter filled from the row,
// the recipient it names (for the row's file name), why the row makes no letter (see
// merge::rowProblem; empty for one that does) and what the row's values needed changing for.
struct MergedRow {
    FormTemplate form;
    QString recipient;
    QString problem;
    QStringList warnings;
};
// The rows of a data file merged into a letter, each made ready as fillForm does. The window's
// merge and the command line's both fill their rows here. A body without placeholders is the same
// for every row: it is written once.
class MergeFiller {
public:
    MergeFiller(const Document& letter, const QStringList& header,
                const QList<merge::ColumnMatch>& columns, const SettingsStore& store,
                bool conFondo);
    MergedRow row(const csv::Row& data) const;

private:
    const Document& m_letter;
    const QStringList& m_header;
    const QList<merge::ColumnMatch>& m_columns;
    const SettingsStore& m_store;
    bool m_conFondo;
    std::optional<QByteArray> m_sharedBody;
};
