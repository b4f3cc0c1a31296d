// The Windows icon (the program's, its files' and its installer's) holds the sizes Windows
// shows, 16 to 256 pixels, each the application icon's drawing with its transparency: read with
// Qt's own icon reader, its 48 and 256-pixel pictures are the PNG icons the Linux desktop shows,
// pixel for pixel, so colours swapped, rows upside down or a lost alpha channel show here.

#include <QImage>
#include <QImageReader>
#include <QTest>

namespace {

const QString kIco = QStringLiteral(ASSETS_DIR "/icons/app/correo-veldoran.ico");

QList<QImage> icoImages() {
    QImageReader reader(kIco, "ico");
    QList<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        images << reader.read().convertToFormat(QImage::Format_ARGB32);
    }
    return images;
}

} // namespace

class TestAppIcon : public QObject {
    Q_OBJECT

private slots:
    void holdsEverySizeWindowsShows() {
        QList<int> sides;
        for (const QImage& image : icoImages()) {
            QCOMPARE(image.width(), image.height());
            sides << image.width();
        }
        QCOMPARE(sides, QList<int>({16, 24, 32, 48, 256}));
    }

    void eachSizeIsClearAroundAndOpaqueInside() {
        for (const QImage& image : icoImages()) {
            const int last = image.width() - 1;
            for (const QPoint corner :
                 {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
                QCOMPARE(qAlpha(image.pixel(corner)), 0);
            // Down the middle: the envelope's light paper and its dark blue seal, both opaque.
            bool light = false;
            bool blue = false;
            for (int y = 0; y <= last; ++y) {
                const QRgb pixel = image.pixel(image.width() / 2, y);
                light |= qAlpha(pixel) == 255 && qMin(qRed(pixel), qGreen(pixel)) > 0xc0;
                blue |= qAlpha(pixel) == 255 && qBlue(pixel) > qRed(pixel) + 0x30;
            }
            QVERIFY2(light && blue, qPrintable(QString::number(image.width())));
        }
    }

    void matchesTheDesktopIcons_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("png");
        QTest::newRow("48") << 48 << QStringLiteral(ASSETS_DIR "/icons/app/correo-veldoran-48.png");
        QTest::newRow("256") << 256 << QStringLiteral(ASSETS_DIR "/icons/app/correo-veldoran.png");
    }
    void matchesTheDesktopIcons() {
        QFETCH(int, side);
        QFETCH(QString, png);
        const QImage expected = QImage(png).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(expected.width(), side);
        for (const QImage& image : icoImages())
            if (image.width() == side) {
                QCOMPARE(image, expected);
                return;
            }
        QFAIL("no picture of that size");
    }
};

QTEST_MAIN(TestAppIcon)
#include "tst_app_icon.moc"
