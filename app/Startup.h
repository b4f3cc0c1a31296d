#pragma once

#include <QStringList>

// What the program's first argument asks for. Its own options count only as the first
// argument; otherwise the first argument names a document and the rest is ignored.
enum class StartMode {
    Window,
    Inspect,
    Screenshot,
    ExportPositions,
    ImportPositions,
    Export, // --export-pdf, --export-png
    Print,
    Merge, // --merge
};
StartMode startModeOf(const QStringList& arguments); // arguments without the program's name

// The application-wide settings every face of the program shares: name, icon, Spanish
// translations of Qt's own texts. No display name: the desktop shows each window's title
// exactly as set, with nothing appended.
void configureApplication();
