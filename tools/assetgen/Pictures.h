// The tables of pictures assetgen draws. Adding an icon means writing its drawing function
// and one row in the matching table of Icons.cpp; main.cpp does the rest (file, resource list).
#pragma once

#include <QSize>

#include <span>

class QPainter;

using DrawFn = void (*)(QPainter&);

// An icon set: every icon is a transparent square PNG of `size` pixels written to
// icons/<folder>/<name>.png.
struct Icon {
    const char* name;
    DrawFn draw;
};

struct IconSet {
    const char* folder;
    int size;
    std::span<const Icon> icons;
};

std::span<const IconSet> iconSets();

// An opaque picture (the carriers' stand-in marks), written to `path`; the extension picks
// PNG or JPEG.
struct Logo {
    const char* path;
    QSize size;
    DrawFn draw;
};

std::span<const Logo> logos();
