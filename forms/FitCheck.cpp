#include "FitCheck.h"

#include <QLocale>

namespace FitCheck {

namespace {

// The parts of a data memo's name and what they stand for, tried in order.
struct NamePart {
    const char* part;
    const char* words;
};
const NamePart kOwners[] = {{"Rem", "Remitente"}, {"Dest", "Destinatario"}};
const NamePart kFields[] = {
    {"itente", "nombre"},        {"inatario", "nombre"},
    {"Nombre", "nombre"},        {"Ramo", "actividad"},
    {"Domicilio", "domicilio"},  {"CodPostal", "código postal"},
    {"Codigo", "código postal"}, {"Localidad", "localidad"},
    {"Provincia", "provincia"},  {"DNI", "DNI"},
    {"Fecha", "fecha"},
};

QString quoted(const QStringList& words, int total) {
    QString text = words.join(QLatin1Char(' '));
    if (total > words.size())
        text += QStringLiteral(" …");
    return QStringLiteral("«%1»").arg(text);
}

} // namespace

QList<Loss> check(const FormTemplate& form) {
    QList<Loss> losses;
    for (const FormObject& object : form.objects()) {
        if (!object.visible || !FormTemplate::isDataObject(object))
            continue;
        LostText lost;
        if (object.kind == ObjectKind::RichText) {
            if (object.rtf.isEmpty())
                continue;
            lost = BodyText(object).lost();
        } else if (!object.text.isEmpty()) {
            const bool turned = object.rotation == 90;
            lost = MemoText(object, turned ? object.Height : object.Width,
                            turned ? object.Width : object.Height, nullptr)
                       .lost();
        }
        if (lost.any())
            losses.append({object.Name, lost});
    }
    return losses;
}

QString labelOf(const QString& object) {
    if (object == QLatin1String("RTFCarta"))
        return QStringLiteral("Texto de la carta");
    QString owner, field;
    for (const NamePart& o : kOwners)
        if (object.startsWith(QLatin1String(o.part)))
            owner = QString::fromUtf8(o.words);
    for (const NamePart& f : kFields)
        if (object.contains(QLatin1String(f.part))) {
            field = QString::fromUtf8(f.words);
            break;
        }
    if (owner.isEmpty() || field.isEmpty())
        return object;
    QString label = owner + QStringLiteral(", ") + field;
    if (object.endsWith(QLatin1Char('B')) && object != QLatin1String("RemDNI"))
        label += QStringLiteral(" (copia inferior)");
    return label;
}

QString describe(const Loss& loss) {
    const LostText& lost = loss.lost;
    const QString words = lost.words == 1 ? QStringLiteral("1 palabra")
                                          : QStringLiteral("%1 palabras").arg(lost.words);
    if (loss.object == QLatin1String("RTFCarta")) {
        const QString lines = lost.lines == 1 ? QStringLiteral("sobra 1 línea")
                                              : QStringLiteral("sobran %1 líneas").arg(lost.lines);
        return QStringLiteral("%1: %2, %3 (desde %4)")
            .arg(labelOf(loss.object), lines, words, quoted(lost.firstWords, lost.words));
    }
    return QStringLiteral("%1: no %2 %3 %4")
        .arg(labelOf(loss.object),
             lost.words == 1 ? QStringLiteral("entra") : QStringLiteral("entran"), words,
             quoted(lost.firstWords, lost.words));
}

} // namespace FitCheck
