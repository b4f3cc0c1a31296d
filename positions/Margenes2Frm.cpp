#include "positions/Margenes2Frm.h"

#include "assets/ImageList.h"
#include "documents/AppError.h"
#include "forms/FormTemplate.h"
#include "forms/TestPage.h"
#include "positions/FieldPositions.h"
#include "positions/PositionGrid.h"
#include "positions/SettingsStore.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Set in pixels rather than points, so the size does not follow the screen's DPI; used for the
// dialog and for each grid's header.
QFont tahoma13() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    return font;
}

// Blocks in exec() until the user closes the box, which has only an OK button; backs the default
// information and error callbacks.
void messageBox(QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    box.exec();
}

} // namespace

TfrmConfigCarta2::TfrmConfigCarta2(SettingsStore& store, TemplateOf templateOf, QWidget* parent)
    : QDialog(parent), m_store(store), m_templateOf(std::move(templateOf)) {
    setObjectName(QStringLiteral("TfrmConfigCarta2"));
    setWindowTitle(QStringLiteral("Configuración de márgenes"));
    setFont(tahoma13());
    setFixedSize(550, 462);
    // Default callbacks; they are public members, so a caller can replace them after construction
    // and before any button is used.
    information = [](const QString& title, const QString& text) {
        messageBox(QMessageBox::Information, title, text);
    };
    error = [](const QString& title, const QString& text) {
        messageBox(QMessageBox::Critical, title, text);
    };
    // Captures this; the callback is a member of the dialog, so it cannot outlive the dialog it
    // captures.
    askShift = [this](double& h, double& v) { return askShiftWithDialog(h, v); };

    PControlEmpresa = new QTabWidget(this);
    PControlEmpresa->setObjectName(QStringLiteral("PControlEmpresa"));
    // Leaves the bottom 36 pixels free for the button box, which sits at y = 462 - 36 + 5 = 431
    // with a height of 26.
    PControlEmpresa->setGeometry(0, 0, 550, 462 - 36);

    // Created without a parent; buildTab reparents each grid into its own page.
    JvDBGrid2 = new QTableView;
    JvDBGrid1 = new QTableView;
    JvDBGrid3 = new QTableView;
    JvDBGrid4 = new QTableView;
    // The index of each entry is its tab index: looks[] below is matched to it by position, i == 0
    // must be the telegram for its labels, and DesplazarTodo, testPageOf and showEvent all use
    // these indices.
    m_tabs = {{DocumentKind::Telegrama, &TbTmpTele, JvDBGrid2},
              {DocumentKind::CartaDocumentoCA, &TbTmp, JvDBGrid1},
              {DocumentKind::CartaDocumentoOCA, &TbTmpOCA, JvDBGrid3},
              {DocumentKind::CartaDocumentoAndreani, &TbAndreani, JvDBGrid4}};
    struct TabLook {
        const char* name;
        const char* caption;
        int icon;
        const char* grid;
        const char* button;
    };
    // The icon value is an index into ImageList's kMenu16 list; the grid and button names go to
    // objectName so that lookups by name still find the widgets.
    const TabLook looks[] = {{"TabSheet5", "Telegrama", 11, "JvDBGrid2", "Button2"},
                             {"TabCartaCA", "Carta Correo Argentino", 12, "JvDBGrid1", "Button1"},
                             {"TabSheet3", "OCA", 14, "JvDBGrid3", "Button3"},
                             {"TabSheet4", "Andreani", 13, "JvDBGrid4", "Button4"}};
    // Filled through buildTab's reference parameter, one reset button per page.
    QPushButton* resets[4] = {};
    QWidget* pages[4] = {};
    for (int i = 0; i < 4; ++i) {
        m_tabs[i].grid->setObjectName(QString::fromLatin1(looks[i].grid));
        // Only the first entry, the telegram, gets telegram-style labels.
        pages[i] = buildTab(m_tabs[i], resets[i], i == 0);
        pages[i]->setObjectName(QString::fromLatin1(looks[i].name));
        resets[i]->setObjectName(QString::fromLatin1(looks[i].button));
        PControlEmpresa->addTab(pages[i], ImageList::icon(ImageList::kMenu16, looks[i].icon),
                                QString::fromUtf8(looks[i].caption));
    }
    // The pages and reset buttons from the loop are copied into the public members under their
    // object names.
    TabSheet5 = pages[0];
    TabCartaCA = pages[1];
    TabSheet3 = pages[2];
    TabSheet4 = pages[3];
    Button2 = resets[0];
    Button1 = resets[1];
    Button3 = resets[2];
    Button4 = resets[3];
    // Button numbers follow the grid names, not the tab order: Button1 restores Correo Argentino
    // in the second tab, and Button2 restores the telegram in the first.
    connect(Button1, &QPushButton::clicked, this, &TfrmConfigCarta2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmConfigCarta2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmConfigCarta2::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TfrmConfigCarta2::Button4Click);

    RzDialogButtons1 = new QDialogButtonBox(this);
    RzDialogButtons1->setObjectName(QStringLiteral("RzDialogButtons1"));
    RzDialogButtons1->setGeometry(8, 462 - 36 + 5, 550 - 16, 26);
    QPushButton* ok =
        RzDialogButtons1->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel =
        RzDialogButtons1->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QPushButton* help =
        RzDialogButtons1->addButton(QStringLiteral("&Ayuda"), QDialogButtonBox::HelpRole);
    for (QPushButton* b : {ok, cancel, help})
        b->setFixedSize(75, 25);
    ok->setObjectName(QStringLiteral("OK"));
    cancel->setObjectName(QStringLiteral("Cancelar"));
    help->setObjectName(QStringLiteral("Ayuda"));
    ok->setDefault(true);
    // OK is not connected to accept(): RzDialogButtons1ClickOk accepts only after the save
    // succeeds. The box's own accepted signal is left unconnected, so the dialog is never accepted
    // twice.
    connect(ok, &QPushButton::clicked, this, &TfrmConfigCarta2::RzDialogButtons1ClickOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &TfrmConfigCarta2::RzDialogButtons1ClickHelp);
}

QWidget* TfrmConfigCarta2::buildTab(const Tab& tab, QPushButton*& reset, bool telegram) {
    auto* page = new QWidget;
    auto* label =
        new QLabel(QStringLiteral("Posición de cada campo, en centímetros: «Izq» desde el "
                                  "borde izquierdo de la hoja y «Tope» desde el borde "
                                  "superior (arriba)."),
                   page);
    label->setObjectName(QStringLiteral("LblPosicion"));
    label->setWordWrap(true);
    label->setGeometry(16, 12, 505, 40);

    // Owned by the dialog rather than the page; it shows tab.table without copying it.
    auto* model = new PositionGridModel(telegram ? PositionGridModel::Labels::Telegrama
                                                 : PositionGridModel::Labels::CartaDocumento,
                                        this);
    model->setSourceModel(tab.table);
    QTableView* grid = tab.grid;
    grid->setParent(page);
    grid->setModel(model);
    // Called only when the table refuses the text. If the text parses as a finite number, the
    // refusal can only be about the page, so the out-of-page message is shown; text such as "abc"
    // gets the "no es un número válido" message instead.
    grid->setItemDelegate(new PositionGridDelegate(
        [this](const QString& text) {
            bool number = false;
            const double cm = FieldPositions::typedNumber(text, &number);
            error(QStringLiteral("Error"),
                  number && std::isfinite(cm)
                      ? FieldPositions::outOfPageMessage(cm)
                      : QStringLiteral("'%1' no es un número válido").arg(text));
        },
        grid));
    grid->setGeometry(16, 56, 505, 289);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setFixedHeight(20);
    grid->horizontalHeader()->setFont(tahoma13());
    // The Campo column is made wide enough for about 40 average characters of the grid's font.
    grid->setColumnWidth(FieldPositionTable::Campo, grid->fontMetrics().averageCharWidth() * 40);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets the user start editing a cell by typing, with no double-click.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);

    auto* shift = new QPushButton(QStringLiteral("Desplazar todo..."), page);
    shift->setObjectName(QStringLiteral("BtnDesplazar"));
    shift->setToolTip(QStringLiteral("Mover todos los campos de este formulario a la vez"));
    shift->setGeometry(16, 351, 150, 25);
    // The lambdas capture the kind and look up its index on each click, so they keep no reference
    // into m_tabs.
    const DocumentKind kind = tab.kind;
    connect(shift, &QPushButton::clicked, this, [this, kind] {
        double horizontal = 0, vertical = 0;
        // Both amounts start at 0. Nothing moves when askShift is empty or returns false.
        if (askShift && askShift(horizontal, vertical))
            for (int i = 0; i < m_tabs.size(); ++i)
                if (m_tabs[i].kind == kind)
                    DesplazarTodo(i, horizontal, vertical);
    });

    auto* testPage = new QPushButton(QStringLiteral("Página de prueba"), page);
    testPage->setObjectName(QStringLiteral("BtnPrueba"));
    testPage->setToolTip(QStringLiteral("Imprimir los campos de este formulario donde están "
                                        "ahora, con una regla, para compararlos con el papel"));
    testPage->setGeometry(172, 351, 110, 25);
    // Nothing happens while showTestPage is unset. Otherwise the open edit is committed first, so
    // the page shows the value still being typed.
    connect(testPage, &QPushButton::clicked, this, [this, kind] {
        for (int i = 0; i < m_tabs.size(); ++i)
            if (m_tabs[i].kind == kind && showTestPage) {
                commitOpenEdits();
                showTestPage(testPageOf(i));
            }
    });

    reset = new QPushButton(QStringLiteral("Restablecer valores predeterminados"), page);
    reset->setGeometry(288, 351, 233, 25);
    return page;
}

// A linear search over the four tabs. The kind must be one of them, since nothing is returned
// after the loop.
const TfrmConfigCarta2::Tab& TfrmConfigCarta2::tab(DocumentKind kind) const {
    for (const Tab& t : m_tabs)
        if (t.kind == kind)
            return t;
    Q_UNREACHABLE();
}

// Fills the tab's table from its template and the store, then puts the grid's current cell on the
// first row and first column.
void TfrmConfigCarta2::load(DocumentKind kind) {
    FieldPositions::LevantaMargenes(m_templateOf(kind), m_store, *tab(kind).table);
    QTableView* grid = tab(kind).grid;
    grid->setCurrentIndex(grid->model()->index(0, 0));
}

void TfrmConfigCarta2::LevantaMargenesTelegrama() {
    load(DocumentKind::Telegrama);
}

void TfrmConfigCarta2::LevantaMargenesCartaCA() {
    load(DocumentKind::CartaDocumentoCA);
}

void TfrmConfigCarta2::LevantaMargenesCartaOCA() {
    load(DocumentKind::CartaDocumentoOCA);
}

void TfrmConfigCarta2::LevantaMargenesCartaAndreani() {
    load(DocumentKind::CartaDocumentoAndreani);
}

void TfrmConfigCarta2::LevantaMargenes() {
    LevantaMargenesCartaCA();
    LevantaMargenesTelegrama();
    LevantaMargenesCartaAndreani();
    LevantaMargenesCartaOCA();
}

// commitData is a protected slot of QAbstractItemView, so it is called through the meta-object. It
// hands the editor's text to the delegate's setModelData. Without this, a value still in an editor
// when OK is clicked would be lost.
void TfrmConfigCarta2::commitOpenEdits() {
    // An edit still open in a grid counts: its editor has the focus inside the grid.
    QWidget* focused = QApplication::focusWidget();
    for (const Tab& t : m_tabs)
        if (focused && t.grid->viewport()->isAncestorOf(focused))
            QMetaObject::invokeMethod(t.grid, "commitData", Q_ARG(QWidget*, focused));
}

// May throw AppError from FieldPositions; RzDialogButtons1ClickOk catches it and keeps the dialog
// open.
void TfrmConfigCarta2::SalvaMargenes() {
    commitOpenEdits();
    FieldPositions::SalvaMargenes(m_store, {{DocumentKind::CartaDocumentoCA, &TbTmp},
                                            {DocumentKind::Telegrama, &TbTmpTele},
                                            {DocumentKind::CartaDocumentoOCA, &TbTmpOCA},
                                            {DocumentKind::CartaDocumentoAndreani, &TbAndreani}});
}

// posicion holds the left (Izq) and ancho the top (Tope), as testPageOf maps them. Example: with a
// horizontal shift of -2, a field at 1.0 would move to -1.0; if isWithinPage(-1.0) is false, an
// error is shown and no row changes. tabIndex must be between 0 and 3.
void TfrmConfigCarta2::DesplazarTodo(int tabIndex, double horizontal, double vertical) {
    FieldPositionTable* table = m_tabs.at(tabIndex).table;
    // All or nothing: a move that would take a field off the page moves none.
    for (const FieldPositionTable::Row& r : table->rows())
        for (const double cm : {r.posicion + horizontal, r.ancho + vertical})
            if (!FieldPositions::isWithinPage(cm)) {
                error(QStringLiteral("Error"), FieldPositions::outOfPageMessage(cm));
                return;
            }
    // The second pass writes through setData, like a typed edit, so the grids repaint from the
    // same path.
    for (int row = 0; row < table->rowCount(); ++row) {
        const FieldPositionTable::Row& r = table->rows().at(row);
        table->setData(table->index(row, FieldPositionTable::Posicion), r.posicion + horizontal,
                       Qt::EditRole);
        table->setData(table->index(row, FieldPositionTable::Ancho), r.ancho + vertical,
                       Qt::EditRole);
    }
}

// Builds the page from a copy of the template, so neither the main window's template nor the store
// changes. Rows whose field is not in the template are skipped, and centimetres are converted to
// the template's units.
FormTemplate TfrmConfigCarta2::testPageOf(int tabIndex) const {
    const Tab& t = m_tabs.at(tabIndex);
    FormTemplate form = m_templateOf(t.kind);
    for (const FieldPositionTable::Row& row : t.table->rows())
        if (FormObject* object = form.find(row.campo)) {
            object->Left = units::fromCentimetres(row.posicion);
            object->Top = units::fromCentimetres(row.ancho);
        }
    return testPageFor(form);
}

// Modal over this dialog; the layout widgets belong to `ask` and go with it. Both fields start at
// 0 formatted in the current locale, for example "0,00" under a Spanish locale. After bad input
// the error is shown and the dialog opens again with the typed text. The out-parameters are
// written on every attempt, so callers should use them only when this returns true.
bool TfrmConfigCarta2::askShiftWithDialog(double& horizontal, double& vertical) {
    QDialog ask(this);
    ask.setObjectName(QStringLiteral("shiftAllDialog"));
    ask.setWindowTitle(QStringLiteral("Desplazar todo"));
    auto* form = new QFormLayout;
    auto* across = new QLineEdit(QLocale().toString(0.0, 'f', 2));
    across->setObjectName(QStringLiteral("EditHorizontal"));
    auto* down = new QLineEdit(QLocale().toString(0.0, 'f', 2));
    down->setObjectName(QStringLiteral("EditVertical"));
    form->addRow(QStringLiteral("Hacia la derecha (cm):"), across);
    form->addRow(QStringLiteral("Hacia abajo (cm):"), down);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    auto* layout = new QVBoxLayout(&ask);
    layout->addWidget(new QLabel(
        QStringLiteral("Mueve todos los campos de este formulario; use números negativos "
                       "para ir hacia la izquierda o hacia arriba.")));
    layout->addLayout(form);
    layout->addWidget(buttons);
    while (ask.exec() == QDialog::Accepted) {
        bool okAcross = false, okDown = false;
        horizontal = FieldPositions::typedNumber(across->text(), &okAcross);
        vertical = FieldPositions::typedNumber(down->text(), &okDown);
        if (okAcross && okDown && std::isfinite(horizontal) && std::isfinite(vertical))
            return true;
        error(QStringLiteral("Error"), QStringLiteral("Escriba dos números, en centímetros."));
    }
    return false;
}

// Restores the defaults into the tab's rows only, as if typed; the stored calibration stays until
// OK.
void TfrmConfigCarta2::restore(DocumentKind kind) {
    // Into the tab's rows only, as if typed: a calibration stays stored until OK.
    FieldPositions::restoreDefaults(kind, *tab(kind).table);
    information(QStringLiteral("Información"),
                QStringLiteral("La tabla muestra ahora los valores predeterminados de este "
                               "formulario. Se guardan solo al pulsar OK; con Cancelar se "
                               "conservan los valores guardados hasta ahora."));
}

// Button1 is Correo Argentino; see the mapping in the constructor.
void TfrmConfigCarta2::Button1Click() {
    restore(DocumentKind::CartaDocumentoCA);
}

void TfrmConfigCarta2::Button2Click() {
    restore(DocumentKind::Telegrama);
}

void TfrmConfigCarta2::Button3Click() {
    restore(DocumentKind::CartaDocumentoOCA);
}

void TfrmConfigCarta2::Button4Click() {
    restore(DocumentKind::CartaDocumentoAndreani);
}

// If the save throws, the error is shown and the dialog stays open with every edit intact, so the
// user can correct it or cancel.
void TfrmConfigCarta2::RzDialogButtons1ClickOk() {
    try {
        SalvaMargenes();
    } catch (const AppError& e) {
        error(QStringLiteral("CORREO - VELDORAN"), e.message());
        return;
    }
    accept();
}

void TfrmConfigCarta2::RzDialogButtons1ClickHelp() {
    information(QStringLiteral("Ayuda"),
                QStringLiteral("Izq (cm): distancia en centímetros desde el borde izquierdo de la "
                               "hoja hasta donde empieza a escribirse el campo.\r\n"
                               "Tope (cm): distancia en centímetros desde el borde superior de la "
                               "hoja (arriba) hasta donde empieza a escribirse el campo.\r\n"
                               "NOTA: Un número menor mueve el texto hacia la izquierda o hacia "
                               "arriba; uno mayor, hacia la derecha o hacia abajo. Se admiten "
                               "números negativos."));
}

// Index 1 in m_tabs is Correo Argentino.
void TfrmConfigCarta2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Every showing opens on the Correo Argentino tab.
    PControlEmpresa->setCurrentIndex(1);
}
