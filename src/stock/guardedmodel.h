#pragma once

#include <QIdentityProxyModel>

// Passes a dataset to a view unchanged, but shows a database error raised
// while the view writes a cell or fetches more rows (a value the database
// refuses, a lost connection) with the standard error display instead of
// letting it escape into the event loop. Rows and columns are the dataset's.
class GuardedModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    explicit GuardedModel(QAbstractItemModel *source, QObject *parent = nullptr);

    bool setData(const QModelIndex &index, const QVariant &value,
                 int role = Qt::EditRole) override;
    void fetchMore(const QModelIndex &parent) override;
};
