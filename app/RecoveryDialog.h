#pragma once

#include "app/RecoveryStore.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Recuperar documentos": after a start that follows an end without closing, the letters kept
// then, each with its form and the time of its last change. "Recuperar", the default, opens
// them; "Descartar" forgets them. Letters that could not be read are listed apart, each with
// its form and the reason, and the folder they were set aside in; with nothing else to offer,
// "Aceptar" closes the dialog.
class RecoveryDialog : public QDialog {
    Q_OBJECT
public:
    RecoveryDialog(const RecoveryStore::Offer& offer, QWidget* parent = nullptr);

private:
    QLabel* m_explanationLabel = nullptr;
    QListWidget* m_lettersList = nullptr;
    QLabel* m_damagedLabel = nullptr;       // hidden when every letter read
    QListWidget* m_damagedList = nullptr;   // likewise
    QPushButton* m_recoverButton = nullptr; // hidden when no letter read
    QPushButton* m_discardButton = nullptr; // "Aceptar" when no letter read
};
