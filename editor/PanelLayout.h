#pragma once

#include "documents/DocumentKind.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

// How each editor panel looks: the decoration that imitates the carrier's paper form, the
// place of every control, the toolbar's item positions and the few texts that differ. Data
// only; TFrameBase builds the controls from it and DecorationPainter draws the rest.

// A face by name and character height in pixels (the letters without line spacing).
struct FontInfo {
    QString family;
    int pixelHeight = 0;
    bool bold = false;
    bool italic = false;

    bool isSet() const { return pixelHeight > 0; }
    QFont toFont() const;
};

enum class DecorationKind {
    Box,           // filled rectangle with a 1-pixel outline
    RoundedBox,    // the same with corners rounded by an ellipse a quarter of the smaller side
    Caption,       // text; sized to the text where the rectangle has no size
    TurnedCaption, // text turned 90 degrees to read upwards, centred in its rectangle
    Picture,       // a picture at its own size, centred in the rectangle and cut to it
};

struct Decoration {
    DecorationKind kind;
    QString name;
    QRect rect;
    QColor fill;    // boxes; for captions the background (invalid: none)
    QColor outline; // boxes; for captions the text colour
    QString text;   // captions; for pictures the resource path
    FontInfo font;  // captions
};

// A control placed on the panel: a field, Button1, RzToolbar1 or Editor.
struct ControlPlacement {
    QString name;
    QRect rect;
    FontInfo font; // unset: the panel's field font
};

struct ToolbarItemPlacement {
    QString name;
    int left;
};

struct PanelLayout {
    DocumentKind kind;
    QString panelClass; // the panel's object name: "TFrameTelegrama", "TFrameDocumento", ...
    QSize designSize;
    FontInfo panelFont;
    FontInfo fieldFont;           // fields without their own font
    QList<Decoration> decoration; // back to front
    QList<ControlPlacement> controls;
    QList<ToolbarItemPlacement> toolbarItems; // left edges inside RzToolbar1
    QSize toolbarButtonSize;
    int wordLabelWidth;        // LblPalEt
    int wordCountWidth;        // LblPal
    QString justifyButtonName; // "BtnJustify" or "BtnJust"
    QString leftHint;
    QString rightHint;
    QString initialWordCount; // LblPal's caption before the first change
    QColor initialWordColour;
    // Vertical and horizontal scroll bars on the body editor; without them the editor's text
    // area is wider by the scroll bar's width.
    bool editorScrollBars;

    const ControlPlacement* control(const QString& name) const;
};

const PanelLayout& panelLayout(DocumentKind kind);

// The toolbar's fixed items and sizes, the same on every panel.
inline constexpr int kToolbarWidth = 731;
inline constexpr int kToolbarHeight = 29;
inline constexpr QSize kFontNameSize{175, 25};
inline constexpr QSize kFontSizeBoxSize{42, 26};
inline constexpr int kWordLabelHeight = 25;

// The body editor's sunken frame on each side, and the vertical scroll bar's width in Qt's
// Fusion style: together with the editor's rectangle they make the text area whose width is the
// kind's body line width (bodyLayoutWidth), at which the editor wraps the body.
inline constexpr int kEditorFrameWidth = 2;
inline constexpr int kEditorScrollBarWidth = 14;
