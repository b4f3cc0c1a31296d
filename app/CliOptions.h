#pragma once

#include "CliMessages.h"
#include "DocumentKind.h"
#include "FormKeys.h"

#include <QCommandLineParser>
#include <optional>

// The --form option of the command-line faces, when given; false (and the message printed)
// when it names no form.
inline bool readFormOption(const QCommandLineParser& parser, std::optional<DocumentKind>& chosen) {
    if (!parser.isSet(QStringLiteral("form")))
        return true;
    chosen = kindOfFormKey(parser.value(QStringLiteral("form")).toLower());
    if (!chosen)
        printError(
            QStringLiteral("Formulario desconocido: %1").arg(parser.value(QStringLiteral("form"))));
    return chosen.has_value();
}
