#pragma once

#include <QObject>
#include <functional>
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
    // The server dropped the connection: release every handle without
    // calling anything on it; statements are prepared again when next used.
    virtual void connectionDropped() {}
};

// A read-write, read-committed, record-version transaction that never waits on
// a lock: a conflict is reported at once instead of freezing the till (unless
// a lock wait is set, for short work that another till may hold up for a
// moment). Starts by itself when a statement needs it. The retaining variants
// keep it open (and its cursors alive), which is how the screens save and
// cancel. A commit that fails (disk full, server gone) ends the transaction
// for good, so the next statement starts a fresh one instead of finding a
// transaction the engine will never commit. Work written but not committed
// when the server dropped the connection is gone: the next commit says so
// instead of committing only what came after it.
class Transaction : public QObject
{
    Q_OBJECT
public:
    explicit Transaction(Database *db, QObject *parent = nullptr);
    ~Transaction() override;

    Database *database() const { return m_db; }
    bool isActive() const { return m_tra != nullptr; }
    // Seconds to wait for a record another transaction holds; 0 (the
    // default) reports the conflict at once. Takes effect at the next start.
    void setLockWait(int seconds) { m_lockWait = seconds; }

    // Called before every commit (told whether it is a retaining one); a
    // test makes it throw to stand for a commit the engine refuses (a full
    // disk). Empty restores the default.
    static void setCommitFaultForTests(std::function<void(bool retaining)> fault);

    void start();
    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();

    // The handle, starting the transaction if needed.
    Firebird::ITransaction *handle();

    // A statement has written in this transaction (not committed yet).
    void noteWrite() { m_dirty = true; }

    void addCursorOwner(CursorOwner *owner);
    void removeCursorOwner(CursorOwner *owner);

signals:
    void committed();
    void rolledBack();

private:
    void endCursors();
    void dropHandle();
    void endAfterFailedCommit();
    void dropForLostConnection();
    void refuseLostWork();
    static void commitFault(bool retaining);

    Database *m_db;
    Firebird::ITransaction *m_tra = nullptr;
    std::vector<CursorOwner *> m_owners;
    int m_lockWait = 0;
    bool m_dirty = false;    // written since the last commit or rollback
    bool m_lostWork = false; // such writes went with a dropped connection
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
