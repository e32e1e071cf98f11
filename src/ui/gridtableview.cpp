#include "gridtableview.h"

#include "gridheader.h"
#include "gridscrollbar.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

GridTableView::GridTableView(QWidget *parent) : QTableView(parent), m_header(new GridHeader(this))
{
    setHorizontalHeader(m_header);
    // A replaced scroll bar loses the view's own links: scrolling to the end
    // must still fetch more rows of a list read a block at a time.
    auto *bar = new GridScrollBar(Qt::Vertical, this);
    setVerticalScrollBar(bar);
    connect(bar, &QScrollBar::actionTriggered, this, &GridTableView::verticalScrollbarAction);
    connect(bar, &QScrollBar::valueChanged, this, &GridTableView::verticalScrollbarValueChanged);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(defaultRowHeight());
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows scroll by pixels: per row, the table moves its rows to a new row
    // boundary as it lays itself out, which a line added at the end would
    // leave half painted.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QTableView::setShowGrid(false);
}

void GridTableView::setGridLines(bool on)
{
    if (on == m_gridLines)
        return;
    m_gridLines = on;
    viewport()->update();
}

void GridTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    const QAbstractItemModel *m = model();
    if (!m_gridLines || !m || m->rowCount() == 0 || m->columnCount() == 0)
        return;
    const QHeaderView *rows = verticalHeader();
    const QHeaderView *cols = horizontalHeader();
    // The lines end where the cells end, as the table's own did.
    const int lastRow = rows->logicalIndex(rows->count() - 1);
    const int lastCol = cols->logicalIndex(cols->count() - 1);
    const int bottom = rowViewportPosition(lastRow) + rowHeight(lastRow);
    const int right = columnViewportPosition(lastCol) + columnWidth(lastCol);
    const QRect area = event->region().boundingRect() & QRect(0, 0, right, bottom);
    if (area.isEmpty())
        return;
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    const QColor color = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, this)));
    QPainter p(viewport());
    p.setClipRegion(event->region());
    // One line at the far edge of every shown section between first and last.
    const auto edges = [&](const QHeaderView *h, int first, int last, auto line) {
        int from = h->visualIndexAt(first);
        int to = h->visualIndexAt(last);
        if (from < 0)
            from = 0;
        if (to < 0)
            to = h->count() - 1;
        for (int v = from; v <= to; ++v) {
            const int section = h->logicalIndex(v);
            if (!h->isSectionHidden(section))
                p.fillRect(line(h->sectionViewportPosition(section) + h->sectionSize(section) - 1),
                           color);
        }
    };
    edges(rows, area.top(), area.bottom(),
          [&](int y) { return QRect(area.left(), y, area.width(), 1); });
    edges(cols, area.left(), area.right(),
          [&](int x) { return QRect(x, area.top(), 1, area.height()); });
}

int GridTableView::defaultRowHeight() const
{
    return fontMetrics().height() + 8;
}

void GridTableView::changeEvent(QEvent *event)
{
    m_fullLayout = true;
    QTableView::changeEvent(event);
    // Rows grow with the font the screen gives the grid.
    if (event->type() == QEvent::FontChange)
        verticalHeader()->setDefaultSectionSize(defaultRowHeight());
}

void GridTableView::setColumnFocusable(int column, bool focusable)
{
    if (focusable)
        m_unfocusable.remove(column);
    else
        m_unfocusable.insert(column);
}

bool GridTableView::isColumnFocusable(int column) const
{
    return !m_unfocusable.contains(column) && !isColumnHidden(column);
}

QModelIndex GridTableView::focusableFrom(int row, int visual, int step) const
{
    if (!model())
        return {};
    const QHeaderView *h = horizontalHeader();
    for (int v = visual; v >= 0 && v < h->count(); v += step) {
        const int logical = h->logicalIndex(v);
        if (isColumnFocusable(logical))
            return model()->index(row, logical);
    }
    return {};
}

QModelIndex GridTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!model() || !current.isValid())
        return QTableView::moveCursor(cursorAction, modifiers);
    const QHeaderView *h = horizontalHeader();
    const int visual = h->visualIndex(current.column());
    const int rows = model()->rowCount();
    switch (cursorAction) {
    case MoveRight:
    case MoveLeft: {
        const int step = cursorAction == MoveRight ? 1 : -1;
        const QModelIndex next = focusableFrom(current.row(), visual + step, step);
        return next.isValid() ? next : current;
    }
    case MoveNext:
    case MovePrevious: {
        const int step = cursorAction == MoveNext ? 1 : -1;
        QModelIndex next = focusableFrom(current.row(), visual + step, step);
        if (!next.isValid()) {
            const int row = current.row() + step;
            if (row < 0 || row >= rows)
                return current;
            next = focusableFrom(row, step > 0 ? 0 : h->count() - 1, step);
        }
        return next.isValid() ? next : current;
    }
    case MoveHome:
    case MoveEnd:
        if (!(modifiers & Qt::ControlModifier)) {
            const bool home = cursorAction == MoveHome;
            const QModelIndex next =
                focusableFrom(current.row(), home ? 0 : h->count() - 1, home ? 1 : -1);
            return next.isValid() ? next : current;
        }
        break;
    default:
        break;
    }
    const QModelIndex moved = QTableView::moveCursor(cursorAction, modifiers);
    if (moved.isValid() && !isColumnFocusable(moved.column()))
        return model()->index(moved.row(), current.column());
    return moved;
}

void GridTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // A click on a column that may not take the focus puts it on the nearest one that may.
    if (current.isValid() && !isColumnFocusable(current.column())) {
        const int visual = horizontalHeader()->visualIndex(current.column());
        QModelIndex target = focusableFrom(current.row(), visual, 1);
        if (!target.isValid())
            target = focusableFrom(current.row(), visual, -1);
        if (target.isValid() && target != current) {
            QMetaObject::invokeMethod(
                this,
                [this, p = QPersistentModelIndex(target)] {
                    if (p.isValid())
                        selectionModel()->setCurrentIndex(p, QItemSelectionModel::NoUpdate);
                },
                Qt::QueuedConnection);
        }
    }
    QTableView::currentChanged(current, previous);
}

void GridTableView::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && m_enterMovesNext && state() != EditingState) {
        const QModelIndex next = moveCursor(MoveNext, event->modifiers());
        if (next.isValid() && next != currentIndex())
            setCurrentIndex(next);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter in an editor commits (SubmitModelCache); in an Enter-moves grid it goes on.
    if (m_enterMovesNext && hint == QAbstractItemDelegate::SubmitModelCache) {
        if (model())
            model()->submit();
        hint = QAbstractItemDelegate::EditNextItem;
    }
    QTableView::closeEditor(editor, hint);
}

void GridTableView::setDesignWidths(const QHash<int, int> &widths)
{
    m_designWidths = widths;
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        setColumnWidth(it.key(), it.value());
    fitColumns();
}

void GridTableView::fitColumns()
{
    if (!m_fit || m_fitting || !model())
        return;
    m_fitting = true;
    int total = 0;
    QList<int> shown;
    for (auto it = m_designWidths.cbegin(); it != m_designWidths.cend(); ++it) {
        if (it.key() < model()->columnCount() && !isColumnHidden(it.key())) {
            shown.append(it.key());
            total += qMax(1, it.value());
        }
    }
    const int available = viewport()->width();
    if (total > 0 && available > 0) {
        // Proportional widths; the last shown column takes the rounding rest.
        std::sort(shown.begin(), shown.end(), [this](int a, int b) {
            return horizontalHeader()->visualIndex(a) < horizontalHeader()->visualIndex(b);
        });
        int used = 0;
        for (int i = 0; i < shown.size(); ++i) {
            const int col = shown.at(i);
            const int w = i + 1 == shown.size()
                ? available - used
                : int(qint64(available) * qMax(1, m_designWidths.value(col)) / total);
            setColumnWidth(col, qMax(w, 20));
            used += w;
        }
    }
    m_fitting = false;
}

bool GridTableView::viewportEvent(QEvent *event)
{
    const bool result = QTableView::viewportEvent(event);
    // Also when a vertical scroll bar comes or goes, not only when the view resizes.
    if (event->type() == QEvent::Resize)
        fitColumns();
    return result;
}

void GridTableView::setBandWidths(int left, int right, const QList<int> &fixedColumns)
{
    m_bandLeft = left;
    m_bandRight = right;
    m_fixedColumns = QSet<int>(fixedColumns.cbegin(), fixedColumns.cend());
}

void GridTableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (m_fixedColumns.isEmpty()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // Rows scroll as usual; sideways only a scrolling column is brought
    // between the bands, and a fixed one needs no scrolling at all.
    QScrollBar *h = horizontalScrollBar();
    const int keep = h->value();
    QTableView::scrollTo(index, hint);
    h->setValue(keep);
    if (!index.isValid() || m_fixedColumns.contains(index.column()))
        return;
    const int x = columnViewportPosition(index.column());
    const int w = columnWidth(index.column());
    const int leftEdge = m_bandLeft;
    const int rightEdge = viewport()->width() - m_bandRight;
    if (x < leftEdge)
        h->setValue(h->value() - (leftEdge - x));
    else if (x + w > rightEdge)
        h->setValue(h->value() + qMin(x + w - rightEdge, x - leftEdge));
}

void GridTableView::setModel(QAbstractItemModel *model)
{
    if (model == this->model())
        return;
    for (const QMetaObject::Connection &c : std::as_const(m_modelConnections))
        disconnect(c);
    m_modelConnections.clear();
    QTableView::setModel(model);
    m_fullLayout = true;
    if (!model)
        return;
    // Any change but rows added at the end lays out and repaints the whole view.
    auto full = [this] { m_fullLayout = true; };
    m_modelConnections = {
        connect(model, &QAbstractItemModel::modelReset, this, full),
        connect(model, &QAbstractItemModel::layoutChanged, this, full),
        connect(model, &QAbstractItemModel::rowsRemoved, this, full),
        connect(model, &QAbstractItemModel::rowsMoved, this, full),
        connect(model, &QAbstractItemModel::columnsInserted, this, full),
        connect(model, &QAbstractItemModel::columnsRemoved, this, full),
    };
}

void GridTableView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QTableView::rowsInserted(parent, start, end);
    if (parent.isValid() || !model() || end + 1 != model()->rowCount())
        m_fullLayout = true;
    else if (m_appendedFrom < 0 || start < m_appendedFrom)
        m_appendedFrom = start;
}

void GridTableView::doItemsLayout()
{
    const int from = m_appendedFrom;
    const bool full = m_fullLayout || from < 0;
    m_appendedFrom = -1;
    m_fullLayout = false;
    if (full) {
        QTableView::doItemsLayout();
        return;
    }
    // Rows only came at the end (a scanned line): the rows shown keep their
    // places and pixels, so only the new rows' area is painted, not the
    // whole view with every cell's text laid out again.
    const int offset = verticalHeader()->offset();
    updateGeometries();
    if (verticalHeader()->offset() != offset) {
        // Laying out moved the rows: every pixel shown is stale.
        viewport()->update();
        return;
    }
    const int top = rowViewportPosition(from);
    const int bottom = viewport()->height();
    if (top >= 0 && top < bottom)
        viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
    else if (top < 0)
        viewport()->update();
}
