// correo-veldoran-manpage VERSION DATE FILE: writes the manual page to FILE through the safe
// write. Run by the build.
#include "app/cli/ManPage.h"
#include "documents/AppError.h"
#include "documents/SafeWrite.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: correo-veldoran-manpage VERSION DATE FILE\n");
        return 2;
    }
    try {
        SafeWrite::writeFile(
            QString::fromLocal8Bit(argv[3]),
            manPage(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])).toUtf8());
    } catch (const AppError& e) {
        std::fprintf(stderr, "correo-veldoran-manpage: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
