#include "dberror.h"

#include <ibase.h>

DbError::DbError(const QString &message, long gdsCode, int sqlCode)
    : std::runtime_error(message.toUtf8().toStdString()),
      m_message(message),
      m_gdsCode(gdsCode),
      m_sqlCode(sqlCode)
{
}

bool DbError::isLockConflict() const
{
    return m_gdsCode == isc_lock_conflict || m_gdsCode == isc_update_conflict
        || m_gdsCode == isc_deadlock;
}
