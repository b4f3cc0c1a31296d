#pragma once

#include "forms/FormTemplate.h"

#include <QList>

namespace FormOutput {

// The pages a batch paints and, for each form, the pages drawn over one another to make it.
// When every form draws the same background in the same layers, the background's layers are
// painted once, as the batch's first pages, and each form paints only its other layers.
struct BatchPlan {
    QList<FormTemplate> pages;
    QList<QList<qsizetype>> stacks;
};
BatchPlan planBatch(const QList<FormTemplate>& forms);

} // namespace FormOutput
