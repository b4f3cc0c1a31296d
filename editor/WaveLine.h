#pragma once

#include <QtGlobal>

class QPainter;

// The red wavy line under a misspelt word, as word processors draw it.
namespace WaveLine {

void draw(QPainter& painter, qreal left, qreal right, qreal top);

} // namespace WaveLine
