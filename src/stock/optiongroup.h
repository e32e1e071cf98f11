#pragma once

#include <QFrame>
#include <QList>
#include <QVariant>

class QButtonGroup;
class QRadioButton;

// A group of option buttons standing for integer values ("Barkod Koduna
// Göre" = 1, "Ürün Adına Göre" = 2). No button chosen means an empty value;
// Delete on a button empties the group.
class OptionGroup : public QFrame
{
    Q_OBJECT
public:
    explicit OptionGroup(QWidget *parent = nullptr);

    // Items in the order shown, laid out in the given number of columns.
    void setItems(const QList<QPair<QString, int>> &items, int columns = 1);
    QRadioButton *button(int value) const;

    // Null when no option is chosen.
    QVariant value() const;
    // A value no item has (or a null) empties the group.
    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }

signals:
    void valueChanged(const QVariant &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QButtonGroup *m_group;
    QList<QRadioButton *> m_buttons;
};
