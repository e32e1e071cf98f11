#pragma once

#include <QSet>
#include <QTableView>

class GridHeader;

// The table inside a DataGrid. Beyond QTableView it skips columns that may not
// take the focus, can let Enter move to the next cell (editable grids), and can
// fit the columns to its width keeping their proportions.
class GridTableView : public QTableView
{
    Q_OBJECT
public:
    explicit GridTableView(QWidget *parent = nullptr);

    GridHeader *gridHeader() const { return m_header; }
    // A cell editor is open.
    bool isEditing() const { return state() == EditingState; }

    void setColumnFocusable(int column, bool focusable);
    bool isColumnFocusable(int column) const;
    void clearUnfocusableColumns() { m_unfocusable.clear(); }

    void setEnterMovesToNextCell(bool on) { m_enterMovesNext = on; }
    bool enterMovesToNextCell() const { return m_enterMovesNext; }

    // Columns share the width in proportion to these widths (logical column -> width).
    void setFitColumnsToWidth(bool fit) { m_fit = fit; fitColumns(); }
    bool fitColumnsToWidth() const { return m_fit; }
    void setDesignWidths(const QHash<int, int> &widths);
    void fitColumns();

    // Fixed bands laid over the edges (GridBands): their widths and columns,
    // so that scrolling to a cell keeps it clear of them.
    void setBandWidths(int left, int right, const QList<int> &fixedColumns);
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    // Lines between the cells, drawn as one-pixel fills: the table's own
    // lines go through the line stroker pixel by pixel, which cost more than
    // the cells' texts on a till's repaint. QTableView's showGrid stays off.
    void setGridLines(bool on);
    bool gridLines() const { return m_gridLines; }

    void setModel(QAbstractItemModel *model) override;
    void doItemsLayout() override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int defaultRowHeight() const;
    // The nearest focusable column of row from visual position visual in direction step.
    QModelIndex focusableFrom(int row, int visual, int step) const;

    GridHeader *m_header;
    QSet<int> m_unfocusable;
    QHash<int, int> m_designWidths;
    bool m_enterMovesNext = false;
    bool m_gridLines = true;
    bool m_fit = false;
    bool m_fitting = false;
    int m_bandLeft = 0;
    int m_bandRight = 0;
    QSet<int> m_fixedColumns;
    // Rows added at the end since the last layout, and nothing else changed:
    // the rows painted already stay as they are (-1: lay out and repaint all).
    int m_appendedFrom = -1;
    bool m_fullLayout = true;
    QList<QMetaObject::Connection> m_modelConnections;
};
