#pragma once

#include "query.h"

#include <QPointer>

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

// A select statement with optional insert, update, delete and refresh
// statements on one table: the dataset every screen and grid works through.
//
// Rows are fetched incrementally from an open cursor, so a grid bound to it
// shows a million rows at once. One row at a time is edited in a buffer;
// post() writes it at once inside the dataset's transaction and re-reads it,
// so values the database derives show straight away. Statement parameters
// named like a field (":STOK_ID") take the buffer's value, ":OLD_<FIELD>" the
// value the row had before editing; other parameters come from setParam().
class DataSet : public QAbstractTableModel, public CursorOwner
{
    Q_OBJECT
    Q_PROPERTY(int currentRow READ currentRow WRITE setCurrentRow NOTIFY currentRowChanged)
public:
    enum State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    explicit DataSet(Transaction *transaction = nullptr, QObject *parent = nullptr);
    ~DataSet() override;

    void setTransaction(Transaction *transaction);
    Transaction *transaction() const { return m_tr; }

    void setSelectSql(const QString &sql);
    QString selectSql() const { return m_selectSql; }
    void setInsertSql(const QString &sql);
    void setUpdateSql(const QString &sql);
    void setDeleteSql(const QString &sql);
    // Re-reads one row by ":ID"; empty means the select narrowed to that key.
    void setRefreshSql(const QString &sql);
    void setGenerator(const QString &generator);
    void setKeyField(const QString &field) { m_keyField = field.toUpper(); }
    QString keyField() const { return m_keyField; }
    // Builds the insert, update and delete statements for one table from the
    // columns this dataset writes (the key is added), with its generator.
    void setTable(const QString &table, const QString &generator, const QStringList &columns);

    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const { return m_params.value(name.toUpper()); }

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    // Rows fetched per step of the cursor.
    void setFetchBlock(int rows) { m_fetchBlock = qMax(1, rows); }

    void open();
    void close();
    // Learns the select's fields by preparing it, without running it: a list
    // not yet opened shows its columns, with no rows.
    void describe();
    bool isOpen() const { return m_state != Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == Edit || m_state == Insert; }

    // Re-runs the select, keeping the current row (by key) where possible.
    void fullRefresh();
    // Re-reads the current row from the database.
    void refreshCurrent();
    void fetchAll();
    bool allFetched() const;
    // Drops every row from the model without reading the database, for a
    // caller that has just deleted all the rows the select gives, in a
    // transaction of its own; the dataset stays open for new rows.
    void clearRows();

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // The number of rows the select gives, counted by the server.
    qint64 serverRecordCount();

    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    void first();
    void last();
    bool next();
    bool prior();
    bool locate(const QString &field, const QVariant &value);

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    // Values of the current row (its edit buffer while editing).
    QVariant value(const QString &field) const;
    QVariant value(int row, const QString &field) const;
    // Assigns a field of the current row, entering editing if needed.
    void setValue(const QString &field, const QVariant &value);

    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void remove();

    // The screens' "Kaydet": post the open edit and commit the dataset's
    // transaction, keeping it open (commit-retaining).
    void save();
    // The screens' "İptal": drop the open edit, roll the transaction back
    // (retaining; this undoes every uncommitted post on it, by any screen)
    // and re-read the rows so the dataset shows what the database holds.
    void cancelChanges();

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    void transactionEnding() override;
    void connectionClosing() override;
    void connectionDropped() override;

signals:
    void currentRowChanged(int row);
    void stateChanged(DataSet::State state);
    void afterOpen();
    void afterPost();
    void afterDelete();
    void afterCancel();

private:
    void rereadAfterReconnect();
    void fetchRows(int count);
    void takeFields(const Query &q);
    void appendFetched(const QVector<QVector<QVariant>> &rows);
    void bindRowParams(Query &q, const QVector<QVariant> &values, const QVector<QVariant> &old);
    bool reReadRow(const QVariant &key, QVector<QVariant> &row);
    void setState(State s);
    void startNewRow(int position);
    // The write statements, prepared once and kept while their text stays.
    Query &statement(std::unique_ptr<Query> &slot, const QString &sql);
    void dropStatements();
    QVector<QVariant> emptyRow() const;

    QPointer<Transaction> m_tr;
    QString m_selectSql, m_insertSql, m_updateSql, m_deleteSql, m_refreshSql;
    QString m_generator;
    QString m_keyField = QStringLiteral("ID");
    QHash<QString, QVariant> m_params;
    bool m_readOnly = false;
    int m_fetchBlock = 256;

    std::unique_ptr<Query> m_select;
    bool m_cursorOpen = false;
    bool m_resetting = false;    // inside a model reset: no fetching
    QStringList m_fields;
    QHash<QString, int> m_fieldIndex;
    QVector<QVector<QVariant>> m_rows;
    int m_current = -1;
    State m_state = Inactive;
    QVector<QVariant> m_buffer;   // the row being edited or inserted
    QVector<QVariant> m_original; // its values before editing
    std::unique_ptr<Query> m_insertQ, m_updateQ, m_deleteQ, m_refreshQ, m_generatorQ;
};
