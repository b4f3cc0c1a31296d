/*
 * Finds which visible data objects of a filled form would lose text in print, using the same
 * MemoText and BodyText layouts the renderer draws with, and words each loss in Spanish. A Checker
 * caches memo results by object name and text, and body results by their RTF, so forms of one kind
 * checked in turn skip layouts already done. The two free check functions build a fresh Checker
 * for every call, so they keep nothing between calls.
 */
#include "forms/FitCheck.h"

#include "documents/DocumentKind.h"

#include <QLocale>

namespace FitCheck {

namespace {

// "1 palabra", "12.345 palabras": a figure as Spanish writes it, with its noun.
QString counted(int n, const QString& one, const QString& many) {
    // One is written bare; any other count uses Argentine grouping, so 12345 becomes "12.345
    // palabras".
    return n == 1 ? QStringLiteral("1 ") + one
                  : QLocale(QLocale::Spanish, QLocale::Argentina).toString(n) + QLatin1Char(' ') +
                        many;
}

QString quoted(const QStringList& words, int total) {
    QString text = words.join(QLatin1Char(' '));
    // An ellipsis shows that more words were lost than the quote holds, for example 3 quoted out
    // of 10.
    if (total > words.size())
        text += QStringLiteral(" …");
    return QStringLiteral("«%1»").arg(text);
}

} // namespace

QList<Loss> check(const FormTemplate& form) {
    return Checker().check(form);
}

QList<Loss> check(const FormTemplate& form, const QTextDocument& body) {
    return Checker().check(form, &body);
}

LostText Checker::memoLoss(const FormObject& memo) {
    // A box of another size (or turned) lays the same text out anew.
    const QRectF box(memo.rotation, 0, memo.Width, memo.Height);
    QRectF& known = m_memoBoxes[memo.Name];
    QHash<QString, LostText>& texts = m_memos[memo.Name];
    // A new box under this memo name drops all texts cached for it, because their layouts no
    // longer apply.
    if (known != box) {
        texts.clear();
        known = box;
    }
    const auto found = texts.constFind(memo.text);
    if (found != texts.constEnd())
        return *found;
    // At 90 degrees the lines run along the height, so width and height swap; no paint device is
    // passed.
    const bool turned = memo.rotation == 90;
    const LostText lost = MemoText(memo, turned ? memo.Height : memo.Width,
                                   turned ? memo.Width : memo.Height, nullptr)
                              .lost();
    // Values seen once (each row's recipient) are not worth keeping.
    if (texts.size() < 64)
        texts.insert(memo.text, lost);
    return lost;
}

LostText Checker::bodyLoss(const FormObject& body) {
    const QSizeF box(body.Width, body.Height);
    // Only the body box's size keys this cache; a new size empties it.
    if (box != m_bodyBox) {
        m_bodies.clear();
        m_bodyBox = box;
    }
    const auto known = m_bodies.constFind(body.rtf);
    if (known != m_bodies.constEnd())
        return *known;
    const LostText lost = BodyText(body).lost();
    // Each row's own body (with placeholders) is not worth keeping.
    if (m_bodies.size() < 64)
        m_bodies.insert(body.rtf, lost);
    return lost;
}

// Visits the form's objects in list order and skips hidden objects and those that are not data
// objects.
QList<Loss> Checker::check(const FormTemplate& form, const QTextDocument* body) {
    QList<Loss> losses;
    for (const FormObject& object : form.objects()) {
        if (!object.visible || !FormTemplate::isDataObject(object))
            continue;
        LostText lost;
        if (object.kind == ObjectKind::RichText) {
            // A live body is laid out fresh on every call and never cached; without one, an empty
            // RTF has nothing to judge. A memo with empty text is not laid out.
            if (body)
                lost = BodyText(object, *body).lost();
            else if (object.rtf.isEmpty())
                continue;
            else
                lost = bodyLoss(object);
        } else if (!object.text.isEmpty()) {
            lost = memoLoss(object);
        }
        // Only objects that lose something are listed.
        if (lost.any())
            losses.append({object.Name, lost});
    }
    return losses;
}

// "RTFCarta" is the body. Any other name is looked for among every kind's memo fields, so the
// first kind that has it gives the label, and a name found nowhere comes back unchanged.
QString labelOf(const QString& object) {
    if (object == QLatin1String("RTFCarta"))
        return QStringLiteral("Texto de la carta");
    // A memo's name means the same field on every form that has it.
    for (const DocumentKind kind : kAllKinds) {
        const KindInfo& info = kindInfo(kind);
        if (const FieldInfo* field = info.fieldOfMemo(object)) {
            QString label = sideWord(field->side) + QStringLiteral(", ") + itemWords(field->item);
            // When the kind names a leader for this field, the label marks it as the lower copy.
            if (info.leaderOf(field->name))
                label += QStringLiteral(" (copia inferior)");
            return label;
        }
    }
    return object;
}

QString bodyExcess(const LostText& lost) {
    // Lines are used when they were counted, otherwise words: 7 lines give "sobran 7 líneas", and
    // no lines with 1 word give "sobra 1 palabra".
    const int n = lost.lines ? *lost.lines : lost.words;
    return (n == 1 ? QStringLiteral("sobra ") : QStringLiteral("sobran ")) +
           (lost.lines ? counted(n, QStringLiteral("línea"), QStringLiteral("líneas"))
                       : counted(n, QStringLiteral("palabra"), QStringLiteral("palabras")));
}

QString describe(const Loss& loss) {
    const LostText& lost = loss.lost;
    const QString words =
        counted(lost.words, QStringLiteral("palabra"), QStringLiteral("palabras"));
    if (loss.object == QLatin1String("RTFCarta")) {
        // The words are said once: as the excess itself when the lines are not counted.
        const QString excess =
            lost.lines ? bodyExcess(lost) + QStringLiteral(", ") + words : bodyExcess(lost);
        return QStringLiteral("%1: %2 (desde %3)")
            .arg(labelOf(loss.object), excess, quoted(lost.firstWords, lost.words));
    }
    // A memo reads like "Remitente, localidad: no entran 2 palabras «Buenos Aires»", with entra or
    // entran agreeing with the word count.
    return QStringLiteral("%1: no %2 %3 %4")
        .arg(labelOf(loss.object),
             lost.words == 1 ? QStringLiteral("entra") : QStringLiteral("entran"), words,
             quoted(lost.firstWords, lost.words));
}

} // namespace FitCheck
