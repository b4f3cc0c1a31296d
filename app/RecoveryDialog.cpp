/*
 * Builds the recovery prompt from a RecoveryStore::Offer in a single pass: a list of the letters
 * that could be read, a second list of the damaged copies with a label above it, and the buttons,
 * hiding whichever part the offer leaves empty. The dialog keeps no link to the offer once built,
 * and the caller reads only its result: Accepted for Recuperar, Rejected for Descartar or Aceptar.
 * The explanation's wording, the reject button's caption, Recuperar's visibility and the default
 * button all follow from whether offer.letters is empty.
 */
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
    m_explanationLabel =
        new QLabel(letters ? QStringLiteral("El programa no se cerró normalmente la "
                                            "última vez. Estos formularios tenían "
                                            "cambios sin guardar:")
                           : QStringLiteral("El programa no se cerró normalmente la "
                                            "última vez."),
                   this);
    m_explanationLabel->setObjectName(QStringLiteral("explanationLabel"));
    m_explanationLabel->setWordWrap(true);
    m_lettersList = new QListWidget(this);
    m_lettersList->setObjectName(QStringLiteral("lettersList"));
    // toLocalTime turns the stored time into the machine's zone first; the fixed pattern puts the
    // day before the month and uses a 24-hour clock, whatever the system locale.
    const QLocale spanish(QLocale::Spanish, QLocale::Argentina);
    for (const RecoveryStore::Entry& entry : offer.letters) {
        QString line = QStringLiteral("%1 — último cambio: %2")
                           .arg(kindInfo(entry.kind).tabCaption,
                                spanish.toString(entry.changed.toLocalTime(),
                                                 QStringLiteral("dd/MM/yyyy HH:mm")));
        // A letter that had no file of its own shows only its form and the time of its last
        // change.
        if (!entry.fileName.isEmpty())
            line += QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(entry.fileName));
        m_lettersList->addItem(line);
    }
    m_lettersList->setVisible(letters);

    // Each letter that could not be read: its form and why, and where it is now.
    m_damagedLabel = new QLabel(this);
    m_damagedLabel->setObjectName(QStringLiteral("damagedLabel"));
    m_damagedLabel->setWordWrap(true);
    // Plain text, so a folder or file name that holds characters such as < is shown as written
    // instead of being taken for markup.
    m_damagedLabel->setTextFormat(Qt::PlainText);
    m_damagedList = new QListWidget(this);
    m_damagedList->setObjectName(QStringLiteral("damagedList"));
    for (const RecoveryStore::Damaged& damaged : offer.damaged) {
        QString line =
            QStringLiteral("%1: %2").arg(kindInfo(damaged.kind).tabCaption, damaged.reason);
        // One that could not be moved says where it stayed.
        if (offer.damagedFolder.isEmpty() ||
            !damaged.path.startsWith(offer.damagedFolder + QLatin1Char('/')))
            line += QStringLiteral(" (quedó en «%1»)").arg(QDir::toNativeSeparators(damaged.path));
        m_damagedList->addItem(line);
    }
    m_damagedLabel->setText(
        offer.damagedFolder.isEmpty()
            ? QStringLiteral("Estas copias no se pudieron leer; no se borraron:")
            : QStringLiteral("Estas copias no se pudieron leer; se apartaron, sin borrarlas, en "
                             "«%1»:")
                  .arg(QDir::toNativeSeparators(offer.damagedFolder)));
    // With no damaged copies both the label and its list are hidden, so the dialog shows only the
    // letters.
    m_damagedLabel->setVisible(!offer.damaged.isEmpty());
    m_damagedList->setVisible(!offer.damaged.isEmpty());

    auto* buttons = new QDialogButtonBox(this);
    m_recoverButton =
        buttons->addButton(QStringLiteral("&Recuperar"), QDialogButtonBox::AcceptRole);
    m_recoverButton->setObjectName(QStringLiteral("recoverButton"));
    // Recuperar exists even without letters but is hidden, so the only visible button is the
    // reject one, captioned Aceptar; it and Escape both reject, and the caller then discards what
    // was claimed.
    m_discardButton =
        buttons->addButton(letters ? QStringLiteral("&Descartar") : QStringLiteral("&Aceptar"),
                           QDialogButtonBox::RejectRole);
    m_discardButton->setObjectName(QStringLiteral("discardButton"));
    m_recoverButton->setVisible(letters);
    // The visible button gets the default and the first focus, so Enter presses Recuperar when
    // there are letters and Aceptar when there are none.
    QPushButton* byDefault = letters ? m_recoverButton : m_discardButton;
    byDefault->setDefault(true);
    byDefault->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_explanationLabel);
    layout->addWidget(m_lettersList);
    layout->addWidget(m_damagedLabel);
    layout->addWidget(m_damagedList);
    layout->addWidget(buttons);
    // The width is 560 either way; the height grows from 260 to 380 pixels only when the damaged
    // list is shown.
    resize(560, offer.damaged.isEmpty() ? 260 : 380);
}
