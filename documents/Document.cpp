#include "Document.h"

#include "AppError.h"

#include <QRegularExpression>

Document::Document(DocumentKind kind, QObject* parent) : QObject(parent), m_kind(kind) {
    for (const QString& name : kindInfo().fieldOrder)
        if (name != kDateFieldName)
            m_fields.insert(name, QString());
    m_body.setDefaultFont(bodyFont());
    m_body.setUndoRedoEnabled(true);
}

QFont Document::bodyFont() const {
    QFont font(kindInfo().bodyFontFamily);
    font.setPointSize(kindInfo().bodyFontPointSize);
    return font;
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
    QString line = value;
    // A field is one line; a break would split it into two lines of the document file.
    line.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .remove(QChar(0));
    if (*it == line)
        return;
    *it = line;
    emit fieldChanged(fieldName, line);
    // The lower copy follows every change of its leading field, whatever caused it.
    const FieldSpec* field = kindInfo().field(fieldName);
    if (field && !field->leads.isEmpty())
        setText(field->leads, line);
}

void Document::setDate(QDate date) {
    if (!kindInfo().hasDate())
        throw AppError(QStringLiteral("No hallado %1 en %2").arg(kDateFieldName, kindInfo().name));
    if (!date.isValid())
        date = QDate();
    if (date == m_date)
        return;
    m_date = date;
    emit dateChanged(m_date);
}

QString Document::dateText() const {
    return m_date.isValid() ? m_locale.toString(m_date, shortDateFormat(m_locale)) : QString();
}

QString Document::shortDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    return format;
}

QDate Document::parseDate(const QString& text) const {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QDate();
    QDate date = m_locale.toDate(trimmed, shortDateFormat(m_locale));
    if (!date.isValid()) {
        // A two-digit year, as some systems show it: take it as this century.
        date = m_locale.toDate(trimmed, m_locale.dateFormat(QLocale::ShortFormat));
        if (date.isValid() && date.year() < 2000)
            date = date.addYears(100);
    }
    return date;
}
