/*
 * Filters and sorts a source model's rows for a grid, with declared columns giving the captions,
 * the read-only rule and the text a cell shows. Filter texts are stored trimmed and upper-cased
 * under Turkish rules, and each row's shown text is upper-cased the same way before a substring
 * test, so letter case never decides a match. Changing the columns re-announces the captions and
 * reruns active filters, since both depend on the declarations.
 */
#include "gridproxymodel.h"

#include <QLocale>

namespace {

QString turkishUpper(const QString &s)
{
    // Built once on the first call and shared by every later one.
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return tr.toUpper(s);
}

} // namespace

GridProxyModel::GridProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}

void GridProxyModel::setColumns(const QHash<int, GridColumn> &columns)
{
    m_columns = columns;
    // The guard keeps the last section at zero or above; the signal makes the header fetch the new
    // captions.
    if (sourceModel() && sourceModel()->columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    // A row's shown text comes from the columns' displayText, so existing filters must be tested
    // again.
    if (!m_filters.isEmpty())
        invalidateFilter();
}

void GridProxyModel::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

void GridProxyModel::setColumnFilter(int sourceColumn, const QString &text)
{
    const QString upper = turkishUpper(text.trimmed());
    // value() gives an empty string for an absent column, so clearing a filter that was never set
    // does no work.
    if (m_filters.value(sourceColumn) == upper)
        return;
    if (upper.isEmpty())
        m_filters.remove(sourceColumn);
    else
        m_filters.insert(sourceColumn, upper);
    invalidateFilter();
}

void GridProxyModel::clearFilters()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    invalidateFilter();
}

QVariant GridProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const auto it = m_columns.constFind(section);
        if (it != m_columns.cend())
            return it->headerText();
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridProxyModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
    const auto it = m_columns.constFind(index.column());
    // Editing is removed for a read-only grid, for undeclared columns and for columns marked
    // readOnly; m_readOnly starts true.
    if (m_readOnly || it == m_columns.cend() || it->readOnly)
        f &= ~Qt::ItemIsEditable;
    return f;
}

QString GridProxyModel::shownText(int sourceRow, int sourceColumn) const
{
    // The raw EditRole value goes through the column's displayText, so a filter matches what the
    // cell shows, not the stored value.
    const QVariant v = sourceModel()->index(sourceRow, sourceColumn).data(Qt::EditRole);
    const auto it = m_columns.constFind(sourceColumn);
    return it != m_columns.cend() ? it->displayText(v) : v.toString();
}

bool GridProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        // A filter on a column the source no longer has is ignored instead of rejecting every row.
        if (it.key() >= sourceModel()->columnCount())
            continue;
        if (!turkishUpper(shownText(sourceRow, it.key())).contains(it.value()))
            return false;
    }
    return true;
}

bool GridProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant a = left.data(Qt::EditRole);
    const QVariant b = right.data(Qt::EditRole);
    // NULLs sort before any value; two NULLs are equal, as neither is less than the other.
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) && !isNullValue(b);
    // If either side is a string, both are compared as text under the current locale.
    if (a.metaType().id() == QMetaType::QString || b.metaType().id() == QMetaType::QString)
        return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}
