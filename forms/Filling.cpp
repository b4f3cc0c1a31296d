#include "forms/Filling.h"

#include "documents/AppError.h"
#include "documents/Document.h"
#include "forms/FormTemplate.h"
#include "documents/Rtf.h"

namespace Filling {

namespace {

// Memo looked up, and the document field that fills it, in the order they are filled.
struct FillRow {
    const char* memo;
    const char* field;
};

const FillRow kTelegramRows[] = {
    {"DestNombre", "Edit2"},         {"DestRamo", "Edit4"},      {"DestDomicilio", "Edit7"},
    {"DestCodPostal", "Edit13"},     {"DestLocalidad", "Edit9"}, {"DestProvincia", "Edit10"},
    {"RemNombre", "Edit3"},          {"RemDNI", "Edit5"},        {"RemDomicilio", "Edit8"},
    {"RemFecha", "RzDateTimeEdit1"}, {"RemCodPostal", "Edit6"},  {"RemLocalidad", "Edit11"},
    {"RemProvincia", "Edit12"},
};

const FillRow kCartaRows[] = {
    {"RemitenteT", "Edit2"},      {"RemDomicilioT", "Edit3"},   {"RemCodigoT", "Edit4"},
    {"RemLocalidadT", "Edit5"},   {"RemProvinciaT", "Edit6"},   {"DestinatarioT", "Edit11"},
    {"DestDomicilioT", "Edit10"}, {"DestCodigoT", "Edit9"},     {"DestLocalidadT", "Edit8"},
    {"DestProvinciaT", "Edit7"},  {"RemitenteB", "Edit16"},     {"RemDomicilioB", "Edit15"},
    {"RemCodigoB", "Edit14"},     {"RemLocalidadB", "Edit13"},  {"RemProvinciaB", "Edit12"},
    {"DestinatarioB", "Edit21"},  {"DestDomicilioB", "Edit20"}, {"DestCodigoB", "Edit19"},
    {"DestLocalidadB", "Edit18"}, {"DestProvinciaB", "Edit17"},
};

} // namespace

QString fieldOfMemo(DocumentKind kind, QStringView memo) {
    const bool telegram = kind == DocumentKind::Telegrama;
    const FillRow* begin = telegram ? std::begin(kTelegramRows) : std::begin(kCartaRows);
    const FillRow* end = telegram ? std::end(kTelegramRows) : std::end(kCartaRows);
    for (const FillRow* row = begin; row != end; ++row)
        if (memo.compare(QLatin1String(row->memo), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(row->field);
    return QString();
}

FormObject& BuscaMemo(FormTemplate& form, QStringView name) {
    FormObject* object = form.find(name);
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
    const bool telegram = document.kind() == DocumentKind::Telegrama;
    const FillRow* begin = telegram ? std::begin(kTelegramRows) : std::begin(kCartaRows);
    const FillRow* end = telegram ? std::end(kTelegramRows) : std::end(kCartaRows);
    for (const FillRow* row = begin; row != end; ++row) {
        FormObject& memo = BuscaMemo(form, QString::fromLatin1(row->memo));
        const QString field = QString::fromLatin1(row->field);
        memo.text = field == kDateFieldName ? fechaImpresa(document.date()) : document.text(field);
    }
    // The body's lines break anew at the printed width.
    form.setRichText(bodyRtf ? *bodyRtf : rtf::write(*document.body()),
                     document.kindInfo().bodyWidth);
}

} // namespace Filling
