#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the database layer. It carries the engine's own
// message, so the standard error display shows what Firebird said.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message, long gdsCode = 0, int sqlCode = 0);

    QString message() const { return m_message; }
    // Firebird's primary error code (isc_lock_conflict, ...), 0 when not from the engine.
    long gdsCode() const { return m_gdsCode; }
    int sqlCode() const { return m_sqlCode; }
    // A record another transaction has changed or locked (update conflict, deadlock).
    bool isLockConflict() const;

private:
    QString m_message;
    long m_gdsCode;
    int m_sqlCode;
};
