#pragma once

#include "documents/DocumentKind.h"
#include "forms/FormTemplate.h"
#include "positions/FieldPositionTable.h"

#include <QDialog>
#include <functional>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class SettingsStore;

// "Configuración de márgenes": the left and top of every data field of the four forms, one
// tab per form, in centimetres. OK saves all four tables; "Cancelar" discards the edits; a
// tab's "Restablecer valores predeterminados" puts that form's defaults in its grid, as if
// typed, so they too are kept only by OK.
class TfrmConfigCarta2 : public QDialog {
    Q_OBJECT
public:
    // The store the positions live in, and the main window's template of each kind (whose
    // current positions stand in where nothing is stored).
    using TemplateOf = std::function<const FormTemplate&(DocumentKind)>;
    TfrmConfigCarta2(SettingsStore& store, TemplateOf templateOf, QWidget* parent = nullptr);

    // Messages to the user (the program's message boxes; tests put their own).
    std::function<void(const QString& title, const QString& text)> information;
    std::function<void(const QString& title, const QString& text)> error;
    // Shows a calibration test page (the main window's print preview).
    std::function<void(const FormTemplate& page)> showTestPage;
    // Asks the two amounts of "Desplazar todo", in centimetres; false when cancelled.
    std::function<bool(double& horizontal, double& vertical)> askShift;

    // Loading each kind's table from its template and the store.
    void LevantaMargenesTelegrama();
    void LevantaMargenesCartaCA();
    void LevantaMargenesCartaOCA();
    void LevantaMargenesCartaAndreani();
    // All four, in the order the "Fija márgenes" command loads them.
    void LevantaMargenes();
    // Writes every row of the four tables.
    void SalvaMargenes();

    // Moves every row of one tab's table by the same amounts, as if typed.
    void DesplazarTodo(int tab, double horizontal, double vertical);
    // The test page of one tab's form with the positions its table holds now, saved or not.
    FormTemplate testPageOf(int tab) const;

    QTabWidget* PControlEmpresa = nullptr;
    QWidget* TabSheet5 = nullptr; // Telegrama
    QWidget* TabCartaCA = nullptr;
    QWidget* TabSheet3 = nullptr;    // OCA
    QWidget* TabSheet4 = nullptr;    // Andreani
    QTableView* JvDBGrid1 = nullptr; // Correo Argentino
    QTableView* JvDBGrid2 = nullptr; // telegram
    QTableView* JvDBGrid3 = nullptr; // OCA
    QTableView* JvDBGrid4 = nullptr; // Andreani
    QPushButton* Button1 = nullptr;  // restore Correo Argentino
    QPushButton* Button2 = nullptr;  // restore the telegram
    QPushButton* Button3 = nullptr;  // restore OCA
    QPushButton* Button4 = nullptr;  // restore Andreani
    QDialogButtonBox* RzDialogButtons1 = nullptr;
    FieldPositionTable TbTmp;     // Correo Argentino
    FieldPositionTable TbTmpTele; // telegram
    FieldPositionTable TbTmpOCA;
    FieldPositionTable TbAndreani;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void RzDialogButtons1ClickOk();
    void RzDialogButtons1ClickHelp();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Tab {
        DocumentKind kind;
        FieldPositionTable* table;
        QTableView* grid;
    };
    QWidget* buildTab(const Tab& tab, QPushButton*& reset, bool telegram);
    void restore(DocumentKind kind);
    void commitOpenEdits();
    void load(DocumentKind kind);
    const Tab& tab(DocumentKind kind) const;
    bool askShiftWithDialog(double& horizontal, double& vertical);

    SettingsStore& m_store;
    TemplateOf m_templateOf;
    QList<Tab> m_tabs; // in tab order: telegram, Correo Argentino, OCA, Andreani
};
