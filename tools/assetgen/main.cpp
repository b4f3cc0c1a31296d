// assetgen OUTDIR: draws every picture of the program into OUTDIR (and writes the few files made
// byte by byte, such as the application icon's SVG and Windows icon) and writes OUTDIR/assets.qrc
// listing those the program carries. The output depends only on this code, Qt and the Debian font
// files, so running it twice gives the same bytes. Run through tools/make-assets.
#include "Paint.h"
#include "Pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int jpegQuality = 90;
// The backgrounds go into every PDF printed "con fondo": they give up a little sharpness for
// size, which their faint patterns do not show.
constexpr int backgroundJpegQuality = 80;
constexpr int backgroundShades = 32;
constexpr int dotsPerMeter = 3780; // 96 dpi

QImage canvas(QSize size, QImage::Format format) {
    QImage image(size, format);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::transparent);
    return image;
}

void paintOn(QImage& image, DrawFn draw) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    draw(p);
}

// `count` colours evenly spaced from `from` to `to`, both included: a palette for a picture
// drawn in one ink on paper.
QList<QRgb> shades(const QColor& from, const QColor& to, int count) {
    QList<QRgb> table;
    for (int i = 0; i < count; ++i) {
        const auto mix = [&](int a, int b) { return (a * (count - 1 - i) + b * i) / (count - 1); };
        table << qRgb(mix(from.red(), to.red()), mix(from.green(), to.green()),
                      mix(from.blue(), to.blue()));
    }
    return table;
}

// JPEG, PNG, or a 24-bit BMP (the Windows installer's pictures), by the path's extension.
QByteArray encode(const QImage& image, const QString& path, int quality = jpegQuality) {
    const bool jpeg = path.endsWith(".jpg");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (path.endsWith(".bmp"))
        image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    else
        image.save(&buffer, jpeg ? "JPG" : "PNG", jpeg ? quality : -1);
    return bytes;
}

// Writes `bytes` to `outDir`/`relative` unless the file already holds them. Returns false on
// failure.
bool store(const QString& outDir, const QString& relative, const QByteArray& bytes) {
    const QString path = outDir + '/' + relative;
    if (!QDir().mkpath(QFileInfo(path).path())) {
        std::fprintf(stderr, "assetgen: cannot create the folder of %s\n", qPrintable(path));
        return false;
    }
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    current.close();
    QSaveFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !file.commit()) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(relative));
    return true;
}

QByteArray resourceList(QStringList files) {
    files.sort();
    QByteArray qrc = "<!DOCTYPE RCC>\n"
                     "<!-- Written by tools/make-assets; do not edit. -->\n"
                     "<RCC version=\"1.0\">\n"
                     "    <qresource prefix=\"/\">\n";
    for (const QString& f : files)
        qrc += "        <file alias=\"" + f.toUtf8() + "\">" + f.toUtf8() + "</file>\n";
    qrc += "    </qresource>\n"
           "</RCC>\n";
    return qrc;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: assetgen OUTDIR\n");
        return 2;
    }
    const QString outDir = QDir::cleanPath(args[1]);
    if (!paint::loadFonts())
        return 1;

    bool ok = true;
    QStringList written;
    for (const IconSet& set : iconSets()) {
        for (const Icon& icon : set.icons) {
            const QString relative =
                QStringLiteral("icons/%1/%2.png").arg(set.folder, QString::fromLatin1(icon.name));
            QImage image = canvas({set.size, set.size}, QImage::Format_ARGB32_Premultiplied);
            paintOn(image, icon.draw);
            ok &= store(outDir, relative,
                        encode(image.convertToFormat(QImage::Format_ARGB32), relative));
            written << relative;
        }
    }
    for (const auto& table : {logos(), makerPictures()}) {
        for (const Logo& logo : table) {
            const QString relative = QString::fromLatin1(logo.path);
            if (logo.backdrop == Backdrop::Clear) {
                QImage image = canvas(logo.size, QImage::Format_ARGB32_Premultiplied);
                paintOn(image, logo.draw);
                ok &= store(outDir, relative,
                            encode(image.convertToFormat(QImage::Format_ARGB32), relative));
            } else {
                QImage image = canvas(logo.size, QImage::Format_RGB32);
                paintOn(image, logo.draw);
                ok &= store(outDir, relative, encode(image, relative));
            }
            // The Windows installer's pictures are the installer's, not the program's.
            if (!relative.startsWith("installer/"))
                written << relative;
        }
    }
    for (const Background& background : backgrounds()) {
        const QString relative = QString::fromLatin1(background.path);
        QImage image = canvas(background.size, QImage::Format_RGB32);
        paintOn(image, background.draw);
        if (!relative.endsWith(".jpg"))
            image =
                image.convertToFormat(QImage::Format_Indexed8,
                                      shades(background.paper, background.ink, backgroundShades));
        ok &= store(outDir, relative, encode(image, relative, backgroundJpegQuality));
        written << relative;
    }
    for (const GeneratedFile& file : generatedFiles()) {
        const QString relative = QString::fromLatin1(file.path);
        ok &= store(outDir, relative, file.write());
        if (file.inResources)
            written << relative;
    }
    ok &= store(outDir, "assets.qrc", resourceList(written));
    return ok ? 0 : 1;
}
