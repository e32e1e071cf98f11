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
        if (!m_tra)
            return;
        try {
            fbapi::call([&](ThrowStatusWrapper &st) { m_tra->rollback(&st); });
            m_tra = nullptr;
        } catch (...) {
            dropHandle();
        }
    });
}

Transaction::~Transaction()
{
    if (m_tra) {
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

void Transaction::start()
{
    if (m_tra)
        return;
    IAttachment *att = m_db->attachment();
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write,
                                        isc_tpb_read_committed, isc_tpb_rec_version,
                                        isc_tpb_nowait};
    fbapi::call([&](ThrowStatusWrapper &st) { m_tra = att->startTransaction(&st, sizeof tpb, tpb); });
}

ITransaction *Transaction::handle()
{
    start();
    return m_tra;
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
    if (!m_tra)
        return;
    endCursors();
    fbapi::call([&](ThrowStatusWrapper &st) { m_tra->commit(&st); });
    m_tra = nullptr;
    emit committed();
}

void Transaction::rollback()
{
    if (!m_tra)
        return;
    endCursors();
    try {
        fbapi::call([&](ThrowStatusWrapper &st) { m_tra->rollback(&st); });
        m_tra = nullptr;
    } catch (...) {
        dropHandle();
        throw;
    }
    emit rolledBack();
}

void Transaction::commitRetaining()
{
    if (!m_tra)
        return;
    fbapi::call([&](ThrowStatusWrapper &st) { m_tra->commitRetaining(&st); });
    emit committed();
}

void Transaction::rollbackRetaining()
{
    if (!m_tra)
        return;
    fbapi::call([&](ThrowStatusWrapper &st) { m_tra->rollbackRetaining(&st); });
    emit rolledBack();
}

void Transaction::addCursorOwner(CursorOwner *owner)
{
    if (std::find(m_owners.begin(), m_owners.end(), owner) == m_owners.end())
        m_owners.push_back(owner);
}

void Transaction::removeCursorOwner(CursorOwner *owner)
{
    m_owners.erase(std::remove(m_owners.begin(), m_owners.end(), owner), m_owners.end());
}

TransactionGuard::~TransactionGuard()
{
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
