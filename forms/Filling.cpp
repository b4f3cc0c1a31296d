/*
 * Copies a document into its kind's form template. The data memos are filled in the kind's fill
 * order, each found by its field's memo name, and then the body is written as RTF at the kind's
 * printed body width.
 */
#include "forms/Filling.h"

#include "documents/AppError.h"
#include "documents/Document.h"
#include "documents/Rtf.h"
#include "forms/FormTemplate.h"

namespace Filling {

QString fieldOfMemo(DocumentKind kind, QStringView memo) {
    const FieldInfo* field = kindInfo(kind).fieldOfMemo(memo);
    return field ? field->name : QString();
}

FormObject& BuscaMemo(FormTemplate& form, QStringView name) {
    FormObject* object = form.find(name);
    // A missing object and an object that is not a memo fail with the same message.
    if (!object || object->kind != ObjectKind::Memo)
        throw AppError(QStringLiteral("No hallado ") + name.toString() + QStringLiteral(" en ") +
                       form.Name);
    return *object;
}

QString fechaImpresa(QDate date) {
    // The Spanish (Argentina) separator, as the date field uses everywhere.
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void fillTemplate(FormTemplate& form, const Document& document, const QByteArray* bodyRtf) {
    const KindInfo& info = document.kindInfo();
    for (const QString& name : info.fillOrder) {
        FormObject& memo = BuscaMemo(form, info.field(name)->memo);
        // The date field prints as dd/MM/yyyy, or empty when unset; every other field copies its
        // text as it is.
        memo.text = name == kDateFieldName ? fechaImpresa(document.date()) : document.text(name);
    }
    // The body's lines break anew at the printed width.
    form.setRichText(bodyRtf ? *bodyRtf : rtf::write(*document.body()),
                     document.kindInfo().bodyWidth);
}

} // namespace Filling
