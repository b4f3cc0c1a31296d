#include "Ico.h"

#include <QBuffer>
#include <QtEndian>

namespace {

void put16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A bitmap as an icon keeps it: the header with twice the height (the colours, then the mask),
// the colours bottom row first as blue, green, red, alpha, then a 1-bit mask set where the
// picture is fully transparent, each row padded to 4 bytes.
QByteArray bitmap(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const int maskRow = (width + 31) / 32 * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, quint32(width));
    put32(out, quint32(2 * height));
    put16(out, 1);  // planes
    put16(out, 32); // bits a pixel
    put32(out, 0);  // uncompressed
    put32(out, quint32(width * height * 4 + maskRow * height));
    for (int i = 0; i < 4; ++i)
        put32(out, 0); // resolution and palette: none
    for (int y = height - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const char pixel[] = {char(qBlue(line[x])), char(qGreen(line[x])), char(qRed(line[x])),
                                  char(qAlpha(line[x]))};
            out.append(pixel, 4);
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < width; ++x)
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

} // namespace

QByteArray icoFile(const QList<QImage>& images) {
    QList<QByteArray> entries;
    for (const QImage& image : images)
        entries << (image.width() >= 256 ? png(image) : bitmap(image));
    QByteArray out;
    put16(out, 0); // reserved
    put16(out, 1); // an icon, not a cursor
    put16(out, quint16(images.size()));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int side = images[i].width();
        out.append(char(side >= 256 ? 0 : side)); // 0 stands for 256
        out.append(char(side >= 256 ? 0 : side));
        out.append('\0'); // no palette
        out.append('\0');
        put16(out, 1);
        put16(out, 32);
        put32(out, quint32(entries[i].size()));
        put32(out, offset);
        offset += quint32(entries[i].size());
    }
    for (const QByteArray& entry : entries)
        out.append(entry);
    return out;
}
