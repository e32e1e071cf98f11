/*
 * Turns a combo box into a key picker over a model: the key and shown columns are found by header
 * name, and the chosen key is kept in m_key so that resets, layout changes and row changes
 * reselect the same row through restoreKey. A key set before setLookupModel is remembered and
 * selected once the model arrives. setKeyValue emits keyValueChanged only when the shown key
 * changes, while a user choice always emits. Printable keys are routed to searchShownText, which
 * searches the shown texts and treats a match like a user choice.
 */
#include "lookupedit.h"

#include "gridcolumn.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>

namespace {

// Returns the first column whose header text equals field in any letter case, so "id" finds a
// header "ID"; -1 when no column matches.
int columnOfField(const QAbstractItemModel &model, const QString &field)
{
    for (int c = 0; c < model.columnCount(); ++c) {
        if (model.headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive)
            == 0)
            return c;
    }
    return -1;
}

// Only integer and floating types count as numbers; a string such as "12" does not, which is why
// sameKey tries to convert mixed pairs separately.
bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

LookupEdit::LookupEdit(QWidget *parent) : QComboBox(parent)
{
    // With a placeholder the box does not pick the first row by itself.
    setPlaceholderText(QStringLiteral(" "));
    setInsertPolicy(QComboBox::NoInsert);
    // Only the user's choice changes the key: a reloaded list keeps it.
    connect(this, &QComboBox::activated, this, &LookupEdit::onActivated);
}

void LookupEdit::setLookupModel(QAbstractItemModel *model, const QString &keyField,
                                const QString &displayField)
{
    // Drops every connection from the old model to this widget, so the old model's resets no
    // longer call restoreKey.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_keyField = keyField;
    m_displayField = displayField;
    setModel(model);
    resolveColumns();
    connect(model, &QAbstractItemModel::modelReset, this, &LookupEdit::restoreKey);
    connect(model, &QAbstractItemModel::layoutChanged, this, &LookupEdit::restoreKey);
    connect(model, &QAbstractItemModel::rowsInserted, this, &LookupEdit::restoreKey);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &LookupEdit::restoreKey);
    // Reapplies m_key to the new rows, so a key set before the model was given is selected now.
    restoreKey();
}

void LookupEdit::resolveColumns()
{
    if (!m_model)
        return;
    m_keyColumn = columnOfField(*m_model, m_keyField);
    const int shown = columnOfField(*m_model, m_displayField);
    // The shown column changes only when the display field is found; otherwise the current model
    // column stays.
    if (shown >= 0 && shown != modelColumn())
        setModelColumn(shown);
}

int LookupEdit::rowOfKey(const QVariant &key) const
{
    // A null key or an unknown key column gives -1, which empties the box.
    if (!m_model || m_keyColumn < 0 || isNullValue(key))
        return -1;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        // Compares through sameKey, so a key 5 matches a stored 5.0 or "5"; with duplicate keys
        // the first row wins.
        if (sameKey(m_model->index(r, m_keyColumn).data(Qt::EditRole), key))
            return r;
    }
    return -1;
}

void LookupEdit::restoreKey()
{
    // The columns may only be known once the list has been opened.
    resolveColumns();
    // Emits nothing; if m_key has no row the field empties but m_key is kept, so a later reload
    // that contains it selects it again.
    setCurrentIndex(rowOfKey(m_key));
}

QVariant LookupEdit::keyValue() const
{
    // Read from the current row, not from m_key, so it is null while the remembered key has no
    // row.
    if (!m_model || m_keyColumn < 0 || currentIndex() < 0)
        return {};
    return m_model->index(currentIndex(), m_keyColumn).data(Qt::EditRole);
}

void LookupEdit::setKeyValue(const QVariant &key)
{
    // Comparing the shown key before and after means setting a key that is absent while the box is
    // already empty emits nothing, though m_key still remembers it.
    const QVariant before = keyValue();
    m_key = key;
    setCurrentIndex(rowOfKey(key));
    const QVariant after = keyValue();
    if (!sameKey(before, after))
        emit keyValueChanged(after);
}

void LookupEdit::onActivated(int)
{
    // Emits even when the same row is chosen again.
    m_key = keyValue();
    emit keyValueChanged(m_key);
}

void LookupEdit::keyPressEvent(QKeyEvent *event)
{
    // Only a plain Delete empties the field, and only when empty is allowed; the signal fires only
    // if a key was shown.
    if (m_allowEmpty && event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        const bool changed = !isNullValue(keyValue());
        setCurrentIndex(-1);
        m_key = QVariant();
        if (changed)
            emit keyValueChanged(m_key);
        return;
    }
    // Qt's own search starts in the model's first column (the key, often a
    // number) when nothing is chosen yet: the shown texts are searched here.
    const QString typed = event->text();
    // Shift and keypad still count as plain, so capitals and keypad digits search; Ctrl or Alt
    // combinations go to QComboBox.
    const bool plain = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
    if (plain && !typed.isEmpty() && typed.at(0).isPrint()) {
        searchShownText(typed);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool LookupEdit::searchShownText(const QString &typed)
{
    // Letters typed in quick succession make one search text.
    if (!m_searchTime.isValid()
        || m_searchTime.elapsed() > QApplication::keyboardInputInterval())
        m_search.clear();
    // The timer restarts on every key, so the gap is measured from the last letter, not the first.
    m_searchTime.start();
    m_search += typed;
    const int rows = count();
    // A first letter goes on to the next row with it; more letters refine the current one.
    const int start = currentIndex() < 0 ? 0 : currentIndex() + (m_search.size() == 1 ? 1 : 0);
    // Example: with row 3 current, a first "a" starts at row 4, so pressing "a" again cycles
    // through rows beginning with "a"; "ab" typed quickly starts at row 3 and keeps it if it still
    // matches.
    for (int i = 0; i < rows; ++i) {
        // Wraps around the list; with no rows the loop does not run and false is returned.
        const int row = (start + i) % rows;
        if (itemText(row).trimmed().startsWith(m_search, Qt::CaseInsensitive)) {
            if (row != currentIndex()) {
                setCurrentIndex(row);
                // setCurrentIndex does not emit activated, so onActivated is called directly to
                // store the key and emit as a user choice would.
                onActivated(row);
            }
            return true;
        }
    }
    // Nothing matches: the selection stays, and the unmatched letters stay in m_search until the
    // interval passes.
    return false;
}

bool LookupEdit::sameKey(const QVariant &a, const QVariant &b)
{
    // Two nulls are equal; a null never equals a non-null.
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) && isNullValue(b);
    // qlonglong 7 and double 7.0 compare equal as doubles.
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    // Mixed pair: "7" and 7 both convert and compare equal; "abc" fails to convert and falls
    // through to the text compare.
    if (isNumber(a) || isNumber(b)) {
        bool okA = false;
        bool okB = false;
        const double da = a.toDouble(&okA);
        const double db = b.toDouble(&okB);
        if (okA && okB)
            return da == db;
    }
    // Exact, case-sensitive text compare.
    return a.toString() == b.toString();
}
