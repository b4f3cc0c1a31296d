// --export-positions FILE.json and --import-positions FILE.json: every form's field positions
// as JSON, for copying a calibration between machines.

#include "app/cli/CliSupport.h"
#include "documents/AppError.h"
#include "positions/PositionsJson.h"
#include "positions/SettingsStore.h"

namespace {

// The file the face's option names; no other argument is taken.
QString positionsFile(const Invocation& invocation, const char* option) {
    if (!invocation.files().isEmpty())
        throw UsageError{
            QStringLiteral("Sobran argumentos: %1").arg(invocation.files().join(QLatin1Char(' ')))};
    return invocation.value(option);
}

} // namespace

int runExportPositions(const Invocation& invocation) {
    const QString fileName = positionsFile(invocation, "export-positions");
    try {
        PositionsJson::exportToFile(SettingsStore(), fileName);
    } catch (const AppError& error) {
        throw AppError(QStringLiteral("No se exportaron las posiciones a \"%1\": %2")
                           .arg(fileName, error.message()));
    }
    return int(ExitCode::Done);
}

int runImportPositions(const Invocation& invocation) {
    SettingsStore store;
    PositionsJson::importFromFile(store, positionsFile(invocation, "import-positions"));
    return int(ExitCode::Done);
}
