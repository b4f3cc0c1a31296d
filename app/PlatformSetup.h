#pragma once

// What the program sets up for its system before anything else runs: called first in main().
// One implementation per system.
void preparePlatform();
