#pragma once

#include <QObject>
#include <vector>

class Database;
namespace Firebird {
class ITransaction;
}

// Something holding an open cursor in a transaction: told to close it before
// the transaction ends for good (a hard commit or rollback ends its cursors).
class CursorOwner
{
public:
    virtual ~CursorOwner() = default;
    virtual void transactionEnding() = 0;
    // The connection is closing: prepared statements die with it.
    virtual void connectionClosing() { transactionEnding(); }
};

// A read-write, read-committed, record-version transaction that never waits on
// a lock: a conflict is reported at once instead of freezing the till.
// Starts by itself when a statement needs it. The retaining variants keep it
// open (and its cursors alive), which is how the screens save and cancel.
class Transaction : public QObject
{
    Q_OBJECT
public:
    explicit Transaction(Database *db, QObject *parent = nullptr);
    ~Transaction() override;

    Database *database() const { return m_db; }
    bool isActive() const { return m_tra != nullptr; }

    void start();
    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();

    // The handle, starting the transaction if needed.
    Firebird::ITransaction *handle();

    void addCursorOwner(CursorOwner *owner);
    void removeCursorOwner(CursorOwner *owner);

signals:
    void committed();
    void rolledBack();

private:
    void endCursors();
    void dropHandle();

    Database *m_db;
    Firebird::ITransaction *m_tra = nullptr;
    std::vector<CursorOwner *> m_owners;
};

// Commits on success, rolls back (retaining) when an exception leaves the scope.
class TransactionGuard
{
public:
    explicit TransactionGuard(Transaction &t) : m_t(t) {}
    ~TransactionGuard();
    void commitRetaining();

private:
    Transaction &m_t;
    bool m_done = false;
};
