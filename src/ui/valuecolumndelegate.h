#pragma once

#include "gridcolumn.h"

#include "gridcelldelegate.h"

// Shows and edits a grid column that is not money or quantity: texts, plain
// numbers, dates (DateEdit), times and code columns shown as texts (edited
// with a drop-down of the texts).
class ValueColumnDelegate : public GridCellDelegate
{
    Q_OBJECT
public:
    ValueColumnDelegate(const GridColumn &column, QObject *parent = nullptr);

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    GridColumn m_column;
};
