#include "forms/output/PageLayers.h"

#include <QRectF>
#include <utility>

namespace {

QRectF rectOf(const FormObject& o) {
    return QRectF(o.Left, o.Top, o.Width, o.Height);
}

// Where an object's drawing may reach: its rectangle, with a margin for pens and antialiasing.
QRectF reachOf(const FormObject& o) {
    return rectOf(o).normalized().adjusted(-2, -2, 2, 2);
}

// A form cut into layers painted in turn: background layer 0, the other objects' layer 0,
// background layer 1, and so on. Objects keep their order within a layer, and an object goes to
// the first layer painted no earlier than that of every earlier object it may overlap, so the
// page looks exactly as if its objects were painted in their order.
struct Layers {
    QList<int> of; // an object's layer; -1 when it is not drawn
    int backgroundCount = 0, otherCount = 0;
};

Layers layersOf(const FormTemplate& form) {
    const QList<FormObject>& objects = form.objects();
    Layers layers;
    layers.of.fill(-1, objects.size());
    QList<int> turn(objects.size(), -1); // when the layer is painted: 2k background, 2k+1 others
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (!objects[i].visible)
            continue;
        const bool background = FormTemplate::isBackgroundObject(objects[i]);
        const QRectF reach = reachOf(objects[i]);
        int after = 0; // the earliest turn this object may be painted in
        for (qsizetype j = 0; j < i; ++j)
            if (turn[j] >= 0 && reachOf(objects[j]).intersects(reach))
                after = qMax(after, turn[j]);
        const int layer = background ? (after + 1) / 2 : qMax(0, after / 2);
        layers.of[i] = layer;
        turn[i] = 2 * layer + (background ? 0 : 1);
        int& count = background ? layers.backgroundCount : layers.otherCount;
        count = qMax(count, layer + 1);
    }
    return layers;
}

// The form with only the objects of one layer drawn.
FormTemplate layerOf(const FormTemplate& form, const Layers& layers, bool background, int layer) {
    FormTemplate page = form;
    QList<FormObject>& objects = page.objects();
    for (qsizetype i = 0; i < objects.size(); ++i)
        objects[i].visible =
            layers.of[i] == layer && FormTemplate::isBackgroundObject(objects[i]) == background;
    return page;
}

// The background layers drawn: each object with its layer.
QList<std::pair<FormObject, int>> backgroundLayers(const FormTemplate& form, const Layers& layers) {
    QList<std::pair<FormObject, int>> drawn;
    for (qsizetype i = 0; i < form.objects().size(); ++i)
        if (layers.of[i] >= 0 && FormTemplate::isBackgroundObject(form.objects()[i]))
            drawn.emplaceBack(form.objects()[i], layers.of[i]);
    return drawn;
}

} // namespace

namespace FormOutput {

BatchPlan planBatch(const QList<FormTemplate>& forms) {
    BatchPlan plan;
    QList<Layers> layers;
    for (const FormTemplate& form : forms)
        layers.append(layersOf(form));
    const QList<std::pair<FormObject, int>> background = backgroundLayers(forms[0], layers[0]);
    bool shared = !background.isEmpty();
    for (qsizetype i = 1; shared && i < forms.size(); ++i)
        shared = backgroundLayers(forms[i], layers[i]) == background;
    if (!shared) {
        plan.pages = forms;
        for (qsizetype i = 0; i < forms.size(); ++i)
            plan.stacks.append(QList<qsizetype>{i});
        return plan;
    }
    const int backgroundCount = layers[0].backgroundCount;
    for (int k = 0; k < backgroundCount; ++k)
        plan.pages.append(layerOf(forms[0], layers[0], true, k));
    for (qsizetype i = 0; i < forms.size(); ++i) {
        QList<qsizetype> stack;
        const int otherCount = qMax(1, layers[i].otherCount); // a form's own page even if blank
        for (int k = 0; k < qMax(backgroundCount, otherCount); ++k) {
            if (k < backgroundCount)
                stack.append(k);
            if (k < otherCount) {
                stack.append(plan.pages.size());
                plan.pages.append(layerOf(forms[i], layers[i], false, k));
            }
        }
        plan.stacks.append(stack);
    }
    return plan;
}

} // namespace FormOutput
