#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>

namespace {

// A text of Qt's dialogs and our Spanish for it. `context` and `source` are Qt's, exactly;
// `disambiguation`, when given, must match too.
struct Missing {
    const char* context;
    const char* source;
    const char* spanish;
    const char* disambiguation = nullptr;
};

// What Qt's Spanish leaves in English in the print dialog (its options, its printer properties
// and its messages), the page set-up dialog and the print preview.
const Missing kMissing[] = {
    // The print dialog's options: the double-sided group and the page range.
    {"QPrintSettingsOutput", "Double Sided Printing", "Impresión a doble cara"},
    {"QPrintSettingsOutput", "Off", "Desactivada"},
    {"QPrintSettingsOutput", "Long side binding", "Encuadernación por el lado largo"},
    {"QPrintSettingsOutput", "Short side binding", "Encuadernación por el lado corto"},
    {"QPrintSettingsOutput", "Pages", "Páginas"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated "
     "by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Escriba páginas o intervalos separados por comas; un intervalo son dos números unidos por "
     "un guion. Por ejemplo, 3,5-7,9 imprime las páginas 3, 5, 6, 7 y 9."},
    // Its messages.
    {"QPrintDialog", "Invalid Pages Definition", "Páginas mal indicadas"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to "
     "define ranges and make sure ranges do not intersect with each other.",
     "«%1» no está bien escrito. Separe las páginas y los intervalos con comas («,»), una con un "
     "guion («-») el principio y el fin de cada intervalo, y cuide que los intervalos no se "
     "superpongan."},
    {"QPrintDialog", "Duplex Settings Conflicts", "Conflicto en la impresión a doble cara"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     "Hay opciones de impresión a doble cara en conflicto. ¿Desea corregirlas?"},
    // The printer's properties.
    {"QPrintPropertiesWidget", "Advanced", "Avanzadas"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Hay opciones en conflicto. Corríjalas, por favor."},
    {"QPrintPropertiesDialog", "Page Setup Conflicts", "Conflicto en la configuración de página"},
    {"QPrintPropertiesDialog",
     "There are conflicts in page setup options. Do you want to fix them?",
     "Hay opciones de configuración de página en conflicto. ¿Desea corregirlas?"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", "Conflicto en las opciones avanzadas"},
    {"QPrintPropertiesDialog",
     "There are conflicts in some advanced options. Do you want to fix them?",
     "Hay opciones avanzadas en conflicto. ¿Desea corregirlas?"},
    // A printer's paper trays, in the page set-up.
    {"Print Device Input Slot", "Automatic", "Automática"},
    {"Print Device Output Bin", "Automatic", "Automática"},
    // The output file's completer, in the print dialog.
    {"QAbstractFileIconProvider", "Drive", "Unidad"},
    {"QAbstractFileIconProvider", "Folder", "Carpeta", "All other platforms"},
};

// Answers from the table above. Installed before Qt's translator, it is asked only where Qt's
// own Spanish has no answer (the last translator installed is asked first).
class MissingSpanish : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char* disambiguation,
                      int) const override {
        if (!context || !source)
            return QString();
        for (const Missing& entry : kMissing)
            if (std::strcmp(entry.context, context) == 0 &&
                std::strcmp(entry.source, source) == 0 &&
                (!entry.disambiguation ||
                 (disambiguation && std::strcmp(entry.disambiguation, disambiguation) == 0)))
                return QString::fromUtf8(entry.spanish);
        return QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

void installSpanishTranslations() {
    QCoreApplication::installTranslator(new MissingSpanish(QCoreApplication::instance()));
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}
