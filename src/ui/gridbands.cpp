/*
 * Keeps two extra QTableViews laid over the left and right edges of a GridTableView to show fixed
 * columns. makeBand builds each band hidden and ties its vertical scroll bar to the table's in
 * both directions. setBands stores the column lists and calls sync. sync hands the band widths to
 * the table, copies model, selection model, widths, delegates and look into each band, then place
 * sets their geometry over the viewport and header. Header resizes re-run sync; header geometry
 * changes and resize, show or layout events on the table or its viewport re-run place.
 */
#include "gridbands.h"

#include "gridheader.h"
#include "gridtableview.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

GridBands::GridBands(GridTableView *table) : QObject(table), m_table(table)
{
    m_left = makeBand();
    m_right = makeBand();
    QHeaderView *header = table->horizontalHeader();
    // A width change in the table changes a band's width and its column copy, so the full sync
    // runs, not only place.
    connect(header, &QHeaderView::sectionResized, this, [this] { sync(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { place(); });
    // Both the table and its viewport are watched, so a change in either one's geometry moves the
    // bands.
    table->installEventFilter(this);
    table->viewport()->installEventFilter(this);
}

GridBands::~GridBands() = default;

QTableView *GridBands::makeBand()
{
    // A child of the table: it is deleted with it and, once raised in syncBand, drawn above the
    // viewport.
    auto *band = new QTableView(m_table);
    band->setObjectName(QStringLiteral("gridBand"));
    band->setFocusPolicy(Qt::NoFocus);
    band->setFrameShape(QFrame::NoFrame);
    band->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    band->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    band->setVerticalScrollMode(m_table->verticalScrollMode());
    band->verticalHeader()->hide();
    band->setWordWrap(false);
    band->setCornerButtonEnabled(false);
    band->setEditTriggers(QAbstractItemView::NoEditTriggers);
    band->horizontalHeader()->setHighlightSections(false);
    band->horizontalHeader()->setSectionsClickable(false);
    band->horizontalHeader()->setDefaultAlignment(
        m_table->horizontalHeader()->defaultAlignment());
    // The band never has the focus: its selected rows look like the table's.
    QPalette pal = band->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
    band->setPalette(pal);
    // Separates the fixed band from the scrolling columns.
    band->setStyleSheet(QStringLiteral("QTableView#gridBand { border: 0px; }"));

    QScrollBar *own = band->verticalScrollBar();
    QScrollBar *shared = m_table->verticalScrollBar();
    // Range and value flow from the table to the band, and the band's value flows back, so wheel
    // scrolling over a band moves the table; setValue with an unchanged value emits nothing, so
    // the two-way link stops after one round.
    connect(shared, &QScrollBar::rangeChanged, own, &QScrollBar::setRange);
    connect(shared, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    connect(own, &QScrollBar::valueChanged, shared, &QScrollBar::setValue);
    // Activating a row in a band is re-emitted as the table's own activated signal, so handlers
    // connected to the table also see band rows.
    connect(band, &QAbstractItemView::activated, m_table,
            [this](const QModelIndex &index) { emit m_table->activated(index); });
    // Stays hidden until syncBand finds both columns and a model.
    band->hide();
    return band;
}

void GridBands::setBands(const QList<int> &left, const QList<int> &right)
{
    m_leftColumns = left;
    m_rightColumns = right;
    sync();
}

int GridBands::leftWidth() const
{
    int w = 0;
    // Widths are read from the table, so the band widths follow the table's columns.
    for (int c : m_leftColumns)
        w += m_table->columnWidth(c);
    return w;
}

int GridBands::rightWidth() const
{
    int w = 0;
    for (int c : m_rightColumns)
        w += m_table->columnWidth(c);
    return w;
}

void GridBands::syncBand(QTableView *band, const QList<int> &columns)
{
    QAbstractItemModel *model = m_table->model();
    // An empty list or no model hides the band; place still runs and gives it its clamped
    // geometry.
    if (columns.isEmpty() || !model) {
        band->hide();
        return;
    }
    // The selection model is set after setModel, which replaces it, and only when the model
    // changes; sharing it makes rows selected in the table show selected in the band.
    if (band->model() != model) {
        band->setModel(model);
        band->setSelectionModel(m_table->selectionModel());
    }
    // Behaviour, grid, style, font and row height are copied on every sync, since the table's
    // settings can change between syncs.
    band->setSelectionBehavior(m_table->selectionBehavior());
    band->setSelectionMode(m_table->selectionMode());
    band->setShowGrid(m_table->gridLines());
    band->setStyleSheet(m_table->styleSheet());
    band->setFont(m_table->font());
    band->verticalHeader()->setDefaultSectionSize(
        m_table->verticalHeader()->defaultSectionSize());
    QHeaderView *header = band->horizontalHeader();
    // Every model column outside the list is hidden, so the band shows only its own columns.
    for (int c = 0; c < model->columnCount(); ++c) {
        const bool shown = columns.contains(c);
        band->setColumnHidden(c, !shown);
        if (shown) {
            band->setColumnWidth(c, m_table->columnWidth(c));
            band->setItemDelegateForColumn(c, m_table->itemDelegateForColumn(c));
        }
    }
    // Each listed column is moved to visual position i in list order; for left = {3, 1}, column 3
    // goes to position 0, then column 1 to position 1.
    for (int i = 0; i < columns.size(); ++i) {
        const int from = header->visualIndex(columns.at(i));
        if (from >= 0 && from != i)
            header->moveSection(from, i);
    }
    band->show();
    // Raised so the band stays above the table's viewport and its other children.
    band->raise();
}

void GridBands::sync()
{
    // m_syncing turns a nested call into a no-op, so a sectionResized emitted during sync does not
    // restart it; a null m_table means the table is gone.
    if (m_syncing || !m_table)
        return;
    m_syncing = true;
    m_table->setBandWidths(leftWidth(), rightWidth(), m_leftColumns + m_rightColumns);
    syncBand(m_left, m_leftColumns);
    syncBand(m_right, m_rightColumns);
    place();
    m_syncing = false;
}

void GridBands::place()
{
    if (!m_table)
        return;
    const QRect vp = m_table->viewport()->geometry();
    // With the header hidden, bands start at the viewport top and headerHeight is 0; e.g. a header
    // at y 0 and viewport at y 30 give band headers 30 px high.
    const int headerTop = m_table->horizontalHeader()->isVisible()
        ? m_table->horizontalHeader()->geometry().top()
        : vp.top();
    const int headerHeight = vp.top() - headerTop;
    for (QTableView *band : {m_left, m_right}) {
        band->horizontalHeader()->setFixedHeight(qMax(0, headerHeight));
        band->horizontalHeader()->setVisible(headerHeight > 0);
    }
    // The left band is clamped to the viewport and the right one gets what remains: viewport 500,
    // left 350, right 200 give rw = min(200, 150) = 150.
    const int lw = qMin(leftWidth(), vp.width());
    const int rw = qMin(rightWidth(), qMax(0, vp.width() - lw));
    m_left->setGeometry(vp.left(), headerTop, lw, vp.bottom() - headerTop + 1);
    // QRect::right() is left + width - 1, hence the +1, which puts the band's last pixel on the
    // viewport's last pixel; the height spans the header top through the viewport bottom.
    m_right->setGeometry(vp.right() - rw + 1, headerTop, rw, vp.bottom() - headerTop + 1);
    // After a geometry change the bands take the table's current scroll position, so their rows
    // line up with its rows.
    for (QTableView *band : {m_left, m_right})
        band->verticalScrollBar()->setValue(m_table->verticalScrollBar()->value());
}

bool GridBands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show
        || event->type() == QEvent::LayoutRequest)
        place();
    return QObject::eventFilter(watched, event);
}
