/*
 * Ends the cell editor open on a view's current item by emitting its delegate's own signals, as
 * the view does: commit first pushes the editor's contents with commitData, revert closes with
 * RevertModelCache. Nothing happens without a view, current item, editor and delegate.
 */
#include "viewediting.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>

namespace ViewEditing {

namespace {

void finish(QAbstractItemView *view, bool keep)
{
    if (!view)
        return;
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return;
    QWidget *editor = view->indexWidget(current);
    QAbstractItemDelegate *delegate = view->itemDelegateForIndex(current);
    if (!editor || !delegate)
        return;
    if (keep)
        emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, keep ? QAbstractItemDelegate::NoHint
                                            : QAbstractItemDelegate::RevertModelCache);
}

} // namespace

void commit(QAbstractItemView *view)
{
    finish(view, true);
}

void revert(QAbstractItemView *view)
{
    finish(view, false);
}

} // namespace ViewEditing
