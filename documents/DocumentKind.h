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

// One entry field of a kind, in the panel's tab order.
struct FieldInfo {
    QString name;    // "Edit2" ... "Edit21", or kDateFieldName
    QString hint;    // shown while the field is empty
    QString caption; // printed under the field (telegram only)
    QString leads;   // the lower-copy field this one writes through to, or empty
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
    bool hasDate() const { return kind == DocumentKind::Telegrama; }
};

const KindInfo& kindInfo(DocumentKind kind);
QString kindName(DocumentKind kind);
std::optional<DocumentKind> kindFromName(const QString& name);

// The kind's bodyLineWidth: the width at which panels and the command line count words alike.
qreal bodyLayoutWidth(DocumentKind kind);
