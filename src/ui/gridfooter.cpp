/*
 * Paints the footer row under a table view. setCell and clearCells keep one text and alignment per
 * logical column and ask for a repaint only when something changes. paintEvent places each cell
 * under its header section, using the viewport's offset from this widget and the header's scrolled
 * section positions, clips to the viewport and draws a boxed cell with its text through
 * TextPictures. Header signals, the horizontal scroll bar and resize or move events on the
 * viewport all lead to a repaint.
 */
#include "gridfooter.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace {
// Space between a cell's box and its text, also counted into the footer's height.
constexpr int CellPadding = 4;
}

GridFooter::GridFooter(QTableView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // It paints every pixel it has, so the grid behind it is not painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QHeaderView *header = view->horizontalHeader();
    // update() only schedules a paint, so several signals in a row give one repaint.
    auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    // A vertical scroll bar coming or going narrows the cells' area.
    view->viewport()->installEventFilter(this);
}

bool GridFooter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        update();
    return QWidget::eventFilter(watched, event);
}

void GridFooter::setCell(int logicalColumn, const QString &text, Qt::Alignment alignment)
{
    const Cell c{text, alignment};
    const auto it = m_cells.constFind(logicalColumn);
    // An unchanged text and alignment cause no repaint, as scans often set the same counts again.
    if (it != m_cells.cend() && it->text == text && it->alignment == alignment)
        return;
    m_cells.insert(logicalColumn, c);
    update();
}

void GridFooter::clearCells()
{
    if (m_cells.isEmpty())
        return;
    m_cells.clear();
    update();
}

QSize GridFooter::sizeHint() const
{
    // Font height, padding above and below, and 4 for the 2 px inset at top and bottom: a font
    // height of 16 gives 28.
    return {100, fontMetrics().height() + 2 * CellPadding + 4};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette pal = palette();
    // Edges are one-pixel fills: the line stroker goes pixel by pixel.
    p.fillRect(rect(), pal.color(QPalette::Window));
    p.fillRect(QRect(0, 0, width(), 1), pal.color(QPalette::Mid));
    if (!m_view)
        return;
    QHeaderView *header = m_view->horizontalHeader();
    // Where the view's cells start, in this widget's coordinates.
    const int originX = m_view->viewport()->mapTo(window(), QPoint(0, 0)).x()
        - mapTo(window(), QPoint(0, 0)).x();
    const int viewportRight = originX + m_view->viewport()->width();
    // Clipping to the viewport's columns keeps cells scrolled past either edge out of the area
    // beside it.
    p.setClipRect(QRect(originX, 0, viewportRight - originX, height()));
    const QRect band = rect().adjusted(0, 2, 0, -2);
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        const int logical = it.key();
        // Columns past the header's count, hidden sections and empty texts are skipped.
        if (logical >= header->count() || header->isSectionHidden(logical)
            || it->text.isEmpty())
            continue;
        // sectionViewportPosition already includes horizontal scrolling; a section at 100 with
        // width 80 gives a box from x 101 with width 77, leaving gaps between neighbours.
        const QRect cell(originX + header->sectionViewportPosition(logical) + 1, band.top(),
                         header->sectionSize(logical) - 3, band.height());
        // A Mid fill with a Base fill one pixel inside it draws a one-pixel border.
        p.fillRect(cell, pal.color(QPalette::Mid));
        p.fillRect(cell.adjusted(1, 1, -1, -1), pal.color(QPalette::Base));
        m_texts.draw(&p, cell.adjusted(CellPadding, 0, -CellPadding, 0), it->alignment,
                     it->text, font(), pal.color(QPalette::Text), cell);
    }
}
