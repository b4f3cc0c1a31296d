#pragma once

#include "documents/DocumentKind.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QTextDocument>
#include <memory>

// One filled-in form: its kind, the text of each field, the telegram's date and the letter
// body. No widgets: the editor panels bind their controls to it, and the command line and the
// file code use it directly.
class Document : public QObject {
    Q_OBJECT
public:
    explicit Document(DocumentKind kind, QObject* parent = nullptr);
    ~Document() override;

    DocumentKind kind() const { return m_kind; }
    const KindInfo& kindInfo() const { return ::kindInfo(m_kind); }
    const QStringList& fieldOrder() const { return kindInfo().fieldOrder; }

    // The text of a field by name; for the date field, the text the date field shows.
    QString text(const QString& fieldName) const;
    // Sets a field's text; a leading field also sets the field it leads. A field holds one
    // line, so line breaks become spaces. Writing the date field parses the text as a date.
    void setText(const QString& fieldName, const QString& text);

    // The telegram's date, or a null QDate when it holds none.
    QDate date() const { return m_date; }
    void setDate(QDate date);
    // The date as the date field shows it and the file stores it: dd/MM/yyyy, or empty.
    QString dateText() const { return formatDate(m_date); }

    // Dates follow Spanish (Argentina) conventions whatever the machine's locale, so a file
    // means the same day everywhere: written dd/MM/yyyy; read as d/M/yyyy or d/M/yy (day
    // first, a two-digit year taken as 20yy). A null QDate for text that is no date.
    static QLocale dateLocale();
    static QString formatDate(QDate date);
    static QDate parseDate(const QString& text);

    QTextDocument* body() { return m_body.get(); }
    const QTextDocument* body() const { return m_body.get(); }
    // Puts a whole new body in place of the current one, as loading a file does: the file is
    // read once, into a document no editor shows, and only a complete reading replaces the
    // body. The new body takes the current one's settings (font, wrapping, margins) and an
    // empty undo history; bodyReplaced() tells the editor to show it.
    void replaceBody(std::unique_ptr<QTextDocument> body);
    // A document set up as the body is, for reading a new body into.
    std::unique_ptr<QTextDocument> newBody() const;
    // The kind's default body font, which text typed into an empty body takes.
    QFont bodyFont() const;

signals:
    void fieldChanged(const QString& fieldName, const QString& text);
    void dateChanged(QDate date);
    void bodyReplaced();

private:
    DocumentKind m_kind;
    QHash<QString, QString> m_fields;
    QDate m_date;
    std::unique_ptr<QTextDocument> m_body;
};
