#pragma once

#include "guardedmodel.h"

#include <functional>

class DataSet;

// A dataset shown in an editable grid where every accepted cell is stored at
// once: the row is posted and the dataset's transaction committed, keeping
// it open. A check may refuse a value first (its Turkish message is shown and
// the cell keeps the stored value); a value the database refuses is shown by
// the error display and the row goes back to what is stored.
class StoringModel : public GuardedModel
{
    Q_OBJECT
public:
    // Gives the refusal message for a value typed into a field of a row, or
    // an empty text when the value may be stored.
    using Check = std::function<QString(int row, const QString &field, const QVariant &value)>;

    StoringModel(DataSet *dataSet, Check check, QObject *parent = nullptr);

    bool setData(const QModelIndex &index, const QVariant &value,
                 int role = Qt::EditRole) override;

signals:
    // A value was stored and committed.
    void stored(int row, const QString &field);

private:
    DataSet *m_dataSet;
    Check m_check;
};
