// The tables of pictures assetgen draws. Adding a picture means writing its drawing function
// and one row in the matching table (icons in Icons.cpp, carriers' marks and welcome pictures in
// Logos.cpp, the maker's pictures in Maker.cpp, the forms' backgrounds in Backgrounds.cpp);
// main.cpp does the rest (file, resource list).
#pragma once

#include <QByteArray>
#include <QColor>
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

// A picture written to `path`; the extension picks PNG or JPEG. An opaque picture has no alpha
// channel, so its drawing must cover it whole; a clear one (PNG only) stays transparent wherever
// nothing is drawn.
enum class Backdrop { Opaque, Clear };

struct Logo {
    const char* path;
    QSize size;
    DrawFn draw;
    Backdrop backdrop;
};

// The carriers' stand-in marks and the welcome pictures (Logos.cpp).
std::span<const Logo> logos();

// The maker's logo and the application icon (Maker.cpp).
std::span<const Logo> makerPictures();

// A security-paper background printed behind the letter body of a form, written to `path`: an
// opaque picture drawn in `paper` and `ink` and the blends between the two only. A JPEG is kept
// at a lower quality than the other pictures, and a PNG keeps a palette of shades from `paper`
// to `ink`, so that the PDFs that carry them stay small.
struct Background {
    const char* path;
    QSize size;
    DrawFn draw;
    QColor paper;
    QColor ink;
};

// The forms' backgrounds (Backgrounds.cpp).
std::span<const Background> backgrounds();

// A file whose bytes are written by code to `path`, such as a hand-made SVG or the Windows icon;
// those `inResources` are built into the program.
struct GeneratedFile {
    const char* path;
    QByteArray (*write)();
    bool inResources;
};

std::span<const GeneratedFile> generatedFiles();
