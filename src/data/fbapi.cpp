#include "fbapi.h"

#include "dberror.h"

#include <QByteArray>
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
    long gds = 0;
    const intptr_t *v = status->getErrors();
    if (v && v[0] == isc_arg_gds)
        gds = static_cast<long>(v[1]);
    int sqlCode = 0;
    if (v)
        sqlCode = isc_sqlcode(v);
    if (text.isEmpty())
        text = QStringLiteral("Veritabanı hatası");
    return DbError(text, gds, sqlCode);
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

} // namespace fbapi
