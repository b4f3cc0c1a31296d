#include "forms/TestPage.h"

#include "forms/Filling.h"
#include "forms/FitCheck.h"
#include "forms/FormTemplate.h"
#include "forms/TextBoxes.h"

#include <QFontMetricsF>
#include <QRegularExpression>

namespace {

// The labels' and the ruler's type: small, but read easily on paper.
constexpr int kSmallHeightUnits = 9;

// What a data field's box is labelled with: the caption the form's panel gives the field and
// the field's short name, "Remitente · Domicilio (RemDomicilioT)".
QString boxLabel(DocumentKind kind, const QString& name) {
    QString caption = fieldCaption(kind, Filling::fieldOfMemo(kind, name));
    if (caption.isEmpty())
        caption = FitCheck::labelOf(name);
    if (caption.isEmpty() || caption == name)
        return name;
    return QStringLiteral("%1 (%2)").arg(caption, name);
}

// The label of a data field's box, in small type from the box's top-left corner: as wide as the
// box (or as its longest word) and as high as its lines need, so none of it is cut.
FormObject labelFor(const FormObject& field, DocumentKind kind) {
    FormObject label = field;
    label.text = boxLabel(kind, field.Name);
    label.visible = true;
    label.fill = QColor(); // none: the label never hides a neighbouring box
    label.rotation = 0;
    label.alignment = FormObject{}.alignment;
    label.font.heightUnits = kSmallHeightUnits;
    label.font.bold = false;
    label.font.italic = false;
    label.font.colour = Qt::black;
    const QFontMetricsF metrics(label.font.toFont());
    double widest = 0;
    for (const QString& word :
         label.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.horizontalAdvance(word));
    label.Width = qMax(field.Width, widest + 2 * textbox::kInsetX + 1);
    label.Height = textbox::kInsetY + metrics.height();
    while (MemoText(label, label.Width, label.Height, nullptr).lost().any() &&
           label.Height < 20 * metrics.height())
        label.Height += metrics.height() + textbox::kLineGap;
    return label;
}

FormObject line(double left, double top, double width, double height) {
    FormObject tick;
    tick.Name = QStringLiteral("Regla");
    tick.kind = ObjectKind::Line;
    tick.Tag = 2;
    tick.Left = left;
    tick.Top = top;
    tick.Width = width;
    tick.Height = height;
    tick.outline = Qt::black;
    return tick;
}

FormObject number(int centimetres, double left, double top, const TemplateFont& font) {
    FormObject label;
    label.Name = QStringLiteral("centimetreRuler");
    label.kind = ObjectKind::Memo;
    label.Tag = 2;
    label.Left = left;
    label.Top = top;
    label.Width = 20;
    label.Height = 12;
    label.text = QString::number(centimetres);
    label.font = font;
    return label;
}

// A ruler tick: longer every 5 and every 10 millimetres.
double tickLength(int mm) {
    return (mm % 10 == 0 ? 6 : mm % 5 == 0 ? 4 : 2) * units::kPerMillimetre;
}

} // namespace

FormTemplate testPageFor(const FormTemplate& positioned) {
    FormTemplate page = positioned;
    page.Name = positioned.Name + QStringLiteral("-prueba");
    QList<FormObject> objects;
    TemplateFont small;
    for (const FormObject& object : positioned.objects()) {
        if (object.kind != ObjectKind::Memo || object.Tag != 0)
            continue; // the drawing and the letter body are left out
        small = object.font;
        FormObject box;
        box.Name = object.Name + QStringLiteral("Caja");
        box.kind = ObjectKind::Shape;
        box.Tag = 2;
        box.Left = object.Left;
        box.Top = object.Top;
        box.Width = object.Width;
        box.Height = object.Height;
        box.outline = Qt::black;
        objects << box;
        objects << labelFor(object, positioned.kind);
    }
    // The ruler: a tick every millimetre, longer every 5 and every 10, numbered in cm.
    small.heightUnits = kSmallHeightUnits;
    small.bold = false;
    for (int mm = 0; mm <= 210; ++mm) {
        objects << line(mm * units::kPerMillimetre, 0, 0, tickLength(mm));
        if (mm % 10 == 0 && mm > 0)
            objects << number(mm / 10, mm * units::kPerMillimetre + 2,
                              6 * units::kPerMillimetre - 12, small);
    }
    for (int mm = 0; mm <= 297; ++mm) {
        objects << line(0, mm * units::kPerMillimetre, tickLength(mm), 0);
        if (mm % 10 == 0 && mm > 0)
            objects << number(mm / 10, 6 * units::kPerMillimetre - 20,
                              mm * units::kPerMillimetre + 1, small);
    }
    page.objects() = objects;
    return page;
}
