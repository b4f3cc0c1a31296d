#pragma once

#include <QDate>
#include <QLineEdit>

class Document;

// The telegram's date: a date-only entry field that may also hold no date. It shows the
// document's date in the user's short date format, or nothing; typed text becomes the date
// when the user leaves the field or presses Enter, and a drop-down calendar picks one.
class DateField : public QLineEdit {
    Q_OBJECT
public:
    DateField(Document& document, QWidget* parent = nullptr);

    // Opens the drop-down calendar under the field.
    void showCalendar();

private:
    void commitText();
    void showDocumentDate();

    Document& m_document;
};
