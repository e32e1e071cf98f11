#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class GridTableView;
class QTableView;

// Fixed bands at both edges of a grid's table: the columns of the left band
// stay at the left edge and those of the right band at the right edge, while
// the columns between them scroll. Each band is a second view laid over the
// table, on the same model and selection, so rows line up and a click in a
// band selects the row; the vertical scroll position is shared.
class GridBands : public QObject
{
    Q_OBJECT
public:
    explicit GridBands(GridTableView *table);
    ~GridBands() override;

    // Logical columns of each band, in the order shown; empty lists remove
    // the bands.
    void setBands(const QList<int> &left, const QList<int> &right);
    bool isActive() const { return !m_leftColumns.isEmpty() || !m_rightColumns.isEmpty(); }
    QTableView *leftView() const { return m_left; }
    QTableView *rightView() const { return m_right; }
    // Widths of the two bands in pixels.
    int leftWidth() const;
    int rightWidth() const;

    // Copies the table's columns, widths and delegates into the bands and
    // lays them over its edges.
    void sync();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *makeBand();
    void syncBand(QTableView *band, const QList<int> &columns);
    void place();

    QPointer<GridTableView> m_table;
    QTableView *m_left = nullptr;
    QTableView *m_right = nullptr;
    QList<int> m_leftColumns;
    QList<int> m_rightColumns;
    bool m_syncing = false;
};
