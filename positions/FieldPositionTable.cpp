/*
 * A Qt table model over one list of rows: setRows sorts by name and resets the whole model, data
 * shows each number formatted in the user's locale and gives it raw for editing, and setData reads
 * and range-checks a typed value through FieldPositions before changing one cell and emitting
 * dataChanged. The name column is never editable, and the model never adds or removes rows on its
 * own.
 */
#include "positions/FieldPositionTable.h"

#include "positions/FieldPositions.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

FieldPositionTable::FieldPositionTable(QObject* parent) : QAbstractTableModel(parent) {}

void FieldPositionTable::setRows(QList<Row> rows) {
    // A stable sort keeps names that differ only in letter case in the order given; sorting the
    // copy before beginResetModel means the reset publishes rows that are already sorted.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.campo.compare(b.campo, Qt::CaseInsensitive) < 0;
    });
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int FieldPositionTable::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows, so no cell has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FieldPositionTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant FieldPositionTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    if (index.column() == Campo)
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(row.campo) : QVariant();
    // Campo has already returned, so only Ancho reaches the other branch here.
    const double value = index.column() == Posicion ? row.posicion : row.ancho;
    if (role == Qt::DisplayRole)
        return QLocale().toString(value, 'f', 2); // "#,##0.00"
    if (role == Qt::EditRole)
        return value;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant FieldPositionTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Campo:
        return QStringLiteral("Campo");
    case Posicion:
        return QStringLiteral("Izq (cm)");
    case Ancho:
        return QStringLiteral("Tope (cm)");
    default:
        return {};
    }
}

Qt::ItemFlags FieldPositionTable::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return index.column() == Campo ? base : base | Qt::ItemIsEditable;
}

bool FieldPositionTable::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() == Campo ||
        index.row() >= m_rows.size())
        return false;
    bool ok = false;
    double number = 0;
    // Text goes through typedNumber, so "4.2" typed in es_AR reads as 4.2; other variants, such as
    // the doubles restoreDefaults passes, convert directly.
    if (value.typeId() == QMetaType::QString)
        number = FieldPositions::typedNumber(value.toString(), &ok);
    else
        number = value.toDouble(&ok);
    // A refused value leaves the row untouched and emits nothing.
    if (!ok || !FieldPositions::isWithinPage(number))
        return false;
    Row& row = m_rows[index.row()];
    (index.column() == Posicion ? row.posicion : row.ancho) = number;
    emit dataChanged(index, index);
    return true;
}
