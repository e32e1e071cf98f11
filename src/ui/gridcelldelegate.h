#pragma once

#include "textpictures.h"

#include <QStyledItemDelegate>

// The grid's cell painter. A plain text cell (no check box, no icon, not the
// focused cell) is painted directly from a kept picture of its text
// (TextPictures); anything else is left to the style.
class GridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    mutable TextPictures m_texts;
};
