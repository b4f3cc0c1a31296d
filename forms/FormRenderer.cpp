/*
 * Paints a form template object by object in list order, so later objects cover earlier ones. All
 * painting is in report units and is clipped to the A4 sheet. paint does the drawing; paintPage
 * and renderImage only scale from the device's or the requested dots per inch to units before
 * calling it. Memos and the body use the MemoText and BodyText layouts that the fit check measures
 * with. Hidden objects are skipped.
 */
#include "forms/FormRenderer.h"

#include "assets/ImageList.h"
#include "forms/FormTemplate.h"
#include "forms/TextBoxes.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace {

QRectF rectOf(const FormObject& o) {
    return QRectF(o.Left, o.Top, o.Width, o.Height);
}

// The memo's lines that show in a box `width` × `height` along them.
void paintMemoText(QPainter& p, const FormObject& o, double width, double height) {
    // Laid out for the painter's own device, while the fit check passes no device.
    const MemoText text(o, width, height, p.device());
    p.setPen(o.font.colour);
    text.draw(p);
}

void paintMemo(QPainter& p, const FormObject& o) {
    const QRectF r = rectOf(o);
    if (o.fill.isValid())
        p.fillRect(r, o.fill);
    p.save();
    p.setClipRect(r, Qt::IntersectClip); // cut at the rectangle's edges
    // Moving the origin to the object's corner lets the layout and any rotation work from 0,0.
    p.translate(r.topLeft());
    if (o.rotation == 90) {
        // Reads upwards: the text's lines run along the object's height.
        p.translate(0, r.height());
        // After the origin moves to the bottom-left corner, turning by -90 degrees makes x run up
        // the box, so the height becomes the line length.
        p.rotate(-90);
        paintMemoText(p, o, r.height(), r.width());
    } else {
        paintMemoText(p, o, r.width(), r.height());
    }
    p.restore();
}

// The body laid out at the object's width; only whole lines that fit its height are printed.
void paintRichText(QPainter& p, const FormObject& o) {
    // An empty body draws nothing at all.
    if (o.rtf.isEmpty())
        return;
    const BodyText body(o);
    p.save();
    // The textbox insets move the body inside its box's margin.
    p.translate(o.Left + textbox::kInsetX, o.Top + textbox::kInsetY);
    body.draw(p);
    p.restore();
}

void paintPicture(QPainter& p, const FormObject& o) {
    const QImage picture = ImageList::image(o.image);
    if (picture.isNull())
        return;
    const QRectF r = rectOf(o);
    const QSizeF image = picture.size(); // one pixel per unit
    QRectF target;
    // Sized and top-left both draw at natural size from the corner, and centred draws at natural
    // size about the centre. Fit scales by the smaller ratio, which keeps the aspect and anchors
    // at the top-left: a 200×100 image in a 100×100 box draws at 100×50.
    switch (o.pictureMode) {
    case PictureMode::SizedToImage:
    case PictureMode::UnscaledTopLeft:
        target = QRectF(r.topLeft(), image);
        break;
    case PictureMode::UnscaledCentred:
        target = QRectF(r.center() - QPointF(image.width() / 2, image.height() / 2), image);
        break;
    case PictureMode::ScaledToFit: {
        const double scale = std::min(r.width() / image.width(), r.height() / image.height());
        target = QRectF(r.topLeft(), image * scale);
        break;
    }
    }
    p.save();
    // The clip keeps an unscaled picture that is larger than its box from spilling past it.
    p.setClipRect(r, Qt::IntersectClip);
    p.drawImage(target, picture, QRectF(QPointF(0, 0), image));
    p.restore();
}

void paintShape(QPainter& p, const FormObject& o) {
    // The 1-unit outline lies inside the rectangle.
    const QRectF r = rectOf(o).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(o.outline, 1));
    p.setBrush(o.fill.isValid() ? QBrush(o.fill) : Qt::NoBrush);
    if (o.rounded) {
        // The corner radius is an eighth of the shorter side: an 80×64 box gets radius 8.
        const double radius = std::min(o.Width, o.Height) / 8;
        p.drawRoundedRect(r, radius, radius);
    } else {
        p.drawRect(r);
    }
}

void paintLine(QPainter& p, const FormObject& o) {
    // Flat caps end the line exactly at its points; Width and Height are the offsets to the end
    // point, so a line can slant.
    p.setPen(QPen(o.outline, 1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(o.Left, o.Top), QPointF(o.Left + o.Width, o.Top + o.Height));
}

} // namespace

namespace FormRenderer {

void paint(const FormTemplate& form, QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // This clip adds to any clip the caller has already set.
    p.setClipRect(QRectF(0, 0, units::kA4Width, units::kA4Height), Qt::IntersectClip);
    for (const FormObject& o : form.objects()) {
        if (!o.visible)
            continue;
        switch (o.kind) {
        case ObjectKind::Memo:
            paintMemo(p, o);
            break;
        case ObjectKind::RichText:
            paintRichText(p, o);
            break;
        case ObjectKind::Picture:
            paintPicture(p, o);
            break;
        case ObjectKind::Shape:
            paintShape(p, o);
            break;
        case ObjectKind::Line:
            paintLine(p, o);
            break;
        case ObjectKind::Gradient:
            // A gradient paints as a flat fill of its single colour.
            p.fillRect(rectOf(o), o.fill);
            break;
        }
    }
    p.restore();
}

void paintPage(const FormTemplate& form, QPagedPaintDevice& device, QPainter& painter) {
    // Logical dpi divided by units per inch gives device pixels per unit, on each axis separately;
    // at 600 dpi and 96 units per inch, one unit is 6.25 pixels.
    const double scale = device.logicalDpiX() / units::kPerInch;
    painter.save();
    painter.scale(scale, device.logicalDpiY() / units::kPerInch);
    paint(form, painter);
    painter.restore();
}

QImage renderImage(const FormTemplate& form, int dpi) {
    const double scale = dpi / units::kPerInch;
    // The image is the A4 sheet at the requested density; dots per metre are dpi divided by
    // 0.0254, so 300 dpi gives 11811.
    QImage image(qRound(units::kA4Width * scale), qRound(units::kA4Height * scale),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // The image is filled white first, so objects with no fill show paper rather than
    // uninitialised pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paint(form, painter);
    return image;
}

} // namespace FormRenderer
