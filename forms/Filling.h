#pragma once

#include "documents/DocumentKind.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringView>

class Document;
class FormTemplate;
struct FormObject;

// Copying one document into its kind's printable form: every data memo from its field, in
// a fixed order, and the letter body as RTF at the kind's printed body width.
namespace Filling {

// The memo named `name` (found without regard to case, the first in list order), or an
// AppError "No hallado <name> en <template>".
FormObject& BuscaMemo(FormTemplate& form, QStringView name);

// The telegram's date as it prints: dd/mm/yyyy; nothing when there is no date.
QString fechaImpresa(QDate date);

// The document field that fills a data memo of the kind's form ("RemLocalidadT" → "Edit5"),
// or an empty string for the body and any other object.
QString fieldOfMemo(DocumentKind kind, QStringView memo);

// Fills the data memos in the kind's order and the body; stops at the first memo the form
// lacks, leaving the memos written before it. `bodyRtf`, when given, is the document's body
// already written as RTF (a merge writes a body shared by every row once); an empty one leaves
// the body unwritten, for a fit check that reads the document's body itself.
void fillTemplate(FormTemplate& form, const Document& document,
                  const QByteArray* bodyRtf = nullptr);

} // namespace Filling
