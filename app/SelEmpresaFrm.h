#pragma once

#include <QDialog>

class QPushButton;

// "Seleccionar Empresa": which carrier a ".frd" file opened from the desktop belongs to.
class TfrmSelEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelEmpresa(QWidget* parent = nullptr);

    // 0 until a picture is pressed; then 1 Correo Argentino, 2 OCA, 3 Andreani.
    int idemp = 0;

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
};
