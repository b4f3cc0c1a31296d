#pragma once

#include <QByteArray>
#include <QString>

class SettingsStore;

// The field positions of the four forms as a JSON file, for copying them between machines:
//   {"telegrama": {"DestNombre": {"left_cm": 1.1, "top_cm": 3.7}, ...}, "ca": {...},
//    "oca": {...}, "andreani": {...}}
// Form keys telegrama, ca, oca, andreani; field keys the templates' object names; values in
// centimetres, each written so that it reads back to the very same stored double.
namespace PositionsJson {

// The JSON text of every form's positions in `store` (its design position where nothing is
// stored); AppError when a stored value is not a position.
QByteArray exportJson(const SettingsStore& store);
// Writes exportJson() to `fileName` through the one safe write; AppError on failure.
void exportToFile(const SettingsStore& store, const QString& fileName);

// Checks `json` completely, then writes the positions it names to `store` and flushes it; the
// fields it does not name stay as they are. AppError, naming what is wrong, before the first
// write; `source` names the file in it.
void importJson(SettingsStore& store, const QByteArray& json, const QString& source);
// The largest positions file read: far more than every field of the four forms takes.
inline constexpr qint64 kMaxFileSize = 1024 * 1024;
// Reads `fileName` (a regular file of at most kMaxFileSize) and imports it; AppError on
// failure.
void importFromFile(SettingsStore& store, const QString& fileName);

} // namespace PositionsJson
