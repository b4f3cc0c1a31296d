/*
 * A date entry line edit bound to a Document. It shows the document's date text, writes typed text
 * back through Document::parseDate when editing finishes, and offers a calendar popup that sets
 * the date directly. The document's dateChanged signal refreshes the field, except during
 * commitText. There the m_committing flag keeps text that is no date on screen, so it can be
 * framed in red instead of being wiped.
 */
#include "editor/DateField.h"

#include "documents/Document.h"

#include <QAction>
#include <QCalendarWidget>
#include <QStyle>
#include <QVBoxLayout>

DateField::DateField(Document& document, QWidget* parent)
    : QLineEdit(parent), m_document(document) {
    QAction* dropDown =
        addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    dropDown->setToolTip(QStringLiteral("Calendario"));
    connect(dropDown, &QAction::triggered, this, &DateField::showCalendar);
    connect(this, &QLineEdit::editingFinished, this, &DateField::commitText);
    connect(&m_document, &Document::dateChanged, this, [this] {
        if (!m_committing)
            showDocumentDate();
    });
    showDocumentDate();
}

void DateField::commitText() {
    const QString typed = text();
    const QDate date = Document::parseDate(typed);
    // Raised around setDate so that a dateChanged emitted during it does not replace the typed
    // text.
    m_committing = true;
    m_document.setDate(date);
    m_committing = false;
    // A blank field means no date and is not an error. Text that parses is rewritten in the
    // document's own form.
    if (date.isValid() || typed.trimmed().isEmpty())
        showDocumentDate(); // written the one way the file stores it
    else
        setInvalid(true);
}

void DateField::showDocumentDate() {
    setInvalid(false);
    const QString shown = m_document.dateText();
    if (text() != shown)
        setText(shown);
}

void DateField::setInvalid(bool invalid) {
    // Only a change of state touches the style sheet and the tooltip.
    if (invalid == m_invalid)
        return;
    m_invalid = invalid;
    if (invalid) {
        setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid rgb(200, 0, 0); }"));
        setToolTip(QStringLiteral("No es una fecha válida (dd/mm/aaaa): el telegrama queda sin "
                                  "fecha."));
    } else {
        setStyleSheet(QString());
        setToolTip(QString());
    }
}

void DateField::showCalendar() {
    // A Qt::Popup window closes on a click outside it, and WA_DeleteOnClose then deletes it, so
    // each call builds a fresh calendar.
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* calendar = new QCalendarWidget(popup);
    calendar->setObjectName(QStringLiteral("Calendar"));
    calendar->setLocale(Document::dateLocale());
    // With no date set, the calendar opens on today.
    calendar->setSelectedDate(m_document.date().isValid() ? m_document.date()
                                                          : QDate::currentDate());
    layout->addWidget(calendar);
    auto pick = [this, popup](QDate date) {
        m_document.setDate(date);
        showDocumentDate();
        popup->close();
    };
    // Both a click and an activation (Enter or a double-click) choose the date and close the
    // popup.
    connect(calendar, &QCalendarWidget::clicked, this, pick);
    connect(calendar, &QCalendarWidget::activated, this, pick);
    // Placed at the field's lower-left corner in screen coordinates.
    popup->move(mapToGlobal(rect().bottomLeft()));
    popup->show();
    calendar->setFocus();
}
