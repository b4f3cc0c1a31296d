#include "documents/DocumentKind.h"

namespace {

// The carta documento fields are the same for the three carriers: an upper copy that leads
// a lower copy of the same ten items. Listed in tab order.
QList<FieldInfo> cartaFields() {
    struct Row {
        const char* name;
        const char* hint;
        const char* leads;
    };
    static const Row rows[] = {
        {"Edit2", "remitente", "Edit16"},  {"Edit3", "domicilio", "Edit15"},
        {"Edit4", "cód postal", "Edit14"}, {"Edit5", "localidad", "Edit13"},
        {"Edit6", "provincia", "Edit12"},  {"Edit11", "destinatario", "Edit21"},
        {"Edit10", "domicilio", "Edit20"}, {"Edit9", "cód postal", "Edit19"},
        {"Edit8", "localidad", "Edit18"},  {"Edit7", "provincia", "Edit17"},
        {"Edit16", "remitente", ""},       {"Edit15", "domicilio", ""},
        {"Edit14", "cód postal", ""},      {"Edit13", "localidad", ""},
        {"Edit12", "provincia", ""},       {"Edit21", "destinatario", ""},
        {"Edit20", "domicilio", ""},       {"Edit19", "cód postal", ""},
        {"Edit18", "localidad", ""},       {"Edit17", "provincia", ""},
    };
    QList<FieldInfo> fields;
    for (const Row& r : rows)
        fields.append({QString::fromUtf8(r.name), QString::fromUtf8(r.hint), QString(),
                       QString::fromUtf8(r.leads)});
    return fields;
}

QList<FieldInfo> telegramFields() {
    struct Row {
        const char* name;
        const char* hint;
        const char* caption;
    };
    // Recipient (employer) on the left, sender (worker) on the right; tab order.
    static const Row rows[] = {
        {"Edit2", "Apellido y nombre", "Apellido y nombre o razón social"},
        {"Edit4", "Ramo", "Ramo o actividad principal"},
        {"Edit7", "Domicilio laboral", "Domicilio laboral"},
        {"Edit13", "C.P.", "cód. postal"},
        {"Edit9", "Localidad", "Localidad"},
        {"Edit10", "Provincia", "provincia"},
        {"Edit3", "Apellido y nombre", "Apellido y nombre"},
        {"Edit5", "DNI", "DNI"},
        {"RzDateTimeEdit1", "", "fecha"},
        {"Edit8", "Domicilio real", "Domicilio real"},
        {"Edit6", "C.P.", "cód. postal"},
        {"Edit11", "Localidad", "Localidad"},
        {"Edit12", "Provincia", "provincia"},
    };
    QList<FieldInfo> fields;
    for (const Row& r : rows)
        fields.append({QString::fromUtf8(r.name), QString::fromUtf8(r.hint),
                       QString::fromUtf8(r.caption), QString()});
    return fields;
}

QStringList names(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* n : list)
        out.append(QString::fromUtf8(n));
    return out;
}

const QStringList kCartaOrder =
    names({"Edit2",  "Edit3",  "Edit4",  "Edit5",  "Edit6",  "Edit7",  "Edit8",
           "Edit9",  "Edit10", "Edit11", "Edit12", "Edit13", "Edit14", "Edit15",
           "Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21"});

// The printed body is 11 units narrower than the panel's editor: telegram 729 pixels, Correo
// Argentino 694, OCA 679, Andreani 737. The editor's text area is its width less a 2-pixel frame
// each side and, on all but Correo Argentino's, a 14-pixel scroll bar.
const QList<KindInfo>& kindTable() {
    static const QList<KindInfo> table = {
        {DocumentKind::Telegrama, "Telegrama", "Telegrama 23.789", ".frt", "frxRptTelegrama",
         FileVariant::Positional, telegramFields(),
         names({"Edit2", "Edit3", "Edit4", "Edit5", "Edit7", "Edit8", "Edit9", "Edit10", "Edit11",
                "Edit13", "RzDateTimeEdit1", "Edit6", "Edit12"}),
         "Arial", 8, 718, 711},
        {DocumentKind::CartaDocumentoCA, "CartaDocumentoCA", "Carta Documento (C. Argentino)",
         ".frd", "frxRptCDCA", FileVariant::Named, cartaFields(), kCartaOrder, "Tahoma", 10, 683,
         690},
        {DocumentKind::CartaDocumentoOCA, "CartaDocumentoOCA", "Documento (OCA)", ".frd",
         "frxRPTCDOCA", FileVariant::Named, cartaFields(),
         names({"Edit2",  "Edit3",  "Edit4",  "Edit5",  "Edit6",  "Edit11", "Edit10",
                "Edit8",  "Edit7",  "Edit9",  "Edit21", "Edit20", "Edit19", "Edit18",
                "Edit17", "Edit16", "Edit15", "Edit14", "Edit13", "Edit12"}),
         "Arial", 8, 668, 661},
        {DocumentKind::CartaDocumentoAndreani, "CartaDocumentoAndreani",
         "Carta Documento (Andreani)", ".frd", "frxRPTCDAndreani", FileVariant::Named,
         cartaFields(), kCartaOrder, "Arial", 8, 726, 719},
    };
    return table;
}

} // namespace

const FieldInfo* KindInfo::field(const QString& fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName)
            return &f;
    return nullptr;
}

const KindInfo& kindInfo(DocumentKind kind) {
    return kindTable().at(static_cast<int>(kind));
}

QString kindName(DocumentKind kind) {
    return kindInfo(kind).name;
}

std::optional<DocumentKind> kindFromName(const QString& name) {
    for (const KindInfo& info : kindTable())
        if (info.name == name)
            return info.kind;
    return std::nullopt;
}

qreal bodyLayoutWidth(DocumentKind kind) {
    return kindInfo(kind).bodyLineWidth;
}
