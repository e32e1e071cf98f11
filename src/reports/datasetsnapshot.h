#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;

// The rows of a bound data set read once for one rendering. Field names are
// the model's horizontal header texts in upper case; values are EditRole
// data (a null QVariant for an SQL NULL).
struct DatasetSnapshot
{
    QStringList fields;
    QList<QVariantList> rows;
    int currentRow = 0; // the record a single-record data set stands on

    // Reads every row (fetching the rest first when the model fetches in
    // pages). The current row is the model's "currentRow" property when it
    // has one, else 0.
    static DatasetSnapshot read(QAbstractItemModel *model);

    int fieldIndex(const QString &name) const; // case-insensitive, -1 when absent
    QVariant value(int row, const QString &field) const;
};
