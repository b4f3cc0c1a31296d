#include "FillForm.h"

#include "Document.h"
#include "FieldPositions.h"
#include "Filling.h"
#include "FormTemplate.h"

void fillForm(FormTemplate& form, const Document& document, int editorWidth,
              const SettingsStore& store, bool conFondo) {
    FieldPositions::AplicaMargenes(form, store);
    Filling::fillTemplate(form, document, editorWidth);
    form.MuestraFondo(conFondo);
}

MergedRow fillFormForRow(const Document& letter, const csv::Table& table, qsizetype row,
                         const QList<merge::ColumnMatch>& columns, const SettingsStore& store,
                         bool conFondo) {
    MergedRow merged{FormTemplate::forKind(letter.kind()), QString(), QStringList()};
    const std::unique_ptr<Document> filled =
        merge::fill(letter, table, table.rows.at(row), columns, merged.warnings);
    fillForm(merged.form, *filled, kindInfo(letter.kind()).editorSize.width(), store, conFondo);
    merged.recipient = merge::recipientOf(*filled);
    return merged;
}
