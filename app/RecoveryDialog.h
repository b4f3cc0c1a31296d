#pragma once

#include "RecoveryStore.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Recuperar documentos": after a start that follows an end without closing, the letters kept
// then, each with its form and the time of its last change. "Recuperar", the default, opens
// them; "Descartar" forgets them.
class RecoveryDialog : public QDialog {
    Q_OBJECT
public:
    RecoveryDialog(const QList<RecoveryStore::Entry>& entries, QWidget* parent = nullptr);

    QLabel* LblExplica = nullptr;
    QListWidget* LstFormularios = nullptr;
    QPushButton* BtnRecuperar = nullptr;
    QPushButton* BtnDescartar = nullptr;
};
