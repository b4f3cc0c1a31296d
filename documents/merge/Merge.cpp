#include "documents/merge/Merge.h"

#include "documents/Document.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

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

using Party = FieldSide;

bool isRecipientField(DocumentKind kind, const QString& field) {
    const FieldInfo* info = kindInfo(kind).field(field);
    return info && info->side == FieldSide::Recipient;
}

Party partyOf(DocumentKind kind, const QString& field) {
    return isRecipientField(kind, field) ? Party::Recipient : Party::Sender;
}

// The recipient's field holding `item` (a name, an address, a locality), or an empty name.
QString recipientField(DocumentKind kind, FieldItem item) {
    const FieldInfo* field = kindInfo(kind).field(FieldSide::Recipient, item);
    return field ? field->name : QString();
}

// The column that fills `field`, or -1.
qsizetype columnFor(const QList<ColumnMatch>& columns, const QString& field) {
    for (qsizetype column = 0; column < columns.size(); ++column)
        if (columns.at(column).field == field)
            return column;
    return -1;
}

// The upper field a lower copy follows, or the field itself.
QString upperOf(DocumentKind kind, const QString& field) {
    const FieldInfo* leader = kindInfo(kind).leaderOf(field);
    return leader ? leader->name : field;
}

QString nameField(DocumentKind kind, Party party) {
    return kindInfo(kind).field(party, FieldItem::Name)->name;
}

// One spelling for the ways a header may write a postal code.
QString canonical(DocumentKind kind, const QString& key) {
    const FieldInfo* postalCode = kindInfo(kind).field(FieldSide::Recipient, FieldItem::PostalCode);
    for (const QString& spelling : postalCode->headers)
        if (comparable(spelling) == key)
            return comparable(postalCode->headers.first());
    return key;
}

// The field of `party` whose hint or caption `rest` repeats (or begins), not yet taken; a
// header naming no party may also take a field only the sender has (the telegram's DNI).
QString fieldFor(DocumentKind kind, Party party, const QString& rest, bool named,
                 const QStringList& taken) {
    // The name's own words (none, after the party's word), or another header that names it.
    const FieldInfo* name = kindInfo(kind).field(party, FieldItem::Name);
    bool namesIt = rest.isEmpty();
    for (const QString& header : name->headers)
        namesIt = namesIt || comparable(header) == rest;
    if (namesIt && (named || party == Party::Recipient))
        return taken.contains(name->name) ? QString() : name->name;
    const KindInfo& info = kindInfo(kind);
    const auto says = [&](const FieldInfo& field) {
        for (const QString& text : {field.hint, field.caption}) {
            const QString words = canonical(kind, comparable(text));
            if (!words.isEmpty() && (words == rest || words.startsWith(rest + QLatin1Char(' '))))
                return true;
        }
        return false;
    };
    for (const Party side : {party, Party::Sender}) {
        if (side != party && named)
            break;
        for (const FieldInfo& field : info.fields) {
            if (upperOf(kind, field.name) != field.name || partyOf(kind, field.name) != side ||
                taken.contains(field.name) || field.name == kDateFieldName)
                continue;
            // Only a field the recipient lacks goes to the sender unnamed.
            if (side != party) {
                bool recipientHasIt = false;
                for (const FieldInfo& other : info.fields)
                    recipientHasIt = recipientHasIt ||
                                     (partyOf(kind, other.name) == Party::Recipient && says(other));
                if (recipientHasIt)
                    continue;
            }
            if (says(field))
                return field.name;
        }
    }
    return QString();
}

// Replaces every "{{Header}}" of the body by its value, in the format of the placeholder's
// first character. One pass over the body for all the columns at once: a value is never
// searched again, so a value holding another placeholder stays as it is.
void replacePlaceholders(QTextDocument& body, const QStringList& header,
                         const QStringList& values) {
    QHash<QString, qsizetype> columnOf;
    for (qsizetype column = 0; column < header.size(); ++column)
        if (!header.at(column).isEmpty() && !columnOf.contains(header.at(column)))
            columnOf.insert(header.at(column), column);
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{([^{}]*)\\}\\}"));
    QTextCursor found = body.find(placeholder, 0);
    while (!found.isNull()) {
        const QString selected = found.selectedText();
        const auto column = columnOf.constFind(selected.mid(2, selected.size() - 4));
        if (column == columnOf.constEnd()) {
            found = body.find(placeholder, found.selectionEnd());
            continue;
        }
        QTextCursor first(&body);
        first.setPosition(found.selectionStart() + 1);
        const QTextCharFormat format = first.charFormat();
        found.insertText(values.value(*column), format);
        found = body.find(placeholder, found.position());
    }
}

} // namespace

QList<ColumnMatch> matchColumns(DocumentKind kind, const QStringList& header) {
    const KindInfo& info = kindInfo(kind);
    QList<ColumnMatch> matches;
    QStringList taken;
    const auto free = [&](const QString& field) { return !taken.contains(field); };
    for (const QString& name : header) {
        ColumnMatch match{name, QString()};
        const QString key = comparable(name);
        // A field's own name, a lower copy's too.
        for (const FieldInfo& field : info.fields)
            if (comparable(field.name) == key && free(field.name)) {
                match.field = field.name;
                break;
            }
        if (match.field.isEmpty()) {
            // Whose field the header names: the recipient's unless it says the sender's.
            QStringList words = key.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            Party party = Party::Recipient;
            bool named = false;
            if (words.contains(QStringLiteral("remitente"))) {
                party = Party::Sender;
                named = true;
            } else if (words.contains(QStringLiteral("destinatario")) && words.size() > 1) {
                named = true;
            }
            if (named)
                words.removeIf([](const QString& w) {
                    return w == QLatin1String("remitente") || w == QLatin1String("destinatario") ||
                           w == QLatin1String("del") || w == QLatin1String("de") ||
                           w == QLatin1String("el");
                });
            const QString rest = canonical(kind, words.join(QLatin1Char(' ')));
            match.field = fieldFor(kind, party, rest, named, taken);
        }
        if (!match.field.isEmpty())
            taken << match.field;
        matches << match;
    }
    return matches;
}

QString fieldLabel(DocumentKind kind, const QString& field) {
    return fieldCaption(kind, field);
}

std::unique_ptr<Document> fill(const Document& letter, const QStringList& header,
                               const csv::Row& row, const QList<ColumnMatch>& columns,
                               QStringList& warnings, bool withBody) {
    const DocumentKind kind = letter.kind();
    auto filled = std::make_unique<Document>(kind);
    // The sender is the letter's; the recipient is the row's alone, never the one saved in
    // the letter, which would print on every other recipient's letter.
    for (const QString& name : letter.fieldOrder())
        if (!isRecipientField(kind, name))
            filled->setText(name, letter.text(name));
    for (const QString& name : letter.fieldOrder()) {
        for (qsizetype column = 0; column < columns.size(); ++column) {
            if (columns.at(column).field != name)
                continue;
            const QString value = row.fields.value(column);
            if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
                warnings << QStringLiteral(
                                "Fila %1: «%2» tiene saltos de línea; van como espacios.")
                                .arg(row.number)
                                .arg(columns.at(column).header);
            filled->setText(name, value);
        }
    }
    if (withBody) {
        std::unique_ptr<QTextDocument> body(letter.body()->clone());
        replacePlaceholders(*body, header, row.fields);
        filled->replaceBody(std::move(body));
    }
    return filled;
}

QStringList unfilledFields(DocumentKind kind, const QList<ColumnMatch>& columns) {
    QStringList unfilled;
    for (const FieldInfo& field : kindInfo(kind).fields)
        if (field.side == FieldSide::Recipient && upperOf(kind, field.name) == field.name &&
            columnFor(columns, field.name) < 0)
            unfilled << field.name;
    return unfilled;
}

QString unfilledNotice(DocumentKind kind, const QList<ColumnMatch>& columns) {
    const QStringList unfilled = unfilledFields(kind, columns);
    if (unfilled.isEmpty())
        return QString();
    QStringList labels;
    for (const QString& field : unfilled)
        labels << fieldLabel(kind, field);
    return QStringLiteral("Ninguna columna llena: %1. %2")
        .arg(labels.join(QStringLiteral(", ")),
             unfilled.size() == 1 ? QStringLiteral("Queda vacío en cada carta.")
                                  : QStringLiteral("Quedan vacíos en cada carta."));
}

QString namesItsRecipient(const Document& letter, const QList<ColumnMatch>& columns) {
    const QString saved = recipientOf(letter).simplified();
    const QString name = comparable(saved);
    if (name.isEmpty())
        return QString();
    // Whole words, without regard to case, accents or punctuation; a placeholder is no name.
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{[^{}]*\\}\\}"));
    QString body = letter.body()->toPlainText();
    body.replace(placeholder, QStringLiteral(" "));
    const QLatin1Char space(' ');
    if (!(space + comparable(body) + space).contains(space + name + space))
        return QString();
    const qsizetype column = columnFor(columns, nameField(letter.kind(), Party::Recipient));
    const QString instead =
        column < 0 ? QStringLiteral("{{…}} con el encabezado de la columna del destinatario")
                   : QStringLiteral("{{%1}}").arg(columns.at(column).header);
    return QStringLiteral("El texto nombra a «%1», el destinatario guardado en la carta: todas "
                          "las cartas nombrarían a la misma persona. Escriba en su lugar %2.")
        .arg(saved, instead);
}

bool hasPlaceholders(const QTextDocument& body) {
    return !body.find(QStringLiteral("{{")).isNull();
}

QString rowProblem(const csv::Row& row, const Document& filled, const QList<ColumnMatch>& columns) {
    const bool blank = std::all_of(row.fields.begin(), row.fields.end(),
                                   [](const QString& value) { return value.trimmed().isEmpty(); });
    if (blank)
        return QStringLiteral("fila vacía");
    const DocumentKind kind = filled.kind();
    QStringList missing;
    if (filled.text(nameField(kind, Party::Recipient)).trimmed().isEmpty())
        missing << QStringLiteral("sin destinatario");
    // An address or a locality the row leaves blank, where a column gives them to the others.
    for (const auto& [field, what] :
         {std::pair{recipientField(kind, FieldItem::Address), "sin domicilio"},
          std::pair{recipientField(kind, FieldItem::Locality), "sin localidad"}})
        if (columnFor(columns, field) >= 0 && filled.text(field).trimmed().isEmpty())
            missing << QString::fromUtf8(what);
    return missing.join(QStringLiteral(", "));
}

QString recipientOf(const Document& letter) {
    return letter.text(nameField(letter.kind(), Party::Recipient));
}

QString fileNameFor(int rowNumber, int rowCount, const QString& recipient, const QString& suffix) {
    static const QRegularExpression unsafe(QStringLiteral("[^\\p{L}\\p{N} ._-]"));
    QString name = recipient.simplified();
    name.replace(unsafe, QStringLiteral("_"));
    // At most 60 code units, cut where a character ends: never half of one (a surrogate pair,
    // a letter and its accent).
    if (name.size() > 60) {
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
        qsizetype end = 0;
        for (qsizetype at = characters.toNextBoundary(); at > 0 && at <= 60;
             at = characters.toNextBoundary())
            end = at;
        name.truncate(end);
    }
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
