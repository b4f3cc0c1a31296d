// Qt's print, page set-up, print preview and file dialogs as the program shows them: with Qt's
// Spanish and ours installed, opened offscreen, none of their texts is left in English, and
// none says "fichero" where Argentina says "archivo", nor does any text of Qt's catalogue.
#include "app/Prompter.h"
#include "app/Translations.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Every text a dialog can show: its title, its labels, buttons, group boxes, tabs, list entries,
// tooltips and actions, hidden ones (an options pane not yet opened) included.
QStringList textsOf(QWidget* dialog) {
    // The list starts with the dialog's own title; every child below adds its tooltip and window
    // title, whatever its type, so later checks see texts that are not shown as labels.
    QStringList texts{dialog->windowTitle()};
    // findChildren searches recursively by default, so widgets nested in panes, stacked pages and
    // tabs are reached, whether they are visible or not.
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        texts << child->toolTip() << child->windowTitle();
        // These classes do not derive from one another, so at most one branch of this chain
        // matches a widget; the checks that follow are separate `if`s and run whichever branch
        // matched.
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
        // Combo entries hold texts such as paper sizes and duplex modes, which appear only as
        // items and not as widget texts.
        if (auto* combo = qobject_cast<QComboBox*>(child))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        // Only the horizontal header labels are taken, one per model column; a view without a
        // model is skipped through the condition of the if-with-initializer.
        if (auto* view = qobject_cast<QAbstractItemView*>(child); view && view->model())
            for (int i = 0; i < view->model()->columnCount(); ++i)
                texts << view->model()->headerData(i, Qt::Horizontal).toString();
    }
    // QAction is not a QWidget, so the widget sweep misses actions; toolbar entries, such as those
    // of the print preview, are collected here.
    for (QAction* action : dialog->findChildren<QAction*>())
        texts << action->text() << action->toolTip() << action->iconText();
    // Most tooltips and titles are empty; dropping them keeps callers' "more than 10 texts" checks
    // from passing on blanks alone.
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
    // Any run of characters that are not Unicode letters separates words, so digits, spaces,
    // colons and ">>" all split; accented letters count as letters, so "Página" stays whole.
    const QRegularExpression nonLetters(QStringLiteral("[^\\p{L}]+"));
    for (const QString& text : texts) {
        // The '&' marking the access key must go before splitting, since it is not a letter:
        // "Im&primir" would otherwise split into "Im" and "primir". Removed first, it becomes
        // "Imprimir".
        const QString plain = QString(text).remove(QLatin1Char('&'));
        // SkipEmptyParts drops the empty piece a leading separator leaves. Only whole words are
        // compared, case-insensitively: "Pages" and "pages" match, "Impresora" does not contain a
        // hit even though it shares letters.
        for (const QString& word : plain.split(nonLetters, Qt::SkipEmptyParts))
            if (kEnglish.contains(word, Qt::CaseInsensitive))
                found << QStringLiteral("%1 (in \"%2\")").arg(word, text);
    }
    // Each hit comes back as "word (in "text")", so a failure message shows where the English word
    // sits.
    return found;
}

// The texts holding Spain's word for a file.
QStringList withFichero(const QStringList& texts) {
    // Unlike englishIn, the match is on a substring, so "ficheros" and "Fichero" are caught as
    // well.
    QStringList found;
    for (const QString& text : texts)
        if (QString(text)
                .remove(QLatin1Char('&'))
                .contains(QLatin1String("fichero"), Qt::CaseInsensitive))
            found << text;
    // The returned texts are the originals, with their '&' kept, so the failure output matches
    // what the dialog holds.
    return found;
}

// One message of a compiled Qt catalogue (.qm): its context, source text, disambiguation and
// translations (one, or one per plural form).
struct CatalogueMessage {
    // Context, source and disambiguation stay as the raw bytes of the file, which is the form
    // QCoreApplication::translate takes them in.
    QByteArray context;
    QByteArray source;
    QByteArray disambiguation;
    // Empty when the message's translation field carries the "none" length; otherwise one decoded
    // string per translation field found.
    QStringList translations;
};

// Reads the messages of a .qm file: after the 16-byte signature, blocks of a tag byte and a
// 32-bit big-endian length; in the messages block (0x69) each message is a run of tagged
// fields ended by 1: 3 a translation in UTF-16BE (0xFFFFFFFF for none), 6 the source text,
// 7 the context, 8 the disambiguation.
QList<CatalogueMessage> readCatalogue(const QString& path, QString* error) {
    QFile file(path);
    // On any failure the reader sets `*error` and returns an empty list; callers check the error
    // first.
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": " + file.errorString();
        return {};
    }
    const QByteArray data = file.readAll();
    // Assembles four bytes as a big-endian number, e.g. bytes 00 00 01 02 give 258. With fewer
    // than four bytes left it yields 0xFFFFFFFF, which later bounds checks reject.
    const auto read32 = [&](qsizetype at) {
        return at + 4 <= data.size()
                   ? quint32(quint8(data[at])) << 24 | quint32(quint8(data[at + 1])) << 16 |
                         quint32(quint8(data[at + 2])) << 8 | quint32(quint8(data[at + 3]))
                   : 0xFFFFFFFFu;
    };
    QList<CatalogueMessage> messages;
    // Parsing starts after the 16-byte signature; a block needs at least 5 bytes (tag and length),
    // so a shorter tail is ignored.
    for (qsizetype block = 16; block + 5 <= data.size();) {
        const quint8 blockTag = quint8(data[block]);
        // Here block + 5 <= size, so the length read cannot fall short; `end` is the first byte
        // after this block.
        const qsizetype end = block + 5 + read32(block + 1);
        // A block length reaching past the data aborts the whole read instead of parsing truncated
        // messages.
        if (end > data.size()) {
            *error = QStringLiteral("block past the end at %1").arg(block);
            return {};
        }
        // Only the messages block is parsed; every other block is passed over by the jump to `end`
        // below.
        for (qsizetype at = block + 5; blockTag == 0x69 && at < end;) {
            CatalogueMessage message;
            // Fields are read until the end tag 1; a message whose fields run to the block's end
            // without it is an error.
            for (;;) {
                if (at >= end) {
                    *error = QStringLiteral("message past its block at %1").arg(at);
                    return {};
                }
                const quint8 tag = quint8(data[at++]);
                if (tag == 1)
                    break;
                // Kept signed and 64-bit so `at + length` cannot wrap when the length is the
                // 0xFFFFFFFF sentinel.
                const qint64 length = read32(at);
                at += 4;
                // A translation field with the 0xFFFFFFFF length has no bytes; nothing is added,
                // so the message may end up with no translations.
                if (tag == 3 && length == 0xFFFFFFFF)
                    continue;
                // Any field, including one whose length could not be read in full, must end inside
                // its block.
                if (at + length > end) {
                    *error = QStringLiteral("message past its block at %1").arg(at);
                    return {};
                }
                const QByteArray field = data.mid(at, length);
                at += length;
                if (tag == 3) {
                    // Two bytes make one UTF-16 unit, high byte first: bytes 00 41 give 'A'.
                    // Integer division ignores a trailing odd byte.
                    QString text(field.size() / 2, Qt::Uninitialized);
                    for (qsizetype i = 0; i < text.size(); ++i)
                        text[i] =
                            QChar(quint16(quint8(field[2 * i])) << 8 | quint8(field[2 * i + 1]));
                    message.translations << text;
                } else if (tag == 6) {
                    message.source = field;
                } else if (tag == 7) {
                    message.context = field;
                } else if (tag == 8) {
                    message.disambiguation = field;
                } else {
                    *error = QStringLiteral("unknown tag %1 at %2").arg(tag).arg(at);
                    return {};
                }
            }
            // A message is kept even if some fields are missing; their byte arrays stay empty.
            messages << message;
        }
        // The next block starts right after this one, whether its messages were parsed or it was
        // skipped.
        block = end;
    }
    return messages;
}

} // namespace

// QTEST_MAIN calls the static initMain before it constructs the application, so the variable is
// set before print support looks for a print server.
class TestTranslations : public QObject {
    Q_OBJECT
public:
    // No printer of the machine's own print server: only Qt's PDF printer, whose names are
    // Qt's, shows in the dialogs.
    static void initMain() { qputenv("CUPS_SERVER", "/nonexistent/cups.sock"); }

private slots:
    // Runs once before all tests; dialogs and QCoreApplication::translate then see both
    // catalogues.
    void initTestCase() { installSpanishTranslations(); }

    // Each row names the dialog to open and texts that must appear exactly as given, access-key
    // '&' included.
    void dialogsSpeakSpanish_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("spanish"); // some of what each shows
        // Texts of the options pane are expected here without opening it, because textsOf reaches
        // hidden widgets too.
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
                                              "Encuadernación por el lado corto",
                                              "&Archivo de salida:"};
        // The name starts with "print" too, so it opens the same dialog, and the button is clicked
        // below before texts are collected.
        QTest::newRow("print, options shown")
            << "print options" << QStringList{"&Opciones <<", "Copias", "Páginas"};
        QTest::newRow("page set-up")
            << "page setup" << QStringList{"Papel",    "Orientación", "Márgenes", "Vertical",
                                           "Apaisado", "Aceptar",     "Cancelar"};
        // Many of these come from the preview's toolbar actions rather than from widgets.
        QTest::newRow("print preview")
            << "preview" << QStringList{"Imprimir", "Configuración de página", "Vertical",
                                        "Apaisado", "Página siguiente",        "Ajustar ancho"};
    }
    void dialogsSpeakSpanish() {
        QFETCH(QString, dialog);
        QFETCH(QStringList, spanish);
        QPrinter printer(QPrinter::HighResolution);
        // The unique_ptr owns the dialog and deletes it when the row ends; the dialogs have no
        // parent widget.
        std::unique_ptr<QDialog> shown;
        // startsWith covers both "print" and "print options"; any other name than "page setup"
        // falls to the preview.
        if (dialog.startsWith("print")) {
            auto* print = new QPrintDialog(&printer);
            shown.reset(print);
        } else if (dialog == "page setup") {
            shown = std::make_unique<QPageSetupDialog>(&printer);
        } else {
            shown = std::make_unique<QPrintPreviewDialog>(&printer);
        }
        shown->show();
        // Waiting for exposure lets the dialog finish building and laying out its contents before
        // they are read.
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        // The button is found by its Spanish text, so a missing translation fails at QVERIFY(more)
        // instead of silently skipping the pane.
        if (dialog == "print options") {
            QPushButton* more = nullptr;
            for (QPushButton* button : shown->findChildren<QPushButton*>())
                if (button->text() == "&Opciones >>")
                    more = button;
            QVERIFY(more);
            // Clicking opens the options pane, and the button's text becomes "&Opciones <<", which
            // that row expects.
            QTest::mouseClick(more, Qt::LeftButton);
        }
        const QStringList texts = textsOf(shown.get());
        // Guards against a sweep that found almost nothing and so passes the checks below
        // trivially.
        QVERIFY(texts.size() > 10);
        const QStringList english = englishIn(texts);
        QVERIFY2(english.isEmpty(), qPrintable(english.join("; ")));
        // Compared with an empty list so a failure prints every text holding "fichero".
        QCOMPARE(withFichero(texts), QStringList());
        // Exact equality: "Copias" must be a whole text of some widget, not part of one.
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
        // The click opens the properties dialog modally and blocks; this zero-delay timer fires
        // inside that modal loop, while the properties dialog is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The active modal widget must be a dialog other than the print dialog itself.
            QVERIFY(open && open != &print);
            texts = textsOf(open);
            // Rejecting ends the modal loop, so the click below returns with `texts` already
            // filled through the reference capture.
            open->reject();
        });
        QTest::mouseClick(properties, Qt::LeftButton);
        QVERIFY(texts.size() > 10);
        const QStringList english = englishIn(texts);
        QVERIFY2(english.isEmpty(), qPrintable(english.join("; ")));
        QCOMPARE(withFichero(texts), QStringList());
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
        // The Qt rows give texts from Qt's own catalogue, which takes precedence over ours where
        // both have a message.
        QTest::newRow("Qt's") << "QPrintDialog"
                              << "&Print"
                              << "Im&primir";
        QTest::newRow("Qt's, same word as ours elsewhere") << "QPrintPreviewDialog"
                                                           << "Print"
                                                           << "Imprimir";
        // The "ours" rows give texts only the program's catalogue supplies.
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
        // No installed catalogue has this source in this context, so translate returns the source
        // unchanged.
        QTest::newRow("neither: another context keeps the source") << "QPrintSettingsOutput"
                                                                   << "Advanced"
                                                                   << "Advanced";
    }
    void qtsSpanishFirstOursForTheRest() {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, spanish);
        // No disambiguation and the default count are passed; the UTF-8 temporaries live until the
        // call ends.
        QCOMPARE(
            QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()),
            spanish);
    }

    // Qt's texts that speak of files, in Argentina's words: "archivo", agreeing as "fichero"
    // did, the access key on the same letter of the word.
    void archivoNeverFichero_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("spanish");
        QTest::newRow("file name") << "QFileDialog"
                                   << "File &name:"
                                   << "&Nombre de archivo:";
        QTest::newRow("file type") << "QFileDialog"
                                   << "Files of type:"
                                   << "Tipo de archivo:";
        QTest::newRow("every file") << "QFileDialog"
                                    << "All Files (*)"
                                    << "Todos los archivos (*)";
        QTest::newRow("replace") << "QFileDialog"
                                 << "%1 already exists.\nDo you want to replace it?"
                                 << "El archivo %1 ya existe.\n¿Desea reemplazarlo?";
        QTest::newRow("not found")
            << "QFileDialog"
            << "%1\nFile not found.\nPlease verify the correct file name was given."
            << "%1\nArchivo no encontrado.\nVerifique que el nombre del archivo es correcto.";
        // The access key stays on the letter it marked: "&hidden" gives "arc&hivos".
        QTest::newRow("access key inside the word") << "QFileDialog"
                                                    << "Show &hidden files"
                                                    << "Mostrar los arc&hivos ocultos";
        QTest::newRow("access key on the word") << "QPrintWidget"
                                                << "Output &file:"
                                                << "&Archivo de salida:";
        QTest::newRow("print to a file") << "QPrintDialog"
                                         << "File %1 is not writable.\nPlease choose a "
                                            "different file name."
                                         << "No se puede escribir en el archivo %1.\nElija un "
                                            "nombre de archivo diferente.";
        QTest::newRow("an error") << "QIODevice"
                                  << "Too many open files"
                                  << "Demasiados archivos abiertos simultáneamente";
        QTest::newRow("Qt's, mended") << "QFileDialog"
                                      << "Go to the parent directory"
                                      << "Ir al directorio superior";
        QTest::newRow("no file: as Qt's") << "QFileDialog"
                                          << "New Folder"
                                          << "Nueva carpeta";
    }
    // The same body runs on this function's own rows, since QFETCH reads the data of the test
    // being run.
    void archivoNeverFichero() { qtsSpanishFirstOursForTheRest(); }

    // Every text of Qt's Spanish catalogue, as the program gets it: none says "fichero". The
    // catalogue itself does, so the sweep reaches those texts.
    void noTextOfQtsCatalogueSaysFichero() {
        QString error;
        // Qt's own compiled Spanish catalogue, read straight from Qt's translations directory.
        const QList<CatalogueMessage> messages = readCatalogue(
            QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_es.qm", &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Guards against a reader that stopped early and so checked only a few messages.
        QVERIFY(messages.size() > 1000);
        // Counts messages whose translation in Qt's catalogue says "fichero"; at least 10 are
        // required at the end, so the sweep does cover texts that had to be replaced.
        int spains = 0;
        QStringList found;
        for (const CatalogueMessage& m : messages) {
            if (!withFichero(m.translations).isEmpty())
                ++spains;
            // An empty disambiguation is passed as null, the form messages without one are looked
            // up with.
            const char* disambiguation =
                m.disambiguation.isEmpty() ? nullptr : m.disambiguation.constData();
            QStringList texts;
            // -1 asks for the text without a count; 1 and 2 reach the singular and plural forms of
            // messages that have them.
            for (int n : {-1, 1, 2})
                texts << QCoreApplication::translate(m.context.constData(), m.source.constData(),
                                                     disambiguation, n);
            // Each offending text is recorded with its context and source, so one failure lists
            // them all.
            for (const QString& text : withFichero(texts))
                found << QStringLiteral("%1 \"%2\": %3")
                             .arg(QString::fromUtf8(m.context), QString::fromUtf8(m.source), text);
            // Spain's word gives way to Argentina's, not to the English source.
            if (!withFichero(m.translations).isEmpty())
                QVERIFY2(QString(texts.first())
                             .remove(QLatin1Char('&'))
                             .contains(QLatin1String("archivo"), Qt::CaseInsensitive),
                         qPrintable(texts.first()));
        }
        // At least 10 such messages, so the replacement is actually exercised by this catalogue.
        QVERIFY(spains >= 10);
        QVERIFY2(found.isEmpty(), qPrintable(found.join("\n")));
    }

    // The program's file dialogs (Qt's own, not the desktop's): every text they show, and the
    // question before a save replaces a file, say "archivo".
    void fileDialogsSayArchivo_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save over a file") << true;
    }
    void fileDialogsSayArchivo() {
        QFETCH(bool, save);
        // An empty carta.frd must exist so that saving under that name triggers the replace
        // question.
        QTemporaryDir dir;
        QFile existing(dir.filePath("carta.frd"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QtPrompter prompter;
        Prompter::FileRequest request;
        request.title = save ? "Salvar datos de formulario" : "Levantar datos de formulario";
        // Pairs of name and pattern separated by '|'; the dialog is expected to show the first as
        // "Formularios (documento) (*.frd)".
        request.filter = "Formularios (documento)|*.frd|Cualquiera|*.*";
        request.defaultSuffix = "frd";
        request.fileName = dir.filePath("carta.frd");
        QStringList texts;
        QString question;
        // openFile and saveFile run the file dialog modally; this zero-delay timer fires inside
        // that loop, while the file dialog is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Only Qt's widget-based file dialog has a child with this object name.
            QVERIFY(dialog->findChild<QLineEdit*>("fileNameEdit")); // Qt's own, not the desktop's
            texts = textsOf(dialog);
            // What a screen reader says of its buttons and lists, too.
            for (QWidget* child : dialog->findChildren<QWidget*>())
                texts << child->accessibleName() << child->accessibleDescription();
            // Accessible names and descriptions are often empty, so the blanks are dropped again.
            texts.removeAll(QString());
            if (save) {
                // Armed before Return is pressed: Return on an existing name opens the replace box
                // modally, and this timer runs inside that box's loop, records its text and
                // rejects it, leaving the file dialog open.
                QTimer::singleShot(0, [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    QVERIFY(box);
                    question = box->text();
                    box->reject();
                });
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                name->setText("carta.frd");
                QTest::keyClick(name, Qt::Key_Return);
            }
            // In both rows the file dialog is then cancelled, so no file is chosen.
            dialog->reject();
        });
        // Cancelling means the call gives no file, for both open and save.
        QVERIFY(save ? !prompter.saveFile(nullptr, request) : !prompter.openFile(nullptr, request));
        QVERIFY(texts.size() > 10);
        QCOMPARE(withFichero(texts), QStringList());
        for (const char* expected :
             {"&Nombre de archivo:", "Tipo de archivo:", "Mostrar los arc&hivos ocultos",
              "Ir al directorio superior", "Formularios (documento) (*.frd)"})
            QVERIFY2(texts.contains(expected), expected);
        // Only a save over an existing file asks; the name is filled into Qt's "%1 already exists"
        // text.
        if (save)
            QCOMPARE(question, QString("El archivo carta.frd ya existe.\n¿Desea reemplazarlo?"));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
