// Qt's print, page set-up and print preview dialogs as the program shows them: with Qt's Spanish
// and ours installed, opened offscreen, none of their texts is left in English.
#include "Translations.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace {

// Every text a dialog can show: its title, its labels, buttons, group boxes, tabs, list entries,
// tooltips and actions, hidden ones (an options pane not yet opened) included.
QStringList textsOf(QWidget* dialog) {
    QStringList texts{dialog->windowTitle()};
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        texts << child->toolTip() << child->windowTitle();
        if (auto* label = qobject_cast<QLabel*>(child))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(child))
            texts << button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(child))
            texts << group->title();
        else if (auto* line = qobject_cast<QLineEdit*>(child))
            texts << line->placeholderText();
        else if (auto* tabs = qobject_cast<QTabWidget*>(child))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
        if (auto* combo = qobject_cast<QComboBox*>(child))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
    }
    for (QAction* action : dialog->findChildren<QAction*>())
        texts << action->text() << action->toolTip() << action->iconText();
    texts.removeAll(QString());
    return texts;
}

// English words of these dialogs; none is also a Spanish word.
const QStringList kEnglish{
    "Page",        "Pages",      "Copies",      "Print",     "Printer",   "Printing", "Cancel",
    "Options",     "Properties", "Orientation", "Portrait",  "Landscape", "Margins",  "Margin",
    "Paper",       "Size",       "Close",       "Double",    "Sided",     "Off",      "Long",
    "Short",       "side",       "binding",     "Advanced",  "Setup",     "Preview",  "Zoom",
    "First",       "Last",       "Next",        "Previous",  "Fit",       "width",    "Grayscale",
    "Collate",     "Reverse",    "Selection",   "Current",   "range",     "All",      "Odd",
    "Even",        "Output",     "File",        "Name",      "Location",  "Type",     "Width",
    "Height",      "Source",     "Layout",      "Order",     "Specify",   "Show",     "facing",
    "overview",    "single",     "Job",         "conflicts", "Settings",  "Mode",     "per",
    "sheet",       "Top",        "Bottom",      "Left",      "Right",     "Inches",   "Points",
    "Millimeters", "Custom",     "Write",       "Automatic", "Drive",     "Folder"};

// The English words found in `texts`, each with the text it was found in.
QStringList englishIn(const QStringList& texts) {
    QStringList found;
    const QRegularExpression nonLetters(QStringLiteral("[^\\p{L}]+"));
    for (const QString& text : texts) {
        const QString plain = QString(text).remove(QLatin1Char('&'));
        for (const QString& word : plain.split(nonLetters, Qt::SkipEmptyParts))
            if (kEnglish.contains(word, Qt::CaseInsensitive))
                found << QStringLiteral("%1 (in \"%2\")").arg(word, text);
    }
    return found;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
public:
    // No printer of the machine's own print server: only Qt's PDF printer, whose names are
    // Qt's, shows in the dialogs.
    static void initMain() { qputenv("CUPS_SERVER", "/nonexistent/cups.sock"); }

private slots:
    void initTestCase() { installSpanishTranslations(); }

    void dialogsSpeakSpanish_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("spanish"); // some of what each shows
        QTest::newRow("print") << "print"
                               << QStringList{"Imprimir",
                                              "Im&primir",
                                              "Cancelar",
                                              "Impresora",
                                              "Copias",
                                              "Páginas",
                                              "&Opciones >>",
                                              "Impresión a doble cara",
                                              "Desactivada",
                                              "Encuadernación por el lado largo",
                                              "Encuadernación por el lado corto"};
        QTest::newRow("print, options shown")
            << "print options" << QStringList{"&Opciones <<", "Copias", "Páginas"};
        QTest::newRow("page set-up")
            << "page setup" << QStringList{"Papel",    "Orientación", "Márgenes", "Vertical",
                                           "Apaisado", "Aceptar",     "Cancelar"};
        QTest::newRow("print preview")
            << "preview" << QStringList{"Imprimir", "Configuración de página", "Vertical",
                                        "Apaisado", "Página siguiente",        "Ajustar ancho"};
    }
    void dialogsSpeakSpanish() {
        QFETCH(QString, dialog);
        QFETCH(QStringList, spanish);
        QPrinter printer(QPrinter::HighResolution);
        std::unique_ptr<QDialog> shown;
        if (dialog.startsWith("print")) {
            auto* print = new QPrintDialog(&printer);
            shown.reset(print);
        } else if (dialog == "page setup") {
            shown = std::make_unique<QPageSetupDialog>(&printer);
        } else {
            shown = std::make_unique<QPrintPreviewDialog>(&printer);
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        if (dialog == "print options") {
            QPushButton* more = nullptr;
            for (QPushButton* button : shown->findChildren<QPushButton*>())
                if (button->text() == "&Opciones >>")
                    more = button;
            QVERIFY(more);
            QTest::mouseClick(more, Qt::LeftButton);
        }
        const QStringList texts = textsOf(shown.get());
        QVERIFY(texts.size() > 10);
        const QStringList english = englishIn(texts);
        QVERIFY2(english.isEmpty(), qPrintable(english.join("; ")));
        for (const QString& expected : spanish)
            QVERIFY2(texts.contains(expected), qPrintable(expected));
    }

    // The printer properties, opened from the print dialog's button (modally, as a user does).
    void printerPropertiesSpeakSpanish() {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog print(&printer);
        print.show();
        QVERIFY(QTest::qWaitForWindowExposed(&print));
        auto* properties = print.findChild<QPushButton*>("properties");
        QVERIFY(properties);
        QVERIFY(properties->isEnabled());
        QStringList texts;
        QTimer::singleShot(0, [&] {
            auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(open && open != &print);
            texts = textsOf(open);
            open->reject();
        });
        QTest::mouseClick(properties, Qt::LeftButton);
        QVERIFY(texts.size() > 10);
        const QStringList english = englishIn(texts);
        QVERIFY2(english.isEmpty(), qPrintable(english.join("; ")));
        const QStringList spanish{"Propiedades de impresora", "Página", "Avanzadas", "Orientación",
                                  "Papel"};
        for (const QString& expected : spanish)
            QVERIFY2(texts.contains(expected), qPrintable(expected));
    }

    // Where Qt's Spanish has a text it is the one used; ours fills only what it lacks, also in
    // the messages the dialogs show with a printer of the machine.
    void qtsSpanishFirstOursForTheRest_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("spanish");
        QTest::newRow("Qt's") << "QPrintDialog"
                              << "&Print"
                              << "Im&primir";
        QTest::newRow("Qt's, same word as ours elsewhere") << "QPrintPreviewDialog"
                                                           << "Print"
                                                           << "Imprimir";
        QTest::newRow("ours, a message title") << "QPrintDialog"
                                               << "Invalid Pages Definition"
                                               << "Páginas mal indicadas";
        QTest::newRow("ours, a question")
            << "QPrintPropertiesDialog"
            << "There are conflicts in page setup options. Do you want to fix them?"
            << "Hay opciones de configuración de página en conflicto. ¿Desea corregirlas?";
        QTest::newRow("ours, a paper tray") << "Print Device Input Slot"
                                            << "Automatic"
                                            << "Automática";
        QTest::newRow("neither: another context keeps the source") << "QPrintSettingsOutput"
                                                                   << "Advanced"
                                                                   << "Advanced";
    }
    void qtsSpanishFirstOursForTheRest() {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, spanish);
        QCOMPARE(
            QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()),
            spanish);
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
