/*
 * Each view call that writes a cell or fetches rows runs inside ErrorDisplay::guard, so a database
 * error is shown instead of propagating.
 */
#include "guardedmodel.h"

#include "errordisplay.h"

GuardedModel::GuardedModel(QAbstractItemModel *source, QObject *parent)
    : QIdentityProxyModel(parent)
{
    setSourceModel(source);
}

bool GuardedModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    bool written = false;
    // written stays false when the guarded call throws, so the view treats the edit as refused.
    ErrorDisplay::guard([&] { written = QIdentityProxyModel::setData(index, value, role); });
    return written;
}

void GuardedModel::fetchMore(const QModelIndex &parent)
{
    ErrorDisplay::guard([&] { QIdentityProxyModel::fetchMore(parent); });
}
