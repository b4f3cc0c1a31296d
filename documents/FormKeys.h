#pragma once

#include "documents/DocumentKind.h"

#include <QFileInfo>
#include <QString>
#include <optional>

// The names the command line gives the four forms: telegrama, ca, oca, andreani.
struct FormKey {
    const char* name;
    DocumentKind kind;
};
inline constexpr FormKey kFormKeys[] = {
    {"telegrama", DocumentKind::Telegrama},
    {"ca", DocumentKind::CartaDocumentoCA},
    {"oca", DocumentKind::CartaDocumentoOCA},
    {"andreani", DocumentKind::CartaDocumentoAndreani},
};

// The kind a form name stands for (exactly as written), or none.
inline std::optional<DocumentKind> kindOfFormKey(const QString& key) {
    for (const FormKey& form : kFormKeys)
        if (key == QLatin1String(form.name))
            return form.kind;
    return std::nullopt;
}

// The form a saved document goes to when none is named: the telegram for a ".frt", Correo
// Argentino's carta documento for anything else.
inline DocumentKind kindOfFile(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("frt"), Qt::CaseInsensitive) == 0
               ? DocumentKind::Telegrama
               : DocumentKind::CartaDocumentoCA;
}
