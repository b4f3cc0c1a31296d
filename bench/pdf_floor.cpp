// The floor for exporting a carta documento from the command line: a bare Qt program that
// writes the same kind of one-page A4 PDF as a "con fondo" Correo Argentino export (the
// form's background picture, 40 short text boxes and captions in the page's fonts, the
// letter body laid out by QTextDocument)
// and exits (bench/FloorPage.h). tools/bench-export times it as a whole process against the program
// itself; the page is the one BM_FloorPdf in bench_forms.cpp draws. Usage: pdf_floor LETTER.rtf
// OUT.pdf

#include "bench/FloorPage.h"
#include "documents/Fonts.h"
#include "documents/Rtf.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: pdf_floor LETTER.rtf OUT.pdf\n");
        return 2;
    }
    // The letter is in Tahoma, which only this makes known to Qt.
    registerFormFonts();

    QFile letter(QString::fromLocal8Bit(argv[1]));
    if (!letter.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "pdf_floor: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument body;
    try {
        rtf::read(letter.readAll(), body);
    } catch (const rtf::RtfError& error) {
        std::fprintf(stderr, "pdf_floor: %s\n", error.what());
        return 1;
    }
    body.setTextWidth(679);

    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    QPainter painter;
    if (!painter.begin(&writer)) {
        std::fprintf(stderr, "pdf_floor: cannot write %s\n", argv[2]);
        return 1;
    }
    // Report units, 1/96 inch, as the forms are drawn.
    painter.scale(1200 / 96.0, 1200 / 96.0);
    paintFloorPage(painter, QImage(QStringLiteral(":/backgrounds/correo-argentino.jpg")), body);
    return painter.end() ? 0 : 1;
}
