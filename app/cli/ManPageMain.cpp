// correo-veldoran-manpage VERSION DATE FILE: writes the manual page to FILE. Run by the build.
#include "app/cli/ManPage.h"

#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: correo-veldoran-manpage VERSION DATE FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[3]));
    const QByteArray page =
        manPage(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size() || !file.flush()) {
        std::fprintf(stderr, "correo-veldoran-manpage: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
