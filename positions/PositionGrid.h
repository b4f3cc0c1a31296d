#pragma once

#include <QIdentityProxyModel>
#include <QStyledItemDelegate>
#include <functional>

// What a position grid shows of a FieldPositionTable: the field names as readable labels
// ("Arriba Remitente Domicilio "), the numbers "#,##0.00", in the cell and in its editor alike,
// and the cell colours that tell the sender's and the recipient's, upper and lower fields
// apart.
class PositionGridModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    enum class Labels { CartaDocumento, Telegrama };
    PositionGridModel(Labels labels, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;

    static QString cartaLabel(const QString& campo);
    static QString telegramLabel(const QString& campo);
    // The font colour of a cell from its stored text.
    static QColor fontColour(const QString& storedText);

private:
    Labels m_labels;
};

// Writes typed numbers back through the table; text that is no number is refused with a
// message and the value stays. An editor closed with the text it opened with writes nothing,
// so the cell keeps its stored value to the last bit.
class PositionGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Refusal = std::function<void(const QString& text)>;
    PositionGridDelegate(Refusal refused, QObject* parent = nullptr);
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    Refusal m_refused;
};
