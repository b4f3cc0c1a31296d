#include "Merge.h"

#include "Document.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

namespace merge {

namespace {

// "Cód. Postal " → "cod postal": what a header and a hint have in common, without accents,
// punctuation, case or extra spaces.
QString comparable(const QString& text) {
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber())
            out += c;
        else if (c.isSpace() || c.isPunct())
            out += QLatin1Char(' ');
    }
    return out.simplified().toCaseFolded();
}

bool isLowerCopy(const KindInfo& kind, const QString& fieldName) {
    for (const FieldInfo& field : kind.fields)
        if (field.leads == fieldName)
            return true;
    return false;
}

// Replaces every "{{Header}}" of the body by its value, in the format of the placeholder's
// first character.
void replacePlaceholders(QTextDocument& body, const QStringList& header,
                         const QStringList& values) {
    for (qsizetype column = 0; column < header.size(); ++column) {
        if (header.at(column).isEmpty())
            continue;
        const QString placeholder = QStringLiteral("{{") + header.at(column) + QStringLiteral("}}");
        QTextCursor found = body.find(placeholder, 0);
        while (!found.isNull()) {
            QTextCursor first(&body);
            first.setPosition(found.selectionStart() + 1);
            const QTextCharFormat format = first.charFormat();
            found.insertText(values.value(column), format);
            found = body.find(placeholder, found.position());
        }
    }
}

} // namespace

QList<ColumnMatch> matchColumns(DocumentKind kind, const QStringList& header) {
    const KindInfo& info = kindInfo(kind);
    QList<ColumnMatch> matches;
    QStringList taken;
    for (const QString& name : header) {
        ColumnMatch match{name, QString()};
        const QString key = comparable(name);
        for (const FieldInfo& field : info.fields)
            if (comparable(field.name) == key && !taken.contains(field.name)) {
                match.field = field.name;
                break;
            }
        if (match.field.isEmpty())
            for (const FieldInfo& field : info.fields)
                if (!field.hint.isEmpty() && comparable(field.hint) == key &&
                    !isLowerCopy(info, field.name) && !taken.contains(field.name)) {
                    match.field = field.name;
                    break;
                }
        if (!match.field.isEmpty())
            taken << match.field;
        matches << match;
    }
    return matches;
}

std::unique_ptr<Document> fill(const Document& letter, const csv::Table& table, const csv::Row& row,
                               const QList<ColumnMatch>& columns, QStringList& warnings,
                               bool withBody) {
    auto filled = std::make_unique<Document>(letter.kind());
    for (const QString& name : letter.fieldOrder())
        filled->setText(name, letter.text(name));
    for (const QString& name : letter.fieldOrder()) {
        for (qsizetype column = 0; column < columns.size(); ++column) {
            if (columns.at(column).field != name)
                continue;
            const QString value = row.fields.value(column);
            if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
                warnings << QStringLiteral(
                                "Línea %1: «%2» tiene saltos de línea; van como espacios.")
                                .arg(row.line)
                                .arg(columns.at(column).header);
            filled->setText(name, value);
        }
    }
    if (withBody) {
        std::unique_ptr<QTextDocument> body(letter.body()->clone());
        replacePlaceholders(*body, table.header, row.fields);
        filled->replaceBody(std::move(body));
    }
    return filled;
}

bool hasPlaceholders(const QTextDocument& body) {
    return !body.find(QStringLiteral("{{")).isNull();
}

QString recipientOf(const Document& letter) {
    return letter.text(letter.kind() == DocumentKind::Telegrama ? QStringLiteral("Edit2")
                                                                : QStringLiteral("Edit11"));
}

QString fileNameFor(int rowNumber, int rowCount, const QString& recipient, const QString& suffix) {
    static const QRegularExpression unsafe(QStringLiteral("[^\\p{L}\\p{N} ._-]"));
    QString name = recipient.simplified();
    name.replace(unsafe, QStringLiteral("_"));
    name = name.left(60);
    // No name may start with a dot (hidden) or end with a dot or space (Windows drops them).
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    const int width = int(QString::number(qMax(rowCount, 1)).size());
    const QString number =
        QString::number(rowNumber).rightJustified(qMax(width, 3), QLatin1Char('0'));
    return (name.isEmpty() ? number : number + QLatin1Char('-') + name) + QLatin1Char('.') + suffix;
}

} // namespace merge
