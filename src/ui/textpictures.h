#pragma once

#include <QFont>
#include <QHash>
#include <QImage>

class QPainter;

// Pictures of short texts (grid cells, footer cells), drawn once and kept: a
// till repaints the same quantities, units, prices and counts with every
// scanned line, and laying a text out and drawing its letters one by one cost
// more than the rest of painting a cell. A text wider than its room is cut
// with an ellipsis, as the style cuts it.
class TextPictures
{
public:
    // Draws text in room (aligned as given, centred across when neither top
    // nor bottom), never past clip.
    void draw(QPainter *painter, const QRect &room, Qt::Alignment alignment, const QString &text,
              const QFont &font, const QColor &color, const QRect &clip);

private:
    struct Key
    {
        QString text;
        int room;     // the width the text was cut to; 0 when it fitted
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
                          qreal scale);

    QHash<Key, QImage> m_pictures;
    QFont m_font;
};
