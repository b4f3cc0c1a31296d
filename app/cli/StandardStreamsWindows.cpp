// On Windows the C library opens the standard streams in text mode, which writes "\n" as
// "\r\n" (a PDF sent to stdout would come out broken), and a console shows the OEM code page.

#include "app/cli/StandardStreams.h"

#include <cstdio>
#include <fcntl.h>
#include <initializer_list>
#include <io.h>
#include <windows.h>

void prepareStandardStreams() {
    for (FILE* stream : {stdout, stderr}) {
        std::fflush(stream);
        _setmode(_fileno(stream), _O_BINARY);
    }
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR ||
        GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_CHAR)
        SetConsoleOutputCP(CP_UTF8);
}
