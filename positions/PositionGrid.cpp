/*
 * PositionGridModel is an identity proxy over a FieldPositionTable and changes only what data()
 * returns: labels for the Campo display, the display text as the editing text of number cells,
 * backgrounds and font colours. PositionGridDelegate relies on that editing text. Because the
 * editor opens with the same EditRole text the delegate compares against, an unchanged cell writes
 * nothing. A changed cell goes through the proxy's setData to the table, and a false result calls
 * the refusal callback.
 */
#include "positions/PositionGrid.h"

#include "positions/FieldPositionTable.h"

#include <QColor>
#include <QLineEdit>

namespace {

// The background of odd rows in the number columns, and the grey of the Campo column, which is
// never edited as a number.
const QColor kAlternateRow(189, 244, 203);
const QColor kReadOnly(192, 192, 192);

} // namespace

PositionGridModel::PositionGridModel(Labels labels, QObject* parent)
    : QIdentityProxyModel(parent), m_labels(labels) {}

// The replacements apply in order, as substrings. Example: "RemDomicilio_T" becomes "Remitente
// Domicilio __T", and the "_T" step then gives "Arriba Remitente Domicilio _". A "_T" or "_B" at
// index 0 does not count, because of the >= 1.
QString PositionGridModel::cartaLabel(const QString& campo) {
    static const std::pair<const char*, const char*> replacements[] = {
        {"Destinatario", "Destinatario _"},
        {"DestCodigo", "Destinatario Cód Postal _"},
        {"DestDomicilio", "Destinatario Domicilio _"},
        {"DestLocalidad", "Destinatario Localidad _"},
        {"DestProvincia", "Destinatario Provincia _"},
        {"Remitente", "Remitente _"},
        {"RemCodigo", "Remitente Cód Postal _"},
        {"RemDomicilio", "Remitente Domicilio _"},
        {"RemLocalidad", "Remitente Localidad _"},
        {"RemProvincia", "Remitente Provincia _"},
    };
    QString label = campo;
    for (const auto& [from, to] : replacements)
        label.replace(QString::fromUtf8(from), QString::fromUtf8(to), Qt::CaseSensitive);
    if (label.indexOf(QLatin1String("_T")) >= 1)
        label = QStringLiteral("Arriba ") + label.remove(QLatin1String("_T"));
    if (label.indexOf(QLatin1String("_B")) >= 1)
        label = QStringLiteral("Abajo ") + label.remove(QLatin1String("_B"));
    return label;
}

// Only the first "Rem", matched in any case, is expanded. Example: "RemCodPostal" becomes
// "Remitente CodPostal", then "Remitente Cód. Postal ".
QString PositionGridModel::telegramLabel(const QString& campo) {
    QString label = campo;
    const qsizetype rem = label.indexOf(QLatin1String("Rem"), 0, Qt::CaseInsensitive);
    if (rem >= 0)
        label.replace(rem, 3, QStringLiteral("Remitente "));
    label.replace(QLatin1String("Dest"), QStringLiteral("Destinatario "), Qt::CaseSensitive);
    label.replace(QLatin1String("CodPostal"), QStringLiteral("Cód. Postal "), Qt::CaseSensitive);
    return label;
}

// The checks run in order. "RemDomicilio_B" is blue, "RemDomicilio_T" green, and "DestLocalidad_B"
// dark red. The text of a number never contains "Rem" or "Dest", so number cells are always black.
QColor PositionGridModel::fontColour(const QString& text) {
    const bool rem = text.contains(QLatin1String("Rem"));
    if (text.endsWith(QLatin1Char('B')) && rem)
        return QColor(0, 0, 255);
    if (text.endsWith(QLatin1Char('T')) && rem)
        return QColor(0, 128, 0);
    if (text.endsWith(QLatin1Char('B')) && text.contains(QLatin1String("Dest")))
        return QColor(128, 0, 0);
    return QColor(0, 0, 0);
}

QVariant PositionGridModel::data(const QModelIndex& index, int role) const {
    const int column = index.column();
    // The source's EditRole holds the raw field name or number; each role below starts from it.
    const QString stored = QIdentityProxyModel::data(index, Qt::EditRole).toString();
    switch (role) {
    case Qt::DisplayRole:
        if (column == FieldPositionTable::Campo)
            return m_labels == Labels::Telegrama ? telegramLabel(stored) : cartaLabel(stored);
        break;
    case Qt::EditRole:
        if (column == FieldPositionTable::Campo)
            return stored;
        // A number is edited as the grid shows it; the delegate keeps the stored value of a
        // cell whose text comes back unchanged.
        return QIdentityProxyModel::data(index, Qt::DisplayRole);
    case Qt::BackgroundRole:
        if (column == FieldPositionTable::Campo)
            return kReadOnly;
        // Odd rows only, and only in the number columns, since Campo returned above.
        if (index.row() % 2 == 1)
            return kAlternateRow;
        break;
    case Qt::ForegroundRole:
        // From the stored text: the name, not its label; the numbers' plain text.
        return fontColour(
            column == FieldPositionTable::Campo
                ? stored
                : QString::number(QIdentityProxyModel::data(index, Qt::EditRole).toDouble()));
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}

PositionGridDelegate::PositionGridDelegate(Refusal refused, QObject* parent)
    : QStyledItemDelegate(parent), m_refused(std::move(refused)) {}

// Editors other than a QLineEdit use the default behaviour.
void PositionGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // The editor opened with the shown digits only: the same text back is no edit, and
    // writing it would round the stored value to them.
    if (line->text() == index.data(Qt::EditRole).toString())
        return;
    // model is the proxy, which forwards setData to the table, and the table decides whether to
    // accept the text.
    if (!model->setData(index, line->text(), Qt::EditRole) && m_refused)
        m_refused(line->text());
}
