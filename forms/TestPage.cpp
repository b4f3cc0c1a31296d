#include "TestPage.h"

#include "FormTemplate.h"

namespace {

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
        FormObject name = object;
        name.text = object.Name;
        name.visible = true;
        objects << name;
    }
    // The ruler: a tick every millimetre, longer every 5 and every 10, numbered in cm.
    small.heightUnits = 9;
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
