// A Windows icon file (.ico) holding several sizes of one picture, as Explorer, the taskbar and
// an installer pick the size they show from it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// `images` are square, at most 256 pixels. Those below 256 are kept as 32-bit bitmaps with
// their transparency mask, which every Windows reads; a 256-pixel one as PNG, as Windows keeps
// its large icons.
QByteArray icoFile(const QList<QImage>& images);
