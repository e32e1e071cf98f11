/*
 * Display, alignment and editing of a number column all read one shared NumberFormat through
 * m_format; alignment is fixed from the format at construction unless setAlignment changes it.
 * Cells show through displayText and are edited with a NumberEdit that setEditorData fills and
 * setModelData writes back, a null staying null both ways.
 */
#include "numbercolumndelegate.h"

#include "formats.h"
#include "gridcolumn.h"
#include "numberedit.h"

#include <QAbstractItemView>

NumberColumnDelegate::NumberColumnDelegate(NumberFormat &format, QObject *parent)
    : GridCellDelegate(parent),
      m_format(&format),
      m_alignment((format.rightAligned() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter)
{
    // Repaints only when the parent is a view; with any other parent a format change repaints
    // nothing.
    connect(&format, &NumberFormat::changed, this, [this] {
        if (auto *view = qobject_cast<QAbstractItemView *>(this->parent()))
            view->viewport()->update();
    });
}

QString NumberColumnDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    if (isNullValue(value))
        return {};
    bool ok = false;
    const double d = value.toDouble(&ok);
    // A value that does not convert to a number falls back to the default text.
    if (!ok)
        return QStyledItemDelegate::displayText(value, locale);
    return m_format->format(d);
}

void NumberColumnDelegate::initStyleOption(QStyleOptionViewItem *option,
                                           const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = m_alignment;
}

QWidget *NumberColumnDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                            const QModelIndex &) const
{
    auto *edit = new NumberEdit(*m_format, parent);
    edit->setFrame(false);
    edit->setAlignment(m_alignment);
    return edit;
}

void NumberColumnDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *edit = qobject_cast<NumberEdit *>(editor);
    if (!edit)
        return;
    const QVariant v = index.data(Qt::EditRole);
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Null or non-numeric data opens an empty editor rather than showing 0.
    if (isNullValue(v) || !ok)
        edit->setNull();
    else
        edit->setValue(d);
    // Selecting all lets the first typed digit replace the old value.
    edit->selectAll();
}

void NumberColumnDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                        const QModelIndex &index) const
{
    auto *edit = qobject_cast<NumberEdit *>(editor);
    if (!edit)
        return;
    const std::optional<double> v = edit->valueOrNull();
    // An empty editor writes a null QVariant, not 0.
    model->setData(index, v ? QVariant(*v) : QVariant(), Qt::EditRole);
}
