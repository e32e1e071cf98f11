#pragma once

#include "transaction.h"

#include <QPointer>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

// A statement with named parameters run in one transaction. Selects open a
// cursor read row by row with next(); other statements run at exec().
// Values come back as QVariant: int / qlonglong for integers, double for
// scaled numerics and floats, QString for text and text blobs, QByteArray for
// binary blobs, QDate / QTime / QDateTime, and a null QVariant for NULL.
class Query : public CursorOwner
{
public:
    explicit Query(Transaction *transaction = nullptr, const QString &sql = QString());
    ~Query() override;
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    void setTransaction(Transaction *transaction);
    Transaction *transaction() const { return m_tr; }

    void setSql(const QString &sql);
    QString sql() const { return m_sql; }

    void prepare();
    bool isPrepared() const;
    QStringList paramNames() const { return m_paramNames; }
    bool hasParam(const QString &name) const;
    // Binds a value to every place the name stands; an unknown name is an error.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void clearParams();

    void exec();
    bool isSelect() const;
    bool isOpen() const;
    // Moves to the next row; false at the end (the cursor is then closed).
    bool next();
    void close();
    qint64 rowsAffected() const { return m_affected; }

    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(const QString &name) const; // case-insensitive, -1 if none
    QVariant value(int i) const;
    QVariant value(const QString &name) const;
    QVector<QVariant> row() const { return m_row; }

    // Runs the statement and returns its first row's first value (null if none).
    QVariant scalar();
    // Server-side count of the rows the current select would give.
    qint64 countRows();
    // The access plan the engine chose for the statement (prepared if needed).
    QString plan();

    // The next value of a generator, in the given transaction.
    static qint64 nextGeneratorValue(Transaction *tr, const QString &generator);

    void transactionEnding() override;
    void connectionClosing() override;
    void connectionDropped() override;

private:
    struct Impl;
    Database *database() const;
    bool connectionBroken() const;
    void ensureConnected();
    void unprepare();
    void readRow();

    QPointer<Transaction> m_tr;
    QString m_sql;
    QStringList m_paramNames;       // distinct names
    QVector<QVariant> m_values;     // per distinct name
    QVector<int> m_positions;       // distinct-name index for each "?"
    QVector<QVariant> m_row;
    qint64 m_affected = 0;
    bool m_pendingRow = false;      // a row from "returning" waiting for next()
    std::unique_ptr<Impl> d;
};
