/*
 * Builds the fixed-size carrier choice dialog. It shows three picture buttons side by side.
 * Pressing one stores its carrier's number in idemp and closes the dialog, so the caller reads
 * idemp once the dialog has gone.
 */
#include "app/SelEmpresaFrm.h"

#include "app/PictureButton.h"
#include "assets/ImageList.h"

#include <QLabel>

namespace {

// A carrier's picture, of the 128×128 set: 0 Andreani, 1 Correo Argentino, 2 OCA. The buttons
// take the focus in the order they are made, left to right.
QPushButton* pictureButton(QWidget* parent, const char* name, int left, int picture,
                           const QString& carrier) {
    auto* button = new PictureButton(carrier, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->words()->setObjectName(QStringLiteral("Lbl") + button->objectName());
    // Each button is 145 wide, and their left edges at 24, 175 and 326 are 151 apart, which leaves
    // a 6-pixel gap between buttons and room for the 128 icon.
    button->setGeometry(left, 24, 145, 145);
    button->setIcon(ImageList::icon(ImageList::kPictures128, picture));
    button->setIconSize(QSize(128, 128));
    return button;
}

} // namespace

TfrmSelEmpresa::TfrmSelEmpresa(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmSelEmpresa"));
    setWindowTitle(QStringLiteral("Seleccionar Empresa"));
    setFixedSize(506, 194);
    // The picture index and idemp follow different orders: Correo Argentino is picture 1 and idemp
    // 1, while Andreani is picture 0 but idemp 3.
    Button1 = pictureButton(this, "Button1", 24, 1, QStringLiteral("Correo Argentino"));
    Button2 = pictureButton(this, "Button2", 175, 2, QStringLiteral("OCA"));
    Button3 = pictureButton(this, "Button3", 326, 0, QStringLiteral("Andreani"));
    connect(Button1, &QPushButton::clicked, this, &TfrmSelEmpresa::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmSelEmpresa::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmSelEmpresa::Button3Click);
}

void TfrmSelEmpresa::Button1Click() {
    idemp = 1;
    close();
}

void TfrmSelEmpresa::Button2Click() {
    idemp = 2;
    close();
}

void TfrmSelEmpresa::Button3Click() {
    idemp = 3;
    close();
}
