/*
 * Paints the Decoration records of a panel layout with QPainter. Each record is dispatched by kind
 * to a helper in list order, so later elements cover earlier ones. bounds is shared with caption
 * painting, so a caption's background fill matches the area its text takes. paint wraps the whole
 * pass in save and restore, so the pens, brushes and hints set here do not outlast the call.
 */
#include "editor/DecorationPainter.h"

#include "assets/ImageList.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

namespace {

void paintBox(QPainter& p, const Decoration& d, bool rounded) {
    p.setPen(QPen(d.outline, 1));
    p.setBrush(d.fill);
    // The 1-pixel outline lies inside the designed rectangle.
    const QRectF r = QRectF(d.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (rounded) {
        // The corner ellipse is a quarter of the smaller side wide and high.
        const qreal radius = std::min(d.rect.width(), d.rect.height()) / 8.0;
        p.drawRoundedRect(r, radius, radius);
    } else {
        p.drawRect(r);
    }
}

void paintCaption(QPainter& p, const Decoration& d) {
    const QRect r = DecorationPainter::bounds(d);
    // An invalid fill colour leaves the background transparent.
    if (d.fill.isValid())
        p.fillRect(r, d.fill);
    p.setFont(d.font.toFont());
    p.setPen(d.outline);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, d.text);
}

void paintTurnedCaption(QPainter& p, const Decoration& d) {
    p.save();
    p.setFont(d.font.toFont());
    p.setPen(d.outline);
    // Turn a quarter to the left about the rectangle's centre: the text reads upwards.
    p.translate(QRectF(d.rect).center());
    p.rotate(-90);
    // After the turn, width and height swap. A 16 by 63 rectangle becomes an area 63 wide and 16
    // high, starting at (-31.5, -8) and centred on the rotated origin.
    const QRectF turned(-d.rect.height() / 2.0, -d.rect.width() / 2.0, d.rect.height(),
                        d.rect.width());
    p.drawText(turned, Qt::AlignCenter | Qt::TextSingleLine, d.text);
    p.restore();
}

void paintPicture(QPainter& p, const Decoration& d) {
    const QPixmap pixmap = ImageList::pixmap(d.text);
    if (pixmap.isNull())
        return;
    p.save();
    p.setClipRect(d.rect);
    // The device-independent size keeps high-DPI pixmaps at their logical size. A picture larger
    // than its rectangle gets negative offsets, and the clip trims it on both sides.
    const QSize size = pixmap.deviceIndependentSize().toSize();
    const QPoint topLeft(d.rect.x() + (d.rect.width() - size.width()) / 2,
                         d.rect.y() + (d.rect.height() - size.height()) / 2);
    p.drawPixmap(topLeft, pixmap);
    p.restore();
}

} // namespace

namespace DecorationPainter {

QRect bounds(const Decoration& d) {
    // Non-captions and captions with a size keep their rectangle. Only a caption without a size is
    // measured: one line high and as wide as its text's advance.
    if (d.kind != DecorationKind::Caption || !d.rect.size().isEmpty())
        return d.rect;
    const QFontMetrics metrics(d.font.toFont());
    return QRect(d.rect.topLeft(), QSize(metrics.horizontalAdvance(d.text), metrics.height()));
}

void paint(QPainter& painter, const QList<Decoration>& decoration) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Decoration& d : decoration) {
        switch (d.kind) {
        case DecorationKind::Box:
            paintBox(painter, d, false);
            break;
        case DecorationKind::RoundedBox:
            paintBox(painter, d, true);
            break;
        case DecorationKind::Caption:
            paintCaption(painter, d);
            break;
        case DecorationKind::TurnedCaption:
            paintTurnedCaption(painter, d);
            break;
        case DecorationKind::Picture:
            paintPicture(painter, d);
            break;
        }
    }
    painter.restore();
}

} // namespace DecorationPainter
