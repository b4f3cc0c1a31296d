/*
 * Describes the four document kinds in one table built on first use, and answers lookups over it.
 * cartaFields() and telegramFields() turn static rows into FieldInfo values, each carrying the
 * extra merge headers from mergeHeaders(). The three carta kinds share the same twenty fields: ten
 * upper ones, each leading a lower copy. kindInfo() indexes the table by the enum's integer value,
 * so the entries must stay in DocumentKind's order. The FieldInfo lookups scan the list and return
 * the first match or null, and fieldCaption() builds a label from the side word and the field's
 * words.
 */
#include "documents/DocumentKind.h"

namespace {

// Data-file headers that name a field besides its hint and caption.
const QStringList kRecipientNames{"Nombre",
                                  "Destinatario",
                                  "Razón social",
                                  "Apellido y nombre",
                                  "Apellido y nombre o razón social",
                                  "Empresa",
                                  "Empleador"};
// "Nombre" is in both lists, so a header of that name answers to both sides' name fields.
const QStringList kSenderNames{"Nombre", "Apellido y nombre"};
// The first of the postal code's spellings is the one the others are read as.
const QStringList kPostalCodes{"Cód postal", "Código postal", "CP", "C. P.", "CPA", "Cód. post."};

using S = FieldSide;
using I = FieldItem;

// The carta documento fields are the same for the three carriers: an upper copy that leads
// a lower copy of the same ten items. Listed in tab order, each with the memo that prints it.
// The other merge headers a field answers to: a name's, by its side, and a postal code's.
QStringList mergeHeaders(FieldSide side, FieldItem item) {
    // A name's headers depend on its side. Both sides' postal codes share one list, and every
    // other item gets none.
    if (item == FieldItem::Name)
        return side == FieldSide::Recipient ? kRecipientNames : kSenderNames;
    if (item == FieldItem::PostalCode)
        return kPostalCodes;
    return {};
}

// Builds a fresh list at each call; the table calls it for each carta kind and again through
// tabOrder(). Cartas have no caption, so that slot is left empty.
QList<FieldInfo> cartaFields() {
    struct Row {
        const char* name;
        const char* hint;
        const char* leads;
        FieldSide side;
        FieldItem item;
        const char* memo;
        const char* words;
    };
    // Leaders are paired with their copies by row, not by number: Edit3 leads Edit15 and Edit11
    // leads Edit21. The ten lower rows lead nothing, so Document::setText() copies only one step.
    static const Row rows[] = {
        {"Edit2", "remitente", "Edit16", S::Sender, I::Name, "RemitenteT", "Nombre"},
        {"Edit3", "domicilio", "Edit15", S::Sender, I::Address, "RemDomicilioT", "Domicilio"},
        {"Edit4", "cód postal", "Edit14", S::Sender, I::PostalCode, "RemCodigoT", "Cód postal"},
        {"Edit5", "localidad", "Edit13", S::Sender, I::Locality, "RemLocalidadT", "Localidad"},
        {"Edit6", "provincia", "Edit12", S::Sender, I::Province, "RemProvinciaT", "Provincia"},
        {"Edit11", "destinatario", "Edit21", S::Recipient, I::Name, "DestinatarioT", "Nombre"},
        {"Edit10", "domicilio", "Edit20", S::Recipient, I::Address, "DestDomicilioT", "Domicilio"},
        {"Edit9", "cód postal", "Edit19", S::Recipient, I::PostalCode, "DestCodigoT", "Cód postal"},
        {"Edit8", "localidad", "Edit18", S::Recipient, I::Locality, "DestLocalidadT", "Localidad"},
        {"Edit7", "provincia", "Edit17", S::Recipient, I::Province, "DestProvinciaT", "Provincia"},
        {"Edit16", "remitente", "", S::Sender, I::Name, "RemitenteB", "Nombre"},
        {"Edit15", "domicilio", "", S::Sender, I::Address, "RemDomicilioB", "Domicilio"},
        {"Edit14", "cód postal", "", S::Sender, I::PostalCode, "RemCodigoB", "Cód postal"},
        {"Edit13", "localidad", "", S::Sender, I::Locality, "RemLocalidadB", "Localidad"},
        {"Edit12", "provincia", "", S::Sender, I::Province, "RemProvinciaB", "Provincia"},
        {"Edit21", "destinatario", "", S::Recipient, I::Name, "DestinatarioB", "Nombre"},
        {"Edit20", "domicilio", "", S::Recipient, I::Address, "DestDomicilioB", "Domicilio"},
        {"Edit19", "cód postal", "", S::Recipient, I::PostalCode, "DestCodigoB", "Cód postal"},
        {"Edit18", "localidad", "", S::Recipient, I::Locality, "DestLocalidadB", "Localidad"},
        {"Edit17", "provincia", "", S::Recipient, I::Province, "DestProvinciaB", "Provincia"},
    };
    QList<FieldInfo> fields;
    for (const Row& r : rows) {
        const QStringList headers = mergeHeaders(r.side, r.item);
        // The braces fill FieldInfo by position: name, hint, caption, leads, side, item, memo,
        // words, headers.
        fields.append({QString::fromUtf8(r.name), QString::fromUtf8(r.hint), QString(),
                       QString::fromUtf8(r.leads), r.side, r.item, QString::fromUtf8(r.memo),
                       QString::fromUtf8(r.words), headers});
    }
    return fields;
}

// Telegram fields lead nothing, so no field is copied into another, and each row carries a
// caption. The date is a row of its own, with an empty hint and the Date item.
QList<FieldInfo> telegramFields() {
    struct Row {
        const char* name;
        const char* hint;
        const char* caption;
        FieldSide side;
        FieldItem item;
        const char* memo;
        const char* words;
    };
    // Recipient (employer) on the left, sender (worker) on the right; tab order. The form's
    // memo of the DNI is spelt "REmDNI"; memos are found without regard to case.
    static const Row rows[] = {
        {"Edit2", "Apellido y nombre", "Apellido y nombre o razón social", S::Recipient, I::Name,
         "DestNombre", "Apellido y nombre o razón social"},
        {"Edit4", "Ramo", "Ramo o actividad principal", S::Recipient, I::Business, "DestRamo",
         "Ramo o actividad principal"},
        {"Edit7", "Domicilio laboral", "Domicilio laboral", S::Recipient, I::Address,
         "DestDomicilio", "Domicilio laboral"},
        {"Edit13", "C.P.", "cód. postal", S::Recipient, I::PostalCode, "DestCodPostal",
         "Cód. postal"},
        {"Edit9", "Localidad", "Localidad", S::Recipient, I::Locality, "DestLocalidad",
         "Localidad"},
        {"Edit10", "Provincia", "provincia", S::Recipient, I::Province, "DestProvincia",
         "Provincia"},
        {"Edit3", "Apellido y nombre", "Apellido y nombre", S::Sender, I::Name, "RemNombre",
         "Apellido y nombre"},
        {"Edit5", "DNI", "DNI", S::Sender, I::Dni, "RemDNI", "DNI"},
        {"RzDateTimeEdit1", "", "fecha", S::Sender, I::Date, "RemFecha", "Fecha"},
        {"Edit8", "Domicilio real", "Domicilio real", S::Sender, I::Address, "RemDomicilio",
         "Domicilio real"},
        {"Edit6", "C.P.", "cód. postal", S::Sender, I::PostalCode, "RemCodPostal", "Cód. postal"},
        {"Edit11", "Localidad", "Localidad", S::Sender, I::Locality, "RemLocalidad", "Localidad"},
        {"Edit12", "Provincia", "provincia", S::Sender, I::Province, "RemProvincia", "Provincia"},
    };
    QList<FieldInfo> fields;
    for (const Row& r : rows) {
        const QStringList headers = mergeHeaders(r.side, r.item);
        fields.append({QString::fromUtf8(r.name), QString::fromUtf8(r.hint),
                       QString::fromUtf8(r.caption), QString(), r.side, r.item,
                       QString::fromUtf8(r.memo), QString::fromUtf8(r.words), headers});
    }
    return fields;
}

// Converts each literal from UTF-8, keeping the list's order.
QStringList names(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* n : list)
        out.append(QString::fromUtf8(n));
    return out;
}

// Numeric order, shared by CartaDocumentoCA and CartaDocumentoAndreani; CartaDocumentoOCA's entry
// lists its own order.
const QStringList kCartaOrder =
    names({"Edit2",  "Edit3",  "Edit4",  "Edit5",  "Edit6",  "Edit7",  "Edit8",
           "Edit9",  "Edit10", "Edit11", "Edit12", "Edit13", "Edit14", "Edit15",
           "Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21"});

// A carta's memos are written in tab order; the telegram writes the sender's address before the
// date.
QStringList tabOrder(const QList<FieldInfo>& fields) {
    // Field names in the given list's order; for cartaFields() that is the ten upper fields
    // followed by their ten lower copies.
    QStringList out;
    for (const FieldInfo& f : fields)
        out.append(f.name);
    return out;
}
// Matches telegramFields()' row order, except that Edit8 comes before RzDateTimeEdit1.
const QStringList kTelegramFillOrder =
    names({"Edit2", "Edit4", "Edit7", "Edit13", "Edit9", "Edit10", "Edit3", "Edit5", "Edit8",
           "RzDateTimeEdit1", "Edit6", "Edit11", "Edit12"});

// The printed body is 11 units narrower than the panel's editor: telegram 729 pixels, Correo
// Argentino 694, OCA 679, Andreani 737. The editor's text area is its width less a 2-pixel frame
// each side and, on all but Correo Argentino's, a 14-pixel scroll bar.
const QList<KindInfo>& kindTable() {
    // A function-local static, built once on the first call. Each carta entry builds its own copy
    // of cartaFields(). The telegram is the only Positional kind, which matches its files holding
    // texts without names.
    static const QList<KindInfo> table = {
        {DocumentKind::Telegrama, "Telegrama", "Telegrama 23.789", ".frt", "frxRptTelegrama",
         FileVariant::Positional, telegramFields(),
         names({"Edit2", "Edit3", "Edit4", "Edit5", "Edit7", "Edit8", "Edit9", "Edit10", "Edit11",
                "Edit13", "RzDateTimeEdit1", "Edit6", "Edit12"}),
         kTelegramFillOrder, "Arial", 8, 718, 711},
        {DocumentKind::CartaDocumentoCA, "CartaDocumentoCA", "Carta Documento (C. Argentino)",
         ".frd", "frxRptCDCA", FileVariant::Named, cartaFields(), kCartaOrder,
         tabOrder(cartaFields()), "Tahoma", 10, 683, 690},
        {DocumentKind::CartaDocumentoOCA, "CartaDocumentoOCA", "Documento (OCA)", ".frd",
         "frxRPTCDOCA", FileVariant::Named, cartaFields(),
         names({"Edit2",  "Edit3",  "Edit4",  "Edit5",  "Edit6",  "Edit11", "Edit10",
                "Edit8",  "Edit7",  "Edit9",  "Edit21", "Edit20", "Edit19", "Edit18",
                "Edit17", "Edit16", "Edit15", "Edit14", "Edit13", "Edit12"}),
         tabOrder(cartaFields()), "Arial", 8, 668, 661},
        {DocumentKind::CartaDocumentoAndreani, "CartaDocumentoAndreani",
         "Carta Documento (Andreani)", ".frd", "frxRPTCDAndreani", FileVariant::Named,
         cartaFields(), kCartaOrder, tabOrder(cartaFields()), "Arial", 8, 726, 719},
    };
    return table;
}

} // namespace

// Linear search by exact name. It returns null for a name the kind lacks, which fieldCaption()
// turns into an empty label.
const FieldInfo* KindInfo::field(const QString& fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName)
            return &f;
    return nullptr;
}

// The empty check keeps an empty name from matching every field whose leads is empty. For a carta,
// leaderOf("Edit16") returns Edit2's row, and the leaders themselves have none.
const FieldInfo* KindInfo::leaderOf(const QString& fieldName) const {
    for (const FieldInfo& f : fields)
        if (!f.leads.isEmpty() && f.leads == fieldName)
            return &f;
    return nullptr;
}

// Compares without regard to case and returns the first row whose memo matches, or null.
const FieldInfo* KindInfo::fieldOfMemo(QStringView memo) const {
    for (const FieldInfo& f : fields)
        if (memo.compare(f.memo, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Skipping lower copies makes a carta answer with the upper field: Sender and Name give Edit2, not
// Edit16. Telegram fields have no leaders, so each pair finds its single row.
const FieldInfo* KindInfo::field(FieldSide side, FieldItem item) const {
    for (const FieldInfo& f : fields)
        if (f.side == side && f.item == item && !leaderOf(f.name))
            return &f;
    return nullptr;
}

QString sideWord(FieldSide side) {
    return side == FieldSide::Sender ? QStringLiteral("Remitente") : QStringLiteral("Destinatario");
}

// The array is indexed by the enum's integer value. The static_assert checks only that the array
// has Date's value plus one entries, not their order.
QString itemWords(FieldItem item) {
    // In the order of FieldItem.
    static const char* const kWords[] = {"nombre",    "actividad", "domicilio", "código postal",
                                         "localidad", "provincia", "DNI",       "fecha"};
    static_assert(std::size(kWords) == std::size_t(FieldItem::Date) + 1);
    return QString::fromUtf8(kWords[int(item)]);
}

// For a carta, Edit16 gives "Remitente · Nombre (copia inferior)" and Edit2 gives "Remitente ·
// Nombre"; a name the kind lacks gives an empty string.
QString fieldCaption(DocumentKind kind, const QString& fieldName) {
    const KindInfo& info = kindInfo(kind);
    const FieldInfo* field = info.field(fieldName);
    if (!field)
        return QString();
    QString label = sideWord(field->side) + QStringLiteral(" · ") + field->words;
    if (info.leaderOf(fieldName))
        label += QStringLiteral(" (copia inferior)");
    return label;
}

// The enum's integer value is the table index, so DocumentKind and kindTable() must list kinds in
// the same order.
const KindInfo& kindInfo(DocumentKind kind) {
    return kindTable().at(static_cast<int>(kind));
}

QString kindName(DocumentKind kind) {
    return kindInfo(kind).name;
}

// Matches the table's internal names exactly and with case, such as "CartaDocumentoOCA"; any other
// text gives nullopt.
std::optional<DocumentKind> kindFromName(const QString& name) {
    for (const KindInfo& info : kindTable())
        if (info.name == name)
            return info.kind;
    return std::nullopt;
}

qreal bodyLayoutWidth(DocumentKind kind) {
    return kindInfo(kind).bodyLineWidth;
}
