#pragma once

#include <QString>

// `correo-veldoran --screenshot DIR`: renders every editor panel, whole, to DIR/<panel>.png,
// so the forms can be looked at without a display. Returns the process exit code.
int runScreenshots(const QString& directory);
