#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// One kind's editable field positions: `Campo` (the template object's name), `Posicion` (its
// left) and `Ancho` (its top, despite the name), both in centimetres. Rows stay sorted by
// `Campo` without regard to letter case; `Campo` cannot be edited, and no row can be added
// or removed from a view. Numbers show as "#,##0.00" in the user's locale and are typed in it.
class FieldPositionTable : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Campo = 0, Posicion = 1, Ancho = 2 };
    struct Row {
        QString campo;
        double posicion = 0; // cm
        double ancho = 0;    // cm
    };

    explicit FieldPositionTable(QObject* parent = nullptr);

    // Replaces every row (sorted on the way).
    void setRows(QList<Row> rows);
    const QList<Row>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A number, or text read as a number in the user's locale ("3,25" in es_AR, and "3.25"
    // too, as no thousands can be meant); anything else is refused and the value stays.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    QList<Row> m_rows;
};
