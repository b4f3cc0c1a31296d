#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>
#include <cstring>
#include <span>

namespace {

// A text of Qt's dialogs and our Spanish for it. `context` and `source` are Qt's, exactly;
// `disambiguation`, when given, must match too.
struct QtText {
    const char* context;
    const char* source;
    const char* spanish;
    const char* disambiguation = nullptr;
};

// What Qt's Spanish leaves in English in the print dialog (its options, its printer properties
// and its messages), the page set-up dialog and the print preview.
const QtText kMissing[] = {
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

// Where Qt's Spanish has a text that reads as Spain's and the word alone cannot mend it.
const QtText kArgentine[] = {
    {"QFileDialog", "Files of type:", "Tipo de archivo:"},
    // Qt's lost its first letter ("r al directorio superior").
    {"QFileDialog", "Go to the parent directory", "Ir al directorio superior"},
};

const char* lookUp(std::span<const QtText> table, const char* context, const char* source,
                   const char* disambiguation) {
    for (const QtText& entry : table)
        if (std::strcmp(entry.context, context) == 0 && std::strcmp(entry.source, source) == 0 &&
            (!entry.disambiguation ||
             (disambiguation && std::strcmp(entry.disambiguation, disambiguation) == 0)))
            return entry.spanish;
    return nullptr;
}

// Qt's Spanish is Spain's: it says "fichero" where Argentina says "archivo". Both words are
// masculine, so the articles and adjectives around them agree as they are ("el archivo", "los
// archivos", "Todos los archivos"), and both have seven letters, so an access key marked inside
// the word keeps its place ("fic&heros", "arc&hivos").
QString withArchivo(QString text) {
    static const QRegularExpression fichero(
        QStringLiteral("(?<!\\p{L})&?f&?i&?c&?h&?e&?r&?o(?=&?s?(?!\\p{L}))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QString archivo = QStringLiteral("archivo");
    QRegularExpressionMatch match;
    qsizetype from = 0;
    while ((match = fichero.match(text, from)).hasMatch()) {
        QString word = match.captured();
        qsizetype letter = 0;
        for (QChar& c : word)
            if (c != QLatin1Char('&')) {
                const QChar replacement = archivo.at(letter++);
                c = c.isUpper() ? replacement.toUpper() : replacement;
            }
        text.replace(match.capturedStart(), word.size(), word);
        from = match.capturedEnd();
    }
    return text;
}

// Qt's Spanish, in Argentina's words, and ours where Qt's has none: one translator, so each
// text is looked up once.
class SpanishForQt : public QTranslator {
public:
    using QTranslator::QTranslator;

    // Without Qt's catalogue, ours still answers what it holds.
    void loadQt() {
        (void)m_qt.load(QStringLiteral("qtbase_es"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }

    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        if (!context || !source)
            return QString();
        if (const char* ours = lookUp(kArgentine, context, source, disambiguation))
            return QString::fromUtf8(ours);
        const QString qt = m_qt.translate(context, source, disambiguation, n);
        if (!qt.isEmpty())
            return withArchivo(qt);
        if (const char* ours = lookUp(kMissing, context, source, disambiguation))
            return QString::fromUtf8(ours);
        return QString();
    }
    bool isEmpty() const override { return false; }

private:
    QTranslator m_qt;
};

} // namespace

void installSpanishTranslations() {
    auto* spanish = new SpanishForQt(QCoreApplication::instance());
    spanish->loadQt();
    QCoreApplication::installTranslator(spanish);
}
