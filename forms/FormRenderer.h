#pragma once

#include "forms/FormTemplate.h"

#include <QImage>
#include <QString>

class QPainter;
class QPagedPaintDevice;

// Lays a template out into its one page and paints it; preview, printer, PDF and image
// export all draw through here. The page origin is the paper's top-left corner. Writing
// files of the painted pages is forms/output's.
namespace FormRenderer {

// Paints in report units: the caller's painter maps one unit to 1/96 inch of paper from the
// sheet's top-left corner. Everything is clipped to the A4 sheet, nothing to the band.
void paint(const FormTemplate& form, QPainter& painter);

// Paints on a paged device (QPdfWriter, QPrinter) set to full page, A4 portrait.
void paintPage(const FormTemplate& form, QPagedPaintDevice& device, QPainter& painter);

// The page as a picture at `dpi`, white paper.
QImage renderImage(const FormTemplate& form, int dpi);

} // namespace FormRenderer
