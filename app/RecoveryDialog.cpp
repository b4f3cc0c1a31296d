#include "RecoveryDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

RecoveryDialog::RecoveryDialog(const QList<RecoveryStore::Entry>& entries, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("RecoveryDialog"));
    setWindowTitle(QStringLiteral("Recuperar documentos"));
    LblExplica = new QLabel(QStringLiteral("El programa no se cerró normalmente la última vez. "
                                           "Estos formularios tenían cambios sin guardar:"),
                            this);
    LblExplica->setObjectName(QStringLiteral("LblExplica"));
    LblExplica->setWordWrap(true);
    LstFormularios = new QListWidget(this);
    LstFormularios->setObjectName(QStringLiteral("LstFormularios"));
    const QLocale spanish(QLocale::Spanish, QLocale::Argentina);
    for (const RecoveryStore::Entry& entry : entries) {
        QString line = QStringLiteral("%1 — último cambio: %2")
                           .arg(kindInfo(entry.kind).tabCaption,
                                spanish.toString(entry.changed.toLocalTime(),
                                                 QStringLiteral("dd/MM/yyyy HH:mm")));
        if (!entry.fileName.isEmpty())
            line += QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(entry.fileName));
        LstFormularios->addItem(line);
    }
    auto* buttons = new QDialogButtonBox(this);
    BtnRecuperar = buttons->addButton(QStringLiteral("&Recuperar"), QDialogButtonBox::AcceptRole);
    BtnRecuperar->setObjectName(QStringLiteral("BtnRecuperar"));
    BtnDescartar = buttons->addButton(QStringLiteral("&Descartar"), QDialogButtonBox::RejectRole);
    BtnDescartar->setObjectName(QStringLiteral("BtnDescartar"));
    BtnRecuperar->setDefault(true);
    BtnRecuperar->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblExplica);
    layout->addWidget(LstFormularios);
    layout->addWidget(buttons);
    resize(520, 260);
}
