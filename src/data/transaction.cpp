/*
 * Wraps an engine transaction handle that start() or handle() opens lazily and that the commit and
 * rollback calls end. The database's close and drop signals can also end it from outside.
 * Registered cursor owners are told before the handle ends for good; the retaining variants keep
 * both the handle and the cursors. m_dirty marks uncommitted writes, a dropped connection turns it
 * into m_lostWork, and the next commit refuses that.
 */
#include "transaction.h"

#include "database.h"
#include "dberror.h"
#include "fbapi.h"

#include <algorithm>

using namespace Firebird;

Transaction::Transaction(Database *db, QObject *parent) : QObject(parent), m_db(db)
{
    // A transaction cannot outlive its connection: end it when the connection closes.
    connect(db, &Database::aboutToClose, this, [this] {
        // Owners may drop other owners (a dataset its statements) on the way.
        const auto owners = m_owners;
        for (CursorOwner *o : owners)
            if (std::find(m_owners.begin(), m_owners.end(), o) != m_owners.end())
                o->connectionClosing();
        // A deliberate close is not lost work, so no later commit is refused because of it.
        m_dirty = m_lostWork = false;
        if (!m_tra)
            return;
        try {
            fbapi::call([&](ThrowStatusWrapper &st) { m_tra->rollback(&st); });
            m_tra = nullptr;
        } catch (...) {
            dropHandle();
        }
    });
    connect(db, &Database::connectionDropped, this, &Transaction::dropForLostConnection);
}

void Transaction::dropForLostConnection()
{
    const auto owners = m_owners;
    for (CursorOwner *o : owners)
        if (std::find(m_owners.begin(), m_owners.end(), o) != m_owners.end())
            o->connectionDropped();
    // Only a live handle can have held writes. m_lostWork stays set across further drops until a
    // commit refuses it or a rollback clears it.
    if (m_tra)
        m_lostWork = m_lostWork || m_dirty;
    m_dirty = false;
    // The handle is released without asking the engine anything, since the engine can no longer be
    // reached.
    dropHandle();
}

void Transaction::refuseLostWork()
{
    // Writes of this transaction went with the dropped connection: what came
    // after them must not be committed alone.
    m_lostWork = false;
    endAfterFailedCommit();
    throw DbError(QStringLiteral("Veritabanı bağlantısı koptu; kaydedilmemiş değişiklikler "
                                 "kayboldu. İşlemi yeniden yapın."),
                  isc_conn_lost);
}

Transaction::~Transaction()
{
    // A broken connection drops the handle without a call; a failed rollback only releases it, so
    // nothing throws from the destructor.
    if (m_tra && m_db->isBroken()) {
        endCursors();
        dropHandle();
    } else if (m_tra) {
        endCursors();
        try {
            fbapi::call([&](ThrowStatusWrapper &st) { m_tra->rollback(&st); });
            m_tra = nullptr;
        } catch (...) {
            dropHandle();
        }
    }
}

void Transaction::dropHandle()
{
    if (m_tra) {
        m_tra->release();
        m_tra = nullptr;
    }
}

static std::function<void(bool)> &faultHook()
{
    // One hook shared by all transactions; empty means no fault is injected.
    static std::function<void(bool)> hook;
    return hook;
}

void Transaction::setCommitFaultForTests(std::function<void(bool retaining)> fault)
{
    faultHook() = std::move(fault);
}

void Transaction::commitFault(bool retaining)
{
    if (faultHook())
        faultHook()(retaining);
}

void Transaction::start()
{
    if (m_tra)
        return;
    m_db->ensureConnected();
    IAttachment *att = m_db->attachment();
    std::vector<unsigned char> tpb = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                      isc_tpb_rec_version};
    // The timeout is sent as a 4-byte little-endian count; for example, 300 seconds gives the
    // bytes 4, 44, 1, 0, 0. Zero or a negative value asks for nowait instead.
    if (m_lockWait > 0) {
        const unsigned seconds = unsigned(m_lockWait);
        tpb.insert(tpb.end(), {isc_tpb_wait, isc_tpb_lock_timeout, 4,
                               static_cast<unsigned char>(seconds & 0xff),
                               static_cast<unsigned char>((seconds >> 8) & 0xff),
                               static_cast<unsigned char>((seconds >> 16) & 0xff),
                               static_cast<unsigned char>((seconds >> 24) & 0xff)});
    } else {
        tpb.push_back(isc_tpb_nowait);
    }
    fbapi::call(m_db, [&](ThrowStatusWrapper &st) {
        m_tra = att->startTransaction(&st, unsigned(tpb.size()), tpb.data());
    });
}

ITransaction *Transaction::handle()
{
    start();
    return m_tra;
}

void Transaction::endAfterFailedCommit()
{
    // The engine will not commit this transaction any more ("marked
    // invalid"): roll it back, or drop the handle when the engine cannot be
    // reached, so the next statement starts afresh.
    endCursors();
    m_dirty = false;
    if (m_tra && m_db->isBroken()) {
        dropHandle(); // nothing is asked of a dead connection
    } else if (m_tra) {
        try {
            fbapi::call(m_db, [&](ThrowStatusWrapper &st) { m_tra->rollback(&st); });
            m_tra = nullptr;
        } catch (...) {
            dropHandle();
        }
    }
    emit rolledBack();
}

void Transaction::endCursors()
{
    const auto owners = m_owners;
    for (CursorOwner *o : owners)
        if (std::find(m_owners.begin(), m_owners.end(), o) != m_owners.end())
            o->transactionEnding();
}

void Transaction::commit()
{
    if (m_lostWork)
        refuseLostWork();
    // Nothing started means nothing to commit, so it returns quietly.
    if (!m_tra)
        return;
    if (m_db->isBroken()) {
        endAfterFailedCommit();
        throw DbError(QStringLiteral("Veritabanı bağlantısı koptu."), isc_conn_lost);
    }
    // A hard commit ends the cursors, so the owners close them first; commitRetaining skips this
    // step.
    endCursors();
    try {
        commitFault(false);
        fbapi::call(m_db, [&](ThrowStatusWrapper &st) { m_tra->commit(&st); });
    } catch (...) {
        endAfterFailedCommit();
        throw;
    }
    // m_tra is cleared here only after a successful commit; on failure, endAfterFailedCommit has
    // already cleared it.
    m_tra = nullptr;
    m_dirty = false;
    emit committed();
}

void Transaction::rollback()
{
    // The flags are cleared even when there is no handle, so a rollback after a dropped connection
    // also cancels the pending refusal.
    m_lostWork = false;
    m_dirty = false;
    if (!m_tra)
        return;
    endCursors();
    if (m_db->isBroken()) {
        dropHandle();
        emit rolledBack();
        return;
    }
    try {
        fbapi::call(m_db, [&](ThrowStatusWrapper &st) { m_tra->rollback(&st); });
        m_tra = nullptr;
    } catch (...) {
        // Unlike in the destructor, a failed rollback is still reported, after the handle is
        // released.
        dropHandle();
        throw;
    }
    emit rolledBack();
}

void Transaction::commitRetaining()
{
    if (m_lostWork)
        refuseLostWork();
    if (!m_tra)
        return;
    if (m_db->isBroken()) {
        endAfterFailedCommit();
        throw DbError(QStringLiteral("Veritabanı bağlantısı koptu."), isc_conn_lost);
    }
    try {
        commitFault(true);
        fbapi::call(m_db, [&](ThrowStatusWrapper &st) { m_tra->commitRetaining(&st); });
    } catch (...) {
        endAfterFailedCommit();
        throw;
    }
    m_dirty = false;
    emit committed();
}

void Transaction::rollbackRetaining()
{
    m_lostWork = false;
    if (!m_tra)
        return;
    // On a broken connection the transaction ends for good instead of being retained.
    if (m_db->isBroken()) {
        endAfterFailedCommit();
        return;
    }
    try {
        fbapi::call(m_db, [&](ThrowStatusWrapper &st) { m_tra->rollbackRetaining(&st); });
    } catch (...) {
        endAfterFailedCommit();
        throw;
    }
    m_dirty = false;
    emit rolledBack();
}

void Transaction::addCursorOwner(CursorOwner *owner)
{
    // Adding the same owner twice keeps a single entry, so that owner is told only once.
    if (std::find(m_owners.begin(), m_owners.end(), owner) == m_owners.end())
        m_owners.push_back(owner);
}

void Transaction::removeCursorOwner(CursorOwner *owner)
{
    m_owners.erase(std::remove(m_owners.begin(), m_owners.end(), owner), m_owners.end());
}

TransactionGuard::~TransactionGuard()
{
    // m_done is set only after commitRetaining returns, so a failed commit still reaches the
    // retaining rollback, which does nothing once the failed commit has ended the handle.
    if (m_done)
        return;
    try {
        m_t.rollbackRetaining();
    } catch (...) {
        // The original error is the one worth reporting.
    }
}

void TransactionGuard::commitRetaining()
{
    m_t.commitRetaining();
    m_done = true;
}
