#pragma once

#include "textpictures.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QTableView;

// The footer row under a DataGrid's table: one summary cell under each column
// that has one, aligned with the header sections, following resizes, moves
// and horizontal scrolling. It only paints the texts it is given.
class GridFooter : public QWidget
{
    Q_OBJECT
public:
    explicit GridFooter(QTableView *view, QWidget *parent = nullptr);

    void setCell(int logicalColumn, const QString &text, Qt::Alignment alignment);
    void clearCells();
    QString text(int logicalColumn) const { return m_cells.value(logicalColumn).text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Cell
    {
        QString text;
        Qt::Alignment alignment;
    };

    QPointer<QTableView> m_view;
    QHash<int, Cell> m_cells;
    TextPictures m_texts; // counts and sums recur from scan to scan
};
