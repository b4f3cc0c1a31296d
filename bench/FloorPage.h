#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

// The floor's page, what any program must draw for a con-fondo carta documento: the form's
// picture, 40 data texts, a few printed captions and the letter body, in report units (1/96
// inch). It uses the fonts the real page uses (the data in Arial Narrow, the captions in Arial
// bold and regular), since every font embedded costs the PDF writer the same in any program.
inline void paintFloorPage(QPainter& painter, const QImage& background, QTextDocument& body) {
    painter.drawImage(QRectF(64, 593, 688, 442), background);
    QFont data(QStringLiteral("Arial Narrow"));
    data.setPixelSize(11);
    painter.setFont(data);
    for (int i = 0; i < 40; ++i)
        painter.drawText(QRectF(90 + (i % 2) * 320, 100 + (i / 2) * 22, 300, 18), Qt::TextWordWrap,
                         QStringLiteral("Dato de ejemplo %1").arg(i));
    QFont caption(QStringLiteral("Arial"));
    caption.setPixelSize(13);
    caption.setBold(true);
    painter.setFont(caption);
    painter.drawText(QRectF(92, 117, 633, 19), QStringLiteral("A.R. CARTA DOCUMENTO"));
    QFont note(QStringLiteral("Arial"));
    note.setPixelSize(9);
    painter.setFont(note);
    painter.drawText(QRectF(92, 560, 633, 19), QStringLiteral("REMITENTE DESTINATARIO"));
    painter.save();
    painter.translate(66, 601);
    body.drawContents(&painter);
    painter.restore();
}
