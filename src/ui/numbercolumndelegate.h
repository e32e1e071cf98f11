#pragma once

#include <QPointer>
#include "gridcelldelegate.h"

#include "formats.h"

// Shows a grid column with a shared number format and edits it with a
// NumberEdit. When the format's decimals change the view is repainted, so the
// column follows the setting at once. NULL cells stay empty.
class NumberColumnDelegate : public GridCellDelegate
{
    Q_OBJECT
public:
    // parent: normally the view that shows the column (repainted on changes).
    NumberColumnDelegate(NumberFormat &format, QObject *parent = nullptr);

    NumberFormat &numberFormat() const { return *m_format; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QPointer<NumberFormat> m_format;
    Qt::Alignment m_alignment;
};
