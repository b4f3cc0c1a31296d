#pragma once

#include <QFont>

// Makes the faces the forms name available to Qt: where Arial, Arial Narrow, Calibri, Times New
// Roman or Courier New is not installed, its metric-compatible face (Liberation, Carlito) takes
// its place, found by fontconfig on Linux, among the system's fonts or in the "fonts" folder
// beside the program on Windows. Wine's Tahoma ships outside fontconfig's folders, so it is
// added to the application's font database here. Call once after the QGuiApplication exists;
// calling again does nothing.
void registerFormFonts();

// `font` with vertical hinting only, as every face of a form and a letter's body is used: each
// letter keeps its design width at any resolution, so lines break and words stand where they
// do on every system. (Full hinting rounds each letter's width to a pixel, and Qt's FreeType
// engine on Windows hints fully unless told otherwise.)
QFont withFormHinting(QFont font);

// A face by its character height in pixels (1/96 inch), as the forms and windows give fonts,
// hinted as withFormHinting says.
QFont pixelFont(const QString& family, int pixels, bool bold = false, bool italic = false);
