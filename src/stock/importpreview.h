#pragma once

#include "stockimport.h"

#include <QAbstractTableModel>

class SpreadsheetReader;

// The rows of the import range as they will be written: the worksheet row
// number and one column per mapped field, values converted as the import
// converts them. A cell that cannot be converted shows its text in red with
// the reason as a hint; a row that will be skipped (all mapped cells empty)
// shows greyed.
class ImportPreview : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ImportPreview(QObject *parent = nullptr);

    // reader may be null (no file yet); it must outlive its use here.
    void setSource(const SpreadsheetReader *reader, const StockImport::Settings &settings);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    // The worksheet row shown in a preview row.
    int sheetRow(int row) const { return m_first + row; }

private:
    bool rowIsEmpty(int sheetRow) const;

    const SpreadsheetReader *m_reader = nullptr;
    StockImport::Settings m_settings;
    QList<StockImport::Field> m_fields; // mapped fields, in editor order
    int m_first = 1;
    int m_rows = 0;
};
