#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class SettingsStore;

// The field positions of the four forms as a JSON file, for copying them between machines:
//   {"telegrama": {"DestNombre": {"left_cm": 1.1, "top_cm": 3.7}, ...}, "ca": {...},
//    "oca": {...}, "andreani": {...}}
// Form keys telegrama, ca, oca, andreani; field keys the templates' object names; values in
// centimetres, each written so that it reads back to the same double.

// `correo-veldoran --export-positions FILE.json`: every positioned field of every form, from
// the user's store or, where nothing is stored, its design position. `arguments` are the
// program's arguments without its name, the option first. Returns the exit code: 0, 1 on an
// error (printed on stderr), 2 on a usage error.
int runExportPositions(const QStringList& arguments);

// `correo-veldoran --import-positions FILE.json`: stores the fields the file names and leaves
// the others alone. The whole file is checked before anything is written; on an error the
// store stays as it was. Exit codes as for runExportPositions.
int runImportPositions(const QStringList& arguments);

namespace PositionsCli {

// The JSON text of every form's positions in `store`; AppError when a stored value is not a
// position.
QByteArray exportJson(const SettingsStore& store);
// Writes exportJson() to `fileName`, replacing it whole; AppError on failure.
void exportToFile(const SettingsStore& store, const QString& fileName);

// Checks `json` completely, then writes the positions it names to `store` and flushes it.
// AppError, naming what is wrong, before the first write; `source` names the file in it.
void importJson(SettingsStore& store, const QByteArray& json, const QString& source);
// Reads `fileName` and imports it; AppError on failure.
void importFromFile(SettingsStore& store, const QString& fileName);

// The stored units of a position of `cm` centimetres: the double that, divided by the units
// per centimetre, gives back exactly `cm` where one lies a few steps from the product.
double unitsFromCentimetres(double cm);

} // namespace PositionsCli
