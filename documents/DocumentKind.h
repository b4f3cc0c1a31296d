#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The four postal forms the program fills. The value names double as settings section names.
enum class DocumentKind { Telegrama, CartaDocumentoCA, CartaDocumentoOCA, CartaDocumentoAndreani };

inline constexpr DocumentKind kAllKinds[] = {
    DocumentKind::Telegrama, DocumentKind::CartaDocumentoCA, DocumentKind::CartaDocumentoOCA,
    DocumentKind::CartaDocumentoAndreani};

// The telegram's date field; it is a field of the telegram's field order like the others.
inline const QString kDateFieldName = QStringLiteral("RzDateTimeEdit1");

// Whose a field is on the form: the sender's (the telegram's date included) or the recipient's.
enum class FieldSide { Sender, Recipient };

// What a field holds, the same item in each of its copies and on either side.
enum class FieldItem { Name, Business, Address, PostalCode, Locality, Province, Dni, Date };

// One entry field of a kind, in the panel's tab order, with everything the program says of it.
struct FieldInfo {
    QString name;    // "Edit2" ... "Edit21", or kDateFieldName
    QString hint;    // shown while the field is empty
    QString caption; // printed under the field (telegram only)
    QString leads;   // the lower-copy field this one writes through to, or empty
    FieldSide side;
    FieldItem item;
    QString memo;  // the data memo of the kind's printable form that prints it
    QString words; // what the user reads for it after its side: "Domicilio", "Cód postal"
    // Headers of a data file that name the field besides its hint and caption (compared
    // without case, accents or punctuation): "Razón social" for the recipient's name; of a
    // postal code's spellings ("CP", "Código postal"), the first is the one the others read as.
    QStringList headers;
};

enum class FileVariant { Named, Positional };

struct KindInfo {
    DocumentKind kind;
    QString name;         // "Telegrama", "CartaDocumentoCA", ...
    QString tabCaption;   // the main window's tab caption
    QString extension;    // ".frt" or ".frd"
    QString templateName; // the printable form's name
    FileVariant fileVariant;
    QList<FieldInfo> fields; // tab order
    QStringList fieldOrder;  // file and panel order; each leading field before the one it leads
    QStringList fillOrder;   // the order the form's data memos are written in
    QString bodyFontFamily;
    int bodyFontPointSize;
    // The printed body's width in report units: what the window, the command line, the merge
    // and the fit check all lay the letter out at, however wide anything is on screen.
    int bodyWidth;
    // The width, in pixels, at which the panel's editor lays out the body's lines (its text
    // area: the editor less its frame and, where it has one, its vertical scroll bar). The word
    // count counts these lines, in the panel and on the command line alike.
    int bodyLineWidth;

    const FieldInfo* field(const QString& fieldName) const;
    // The field that leads `fieldName` (the upper copy of a carta's lower field), or null.
    const FieldInfo* leaderOf(const QString& fieldName) const;
    // The field the memo named `memo` (found without regard to case) prints, or null.
    const FieldInfo* fieldOfMemo(QStringView memo) const;
    // The upper field of `side` holding `item`, or null.
    const FieldInfo* field(FieldSide side, FieldItem item) const;
    bool hasDate() const { return kind == DocumentKind::Telegrama; }
};

const KindInfo& kindInfo(DocumentKind kind);
QString kindName(DocumentKind kind);
std::optional<DocumentKind> kindFromName(const QString& name);

// What the user reads for a field: "Destinatario · Domicilio", "Remitente · Nombre",
// "Destinatario · Localidad (copia inferior)"; empty for a name the kind lacks.
QString fieldCaption(DocumentKind kind, const QString& field);
// The side's word as a label starts: "Remitente", "Destinatario".
QString sideWord(FieldSide side);
// The item in a sentence's words: "nombre", "código postal", "DNI".
QString itemWords(FieldItem item);

// The kind's bodyLineWidth: the width at which panels and the command line count words alike.
qreal bodyLayoutWidth(DocumentKind kind);
