#pragma once

#include "gridcolumn.h"
#include "gridexport.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPointer>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QScrollBar;
class GridBands;
class GridFooter;
class GridProxyModel;
class GridTableView;

// The program's data grid: a table over any item model whose horizontal
// header gives the field names ("STOK_ADI"), with declared columns (caption,
// width, kind, read-only, focusable), an optional footer row of summaries
// (row count, column sum) and an optional filter row.
//
// The view shows the model through a GridProxyModel. Row numbers in this
// class's API (currentRow, setCurrentRow, the signals) are rows of the model
// that was set, whatever the filter or sort order shown.
//
// Filter row: one editor per column under the captions; typing keeps the rows
// whose shown text contains the typed text (any letter case), through the
// proxy. filterChanged tells the screen too, for screens that filter in their
// own statement instead.
class DataGrid : public QFrame
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const { return m_model; }

    GridTableView *view() const { return m_view; }
    GridProxyModel *proxy() const { return m_proxy; }
    GridFooter *footer() const { return m_footer; }

    // Settings; the defaults make a read-only list with whole-row selection.
    void setRowSelect(bool wholeRow);
    void setReadOnly(bool readOnly);
    void setFooterVisible(bool visible);
    void setFilterRowVisible(bool visible);
    void setHeaderHeight(int pixels);
    void setFitColumnsToWidth(bool fit);
    // Editable grids: Enter goes to the next focusable cell, the editor opens
    // as soon as a cell becomes current, Tab moves between cells.
    void setEnterMovesToNextCell(bool on);
    void setEditorAlwaysShown(bool on);
    // Every second row in this colour; an invalid colour turns it off.
    void setAlternateRowColor(const QColor &color);
    void setShowGrid(bool show);
    // Three bands: the first `left` and the last `right` declared columns stay
    // at the grid's edges while the columns between them scroll sideways.
    void setFixedBands(int left, int right);
    GridBands *bands() const { return m_bands; }

    // Index in columns() of a declared field, or -1.
    int columnIndex(const QString &field) const;
    // The model column of a field (declared or not), or -1.
    int modelColumn(const QString &field) const;
    // Footer text under a declared field (up to date even before repainting).
    QString footerText(const QString &field) const;

    int rowCount() const; // rows shown (after filtering)
    int currentRow() const;
    void setCurrentRow(int modelRow);
    // Puts the cursor into field's column of the current row.
    void focusColumn(const QString &field);
    QVariant value(int modelRow, const QString &field) const;
    QVariant currentValue(const QString &field) const;

    // All rows in the shown order, declared columns present in the model;
    // rows the model has not fetched yet are fetched first. fetching(rows)
    // is asked between fetches; false stops and gives an empty table.
    GridTable exportTable(const std::function<bool(int)> &fetching = {}) const;
    // Asks for a file name and writes the .xlsx workbook with a progress
    // window; errors are shown. True when written.
    bool exportWithDialog(const QString &filter = GridExport::defaultFilter(),
                          const QString &defaultSuffix = QStringLiteral("xlsx"));

signals:
    void currentRowChanged(int modelRow);
    // Enter or double click on a row.
    void rowActivated(int modelRow);
    void filterChanged(const QString &field, const QString &text);

protected:
    bool event(QEvent *event) override;

private:
    void applyColumns();
    void applyBands();
    void rebuildDelegates();
    void markFooterDirty();
    void updateFooter() const;
    void onRowsInserted(const QModelIndex &parent, int first);
    void onModelReset();
    void onHeaderClicked(int logical);
    int sourceColumnOf(int declared) const;
    int toModelRow(int viewRow) const;

    GridTableView *m_view;
    GridProxyModel *m_proxy;
    GridFooter *m_footer;
    QScrollBar *m_hScroll;
    GridBands *m_bands = nullptr;
    int m_fixedLeft = 0;
    int m_fixedRight = 0;
    QPointer<QAbstractItemModel> m_model;
    QList<GridColumn> m_columns;
    QList<int> m_sourceColumns; // per declared column, -1 when the model lacks it
    QList<QAbstractItemDelegate *> m_delegates;
    QList<int> m_delegatedColumns;
    bool m_footerPosted = false; // a footer update is waiting in the event queue
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    mutable bool m_footerDirty = true;
    bool m_footerVisible = false;
};
