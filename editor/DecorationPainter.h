#pragma once

#include "editor/PanelLayout.h"

class QPainter;

// Draws a panel's decoration back to front: boxes, rounded boxes, captions (also turned to
// read upwards) and pictures, at their designed positions.
namespace DecorationPainter {

void paint(QPainter& painter, const QList<Decoration>& decoration);
// The rectangle an element covers; a caption without a size takes its text's size.
QRect bounds(const Decoration& element);

} // namespace DecorationPainter
