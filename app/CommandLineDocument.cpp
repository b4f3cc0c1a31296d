/*
 * Opens the file named first on the command line in the form its extension calls for, switching
 * the main window to that form before loading the file into its panel.
 */
#include "app/CommandLineDocument.h"

#include "app/MainFrm.h"
#include "editor/TFrameBase.h"

#include <QFileInfo>
#include <QLocale>

namespace {

// The form a ".frd" opens in, by the carrier picked in "Seleccionar Empresa".
struct CarrierForm {
    int company;
    DocumentKind kind;
};
// Any value SeleccionaEmpresa returns that is not listed here matches no entry, so the file is not
// opened.
constexpr CarrierForm kCarrierForms[] = {
    {1, DocumentKind::CartaDocumentoCA},
    {2, DocumentKind::CartaDocumentoOCA},
    {3, DocumentKind::CartaDocumentoAndreani},
};

void openIn(TfrmMain& window, DocumentKind kind, const QString& path) {
    window.toggleForm(kind);
    window.panel(kind)->LoadFromFile(path);
}

} // namespace

void openCommandLineDocument(TfrmMain& window, const QStringList& arguments) {
    if (arguments.isEmpty())
        return;
    const QString path = arguments.first();
    const QFileInfo file(path);
    if (!file.exists() || file.isDir())
        return;
    // Only the extension test uses the lowered name, so "Carta.v2.FRD" gives ".frd" while the file
    // still loads from its path as given. A name without a dot gives no extension.
    const QString name = QFileInfo(QLocale().toLower(path)).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    if (extension == QLatin1String(".frt")) {
        openIn(window, DocumentKind::Telegrama, path);
    } else if (extension == QLatin1String(".frd")) {
        const int company = window.SeleccionaEmpresa();
        for (const CarrierForm& carrier : kCarrierForms)
            if (carrier.company == company)
                openIn(window, carrier.kind, path);
    }
}

void openAtFirstShow(TfrmMain& window, const QStringList& arguments) {
    // arguments is captured by copy, so the caller's list may go before the first show; window is
    // held by reference and must outlive that step.
    window.setFirstShowStep([&window, arguments] { openCommandLineDocument(window, arguments); });
}
