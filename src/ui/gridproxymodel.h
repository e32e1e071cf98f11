#pragma once

#include "gridcolumn.h"

#include <QHash>
#include <QSortFilterProxyModel>

// Sits between a DataGrid and its model: shows the declared captions in the
// header, takes editing away from read-only columns, filters rows by the
// filter row's texts and sorts by a clicked column.
class GridProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit GridProxyModel(QObject *parent = nullptr);

    // Declared columns by source column; undeclared columns are read-only.
    void setColumns(const QHash<int, GridColumn> &columns);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // Keeps rows whose shown text in sourceColumn contains text (any letter
    // case, Turkish rules); an empty text removes the condition.
    void setColumnFilter(int sourceColumn, const QString &text);
    QString columnFilter(int sourceColumn) const { return m_filters.value(sourceColumn); }
    void clearFilters();

    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QString shownText(int sourceRow, int sourceColumn) const;

    QHash<int, GridColumn> m_columns;
    QHash<int, QString> m_filters; // upper-cased
    bool m_readOnly = true;
};
