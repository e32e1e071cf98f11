/*
 * Copies a whole item model into plain lists once, so a rendering can read values by field name
 * without touching the model again.
 */
#include "datasetsnapshot.h"

#include <QAbstractItemModel>

DatasetSnapshot DatasetSnapshot::read(QAbstractItemModel *model)
{
    DatasetSnapshot s;
    if (!model)
        return s;
    // Bounded, so a model that keeps claiming more rows cannot hang a print.
    for (int guard = 0; guard < 100000 && model->canFetchMore(QModelIndex()); ++guard)
        model->fetchMore(QModelIndex());

    const int columns = model->columnCount();
    // Header texts are trimmed and upper-cased, the same way fieldIndex normalises the name it
    // looks up.
    for (int c = 0; c < columns; ++c)
        s.fields << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().trimmed()
                        .toUpper();
    const int rowCount = model->rowCount();
    s.rows.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << model->data(model->index(r, c), Qt::EditRole);
        s.rows << row;
    }
    // A currentRow property that is not a number, or that points outside the rows, gives 0. An
    // empty model also leaves 0, even though no row exists.
    const QVariant current = model->property("currentRow");
    if (current.isValid()) {
        bool ok = false;
        const int r = current.toInt(&ok);
        s.currentRow = ok ? r : 0;
    }
    if (s.currentRow < 0 || s.currentRow >= rowCount)
        s.currentRow = 0;
    return s;
}

int DatasetSnapshot::fieldIndex(const QString &name) const
{
    return fields.indexOf(name.trimmed().toUpper());
}

QVariant DatasetSnapshot::value(int row, const QString &field) const
{
    const int c = fieldIndex(field);
    // An unknown field or a row out of range gives an invalid QVariant, and so does a column
    // missing from a short row.
    if (c < 0 || row < 0 || row >= rows.size())
        return {};
    return rows.at(row).value(c);
}
