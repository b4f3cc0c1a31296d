/*
 * Holds one form's field texts, its date and its rich-text body, and reports each change through
 * signals. Field texts live in a hash keyed by name. The date field is kept apart as a QDate,
 * which text() and setText() convert through formatDate() and parseDate(). A new body is made by
 * newBody(), filled elsewhere, then swapped in by replaceBody().
 */
#include "documents/Document.h"

#include "documents/AppError.h"
#include "documents/Fonts.h"

#include <QRegularExpression>
#include <QTextOption>
#include <utility>

Document::Document(DocumentKind kind, QObject* parent) : QObject(parent), m_kind(kind) {
    // Every field but the date gets an empty entry, so text() and setText() throw for any name
    // outside the kind's field order.
    for (const QString& name : kindInfo().fieldOrder)
        if (name != kDateFieldName)
            m_fields.insert(name, QString());
    m_body = std::make_unique<QTextDocument>();
    m_body->setDefaultFont(bodyFont());
    m_body->setUndoRedoEnabled(true);
}

Document::~Document() = default;

std::unique_ptr<QTextDocument> Document::newBody() const {
    auto body = std::make_unique<QTextDocument>();
    body->setDefaultFont(m_body->defaultFont());
    body->setDefaultTextOption(m_body->defaultTextOption());
    body->setDocumentMargin(m_body->documentMargin());
    body->setIndentWidth(m_body->indentWidth());
    body->setUseDesignMetrics(m_body->useDesignMetrics());
    // Filling this scratch body records no undo steps; replaceBody() turns undo back on with an
    // empty history.
    body->setUndoRedoEnabled(false);
    return body;
}

// The body must not be null. Marking it unmodified makes a freshly loaded body count as unchanged.
void Document::replaceBody(std::unique_ptr<QTextDocument> body) {
    body->setUndoRedoEnabled(true);
    body->setModified(false);
    // The old body goes only after the editor has let go of it.
    std::unique_ptr<QTextDocument> old = std::exchange(m_body, std::move(body));
    emit bodyReplaced();
}

QFont Document::bodyFont() const {
    QFont font(kindInfo().bodyFontFamily);
    font.setPointSize(kindInfo().bodyFontPointSize);
    return withFormHinting(font);
}

QString Document::text(const QString& fieldName) const {
    if (fieldName == kDateFieldName && kindInfo().hasDate())
        return dateText();
    const auto it = m_fields.constFind(fieldName);
    if (it == m_fields.constEnd())
        throw AppError(QStringLiteral("No hallado %1 en %2").arg(fieldName, kindInfo().name));
    return *it;
}

void Document::setText(const QString& fieldName, const QString& value) {
    if (fieldName == kDateFieldName && kindInfo().hasDate()) {
        setDate(parseDate(value));
        return;
    }
    auto it = m_fields.find(fieldName);
    if (it == m_fields.end())
        throw AppError(QStringLiteral("No hallado %1 en %2").arg(fieldName, kindInfo().name));
    // For example "a\r\nb" becomes "a  b", with one space for the CR and one for the LF, and NUL
    // characters are dropped.
    QString line = value;
    // A field is one line; a break would split it into two lines of the document file.
    line.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .remove(QChar(0));
    // Writing a leader's unchanged text returns here, so it neither signals nor overwrites a lower
    // copy that was edited on its own.
    if (*it == line)
        return;
    *it = line;
    emit fieldChanged(fieldName, line);
    // The lower copy follows every change of its leading field, whatever caused it.
    const FieldInfo* field = kindInfo().field(fieldName);
    // The lower copy goes through this same method and emits its own fieldChanged; the chain stops
    // at a field whose leads is empty.
    if (field && !field->leads.isEmpty())
        setText(field->leads, line);
}

void Document::setDate(QDate date) {
    if (!kindInfo().hasDate())
        throw AppError(QStringLiteral("No hallado %1 en %2").arg(kDateFieldName, kindInfo().name));
    // An invalid date is stored as the null QDate, so "no date" has one value for the equality
    // check below.
    if (!date.isValid())
        date = QDate();
    if (date == m_date)
        return;
    m_date = date;
    emit dateChanged(m_date);
}

QLocale Document::dateLocale() {
    return QLocale(QLocale::Spanish, QLocale::Argentina);
}

QString Document::formatDate(QDate date) {
    return date.isValid() ? dateLocale().toString(date, QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate Document::parseDate(const QString& text) {
    const QString trimmed = text.trimmed();
    // Day, month and year, each of digits only: d/M/yy, d/M/yyyy, dd/MM/yyyy.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{2}|[0-9]{4})$"));
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (!match.hasMatch())
        return QDate();
    // For example "5/3/24" gives 2024-03-05, and "1/1/99" gives 2099, not 1999.
    int year = match.captured(3).toInt();
    if (match.captured(3).size() == 2)
        year += 2000;
    // A match with impossible numbers, such as "31/2/2024", yields an invalid QDate, which
    // setDate() then stores as no date.
    return QDate(year, match.captured(2).toInt(), match.captured(1).toInt());
}
