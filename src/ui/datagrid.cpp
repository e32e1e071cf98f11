/*
 * Wraps a GridTableView over a GridProxyModel so screens describe columns by field name instead of
 * model index. applyColumns maps each declared GridColumn to the source column whose header
 * matches, hides the rest, orders sections as declared and installs the delegates rebuildDelegates
 * built; it reruns when the model, its columns or its header names change. Rows given to and
 * returned by callers are source-model rows, translated through the proxy. Footer texts are
 * recomputed after a posted event, and a separate horizontal scroll bar mirrors the view's so the
 * footer sits above it.
 */
#include "datagrid.h"

#include "errordisplay.h"
#include "exportprogress.h"
#include "formats.h"
#include "gridbands.h"
#include "gridfooter.h"
#include "gridheader.h"
#include "gridproxymodel.h"
#include "gridsummary.h"
#include "gridtableview.h"
#include "numbercolumndelegate.h"
#include "valuecolumndelegate.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QScrollBar>
#include <QVBoxLayout>

DataGrid::DataGrid(QWidget *parent)
    : QFrame(parent),
      m_view(new GridTableView(this)),
      m_proxy(new GridProxyModel(this)),
      m_footer(new GridFooter(m_view, this)),
      m_hScroll(new QScrollBar(Qt::Horizontal, this))
{
    setFrameShape(QFrame::StyledPanel);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setModel(m_proxy);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole-row, single selection is the default until a screen calls setRowSelect(false).
    setRowSelect(true);

    // The view's own horizontal scroll bar is replaced by one under the footer,
    // so the footer sits between the rows and the scroll bar.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The hidden inner bar still tracks the view's range and position, so it drives the outer bar
    // and follows it back.
    QScrollBar *inner = m_view->horizontalScrollBar();
    m_hScroll->hide();
    connect(inner, &QScrollBar::rangeChanged, this, [this, inner](int min, int max) {
        m_hScroll->setRange(min, max);
        m_hScroll->setPageStep(inner->pageStep());
        m_hScroll->setSingleStep(inner->singleStep());
        // The outer bar shows only while the columns are wider than the viewport (max > min).
        m_hScroll->setVisible(max > min);
    });
    // setValue emits valueChanged only on a real change, so this two-way link settles after one
    // round.
    connect(inner, &QScrollBar::valueChanged, m_hScroll, &QScrollBar::setValue);
    connect(m_hScroll, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_hScroll);
    // The footer stays hidden until setFooterVisible(true).
    m_footer->hide();

    connect(m_proxy, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &parent, int first) { onRowsInserted(parent, first); });
    // Each change that can alter a sum marks the footer; number format changes too, since footer
    // texts are formatted with them.
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &DataGrid::markFooterDirty);
    connect(m_proxy, &QAbstractItemModel::dataChanged, this, &DataGrid::markFooterDirty);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &DataGrid::markFooterDirty);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DataGrid::onModelReset);
    connect(m_proxy, &QAbstractItemModel::columnsInserted, this, &DataGrid::applyColumns);
    connect(m_proxy, &QAbstractItemModel::columnsRemoved, this, &DataGrid::applyColumns);
    connect(&moneyFormat(), &NumberFormat::changed, this, &DataGrid::markFooterDirty);
    connect(&quantityFormat(), &NumberFormat::changed, this, &DataGrid::markFooterDirty);

    // The view reports proxy rows; listeners get the source row, or -1 when nothing is current.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                emit currentRowChanged(current.isValid() ? toModelRow(current.row()) : -1);
            });
    connect(m_view, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit rowActivated(toModelRow(index.row()));
    });
    connect(m_view->gridHeader(), &GridHeader::filterChanged, this,
            [this](int logical, const QString &text) {
                // The filter text goes to the proxy for that column; the signal names the column
                // by its source-model header.
                m_proxy->setColumnFilter(logical, text);
                const QString field =
                    m_model ? m_model->headerData(logical, Qt::Horizontal).toString() : QString();
                emit filterChanged(field, text);
            });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &DataGrid::onHeaderClicked);
}

DataGrid::~DataGrid()
{
    // The view and the proxy outlive this body (they are children): nothing
    // they announce may reach the grid any more, whose members go first.
    disconnect(m_proxy, nullptr, this, nullptr);
    disconnect(m_view, nullptr, this, nullptr);
    disconnect(m_view->selectionModel(), nullptr, this, nullptr);
    disconnect(m_view->horizontalScrollBar(), nullptr, this, nullptr);
    disconnect(m_view->horizontalHeader(), nullptr, this, nullptr);
    disconnect(m_view->gridHeader(), nullptr, this, nullptr);
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_footerPosted = false;
    // A cell editor still open is closed without writing its text: its owner
    // has gone without saving, and the model may be shared with other screens.
    const QModelIndex current = m_view->currentIndex();
    QWidget *editor = current.isValid() ? m_view->indexWidget(current) : nullptr;
    QAbstractItemDelegate *delegate =
        current.isValid() ? m_view->itemDelegateForIndex(current) : nullptr;
    if (editor && delegate && m_view->isEditing())
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// A click on a sortable column sorts it ascending, and a second click on the same column flips it
// to descending; a click on another sortable column starts ascending again.
void DataGrid::onHeaderClicked(int logical)
{
    // The header turns its indicator on every click; only sortable columns count.
    const int declared = int(m_sourceColumns.indexOf(logical));
    if (declared >= 0 && m_columns.at(declared).sortable) {
        m_sortOrder = m_sortColumn == logical && m_sortOrder == Qt::AscendingOrder
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
        m_sortColumn = logical;
        m_proxy->sort(logical, m_sortOrder);
    }
    QHeaderView *h = m_view->horizontalHeader();
    // On a column that does not sort, this puts the indicator back on the last sorted column, or
    // hides it when nothing is sorted (-1).
    h->setSortIndicatorShown(m_sortColumn >= 0);
    h->setSortIndicator(m_sortColumn, m_sortOrder);
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    // Delegates are rebuilt before applyColumns, which installs them by declared position.
    m_columns = columns;
    rebuildDelegates();
    applyColumns();
}

void DataGrid::setModel(QAbstractItemModel *model)
{
    // Only the header link made below is cut from the old model.
    if (m_model)
        disconnect(m_model, &QAbstractItemModel::headerDataChanged, this, nullptr);
    m_model = model;
    m_proxy->setSourceModel(model);
    // Field names may come after the columns themselves.
    if (model) {
        connect(model, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation o) {
                    if (o == Qt::Horizontal)
                        applyColumns();
                });
    }
    applyColumns();
    markFooterDirty();
}

void DataGrid::rebuildDelegates()
{
    // The view forgets the old delegates before they are deleted, so no column keeps a deleted
    // one.
    for (int col : std::as_const(m_delegatedColumns))
        m_view->setItemDelegateForColumn(col, nullptr);
    m_delegatedColumns.clear();
    qDeleteAll(m_delegates);
    m_delegates.clear();
    // One delegate per declared column, matched or not, so m_delegates.at(i) belongs to
    // m_columns.at(i); a number format with no value labels gets NumberColumnDelegate, all others
    // ValueColumnDelegate.
    for (const GridColumn &c : std::as_const(m_columns)) {
        QAbstractItemDelegate *d = nullptr;
        if (NumberFormat *f = c.numberFormat(); f && c.valueLabels.isEmpty()) {
            auto *nd = new NumberColumnDelegate(*f, m_view);
            nd->setAlignment(c.effectiveAlignment());
            d = nd;
        } else {
            d = new ValueColumnDelegate(c, m_view);
        }
        m_delegates.append(d);
    }
}

// First source column whose horizontal header matches ignoring case, so "stok_adi" finds
// "STOK_ADI"; -1 with no model or no match.
int DataGrid::modelColumn(const QString &field) const
{
    if (!m_model)
        return -1;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (m_model->headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive)
            == 0)
            return c;
    }
    return -1;
}

// The declared position, not a model column; -1 when no declared column has that field.
int DataGrid::columnIndex(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int DataGrid::sourceColumnOf(int declared) const
{
    // -1 both for a position out of range and for a declared column with no matching model column.
    return declared >= 0 && declared < m_sourceColumns.size() ? m_sourceColumns.at(declared) : -1;
}

void DataGrid::applyColumns()
{
    // Old delegate links are dropped first, since source columns may have moved with the new model
    // or header names.
    for (int col : std::as_const(m_delegatedColumns))
        m_view->setItemDelegateForColumn(col, nullptr);
    m_delegatedColumns.clear();
    m_sourceColumns.clear();
    m_view->clearUnfocusableColumns();

    QHash<int, GridColumn> bySource;
    QHash<int, int> widths;
    for (int i = 0; i < m_columns.size(); ++i) {
        const int c = modelColumn(m_columns.at(i).field);
        // One entry per declared column, -1 when unmatched, so m_sourceColumns keeps declared
        // positions; a second declaration of the same column adds nothing to bySource.
        m_sourceColumns.append(c);
        if (c < 0 || bySource.contains(c))
            continue;
        bySource.insert(c, m_columns.at(i));
        widths.insert(c, m_columns.at(i).width);
    }
    m_proxy->setColumns(bySource);

    const int modelColumns = m_model ? m_model->columnCount() : 0;
    QHeaderView *header = m_view->horizontalHeader();
    // Every model column no declared column names is hidden.
    for (int c = 0; c < modelColumns; ++c)
        m_view->setColumnHidden(c, !bySource.contains(c));
    int visual = 0;
    for (int i = 0; i < m_columns.size(); ++i) {
        const int c = m_sourceColumns.at(i);
        if (c < 0)
            continue;
        const int from = header->visualIndex(c);
        // Sections are moved into declared order: fields B, A on model columns 1, 0 first move
        // section 1 to visual 0, after which column 0 already sits at visual 1.
        if (from != visual)
            header->moveSection(from, visual);
        ++visual;
        m_view->setItemDelegateForColumn(c, m_delegates.at(i));
        m_delegatedColumns.append(c);
        m_view->setColumnFocusable(c, m_columns.at(i).focusable);
    }
    m_view->setDesignWidths(widths);
    applyBands();
    markFooterDirty();
}

void DataGrid::setFixedBands(int left, int right)
{
    // Negative counts become 0; the GridBands object is made only once a band is asked for, and
    // stays afterwards.
    m_fixedLeft = qMax(0, left);
    m_fixedRight = qMax(0, right);
    if (!m_bands && (m_fixedLeft > 0 || m_fixedRight > 0))
        m_bands = new GridBands(m_view);
    applyBands();
}

void DataGrid::applyBands()
{
    if (!m_bands)
        return;
    QList<int> left, right;
    const int declared = int(m_sourceColumns.size());
    // Bands are counted by declared position: with 5 declared columns, left 1 and right 2,
    // positions 0 and 3, 4 are fixed. Unmatched columns take a position but add nothing, and where
    // the counts overlap the left band wins.
    for (int i = 0; i < declared; ++i) {
        const int c = m_sourceColumns.at(i);
        if (c < 0)
            continue;
        if (i < m_fixedLeft)
            left.append(c);
        else if (i >= declared - m_fixedRight)
            right.append(c);
    }
    m_bands->setBands(left, right);
}

void DataGrid::onModelReset()
{
    // A reopened list may come with other columns; the header forgot its layout.
    applyColumns();
    // After a reset the first shown row becomes current, else listeners learn there is no current
    // row.
    if (m_proxy->rowCount() > 0)
        setCurrentRow(toModelRow(0));
    else
        emit currentRowChanged(-1);
}

void DataGrid::onRowsInserted(const QModelIndex &parent, int first)
{
    markFooterDirty();
    // Only top-level inserts into a grid with no current row select the first inserted row, e.g.
    // the first line added to an empty grid.
    if (!parent.isValid() && !m_view->currentIndex().isValid())
        setCurrentRow(toModelRow(first));
}

namespace {
// Registered once when the program starts, giving the grid its own event type.
const QEvent::Type FooterDue = static_cast<QEvent::Type>(QEvent::registerEventType());
}

void DataGrid::markFooterDirty()
{
    // The flag is set on every change; the event is posted only while the footer is visible and
    // none is pending, so a burst of changes gives one recompute, and a hidden footer is worked
    // out when shown or asked for.
    m_footerDirty = true;
    // Sums are worked out once the change that marked them is over, with the
    // events already posted: a scanned line's footer is then painted in the
    // same pass as its row, not in a pass of its own.
    if (m_footerVisible && !m_footerPosted) {
        m_footerPosted = true;
        QCoreApplication::postEvent(this, new QEvent(FooterDue));
    }
}

bool DataGrid::event(QEvent *event)
{
    if (event->type() == FooterDue) {
        // Cleared before the update so a change during it can post again.
        m_footerPosted = false;
        updateFooter();
        return true;
    }
    return QFrame::event(event);
}

void DataGrid::updateFooter() const
{
    if (!m_footerDirty)
        return;
    m_footerDirty = false;
    m_footer->clearCells();
    for (int i = 0; i < m_columns.size(); ++i) {
        const GridColumn &c = m_columns.at(i);
        const int source = sourceColumnOf(i);
        // Columns with no footer or no matching model column leave their cell empty; sums follow
        // the column's alignment, other kinds are left-aligned.
        if (c.footer == FooterKind::None || source < 0)
            continue;
        Qt::Alignment align = c.footer == FooterKind::Sum ? c.effectiveAlignment()
                                                          : Qt::AlignLeft | Qt::AlignVCenter;
        m_footer->setCell(source, GridSummary::footerText(c, *m_proxy, source), align);
    }
}

QString DataGrid::footerText(const QString &field) const
{
    const int i = columnIndex(field);
    if (i < 0 || m_columns.at(i).footer == FooterKind::None || sourceColumnOf(i) < 0)
        return {};
    // Worked out now, so callers get current text even while the posted event is pending or the
    // footer is hidden.
    updateFooter();
    return m_footer->text(sourceColumnOf(i));
}

void DataGrid::setRowSelect(bool wholeRow)
{
    m_view->setSelectionBehavior(wholeRow ? QAbstractItemView::SelectRows
                                          : QAbstractItemView::SelectItems);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
}

void DataGrid::setReadOnly(bool readOnly)
{
    m_proxy->setReadOnly(readOnly);
    if (readOnly) {
        m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    } else if (m_view->editTriggers() == QAbstractItemView::NoEditTriggers) {
        m_view->setEditTriggers(QAbstractItemView::DoubleClicked
                                | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    }
}

void DataGrid::setFooterVisible(bool visible)
{
    m_footerVisible = visible;
    m_footer->setVisible(visible);
    if (visible)
        markFooterDirty();
}

void DataGrid::setFilterRowVisible(bool visible)
{
    // Hiding the row clears its texts and the proxy's filters, so no filter the user can no longer
    // see keeps rows hidden.
    if (!visible) {
        m_view->gridHeader()->clearFilters();
        m_proxy->clearFilters();
    }
    m_view->gridHeader()->setFilterRowVisible(visible);
}

void DataGrid::setHeaderHeight(int pixels)
{
    m_view->gridHeader()->setSectionHeight(pixels);
}

void DataGrid::setFitColumnsToWidth(bool fit)
{
    m_view->setFitColumnsToWidth(fit);
}

void DataGrid::setEnterMovesToNextCell(bool on)
{
    m_view->setEnterMovesToNextCell(on);
    // Tab moves between cells as well, along with Enter.
    m_view->setTabKeyNavigation(on);
}

void DataGrid::setEditorAlwaysShown(bool on)
{
    QAbstractItemView::EditTriggers t = QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
    // CurrentChanged opens the editor as soon as a cell becomes current.
    if (on)
        t |= QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked;
    m_view->setEditTriggers(t);
}

void DataGrid::setAlternateRowColor(const QColor &color)
{
    // An invalid colour turns alternation off and leaves the palette as it was.
    m_view->setAlternatingRowColors(color.isValid());
    if (color.isValid()) {
        QPalette pal = m_view->palette();
        pal.setColor(QPalette::AlternateBase, color);
        m_view->setPalette(pal);
    }
}

void DataGrid::setShowGrid(bool show)
{
    m_view->setGridLines(show);
}

int DataGrid::toModelRow(int viewRow) const
{
    if (viewRow < 0)
        return -1;
    // The proxy row is mapped through column 0 to its source row; negative rows give -1.
    return m_proxy->mapToSource(m_proxy->index(viewRow, 0)).row();
}

int DataGrid::rowCount() const
{
    return m_proxy->rowCount();
}

int DataGrid::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? toModelRow(current.row()) : -1;
}

void DataGrid::setCurrentRow(int modelRow)
{
    // A row outside the source model clears the current index.
    if (!m_model || modelRow < 0 || modelRow >= m_model->rowCount()) {
        m_view->setCurrentIndex(QModelIndex());
        return;
    }
    // Keep the column when there is one, else the first that takes the focus.
    int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
    // When the current column is missing or takes no focus, the first declared focusable column is
    // used, and column 0 when there is none.
    if (column < 0 || !m_view->isColumnFocusable(column)) {
        column = 0;
        for (int i = 0; i < m_sourceColumns.size(); ++i) {
            const int c = m_sourceColumns.at(i);
            if (c >= 0 && m_view->isColumnFocusable(c)) {
                column = c;
                break;
            }
        }
    }
    const QModelIndex shown = m_proxy->mapFromSource(m_model->index(modelRow, column));
    // A row the proxy filters out has no shown index, and the current row stays as it was.
    if (!shown.isValid())
        return;
    // In row mode the whole row is selected with the new current cell.
    m_view->selectionModel()->setCurrentIndex(
        shown, QItemSelectionModel::ClearAndSelect
            | (m_view->selectionBehavior() == QAbstractItemView::SelectRows
                   ? QItemSelectionModel::Rows
                   : QItemSelectionModel::NoUpdate));
    m_view->scrollTo(shown);
}

void DataGrid::focusColumn(const QString &field)
{
    const int c = modelColumn(field);
    const QModelIndex current = m_view->currentIndex();
    if (c < 0 || !current.isValid())
        return;
    // The focus first: an editor the move opens keeps it.
    m_view->setFocus();
    m_view->setCurrentIndex(m_proxy->index(current.row(), c));
    // A grid whose editor is always shown opens it here too, when the cell
    // was current already and its editor had closed with the focus.
    const QModelIndex now = m_view->currentIndex();
    // With CurrentChanged in the triggers the view opens no editor when the cell was already
    // current, so one is opened here.
    if (!m_view->indexWidget(now) && (m_view->editTriggers() & QAbstractItemView::CurrentChanged))
        m_view->edit(now);
    if (QWidget *editor = m_view->indexWidget(now))
        editor->setFocus();
}

QVariant DataGrid::value(int modelRow, const QString &field) const
{
    const int c = modelColumn(field);
    if (!m_model || c < 0 || modelRow < 0 || modelRow >= m_model->rowCount())
        return {};
    // Read from the source model in EditRole, so the raw value comes back, not the formatted text.
    return m_model->index(modelRow, c).data(Qt::EditRole);
}

QVariant DataGrid::currentValue(const QString &field) const
{
    return value(currentRow(), field);
}

GridTable DataGrid::exportTable(const std::function<bool(int)> &fetching) const
{
    GridTable table;
    if (!m_model)
        return table;
    // Rows still to be fetched are loaded first; the callback sees the count so far and can stop
    // the export by returning false, which gives an empty table.
    while (m_proxy->canFetchMore(QModelIndex())) {
        if (fetching && !fetching(m_proxy->rowCount()))
            return {};
        m_proxy->fetchMore(QModelIndex());
    }
    QList<int> sources;
    // Only declared columns with a model column go out, each with the width it now has in the
    // view.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (sourceColumnOf(i) < 0)
            continue;
        GridColumn c = m_columns.at(i);
        c.width = m_view->columnWidth(sourceColumnOf(i));
        table.columns.append(c);
        sources.append(sourceColumnOf(i));
    }
    const int rows = m_proxy->rowCount();
    // Rows follow the proxy, so the export has the grid's current sort and filters.
    for (int r = 0; r < rows; ++r) {
        QList<QVariant> row;
        for (int i = 0; i < sources.size(); ++i) {
            const QVariant v = m_proxy->index(r, sources.at(i)).data(Qt::EditRole);
            const GridColumn &c = table.columns.at(i);
            // Codes go out as the texts the grid shows.
            row.append(!c.valueLabels.isEmpty() && !isNullValue(v) ? QVariant(c.displayText(v))
                                                                   : v);
        }
        table.rows.append(row);
    }
    return table;
}

bool DataGrid::exportWithDialog(const QString &filter, const QString &defaultSuffix)
{
    const QString path = GridExport::askFileName(this, filter, defaultSuffix);
    // An empty path means the user cancelled the file dialog.
    if (path.isEmpty())
        return false;
    ExportProgress progress(this);
    QString error;
    bool written = false;
    ErrorDisplay::guard([&] {
        const GridTable table = exportTable([&](int rows) { return progress.reading(rows); });
        // A cancel while rows were read stops before any file is written.
        if (progress.wasCancelled())
            return;
        written = GridExport::writeWorkbook(table, path, &error, [&](int done, int total) {
            return progress.writing(done, total);
        });
    });
    // An error text is shown only when nothing was written and the user did not cancel; a thrown
    // error is left to guard.
    if (!written && !error.isEmpty() && !progress.wasCancelled())
        ErrorDisplay::show(error);
    return written;
}
