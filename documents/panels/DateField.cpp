/*
 * Binds a line edit to a Document's date, both ways. Typed text goes to the document through
 * setText under kDateFieldName when editing finishes, and the field then shows the document's date
 * text again. Dates picked in the popup calendar go in through setDate. The dateChanged signal
 * keeps the field in step with changes made elsewhere.
 */
#include "DateField.h"

#include "Document.h"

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
    connect(&m_document, &Document::dateChanged, this, &DateField::showDocumentDate);
    // Fills the field with the document's current date before any edit.
    showDocumentDate();
}

void DateField::commitText() {
    m_document.setText(kDateFieldName, text());
    // Text that is no date leaves no date; show what the field now holds.
    showDocumentDate();
}

void DateField::showDocumentDate() {
    const QString shown = m_document.dateText();
    // Calling setText only on a difference leaves the cursor alone when the text already matches.
    if (text() != shown)
        setText(shown);
}

void DateField::showCalendar() {
    auto* popup = new QWidget(this, Qt::Popup);
    // The popup deletes itself when closed, so each call builds a fresh one.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* calendar = new QCalendarWidget(popup);
    calendar->setObjectName(QStringLiteral("Calendar"));
    calendar->setLocale(m_document.locale());
    // With no valid document date, the calendar opens on today.
    calendar->setSelectedDate(m_document.date().isValid() ? m_document.date()
                                                          : QDate::currentDate());
    layout->addWidget(calendar);
    connect(calendar, &QCalendarWidget::clicked, this, [this, popup](QDate date) {
        m_document.setDate(date);
        popup->close();
    });
    // The activated signal covers Enter and double-click; both paths set the date and close the
    // popup.
    connect(calendar, &QCalendarWidget::activated, this, [this, popup](QDate date) {
        m_document.setDate(date);
        popup->close();
    });
    // A popup is top-level, so it is placed at the field's bottom-left corner in global
    // coordinates.
    popup->move(mapToGlobal(rect().bottomLeft()));
    popup->show();
    calendar->setFocus();
}
