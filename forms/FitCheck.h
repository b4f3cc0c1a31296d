#pragma once

#include "forms/FormTemplate.h"
#include "forms/TextBoxes.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// What a filled form would print short of what was typed: every data value and the body
// whose text does not all show in its box, found with the very layout the renderer draws.
namespace FitCheck {

struct Loss {
    QString object; // the memo's name, or "RTFCarta"
    LostText lost;
};

// The visible data memos and the body of `form` that lose text, in the form's list order;
// empty when everything shows. Memos are laid out with the screen's metrics: their fonts are
// sized in units, so every device lays them out alike.
QList<Loss> check(const FormTemplate& form);
// The check of an open letter: `form` filled with its memos, its body left unwritten, and the
// body judged from `body` itself in the form's body box, at a cost that does not grow with
// the part of a long body that is lost.
QList<Loss> check(const FormTemplate& form, const QTextDocument& body);

// The same check for many forms of one kind, such as the rows of a merge: a value or a body
// met before in the same box (the sender's block of every row, a body without placeholders) is
// not laid out again.
class Checker {
public:
    // `body`, when given, is the letter's body, judged in place of the form's.
    QList<Loss> check(const FormTemplate& form, const QTextDocument* body = nullptr);

private:
    LostText memoLoss(const FormObject& memo);
    LostText bodyLoss(const FormObject& body);
    QHash<QString, QHash<QString, LostText>> m_memos; // by object, then text
    QHash<QString, QRectF> m_memoBoxes;
    QHash<QByteArray, LostText> m_bodies;
    QSizeF m_bodyBox;
};

// What the user reads of a data object: "Remitente, localidad", "Texto de la carta".
QString labelOf(const QString& object);

// What the body loses, as the window's indicator says it (capitalised): "sobran 7 líneas";
// "sobran 12.345 palabras" when more lines are lost than are counted.
QString bodyExcess(const LostText& lost);

// One line for the user: "Remitente, localidad: no entran 2 palabras (Buenos Aires)";
// for the body "Texto de la carta: sobran 7 líneas, 61 palabras (desde «…»)", or
// "Texto de la carta: sobran 12.345 palabras (desde «…»)" past the lines counted.
QString describe(const Loss& loss);

} // namespace FitCheck
