#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

// The grid's cell painter. A plain text cell (no check box, no icon, not the
// focused cell) is painted directly with its text laid out once and kept:
// a till repaints the same quantities, units and prices with every scanned
// line, and laying a text out costs more than the rest of painting the cell.
// Anything else is left to the style.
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
        int width; // the room the text was elided to; 0 when it fitted
        bool operator==(const Key &o) const { return width == o.width && text == o.text; }
    };
    friend size_t qHash(const Key &k, size_t seed) { return qHashMulti(seed, k.text, k.width); }

    const QStaticText &laidOut(const QString &text, const QFont &font, int room) const;

    mutable QHash<Key, QStaticText> m_texts;
    mutable QFont m_font;
};
