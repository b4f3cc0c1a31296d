#pragma once

#include <QList>
#include <QSize>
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
    QString panelClass;   // "TFrameTelegrama", ...
    QString tabCaption;   // the main window's tab caption
    QString extension;    // ".frt" or ".frd"
    QString templateName; // the printable form's name
    FileVariant fileVariant;
    QList<FieldInfo> fields; // tab order
    QStringList fieldOrder;  // file and panel order; each leading field before the one it leads
    QString bodyFontFamily;
    int bodyFontPointSize;
    QSize editorSize;      // the body editor on the panel, pixels
    bool editorScrollBars; // vertical and horizontal scroll bars on the body editor

    const FieldInfo* field(const QString& fieldName) const;
    bool hasDate() const { return kind == DocumentKind::Telegrama; }
};

const KindInfo& kindInfo(DocumentKind kind);
QString kindName(DocumentKind kind);
std::optional<DocumentKind> kindFromName(const QString& name);

// The width, in pixels, at which the panel's body editor lays out its text: the editor's
// size less its 2-pixel frame on each side and, where it has one, the vertical scroll bar.
// Panels and the command line count words at this width alike.
qreal bodyLayoutWidth(DocumentKind kind);
inline constexpr int kEditorFrameWidth = 2;
inline constexpr int kEditorScrollBarWidth = 14; // Qt's Fusion style
