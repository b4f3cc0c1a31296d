// The Windows program is a windowed one, so Windows gives it no console: started from a console
// with its output not redirected, it has no standard output at all. The command-line faces then
// attach to the console they were started from and print there. Redirected output (a pipe, a
// file) is inherited as it is.
// The C library opens the standard streams in text mode, which writes "\n" as "\r\n" (a PDF sent
// to stdout would come out broken), and a console shows the OEM code page.

#include "app/cli/StandardStreams.h"

#include <cstdio>
#include <fcntl.h>
#include <initializer_list>
#include <io.h>
#include <windows.h>

namespace {

bool hasHandle(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Points `stream` at the console, where the program was given nothing for it.
void toConsole(FILE* stream, DWORD which) {
    if (hasHandle(which))
        return;
    if (std::freopen("CONOUT$", "w", stream))
        SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
}

} // namespace

void prepareStandardStreams() {
    if ((!hasHandle(STD_OUTPUT_HANDLE) || !hasHandle(STD_ERROR_HANDLE)) &&
        AttachConsole(ATTACH_PARENT_PROCESS)) {
        toConsole(stdout, STD_OUTPUT_HANDLE);
        toConsole(stderr, STD_ERROR_HANDLE);
    }
    for (FILE* stream : {stdout, stderr}) {
        std::fflush(stream);
        _setmode(_fileno(stream), _O_BINARY);
    }
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR ||
        GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_CHAR)
        SetConsoleOutputCP(CP_UTF8);
}
