/*
 * Binds line and memo editors to named DataSet columns; entries keep the order they were added,
 * and load(), store() and clear() walk them in that order. MaskedColumnModel shows one column's
 * non-empty cells as mask() in the display and edit roles, and passes every other column and role
 * through unchanged.
 */
#include "cardfields.h"

#include "dataset.h"

#include <QLineEdit>
#include <QPlainTextEdit>

MaskedColumnModel::MaskedColumnModel(QAbstractItemModel *source, const QString &field,
                                     QObject *parent)
    : QIdentityProxyModel(parent), m_field(field.toUpper())
{
    setSourceModel(source);
}

QVariant MaskedColumnModel::data(const QModelIndex &index, int role) const
{
    const QVariant v = QIdentityProxyModel::data(index, role);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return v;
    // The column is found by its header text, compared upper-case against the field given at
    // construction.
    if (headerData(index.column(), Qt::Horizontal).toString().toUpper() != m_field)
        return v;
    return v.toString().isEmpty() ? QString() : mask();
}

void CardFields::setPhoneMask(QLineEdit *editor)
{
    // Area code may be left out; the number itself is required.
    editor->setInputMask(QStringLiteral("(000)999-9999;_"));
}

void CardFields::addText(const QString &field, QLineEdit *editor)
{
    // A text entry has only a line editor; load(), store() and clear() pick the editor by whether
    // memo is set.
    m_entries.append({field, editor, nullptr, false});
}

void CardFields::addPhone(const QString &field, QLineEdit *editor)
{
    setPhoneMask(editor);
    m_entries.append({field, editor, nullptr, true});
}

void CardFields::addMemo(const QString &field, QPlainTextEdit *editor)
{
    m_entries.append({field, nullptr, editor, false});
}

void CardFields::load(const DataSet *data) const
{
    for (const Entry &e : m_entries) {
        const QString v = data->value(e.field).toString();
        if (e.memo)
            e.memo->setPlainText(v);
        else
            e.line->setText(v);
    }
}

static bool hasDigit(const QString &text)
{
    for (const QChar c : text)
        if (c.isDigit())
            return true;
    return false;
}

void CardFields::store(DataSet *data) const
{
    for (const Entry &e : m_entries) {
        QString v = e.memo ? e.memo->toPlainText() : e.line->text();
        // An untouched phone editor returns only the mask's literals, such as "()-", which hold no
        // digit and so count as empty.
        if (e.phone && !hasDigit(v))
            v.clear();
        const QVariant old = data->value(e.field);
        // Leave a column that was empty and stays empty as it was (NULL).
        if (v.isEmpty() && old.toString().isEmpty())
            continue;
        // An emptied column is written as a null QVariant, not as an empty string.
        data->setValue(e.field, v.isEmpty() ? QVariant() : QVariant(v));
    }
}

void CardFields::clear() const
{
    for (const Entry &e : m_entries) {
        if (e.memo)
            e.memo->clear();
        else
            e.line->clear();
    }
}
