#include "FormRenderer.h"

#include "AppError.h"
#include "FormTemplate.h"
#include "ImageList.h"
#include "Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

constexpr double kInsetX = 2; // memo and body insets, units
constexpr double kInsetY = 1;
constexpr double kLineGap = 2; // added to the font's line height between memo lines

QRectF rectOf(const FormObject& o) {
    return QRectF(o.Left, o.Top, o.Width, o.Height);
}

// The memo's lines: word wrap at word boundaries within `width`, each line of the text on its own.
void paintMemoText(QPainter& p, const FormObject& o, double width, double height) {
    const QFont font = o.font.toFont();
    const QFontMetricsF metrics(font, p.device());
    const double pitch = metrics.height() + kLineGap;
    const double innerWidth = width - 2 * kInsetX;
    p.setFont(font);
    p.setPen(o.font.colour);
    double y = kInsetY;
    for (const QString& paragraph : o.text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font, p.device());
        layout.setCacheEnabled(true); // drawn right after: keep the shaped glyphs
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(innerWidth);
            double x = kInsetX;
            if (o.alignment & Qt::AlignHCenter)
                x += (innerWidth - line.naturalTextWidth()) / 2;
            else if (o.alignment & Qt::AlignRight)
                x += innerWidth - line.naturalTextWidth();
            line.setPosition(QPointF(x, y));
            y += pitch;
        }
        layout.endLayout();
        layout.draw(&p, QPointF(0, 0));
        if (y > height)
            break;
    }
}

void paintMemo(QPainter& p, const FormObject& o) {
    const QRectF r = rectOf(o);
    if (o.fill.isValid())
        p.fillRect(r, o.fill);
    p.save();
    p.setClipRect(r, Qt::IntersectClip); // cut at the rectangle's edges
    p.translate(r.topLeft());
    if (o.rotation == 90) {
        // Reads upwards: the text's lines run along the object's height.
        p.translate(0, r.height());
        p.rotate(-90);
        paintMemoText(p, o, r.height(), r.width());
    } else {
        paintMemoText(p, o, r.width(), r.height());
    }
    p.restore();
}

// The body laid out at the object's width; only whole lines that fit its height are printed.
void paintRichText(QPainter& p, const FormObject& o) {
    if (o.rtf.isEmpty())
        return;
    QTextDocument doc;
    doc.setDocumentMargin(0);
    QFont base(QStringLiteral("Tahoma"));
    base.setPointSize(8);
    doc.setDefaultFont(base);
    try {
        rtf::read(o.rtf, doc);
    } catch (const rtf::RtfError&) {
        throw AppError(QStringLiteral("Failed to Load Stream"));
    }
    const double innerWidth = o.Width - 2 * kInsetX;
    const double innerHeight = o.Height - 2 * kInsetY;
    // Drawn right after the layout: keep each line's shaped glyphs rather than shaping again.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    doc.setTextWidth(innerWidth);
    doc.documentLayout()->documentSize();
    double fits = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QRectF blockRect = doc.documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double bottom = blockRect.top() + line.y() + line.height();
            if (bottom > innerHeight + 0.01)
                goto done;
            fits = bottom;
        }
    }
done:
    p.save();
    p.translate(o.Left + kInsetX, o.Top + kInsetY);
    p.setClipRect(QRectF(0, 0, innerWidth, fits), Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, 0, innerWidth, fits);
    doc.documentLayout()->draw(&p, context);
    p.restore();
}

void paintPicture(QPainter& p, const FormObject& o) {
    const QImage picture = ImageList::image(o.image);
    if (picture.isNull())
        return;
    const QRectF r = rectOf(o);
    const QSizeF image = picture.size(); // one pixel per unit
    QRectF target;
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
        const double radius = std::min(o.Width, o.Height) / 8;
        p.drawRoundedRect(r, radius, radius);
    } else {
        p.drawRect(r);
    }
}

void paintLine(QPainter& p, const FormObject& o) {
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
            p.fillRect(rectOf(o), o.fill);
            break;
        }
    }
    p.restore();
}

void paintPage(const FormTemplate& form, QPagedPaintDevice& device, QPainter& painter) {
    const double scale = device.logicalDpiX() / units::kPerInch;
    painter.save();
    painter.scale(scale, device.logicalDpiY() / units::kPerInch);
    paint(form, painter);
    painter.restore();
}

QImage renderImage(const FormTemplate& form, int dpi) {
    const double scale = dpi / units::kPerInch;
    QImage image(qRound(units::kA4Width * scale), qRound(units::kA4Height * scale),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paint(form, painter);
    return image;
}

} // namespace FormRenderer
