#pragma once

#include <QString>

// Where the program keeps what is the user's own, on each system. One implementation per
// system.
namespace UserFolders {

// The user's settings that follow them from computer to computer (the personal word list and
// the spelling choice): "~/.config/VELDORAN" on Linux, the roaming application data's
// "VELDORAN" on Windows.
QString settings();

// The letters kept for recovery, which belong to this computer: "~/.local/share/VELDORAN/
// recuperacion" on Linux, the local application data's "VELDORAN\recuperacion" on Windows.
QString recovery();

} // namespace UserFolders
