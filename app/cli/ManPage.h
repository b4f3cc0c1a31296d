#pragma once

#include <QString>

// The manual page correo-veldoran(1), in Spanish, as groff text: written from the same tables
// --help prints (the usage lines, the options, the exit statuses), so the two never drift.
// `version` and `date` ("2026-12-14") head the page.
QString manPage(const QString& version, const QString& date);
