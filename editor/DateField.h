#pragma once

#include <QDate>
#include <QLineEdit>

class Document;

// The telegram's date: a date-only entry field that may also hold no date. It shows the
// document's date as dd/MM/yyyy, or nothing; typed text becomes the date when the user leaves
// the field or presses Enter, or when the panel takes it before a save. A drop-down calendar
// in Spanish picks one. Typed text that is no date stays in the field, framed in red with a
// tooltip saying so, while the document holds no date.
class DateField : public QLineEdit {
    Q_OBJECT
public:
    DateField(Document& document, QWidget* parent = nullptr);

    // Takes the typed text as the document's date.
    void commitText();
    // Shows the document's date, dropping any text that was no date.
    void showDocumentDate();
    // True while the field shows typed text that is no date.
    bool holdsInvalidText() const { return m_invalid; }

    // Opens the drop-down calendar under the field.
    void showCalendar();

private:
    void setInvalid(bool invalid);

    Document& m_document;
    bool m_invalid = false;
    bool m_committing = false;
};
