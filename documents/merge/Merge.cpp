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

// Who a field belongs to on the form.
enum class Party { Sender, Recipient };

// The recipient's fields of a kind (a carta's lower copies included), and among them the
// name, the address and the locality a letter cannot go without. Every other field is the
// sender's.
struct RecipientFields {
    QStringList all;
    QString name;
    QString address;
    QString locality;
};

const RecipientFields& recipientFields(DocumentKind kind) {
    static const RecipientFields telegram{
        {"Edit2", "Edit4", "Edit7", "Edit13", "Edit9", "Edit10"}, "Edit2", "Edit7", "Edit9"};
    static const RecipientFields carta{{"Edit11", "Edit10", "Edit9", "Edit8", "Edit7", "Edit21",
                                        "Edit20", "Edit19", "Edit18", "Edit17"},
                                       "Edit11",
                                       "Edit10",
                                       "Edit8"};
    return kind == DocumentKind::Telegrama ? telegram : carta;
}

bool isRecipientField(DocumentKind kind, const QString& field) {
    return recipientFields(kind).all.contains(field);
}

Party partyOf(DocumentKind kind, const QString& field) {
    return isRecipientField(kind, field) ? Party::Recipient : Party::Sender;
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
    for (const FieldInfo& info : kindInfo(kind).fields)
        if (info.leads == field)
            return info.name;
    return field;
}

QString nameField(DocumentKind kind, Party party) {
    if (party == Party::Recipient)
        return recipientFields(kind).name;
    return kind == DocumentKind::Telegrama ? QStringLiteral("Edit3") : QStringLiteral("Edit2");
}

// One spelling for the ways a header may write a postal code.
QString canonical(const QString& key) {
    static const QStringList postalCodes{"codigo postal", "cod postal", "cp",
                                         "c p",           "cpa",        "cod post"};
    return postalCodes.contains(key) ? QStringLiteral("cod postal") : key;
}

// The field of `party` whose hint or caption `rest` repeats (or begins), not yet taken; a
// header naming no party may also take a field only the sender has (the telegram's DNI).
QString fieldFor(DocumentKind kind, Party party, const QString& rest, bool named,
                 const QStringList& taken) {
    static const QStringList recipientNames{"",
                                            "nombre",
                                            "destinatario",
                                            "razon social",
                                            "apellido y nombre",
                                            "apellido y nombre o razon social",
                                            "empresa",
                                            "empleador"};
    static const QStringList senderNames{"", "nombre", "apellido y nombre"};
    if ((party == Party::Recipient ? recipientNames : senderNames).contains(rest) &&
        (named || party == Party::Recipient)) {
        const QString field = nameField(kind, party);
        return taken.contains(field) ? QString() : field;
    }
    const KindInfo& info = kindInfo(kind);
    const auto says = [&](const FieldInfo& field) {
        for (const QString& text : {field.hint, field.caption}) {
            const QString words = canonical(comparable(text));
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
            const QString rest = canonical(words.join(QLatin1Char(' ')));
            match.field = fieldFor(kind, party, rest, named, taken);
        }
        if (!match.field.isEmpty())
            taken << match.field;
        matches << match;
    }
    return matches;
}

QString fieldLabel(DocumentKind kind, const QString& field) {
    const FieldInfo* info = kindInfo(kind).field(field);
    if (!info)
        return QString();
    const QString upper = upperOf(kind, field);
    const FieldInfo* shown = kindInfo(kind).field(upper);
    QString what = shown->caption.isEmpty() ? shown->hint : shown->caption;
    // The name fields' hints are the party's own word: the label says "nombre".
    if (comparable(what) == QLatin1String("remitente") ||
        comparable(what) == QLatin1String("destinatario"))
        what = QStringLiteral("nombre");
    if (!what.isEmpty())
        what[0] = what[0].toUpper();
    QString label = (partyOf(kind, upper) == Party::Sender ? QStringLiteral("Remitente")
                                                           : QStringLiteral("Destinatario")) +
                    QStringLiteral(" · ") + what;
    if (upper != field)
        label += QStringLiteral(" (copia inferior)");
    return label;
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
    for (const QString& field : recipientFields(kind).all)
        if (upperOf(kind, field) == field && columnFor(columns, field) < 0)
            unfilled << field;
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
    const qsizetype column = columnFor(columns, recipientFields(letter.kind()).name);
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
    const RecipientFields& recipient = recipientFields(filled.kind());
    QStringList missing;
    if (filled.text(recipient.name).trimmed().isEmpty())
        missing << QStringLiteral("sin destinatario");
    // An address or a locality the row leaves blank, where a column gives them to the others.
    for (const auto& [field, what] : {std::pair{recipient.address, "sin domicilio"},
                                      std::pair{recipient.locality, "sin localidad"}})
        if (columnFor(columns, field) >= 0 && filled.text(field).trimmed().isEmpty())
            missing << QString::fromUtf8(what);
    return missing.join(QStringLiteral(", "));
}

QString recipientOf(const Document& letter) {
    return letter.text(recipientFields(letter.kind()).name);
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
