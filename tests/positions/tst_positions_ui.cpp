// The position dialog through its real widgets, offscreen, with a store in a scratch file
// and the messages caught.
#include "documents/Fonts.h"
#include "forms/FormTemplate.h"
#include "forms/Units.h"
#include "positions/FieldPositions.h"
#include "positions/Margenes2Frm.h"
#include "positions/SettingsStore.h"
#include <QList>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <bit>
#include <cmath>
#include <map>
#include <memory>

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString file = dir.filePath("VELDORAN.conf");
    SettingsStore store{file};
    std::map<DocumentKind, FormTemplate> forms;
    QStringList messages;
    std::unique_ptr<TfrmConfigCarta2> dialog;

    Fixture() {
        for (DocumentKind kind : kAllKinds)
            forms.emplace(kind, FormTemplate::forKind(kind));
        dialog = std::make_unique<TfrmConfigCarta2>(
            store, [this](DocumentKind kind) -> const FormTemplate& { return forms.at(kind); });
        dialog->information = [this](const QString& t, const QString& m) {
            messages << "information|" + t + "|" + m;
        };
        dialog->error = [this](const QString& t, const QString& m) {
            messages << "error|" + t + "|" + m;
        };
        dialog->LevantaMargenes();
    }
    void show() {
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    }
    int storedValues() { return QSettings(file, QSettings::IniFormat).allKeys().size(); }
    // The row of a field in a grid (rows are sorted by the stored name).
    static int rowOf(QTableView* grid, const QString& campo) {
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (grid->model()->index(row, 0).data(Qt::EditRole).toString() == campo)
                return row;
        return -1;
    }
    // Types into a cell of the real grid and presses Enter.
    static void type(QTableView* grid, const QString& campo, int column, const QString& text,
                     bool finish = true) {
        const QModelIndex cell = grid->model()->index(rowOf(grid, campo), column);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        if (!editor)
            editor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        if (!finish)
            return;
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid commits a finished edit from its event loop.
        QCoreApplication::processEvents();
    }
};

QString shown(QTableView* grid, const QString& campo, int column) {
    return grid->model()->index(Fixture::rowOf(grid, campo), column).data().toString();
}

// A calibration as a user leaves it: every field of every form stored one centimetre to the
// right of where the form puts it.
void storeCalibration(Fixture& f) {
    for (DocumentKind kind : kAllKinds) {
        const FormTemplate design = FormTemplate::forKind(kind);
        for (const FormObject& object : design.objects())
            if (FieldPositions::isPositioned(object)) {
                f.store.WriteFloat(FieldPositions::leftKeyPath(kind, object.Name),
                                   object.Left + units::fromCentimetres(1));
                f.store.WriteFloat(FieldPositions::topKeyPath(kind, object.Name), object.Top);
            }
    }
    f.store.Flush();
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPositionsUi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerFormFonts(); }
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void looksAsDesigned() {
        Fixture f;
        f.show();
        TfrmConfigCarta2& d = *f.dialog;
        QCOMPARE(d.windowTitle(), QString("Configuración de márgenes"));
        QCOMPARE(d.size(), QSize(550, 462));
        QCOMPARE(d.minimumSize(), d.maximumSize()); // not resizable
        QStringList tabs;
        for (int i = 0; i < d.PControlEmpresa->count(); ++i) {
            tabs << d.PControlEmpresa->tabText(i);
            QVERIFY(!d.PControlEmpresa->tabIcon(i).isNull());
        }
        QCOMPARE(tabs, (QStringList{"Telegrama", "Carta Correo Argentino", "OCA", "Andreani"}));
        QCOMPARE(d.JvDBGrid1->geometry(), QRect(16, 56, 505, 289));
        QCOMPARE(d.Button4->geometry(), QRect(288, 351, 233, 25));
        QCOMPARE(d.Button4->text(), QString("Restablecer valores predeterminados"));
        QCOMPARE(d.JvDBGrid2->verticalHeader()->defaultSectionSize(), 20);
        QStringList titles;
        for (int c = 0; c < 3; ++c)
            titles << d.JvDBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"Campo", "Izq (cm)", "Tope (cm)"}));
        QStringList buttons;
        for (QAbstractButton* b : d.RzDialogButtons1->buttons())
            buttons << b->text() + QString("%1x%2").arg(b->width()).arg(b->height());
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"&Ayuda75x25", "Cancelar75x25", "OK75x25"}));
    }

    // Each tab's heading says what the grid holds: centimetres, the left from the left edge and
    // the top from the top edge; nothing of millimetres or of a width. It shows whole.
    void headingSpeaksOfCentimetresLeftAndTop() {
        Fixture f;
        f.show();
        for (QWidget* page : {f.dialog->TabSheet5, f.dialog->TabCartaCA, f.dialog->TabSheet3,
                              f.dialog->TabSheet4}) {
            f.dialog->PControlEmpresa->setCurrentWidget(page);
            auto* heading = page->findChild<QLabel*>("LblPosicion");
            QVERIFY(heading);
            const QString text = heading->text();
            QCOMPARE(text, QString("Posición de cada campo, en centímetros: «Izq» desde el borde "
                                   "izquierdo de la hoja y «Tope» desde el borde superior "
                                   "(arriba)."));
            QVERIFY(heading->isVisible());
            const QRect needed = heading->fontMetrics().boundingRect(
                QRect(0, 0, heading->width(), 1000), Qt::TextWordWrap, text);
            QVERIFY2(needed.height() <= heading->height() && needed.width() <= heading->width(),
                     qPrintable(QString("%1x%2").arg(needed.width()).arg(needed.height())));
            QVERIFY(!heading->geometry().intersects(f.dialog->JvDBGrid1->geometry()));
        }
    }

    void opensOnTheCorreoArgentinoTabEveryTime() {
        Fixture f;
        f.show();
        QCOMPARE(f.dialog->PControlEmpresa->currentWidget(), f.dialog->TabCartaCA);
        f.dialog->PControlEmpresa->setCurrentIndex(0);
        f.dialog->hide();
        f.show();
        QCOMPARE(f.dialog->PControlEmpresa->currentWidget(), f.dialog->TabCartaCA);
    }

    void namesShowAsLabels_data() {
        QTest::addColumn<bool>("telegram");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("label");
        QTest::newRow("DestCodigoB") << false << "DestCodigoB"
                                     << "Abajo Destinatario Cód Postal ";
        QTest::newRow("RemitenteT") << false << "RemitenteT"
                                    << "Arriba Remitente ";
        QTest::newRow("DestinatarioB") << false << "DestinatarioB"
                                       << "Abajo Destinatario ";
        QTest::newRow("RemProvinciaT") << false << "RemProvinciaT"
                                       << "Arriba Remitente Provincia ";
        QTest::newRow("DestCodPostal") << true << "DestCodPostal"
                                       << "Destinatario Cód. Postal ";
        QTest::newRow("REmDNI") << true << "REmDNI"
                                << "Remitente DNI";
        QTest::newRow("RemCodPostal") << true << "RemCodPostal"
                                      << "Remitente Cód. Postal ";
        QTest::newRow("DestNombre") << true << "DestNombre"
                                    << "Destinatario Nombre";
    }
    void namesShowAsLabels() {
        QFETCH(bool, telegram);
        QFETCH(QString, campo);
        QFETCH(QString, label);
        Fixture f;
        QTableView* grid = telegram ? f.dialog->JvDBGrid2 : f.dialog->JvDBGrid4;
        QCOMPARE(shown(grid, campo, 0), label);
        // Editing sees the stored name.
        QCOMPARE(grid->model()->index(Fixture::rowOf(grid, campo), 0).data(Qt::EditRole).toString(),
                 campo);
    }

    void cellColours_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("sender, lower") << "RemitenteB" << QColor(0, 0, 255);
        QTest::newRow("sender, upper") << "RemCodigoT" << QColor(0, 128, 0);
        QTest::newRow("recipient, lower") << "DestProvinciaB" << QColor(128, 0, 0);
        QTest::newRow("recipient, upper") << "DestinatarioT" << QColor(0, 0, 0);
    }
    void cellColours() {
        QFETCH(QString, campo);
        QFETCH(QColor, colour);
        Fixture f;
        QTableView* grid = f.dialog->JvDBGrid1;
        const int row = Fixture::rowOf(grid, campo);
        const QModelIndex name = grid->model()->index(row, 0);
        QCOMPARE(name.data(Qt::ForegroundRole).value<QColor>(), colour);
        QCOMPARE(name.data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
        // Numbers are black; every second row is pale green.
        const QModelIndex left = grid->model()->index(row, 1);
        QCOMPARE(left.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
        if (row % 2 == 1)
            QCOMPARE(left.data(Qt::BackgroundRole).value<QColor>(), QColor(189, 244, 203));
        else
            QVERIFY(!left.data(Qt::BackgroundRole).isValid());
        // The telegram's names are all black, REmDNI included.
        QTableView* tele = f.dialog->JvDBGrid2;
        QCOMPARE(tele->model()
                     ->index(Fixture::rowOf(tele, "REmDNI"), 0)
                     .data(Qt::ForegroundRole)
                     .value<QColor>(),
                 QColor(0, 0, 0));
    }

    // Typed in the grid in an Argentine locale, stored in report units by OK.
    void typingAndOk() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        Fixture f;
        f.show();
        QTableView* grid = f.dialog->JvDBGrid1;
        QCOMPARE(shown(grid, "RemitenteT", 1), QString("2,50"));
        // Both editors show the value as the grid does.
        const int row = Fixture::rowOf(grid, "RemCodigoT");
        QCOMPARE(grid->model()->index(row, 2).data(Qt::EditRole).toString(), QString("5,75"));
        QCOMPARE(grid->model()->index(row, 1).data(Qt::EditRole).toString(), QString("2,50"));
        Fixture::type(grid, "RemitenteT", 1, "3,25");
        QCOMPARE(shown(grid, "RemitenteT", 1), QString("3,25"));
        Fixture::type(grid, "RemitenteT", 2, "tres");
        QCOMPARE(shown(grid, "RemitenteT", 2), QString("4,00")); // refused, unchanged
        QCOMPARE(f.messages, QStringList{"error|Error|'tres' no es un número válido"});
        // A number off the page: the message says why, and the value stays.
        f.messages.clear();
        Fixture::type(grid, "RemitenteT", 2, "75");
        QCOMPARE(shown(grid, "RemitenteT", 2), QString("4,00"));
        QCOMPARE(f.messages, QStringList{"error|Error|La posición 75 cm está fuera de la página: "
                                         "se admite de -30 a 60 cm."});
        // Left open in its cell when OK is pressed: it counts.
        Fixture::type(grid, "DestinatarioB", 2, "-0,5", false);
        QPushButton* ok = f.dialog->findChild<QPushButton*>("OK");
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.storedValues(), 146); // every row of every form, the Andreani tab unvisited
        QCOMPARE(f.store.ReadFloat("Telegrama\\CartaDocumentoCA\\RemitenteT_izq", 0),
                 units::fromCentimetres(3.25));
        QCOMPARE(f.store.ReadFloat("Telegrama\\CartaDocumentoCA\\DestinatarioB_tope", 0),
                 units::fromCentimetres(-0.5));
    }

    // In an Argentine locale the point groups thousands, but a point followed by anything
    // other than exactly three digits cannot: it is read as the decimal comma. Typed into the
    // real cell editor of the left of "RemitenteT" (2,50 cm).
    void pointAsDecimalInArgentina_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("centimetres"); // NaN: refused, 2,50 stays
        QTest::addColumn<QString>("message");
        const double refused = std::nan("");
        const QString offPage = "error|Error|La posición %1 cm está fuera de la página: se "
                                "admite de -30 a 60 cm.";
        QTest::newRow("4.2") << "4.2" << 4.2 << "";
        QTest::newRow("4,2") << "4,2" << 4.2 << "";
        QTest::newRow("4.25") << "4.25" << 4.25 << "";
        QTest::newRow("12.3456") << "12.3456" << 12.3456 << "";
        QTest::newRow("-0.5") << "-0.5" << -0.5 << "";
        QTest::newRow(".5") << ".5" << 0.5 << "";
        QTest::newRow("7") << "7" << 7.0 << "";
        QTest::newRow("1.234 is thousands") << "1.234" << refused << offPage.arg("1.234");
        QTest::newRow("10.000 is thousands") << "10.000" << refused << offPage.arg("10.000");
        QTest::newRow("1.234,5") << "1.234,5" << refused << offPage.arg("1.234,5");
        QTest::newRow("4.2.1") << "4.2.1" << refused
                               << "error|Error|'4.2.1' no es un número válido";
        QTest::newRow("4,2.5") << "4,2.5" << refused
                               << "error|Error|'4,2.5' no es un número válido";
        QTest::newRow("4.x") << "4.x" << refused << "error|Error|'4.x' no es un número válido";
    }
    void pointAsDecimalInArgentina() {
        QFETCH(QString, typed);
        QFETCH(double, centimetres);
        QFETCH(QString, message);
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        Fixture f;
        f.show();
        QTableView* grid = f.dialog->JvDBGrid1;
        const int row = Fixture::rowOf(grid, "RemitenteT");
        Fixture::type(grid, "RemitenteT", 1, typed);
        const double stored = f.dialog->TbTmp.rows().at(row).posicion;
        if (std::isnan(centimetres)) {
            QCOMPARE(f.messages, QStringList{message});
            QCOMPARE(shown(grid, "RemitenteT", 1), QString("2,50"));
            QVERIFY(std::abs(stored - 2.5) < 1e-9);
        } else {
            QCOMPARE(f.messages, QStringList());
            QCOMPARE(stored, centimetres);
        }
    }

    // A cell's editor opens with the value as the grid shows it, two decimals, whatever digits
    // the stored value has; closed without a change, however it is closed, the cell keeps the
    // stored value to the last bit, in the grid and in the store after OK.
    void unchangedCellKeepsItsStoredValue_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("close");
        for (const auto& [column, name] : {std::pair{1, "Izq"}, std::pair{2, "Tope"}})
            for (const char* close : {"Enter", "Tab", "click elsewhere", "OK", "shown digits"})
                QTest::addRow("%s, %s", name, close) << column << QString(close);
    }
    void unchangedCellKeepsItsStoredValue() {
        QFETCH(int, column);
        QFETCH(QString, close);
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        Fixture f;
        // Report units as an earlier calibration left them: 10,9500008543… cm from the left
        // and 5,7499991… cm from the top.
        const QString left =
            FieldPositions::leftKeyPath(DocumentKind::CartaDocumentoCA, "RemitenteT");
        const QString top =
            FieldPositions::topKeyPath(DocumentKind::CartaDocumentoCA, "RemitenteT");
        f.store.WriteFloat(left, 413.8583);
        f.store.WriteFloat(top, 217.3228);
        f.store.Flush();
        f.dialog->LevantaMargenes();
        f.show();
        QTableView* grid = f.dialog->JvDBGrid1;
        const int row = Fixture::rowOf(grid, "RemitenteT");
        const auto stored = [&] {
            const FieldPositionTable::Row& r = f.dialog->TbTmp.rows().at(row);
            return std::bit_cast<quint64>(column == 1 ? r.posicion : r.ancho);
        };
        const quint64 before = stored();
        const QModelIndex cell = grid->model()->index(row, column);
        QCOMPARE(cell.data().toString(), QString(column == 1 ? "10,95" : "5,75"));

        // A click on the cell, then F2.
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QTest::keyClick(grid, Qt::Key_F2);
        QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && grid->viewport()->isAncestorOf(editor));
        QCOMPARE(editor->text(), cell.data().toString());
        auto* ok = f.dialog->findChild<QPushButton*>("OK");
        if (close == "Enter") {
            QTest::keyClick(editor, Qt::Key_Return);
        } else if (close == "Tab") {
            QTest::keyClick(editor, Qt::Key_Tab);
        } else if (close == "click elsewhere") {
            const QModelIndex other = grid->model()->index(row > 0 ? row - 1 : row + 1, 0);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(other).center());
        } else if (close == "shown digits") {
            // The shown value typed again over the whole text is no change either.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, column == 1 ? "10,95" : "5,75");
            QTest::keyClick(editor, Qt::Key_Return);
        }
        QCoreApplication::processEvents();
        if (close != "OK")
            QVERIFY(!editor || !editor->isVisible()); // closed, and committed
        QCOMPARE(stored(), before);
        QTest::mouseClick(ok, Qt::LeftButton); // in the "OK" row with the editor still open
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.messages, QStringList());
        QCOMPARE(stored(), before);
        QCOMPARE(std::bit_cast<quint64>(f.store.ReadFloat(column == 1 ? left : top, 0)),
                 std::bit_cast<quint64>(column == 1 ? 413.8583 : 217.3228));
    }

    void cancelSavesNothingAndHelpStays() {
        Fixture f;
        f.show();
        f.dialog->TbTmp.setData(f.dialog->TbTmp.index(0, 1), 7.0, Qt::EditRole);
        QTest::mouseClick(f.dialog->findChild<QPushButton*>("Ayuda"), Qt::LeftButton);
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.messages.size(), 1);
        const QStringList help = f.messages[0].split("\r\n");
        QCOMPARE(help.size(), 3);
        QCOMPARE(help[0], QString("information|Ayuda|Izq (cm): distancia en centímetros desde el "
                                  "borde izquierdo de la hoja hasta donde empieza a escribirse "
                                  "el campo."));
        QCOMPARE(help[1], QString("Tope (cm): distancia en centímetros desde el borde superior de "
                                  "la hoja (arriba) hasta donde empieza a escribirse el campo."));
        QCOMPARE(help[2], QString("NOTA: Un número menor mueve el texto hacia la izquierda o hacia "
                                  "arriba; uno mayor, hacia la derecha o hacia abajo. Se admiten "
                                  "números negativos."));
        for (const char* old : {"milímetro", " mm", "Ancho"})
            QVERIFY2(!f.messages[0].contains(old), old);
        QTest::keyClick(f.dialog.get(), Qt::Key_Escape);
        QVERIFY(!f.dialog->isVisible());
        QCOMPARE(f.storedValues(), 0);
        // Reopening rebuilds the tables: the edit is gone.
        f.dialog->LevantaMargenes();
        QVERIFY(f.dialog->TbTmp.rows()[0].posicion != 7.0);
    }

    // A reset puts that form's defaults in its own grid, as if typed: the other tabs keep their
    // edits, and nothing is written before OK.
    void resetShowsTheDefaultsInItsTabOnly() {
        Fixture f;
        f.show();
        f.dialog->TbTmpOCA.setData(f.dialog->TbTmpOCA.index(0, 1), 9.0, Qt::EditRole);
        f.dialog->TbTmpTele.setData(f.dialog->TbTmpTele.index(0, 1), 8.0, Qt::EditRole);
        f.dialog->PControlEmpresa->setCurrentWidget(f.dialog->TabSheet3);
        QTest::mouseClick(f.dialog->Button3, Qt::LeftButton);
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(f.messages[0].startsWith("information|Información|"), qPrintable(f.messages[0]));
        // The message says where the defaults are and what keeps them.
        QVERIFY2(f.messages[0].contains("valores predeterminados") &&
                     f.messages[0].contains("solo al pulsar OK") &&
                     f.messages[0].contains("Cancelar"),
                 qPrintable(f.messages[0]));
        QCOMPARE(shown(f.dialog->JvDBGrid3, "DestCodigoB", 1), QString("11.50"));
        QCOMPARE(shown(f.dialog->JvDBGrid3, "DestCodigoB", 2), QString("11.74"));
        QCOMPARE(f.dialog->TbTmpTele.rows()[0].posicion, 8.0);
        QCOMPARE(f.storedValues(), 0);
    }

    // A calibration stored before the dialog opens survives a reset that is cancelled, however
    // the dialog is closed: the store's file is left byte for byte as it was.
    void resetThenCancelKeepsTheStore_data() {
        QTest::addColumn<int>("close");
        QTest::newRow("Cancelar") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    void resetThenCancelKeepsTheStore() {
        QFETCH(int, close);
        Fixture f;
        storeCalibration(f);
        const QByteArray before = fileBytes(f.file);
        QVERIFY(!before.isEmpty());
        f.dialog->LevantaMargenes();
        f.show();
        for (QPushButton* reset :
             {f.dialog->Button1, f.dialog->Button2, f.dialog->Button3, f.dialog->Button4}) {
            f.dialog->PControlEmpresa->setCurrentWidget(reset->parentWidget());
            QTest::mouseClick(reset, Qt::LeftButton);
        }
        QCOMPARE(f.messages.size(), 4);
        QCOMPARE(shown(f.dialog->JvDBGrid1, "RemitenteT", 1), QString("2.50"));
        if (close == 0)
            QTest::mouseClick(f.dialog->findChild<QPushButton*>("Cancelar"), Qt::LeftButton);
        else if (close == 1)
            QTest::keyClick(f.dialog.get(), Qt::Key_Escape);
        else
            QVERIFY(f.dialog->close());
        QVERIFY(!f.dialog->isVisible());
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
        QCOMPARE(fileBytes(f.file), before);
        // Opened again, the dialog shows the calibration, not the defaults.
        f.dialog->LevantaMargenes();
        QCOMPARE(shown(f.dialog->JvDBGrid1, "RemitenteT", 1), QString("3.50"));
    }

    // Reset and OK: that form's defaults are stored; the other forms keep their stored
    // calibration and the edits typed in their tabs.
    void resetThenOkStoresTheDefaults() {
        Fixture f;
        storeCalibration(f);
        f.dialog->LevantaMargenes();
        f.show();
        Fixture::type(f.dialog->JvDBGrid2, "DestNombre", 1, "2.25");
        f.dialog->PControlEmpresa->setCurrentWidget(f.dialog->TabSheet3);
        QTest::mouseClick(f.dialog->Button3, Qt::LeftButton);
        QTest::mouseClick(f.dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        // OCA: the form's design positions.
        const QString oca = "Telegrama\\CartaDocumentoOCA\\";
        QCOMPARE(f.store.ReadFloat(oca + "DestCodigoB_izq", 0), 434.64566929);
        QCOMPARE(f.store.ReadFloat(oca + "DestCodigoB_tope", 0), 443.71651591);
        QCOMPARE(f.store.ReadFloat(oca + "RemitenteT_izq", 0), 45.35433803);
        QCOMPARE(f.store.ReadFloat(oca + "RemitenteT_tope", 0), 75.59053898);
        QCOMPARE(f.store.ReadFloat(oca + "RemCodigoB_tope", 0), 447.49604591);
        // Correo Argentino and Andreani: the calibration, one centimetre off the design.
        const auto near = [](double units, double centimetres) {
            return std::abs(units - units::fromCentimetres(centimetres)) < 1e-6;
        };
        QVERIFY(near(f.store.ReadFloat("Telegrama\\CartaDocumentoCA\\RemitenteT_izq", 0), 3.50));
        QVERIFY(near(f.store.ReadFloat("Telegrama\\CartaDocumentoAndreani\\DestCodigoB_izq", 0),
                     12.20));
        // The telegram: its calibration, and the edit typed in its tab.
        QVERIFY(near(f.store.ReadFloat("Telegrama\\Telegrama\\DestNombre_izq", 0), 2.25));
        QVERIFY(near(f.store.ReadFloat("Telegrama\\Telegrama\\DestDomicilio_izq", 0), 2.10));
    }

    // "Desplazar todo" moves every row of one tab, as if typed.
    void shiftEveryRowOfOneTab() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        Fixture f;
        f.show();
        const auto before = f.dialog->TbAndreani.rows();
        const auto others = f.dialog->TbTmp.rows();
        f.dialog->askShift = [](double& h, double& v) {
            h = 0.20;
            v = -0.10;
            return true;
        };
        f.dialog->PControlEmpresa->setCurrentWidget(f.dialog->TabSheet4);
        QTest::mouseClick(f.dialog->TabSheet4->findChild<QPushButton*>("BtnDesplazar"),
                          Qt::LeftButton);
        const auto after = f.dialog->TbAndreani.rows();
        QCOMPARE(after.size(), 20);
        for (int i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].posicion, before[i].posicion + 0.20);
            QCOMPARE(after[i].ancho, before[i].ancho - 0.10);
        }
        for (int i = 0; i < others.size(); ++i)
            QCOMPARE(f.dialog->TbTmp.rows()[i].posicion, others[i].posicion);
        QCOMPARE(f.storedValues(), 0); // nothing stored before OK
    }

    // "Página de prueba" shows the tab's form with the positions typed, before OK.
    void testPageUsesTheTypedPositions() {
        Fixture f;
        f.show();
        QList<FormTemplate> shownPages;
        f.dialog->showTestPage = [&](const FormTemplate& page) { shownPages << page; };
        FieldPositionTable& oca = f.dialog->TbTmpOCA;
        const int row = Fixture::rowOf(f.dialog->JvDBGrid3, "RemitenteB");
        QVERIFY(oca.setData(oca.index(row, 1), 2.0, Qt::EditRole));
        f.dialog->PControlEmpresa->setCurrentWidget(f.dialog->TabSheet3);
        QTest::mouseClick(f.dialog->TabSheet3->findChild<QPushButton*>("BtnPrueba"),
                          Qt::LeftButton);
        QCOMPARE(shownPages.size(), 1);
        QCOMPARE(shownPages[0].find(u"RemitenteBCaja")->Left, units::fromCentimetres(2.0));
        QCOMPARE(shownPages[0].find(u"RemitenteB")->text,
                 QString("Remitente · Nombre (copia inferior) (RemitenteB)"));
        QCOMPARE(f.storedValues(), 0); // nothing stored by looking
    }

    // The shift dialog itself: amounts typed in the user's locale, with the decimal comma or a
    // point that cannot group thousands.
    void shiftDialogReadsTheLocale_data() {
        QTest::addColumn<QString>("across");
        QTest::addColumn<QString>("down");
        QTest::newRow("comma") << "0,2"
                               << "-1,5";
        QTest::newRow("point") << "0.2"
                               << "-1.5";
    }
    void shiftDialogReadsTheLocale() {
        QFETCH(QString, across);
        QFETCH(QString, down);
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        Fixture f;
        double h = 0, v = 0;
        QTimer::singleShot(0, [&] {
            auto* ask = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(ask);
            ask->findChild<QLineEdit*>("EditHorizontal")->setText(across);
            ask->findChild<QLineEdit*>("EditVertical")->setText(down);
            ask->accept();
        });
        QVERIFY(f.dialog->askShift(h, v));
        QCOMPARE(h, 0.2);
        QCOMPARE(v, -1.5);
    }
};

QTEST_MAIN(TestPositionsUi)
#include "tst_positions_ui.moc"
