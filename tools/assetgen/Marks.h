// Drawings shared by the command icons and the bigger pictures: the carriers' emblems and the
// telegraph key.
#pragma once

#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace marks {

// Correo Argentino's forward chevron centred on `c`; at `scale` 1 it is 18 x 22 pixels.
QPainterPath correoChevron(QPointF c, qreal scale);

// Andreani's emblem centred on `c`: a diamond ring reaching `r` pixels from the centre, around a
// small square.
QPainterPath andreaniEmblem(QPointF c, qreal r);

// A telegraph key seen from the side, on a 32 x 32 grid: wooden base, brass lever, black knob.
void telegraphKey(QPainter& p);

} // namespace marks
