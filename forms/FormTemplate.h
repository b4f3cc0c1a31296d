#pragma once

#include "documents/DocumentKind.h"
#include "forms/Units.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// A face of a template's font table: family, height in units, style and colour.
struct TemplateFont {
    QString family;
    int heightUnits = 0;
    bool bold = false;
    bool italic = false;
    QColor colour = Qt::black;

    QFont toFont() const;
    bool operator==(const TemplateFont&) const = default;
};

enum class ObjectKind { Memo, RichText, Picture, Shape, Line, Gradient };
enum class PictureMode { SizedToImage, ScaledToFit, UnscaledCentred, UnscaledTopLeft };

// One object of a template's band. Geometry in units, from the sheet's top-left corner.
struct FormObject {
    QString Name;
    ObjectKind kind = ObjectKind::Memo;
    int Tag = 0;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool visible = true;

    QColor fill;                // memo, shape, gradient; invalid means none
    QColor outline = Qt::black; // shape outline, line colour
    // Memo.
    QString text; // lines separated by '\n'
    TemplateFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    int rotation = 0; // 0 or 90 (reads upwards)
    // Rich text: the body as RTF.
    QByteArray rtf;
    // Picture.
    PictureMode pictureMode = PictureMode::SizedToImage;
    QString image; // resource path
    // Shape.
    bool rounded = false;

    bool operator==(const FormObject&) const = default;
};

// One printable one-page form: the drawing of the paper form and the data objects that one
// document fills. Built from the data files in forms/templates.
class FormTemplate {
public:
    // The template of a kind, as designed.
    static FormTemplate forKind(DocumentKind kind);
    // Reads a template file; throws AppError on a malformed file.
    static FormTemplate fromData(const QString& text, const QString& source);

    QString Name;
    DocumentKind kind = DocumentKind::Telegrama;
    double bottomMargin = 0; // units
    double bandHeight = 0;   // units

    QList<FormObject>& objects() { return m_objects; }
    const QList<FormObject>& objects() const { return m_objects; }

    // First object in list order whose name matches, ignoring the case of ASCII letters.
    FormObject* find(QStringView name);
    const FormObject* find(QStringView name) const;

    // The operations filling and positioning use; each throws AppError for an unknown name.
    void setMemoText(QStringView name, const QString& text);
    void setRichText(QByteArrayView rtf, double width);
    void setPosition(QStringView name, double left, double top);
    void setVisible(QStringView name, bool visible);

    // Data objects: memos with tag 0 and the letter body. Background: everything else.
    static bool isDataObject(const FormObject& object);
    static bool isBackgroundObject(const FormObject& object);
    QList<const FormObject*> dataMemos() const;

    // Shows the form's drawing ("con fondo") or hides it ("sin fondo"); data stays visible.
    void MuestraFondo(bool show);

private:
    FormObject& require(QStringView name);
    QList<FormObject> m_objects;
};
