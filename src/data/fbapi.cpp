#include "fbapi.h"

#include "database.h"
#include "dberror.h"

#include <QByteArray>
#include <QList>
#include <QString>

using namespace Firebird;

namespace fbapi {

IMaster *master()
{
    static IMaster *m = fb_get_master_interface();
    return m;
}

IUtil *util()
{
    static IUtil *u = master()->getUtilInterface();
    return u;
}

IProvider *provider()
{
    static IProvider *p = master()->getDispatcher();
    return p;
}

static DbError toDbError(IStatus *status)
{
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, status);
    QString text = QString::fromUtf8(buffer).trimmed();
    // Every gds code of the vector: the first one is often only the general
    // "arithmetic exception" or "I/O error", the ones after it say what happened.
    QList<long> codes;
    const intptr_t *v = status->getErrors();
    for (const intptr_t *p = v; p && *p != isc_arg_end;) {
        const intptr_t type = *p++;
        if (type == isc_arg_gds)
            codes.append(static_cast<long>(*p));
        p += type == isc_arg_cstring ? 2 : 1; // a counted string has length and pointer
    }
    int sqlCode = 0;
    if (v)
        sqlCode = isc_sqlcode(v);
    if (text.isEmpty())
        text = QStringLiteral("Veritabanı hatası");
    return DbError::fromEngine(text, codes, sqlCode);
}

void call(const std::function<void(ThrowStatusWrapper &)> &fn)
{
    IStatus *raw = master()->getStatus();
    ThrowStatusWrapper status(raw);
    try {
        fn(status);
    } catch (const FbException &e) {
        DbError err = toDbError(e.getStatus());
        status.dispose();
        throw err;
    } catch (...) {
        status.dispose();
        throw;
    }
    status.dispose();
}

void call(Database *db, const std::function<void(ThrowStatusWrapper &)> &fn)
{
    try {
        call(fn);
    } catch (const DbError &e) {
        if (db && e.kind() == DbError::Kind::ConnectionLost)
            db->markBroken();
        throw;
    }
}

} // namespace fbapi
