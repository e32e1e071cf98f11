/*
 * Read-only checks on the kullanici table, each run through the given transaction; nothing is
 * written.
 */
#include "userrules.h"

#include "query.h"

namespace UserRules {

bool nameTaken(Transaction *tr, const QString &name, const QVariant &id)
{
    // Compared here rather than in SQL: the engine ignores trailing blanks,
    // the login does not.
    Query q(tr, QStringLiteral("select id, kullanici_adi from kullanici"));
    q.exec();
    while (q.next()) {
        // A null id means a user not yet saved, so every row counts; otherwise the row with this
        // id is skipped.
        const bool other = id.isNull() || q.value(0).toLongLong() != id.toLongLong();
        if (other && q.value(1).toString() == name)
            return true;
    }
    return false;
}

bool isAdmin(Transaction *tr, const QVariant &id)
{
    if (id.isNull())
        return false;
    Query q(tr, QStringLiteral("select yonetici from kullanici where id = :id"));
    q.setParam(QStringLiteral("id"), id);
    // The flag is stored as the text 'True'; any other stored value reads as not an administrator.
    return q.scalar().toString() == QLatin1String("True");
}

bool otherAdminExists(Transaction *tr, const QVariant &id)
{
    // "is distinct from" also holds against a null id, so for an unsaved user every administrator
    // counts.
    Query q(tr, QStringLiteral("select count(*) from kullanici where yonetici = 'True' "
                               "and id is distinct from :id"));
    q.setParam(QStringLiteral("id"), id);
    return q.scalar().toInt() > 0;
}

} // namespace UserRules
