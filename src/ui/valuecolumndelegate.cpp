/*
 * Shows and edits one grid column from a copy of its GridColumn: the column formats the text and
 * sets the alignment. createEditor picks the editor in a fixed order. setEditorData and
 * setModelData recognise the same editors by their type, mapping empty choices and empty dates to
 * null values; time and plain editors use the base behaviour.
 */
#include "valuecolumndelegate.h"

#include "dateedit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimeEdit>

ValueColumnDelegate::ValueColumnDelegate(const GridColumn &column, QObject *parent)
    : GridCellDelegate(parent), m_column(column)
{
}

QString ValueColumnDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return m_column.displayText(value);
}

void ValueColumnDelegate::initStyleOption(QStyleOptionViewItem *option,
                                          const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Replaces whatever alignment the model's data gave with the column's own.
    option->displayAlignment = m_column.effectiveAlignment();
}

QWidget *ValueColumnDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    // Labels are checked before the kind, so a date or time column with labels still edits through
    // the combo box.
    if (!m_column.valueLabels.isEmpty()) {
        auto *combo = new QComboBox(parent);
        for (auto it = m_column.valueLabels.cbegin(); it != m_column.valueLabels.cend(); ++it)
            combo->addItem(it.value(), it.key());
        return combo;
    }
    if (m_column.kind == ColumnKind::Date) {
        auto *edit = new DateEdit(parent);
        edit->setAllowEmpty(true);
        return edit;
    }
    if (m_column.kind == ColumnKind::Time) {
        auto *edit = new QTimeEdit(parent);
        edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        return edit;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The column's database length: longer text is stopped while typing.
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && m_column.maxLength > 0)
        line->setMaxLength(m_column.maxLength);
    return editor;
}

void ValueColumnDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant v = index.data(Qt::EditRole);
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (combo && !m_column.valueLabels.isEmpty()) {
        // A value that is not a key gives index -1, an empty selection, which setModelData writes
        // back as null.
        combo->setCurrentIndex(combo->findData(v.toLongLong()));
        return;
    }
    if (auto *date = qobject_cast<DateEdit *>(editor)) {
        date->setDateOrNull(isNullValue(v) ? QDate() : v.toDate());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void ValueColumnDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                       const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (combo && !m_column.valueLabels.isEmpty()) {
        model->setData(index, combo->currentIndex() < 0 ? QVariant() : combo->currentData());
        return;
    }
    if (auto *date = qobject_cast<DateEdit *>(editor)) {
        const QDate d = date->dateOrNull();
        // An empty DateEdit gives an invalid date, which is stored as a null value rather than as
        // an invalid date.
        model->setData(index, d.isValid() ? QVariant(d) : QVariant());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
