#include "app/RecoveryDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

RecoveryDialog::RecoveryDialog(const RecoveryStore::Offer& offer, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("RecoveryDialog"));
    setWindowTitle(QStringLiteral("Recuperar documentos"));
    const bool letters = !offer.letters.isEmpty();
    LblExplica = new QLabel(letters ? QStringLiteral("El programa no se cerró normalmente la "
                                                     "última vez. Estos formularios tenían "
                                                     "cambios sin guardar:")
                                    : QStringLiteral("El programa no se cerró normalmente la "
                                                     "última vez."),
                            this);
    LblExplica->setObjectName(QStringLiteral("LblExplica"));
    LblExplica->setWordWrap(true);
    LstFormularios = new QListWidget(this);
    LstFormularios->setObjectName(QStringLiteral("LstFormularios"));
    const QLocale spanish(QLocale::Spanish, QLocale::Argentina);
    for (const RecoveryStore::Entry& entry : offer.letters) {
        QString line = QStringLiteral("%1 — último cambio: %2")
                           .arg(kindInfo(entry.kind).tabCaption,
                                spanish.toString(entry.changed.toLocalTime(),
                                                 QStringLiteral("dd/MM/yyyy HH:mm")));
        if (!entry.fileName.isEmpty())
            line += QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(entry.fileName));
        LstFormularios->addItem(line);
    }
    LstFormularios->setVisible(letters);

    // Each letter that could not be read: its form and why, and where it is now.
    LblDanados = new QLabel(this);
    LblDanados->setObjectName(QStringLiteral("LblDanados"));
    LblDanados->setWordWrap(true);
    LblDanados->setTextFormat(Qt::PlainText);
    LstDanados = new QListWidget(this);
    LstDanados->setObjectName(QStringLiteral("LstDanados"));
    for (const RecoveryStore::Damaged& damaged : offer.damaged) {
        QString line =
            QStringLiteral("%1: %2").arg(kindInfo(damaged.kind).tabCaption, damaged.reason);
        // One that could not be moved says where it stayed.
        if (offer.damagedFolder.isEmpty() ||
            !damaged.path.startsWith(offer.damagedFolder + QLatin1Char('/')))
            line += QStringLiteral(" (quedó en «%1»)").arg(QDir::toNativeSeparators(damaged.path));
        LstDanados->addItem(line);
    }
    LblDanados->setText(
        offer.damagedFolder.isEmpty()
            ? QStringLiteral("Estas copias no se pudieron leer; no se borraron:")
            : QStringLiteral("Estas copias no se pudieron leer; se apartaron, sin borrarlas, en "
                             "«%1»:")
                  .arg(QDir::toNativeSeparators(offer.damagedFolder)));
    LblDanados->setVisible(!offer.damaged.isEmpty());
    LstDanados->setVisible(!offer.damaged.isEmpty());

    auto* buttons = new QDialogButtonBox(this);
    BtnRecuperar = buttons->addButton(QStringLiteral("&Recuperar"), QDialogButtonBox::AcceptRole);
    BtnRecuperar->setObjectName(QStringLiteral("BtnRecuperar"));
    BtnDescartar =
        buttons->addButton(letters ? QStringLiteral("&Descartar") : QStringLiteral("&Aceptar"),
                           QDialogButtonBox::RejectRole);
    BtnDescartar->setObjectName(QStringLiteral("BtnDescartar"));
    BtnRecuperar->setVisible(letters);
    QPushButton* byDefault = letters ? BtnRecuperar : BtnDescartar;
    byDefault->setDefault(true);
    byDefault->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblExplica);
    layout->addWidget(LstFormularios);
    layout->addWidget(LblDanados);
    layout->addWidget(LstDanados);
    layout->addWidget(buttons);
    resize(560, offer.damaged.isEmpty() ? 260 : 380);
}
