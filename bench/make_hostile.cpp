// Writes a Correo Argentino carta documento file of a hostile shape at a given scale, for
// tools/bench-hostile to time the load path on (`--inspect`).
// Usage: make_hostile SHAPE SCALE OUT.frd, SHAPE one of
//   paragraphs  SCALE thousand short RTF paragraphs
//   lines       SCALE thousand lines of plain text
//   fonts       SCALE typefaces in use
//   longwords   SCALE paragraphs of 31,000 characters in words of 4,000 letters
//   boldruns    SCALE × 100 KB of text in 8-letter words, every other one bold
//   colours     a colour table of SCALE × 256 KB of ";"
//   fieldlist   a field list of SCALE × 256 KB of line feeds
//   unbreakable SCALE × 256 KB without a space (refused)
//   wrap        SCALE ignored: the RTF file named by HOSTILE_BODY as the body
#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QByteArray fileOf(const QByteArray& body, const QByteArray& fieldList = "\r\n") {
    QByteArray head(4, '\0');
    qToLittleEndian<qint32>(qint32(fieldList.size()), head.data());
    return head + fieldList + body;
}

QByteArray rtf(const QByteArray& content, const QByteArray& fonts = "{\\f0 Tahoma;}",
               const QByteArray& colours = {}) {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl" + fonts + "}" +
           (colours.isEmpty() ? QByteArray() : "{\\colortbl" + colours + "}") + "\\f0\\fs20 " +
           content + "}";
}

QByteArray make(const char* shape, qint64 scale) {
    QByteArray out;
    if (!std::strcmp(shape, "paragraphs")) {
        for (qint64 i = 0; i < scale * 1000; ++i)
            out += "Intimo a Ud. a aclarar mi situaci\\'f3n laboral.\\par\n";
        return fileOf(rtf(out));
    }
    if (!std::strcmp(shape, "lines")) {
        for (qint64 i = 0; i < scale * 1000; ++i)
            out += "Intimo a Ud. a aclarar mi situacion laboral.\r\n";
        return fileOf(out);
    }
    if (!std::strcmp(shape, "fonts")) {
        QByteArray fonts;
        for (qint64 i = 0; i < scale; ++i) {
            fonts += "{\\f" + QByteArray::number(i) + " Familia" + QByteArray::number(i) + ";}";
            out += "\\f" + QByteArray::number(i) + " palabra ";
        }
        return fileOf(rtf(out, fonts));
    }
    if (!std::strcmp(shape, "longwords")) {
        for (qint64 p = 0; p < scale; ++p) {
            for (int w = 0; w < 7; ++w)
                out +=
                    (w % 2 ? "{\\b " + QByteArray(4000, 'b') + "} " : QByteArray(4000, 'a') + " ");
            out += "\\par\n";
        }
        return fileOf(rtf(out));
    }
    if (!std::strcmp(shape, "boldruns")) {
        for (qint64 i = 0; i < scale * 100 * 1024 / 20; ++i) {
            out += (i % 2 ? "{\\b abcdefgh} " : "ijklmnop ");
            if (i % 2000 == 1999)
                out += "\\par\n";
        }
        return fileOf(rtf(out));
    }
    if (!std::strcmp(shape, "colours"))
        return fileOf(rtf("\\cf1 rojo", "{\\f0 Tahoma;}", QByteArray(scale * 256 * 1024, ';')));
    if (!std::strcmp(shape, "fieldlist"))
        return fileOf(rtf("cuerpo"), QByteArray(scale * 256 * 1024, '\n'));
    if (!std::strcmp(shape, "unbreakable"))
        return fileOf(rtf(QByteArray(scale * 256 * 1024, 'x')));
    if (!std::strcmp(shape, "wrap")) {
        QFile body(QString::fromLocal8Bit(qgetenv("HOSTILE_BODY")));
        if (!body.open(QIODevice::ReadOnly))
            return {};
        return fileOf(body.readAll());
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_hostile SHAPE SCALE OUT.frd\n");
        return 2;
    }
    const QByteArray bytes = make(argv[1], std::atoll(argv[2]));
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make_hostile: cannot make %s\n", argv[1]);
        return 1;
    }
    return 0;
}
