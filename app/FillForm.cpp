/*
 * Prepares forms for output, one at a time through fillForm or row by row for a merge through
 * MergeFiller. MergeFiller keeps references to the letter, header, columns and store it is given,
 * so these must outlive it.
 */
#include "app/FillForm.h"

#include "documents/Document.h"
#include "documents/Rtf.h"
#include "forms/Filling.h"
#include "forms/FormTemplate.h"
#include "positions/FieldPositions.h"

void fillForm(FormTemplate& form, const Document& document, const SettingsStore& store,
              bool conFondo, const QByteArray* bodyRtf) {
    // Positions go on first, then the document's data, then the background choice.
    FieldPositions::AplicaMargenes(form, store);
    Filling::fillTemplate(form, document, bodyRtf);
    form.MuestraFondo(conFondo);
}

MergeFiller::MergeFiller(const Document& letter, const QStringList& header,
                         const QList<merge::ColumnMatch>& columns, const SettingsStore& store,
                         bool conFondo)
    : m_letter(letter), m_header(header), m_columns(columns), m_store(store), m_conFondo(conFondo) {
    if (!merge::hasPlaceholders(*letter.body()))
        m_sharedBody = rtf::write(*letter.body());
}

MergedRow MergeFiller::row(const csv::Row& data) const {
    MergedRow merged{FormTemplate::forKind(m_letter.kind()), QString(), QString(), QStringList()};
    // The last argument is true only when no shared body was written.
    const std::unique_ptr<Document> filled = merge::fill(
        m_letter, m_header, data, m_columns, merged.warnings, !m_sharedBody.has_value());
    // m_sharedBody, when set, goes in as the ready RTF, so rows skip writing the body again.
    fillForm(merged.form, *filled, m_store, m_conFondo, m_sharedBody ? &*m_sharedBody : nullptr);
    merged.recipient = merge::recipientOf(*filled);
    merged.problem = merge::rowProblem(data, *filled, m_columns);
    return merged;
}
