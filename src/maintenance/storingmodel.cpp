/*
 * setData passes each edited cell through three gates before storing it. A value equal to the
 * stored one is accepted without writing. The check may refuse it with a message. Otherwise the
 * store posts and commits inside the error guard. sameValue decides what counts as equal.
 */
#include "storingmodel.h"

#include "dataset.h"
#include "errordisplay.h"
#include "gridcolumn.h"
#include "msg.h"

StoringModel::StoringModel(DataSet *dataSet, Check check, QObject *parent)
    : GuardedModel(dataSet, parent), m_dataSet(dataSet), m_check(std::move(check))
{
}

// Example: null and "" are equal; the int 5 and the double 5.0 compare as numbers and are equal;
// the text "5.0" against the double 5 compares as text and differs.
static bool sameValue(const QVariant &a, const QVariant &b)
{
    // An emptied text is no change to an empty field.
    auto empty = [](const QVariant &v) {
        return isNullValue(v) || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    };
    const bool emptyA = empty(a);
    const bool emptyB = empty(b);
    if (emptyA || emptyB)
        return emptyA && emptyB;
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    if (okA && okB && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString)
        return x == y;
    return a.toString() == b.toString();
}

bool StoringModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return GuardedModel::setData(index, value, role);
    const int row = index.row();
    const QString field = m_dataSet->fieldNames().value(index.column());
    // Walking over a cell with Enter writes nothing.
    if (!m_dataSet->isEditing() && sameValue(m_dataSet->value(row, field), value))
        return true;
    if (m_check) {
        QString refusal;
        // If the check itself fails, the guard shows the error and the cell is not stored.
        if (!ErrorDisplay::guard([&] { refusal = m_check(row, field, value); }))
            return false;
        if (!refusal.isEmpty()) {
            Msg::info(refusal);
            return false;
        }
    }
    bool ok = false;
    ErrorDisplay::guard([&] {
        try {
            ok = GuardedModel::sourceModel()->setData(mapToSource(index), value, role);
            if (ok) {
                m_dataSet->post();
                if (Transaction *t = m_dataSet->transaction())
                    t->commitRetaining();
            }
        } catch (...) {
            ok = false;
            // Cancelling drops the unposted change, so the grid shows the stored value again; the
            // rethrow lets the guard display the error.
            m_dataSet->cancel();
            throw;
        }
    });
    if (ok)
        emit stored(row, field);
    return ok;
}
