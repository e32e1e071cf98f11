/*
 * A horizontal header with an optional filter row of QLineEdits under its captions. Its height is
 * the caption height plus the filter height. The caption height comes from m_sectionHeight when
 * set, otherwise from a cached base size hint in m_captionHint, which is reset by every signal or
 * event wired to clear it. syncEditors keeps one editor per section while the row shows, and
 * placeEditors lays them under their sections on resizes, moves and geometry changes. Each editor
 * emits filterChanged with its logical column, and paintSection keeps the caption out of the
 * editors' strip.
 */
#include "gridheader.h"

#include <QLineEdit>

GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionCountChanged, this, &GridHeader::syncEditors);
    // Clearing the cache makes the next sizeHint ask the base class again.
    auto captionsChanged = [this] { m_captionHint = QSize(); };
    connect(this, &QHeaderView::sectionCountChanged, this, captionsChanged);
    connect(this, &QHeaderView::sectionResized, this, captionsChanged);
    connect(this, &QHeaderView::sortIndicatorChanged, this, captionsChanged);
    connect(this, &QHeaderView::sectionResized, this, &GridHeader::placeEditors);
    connect(this, &QHeaderView::sectionMoved, this, &GridHeader::placeEditors);
    connect(this, &QHeaderView::geometriesChanged, this, &GridHeader::placeEditors);
}

void GridHeader::setSectionHeight(int height)
{
    // Zero or less falls back to the base class height.
    m_sectionHeight = height;
    updateGeometry();
    placeEditors();
}

int GridHeader::sectionHeight() const
{
    return m_sectionHeight > 0 ? m_sectionHeight : QHeaderView::sizeHint().height();
}

int GridHeader::filterHeight() const
{
    if (!m_filterVisible)
        return 0;
    // The first editor's own hint sets the row height; until editors exist the estimate is the
    // font height plus 8.
    if (!m_editors.isEmpty() && m_editors.constFirst())
        return m_editors.constFirst()->sizeHint().height();
    return fontMetrics().height() + 8;
}

void GridHeader::setModel(QAbstractItemModel *model)
{
    // Connections to the previous model are dropped, so its signals no longer reset this header's
    // cache.
    for (const QMetaObject::Connection &c : std::as_const(m_captionsChanged))
        disconnect(c);
    m_captionsChanged.clear();
    m_captionHint = QSize();
    QHeaderView::setModel(model);
    if (!model)
        return;
    auto forget = [this] { m_captionHint = QSize(); };
    // A header text change, reset or layout change can change caption sizes.
    m_captionsChanged = {
        connect(model, &QAbstractItemModel::headerDataChanged, this, forget),
        connect(model, &QAbstractItemModel::modelReset, this, forget),
        connect(model, &QAbstractItemModel::layoutChanged, this, forget),
    };
}

void GridHeader::changeEvent(QEvent *event)
{
    // Any widget change, such as font or style, resets the cached caption size.
    m_captionHint = QSize();
    QHeaderView::changeEvent(event);
}

QSize GridHeader::sizeHint() const
{
    // The base hint is computed once and reused until one of the resets clears it.
    if (!m_captionHint.isValid())
        m_captionHint = QHeaderView::sizeHint();
    QSize s = m_captionHint;
    if (m_sectionHeight > 0)
        s.setHeight(m_sectionHeight);
    // For example, captions of 24 plus a filter row of 22 give 46.
    s.rheight() += filterHeight();
    return s;
}

void GridHeader::setFilterRowVisible(bool visible)
{
    if (visible == m_filterVisible)
        return;
    m_filterVisible = visible;
    syncEditors();
    updateGeometry();
    // The owning view lays its header out again from the new height.
    if (auto *view = qobject_cast<QAbstractItemView *>(parentWidget()))
        QMetaObject::invokeMethod(view, "updateGeometries");
}

QLineEdit *GridHeader::filterEditor(int logicalIndex) const
{
    // With the row hidden there are no editors, so any index gives nullptr.
    if (logicalIndex < 0 || logicalIndex >= m_editors.size())
        return nullptr;
    return m_editors.at(logicalIndex);
}

void GridHeader::clearFilters()
{
    for (const auto &e : m_editors) {
        if (e)
            e->clear();
    }
}

void GridHeader::syncEditors()
{
    // Hiding the row makes wanted 0, so every editor and its text is dropped.
    const int wanted = m_filterVisible ? count() : 0;
    while (m_editors.size() > wanted) {
        // Editors are removed from the end and added at the end, so an editor's position always
        // equals its logical column.
        if (QLineEdit *e = m_editors.takeLast())
            e->deleteLater();
    }
    while (m_editors.size() < wanted) {
        // The logical column is captured by value when the editor is made, so filterChanged names
        // a fixed column.
        const int logical = int(m_editors.size());
        auto *e = new QLineEdit(viewport());
        e->setClearButtonEnabled(true);
        e->setPlaceholderText(QStringLiteral("Süz..."));
        connect(e, &QLineEdit::textChanged, this,
                [this, logical](const QString &text) { emit filterChanged(logical, text); });
        m_editors.append(e);
    }
    placeEditors();
}

void GridHeader::placeEditors()
{
    if (!m_filterVisible)
        return;
    // Editors sit below the caption part; width minus 1 leaves the section line visible, so a
    // section at 0 with width 100 gets an editor 99 wide.
    const int top = sectionHeight();
    const int h = filterHeight();
    for (int logical = 0; logical < m_editors.size(); ++logical) {
        QLineEdit *e = m_editors.at(logical);
        if (!e)
            continue;
        if (isSectionHidden(logical) || logical >= count()) {
            e->hide();
            continue;
        }
        e->setGeometry(sectionViewportPosition(logical), top, sectionSize(logical) - 1, h);
        e->show();
    }
}

void GridHeader::updateGeometries()
{
    // The base class lays out first, then the editors follow the new section positions.
    QHeaderView::updateGeometries();
    placeEditors();
}

void GridHeader::selectionChanged(const QItemSelection &selected,
                                  const QItemSelection &deselected)
{
    // The header shares the view's selection; it shows it only when it
    // highlights sections. Otherwise a new current row would repaint the
    // whole header with every scanned line.
    if (highlightSections())
        QHeaderView::selectionChanged(selected, deselected);
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QRect r = rect;
    // With the filter row, the caption is painted only in its own top part, leaving the editors'
    // strip unpainted by the section.
    if (m_filterVisible)
        r.setHeight(sectionHeight());
    QHeaderView::paintSection(painter, r, logicalIndex);
}
