#pragma once

#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>

// The grid's cell painter. A plain text cell (no check box, no icon, not the
// focused cell) is painted directly from a picture of its text, drawn once
// and kept: a till repaints the same quantities, units and prices with every
// scanned line, and laying a text out and drawing its letters one by one cost
// more than the rest of painting the cell. Anything else is left to the style.
class GridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    struct Key
    {
        QString text;
        int room;     // the width the text was elided to; 0 when it fitted
        QRgb color;
        qreal scale;  // device pixels per pixel
        bool operator==(const Key &o) const
        {
            return room == o.room && color == o.color && scale == o.scale && text == o.text;
        }
    };
    friend size_t qHash(const Key &k, size_t seed)
    {
        return qHashMulti(seed, k.text, k.room, k.color, k.scale);
    }

    const QImage &picture(const QString &text, const QFont &font, int room, const QColor &color,
                          qreal scale) const;

    mutable QHash<Key, QImage> m_pictures;
    mutable QFont m_font;
};
