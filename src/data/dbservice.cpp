/*
 * Runs a gbak-format backup or restore through the Firebird service manager of the engine named by
 * a connection string. backup and restore only fill a Start with the action, the database path as
 * the engine sees it, the backup file and the options, then hand it to run. run attaches to the
 * service with the stored user and password and starts the action with verbose output. It then
 * passes the output line by line to the Progress callback until the service stops sending lines.
 * Failures inside run reach the caller as DbError through fbapi::call.
 */
#include "dbservice.h"

#include "dberror.h"
#include "fbapi.h"

#include <QRegularExpression>

using namespace Firebird;

// Parameters of one service start; options goes into the start block only when it is nonzero.
struct DbService::Start
{
    unsigned char action;
    QString database;
    QString backupFile;
    int options; // 0: none
};

DbService::DbService(const QString &user, const QString &password)
    : m_user(user), m_password(password)
{
}

// For example, "srv/3050:/data/x.fdb" matches "srv/3050:", length 9. "C:\data\x.fdb" has only one
// letter before the colon, so it gives 0 and the whole string is treated as a local path.
static int serverPrefixLength(const QString &connection)
{
    // "host:/path" or "host/port:/path"; a Windows drive letter is not a host.
    static const QRegularExpression re(QStringLiteral("^[^/\\\\:]{2,}(?:/\\d+)?:"));
    const auto m = re.match(connection);
    return m.hasMatch() ? int(m.capturedLength()) : 0;
}

QString DbService::serviceName(const QString &connection)
{
    const int n = serverPrefixLength(connection);
    return connection.left(n) + QStringLiteral("service_mgr");
}

QString DbService::pathOnEngine(const QString &connection)
{
    return connection.mid(serverPrefixLength(connection));
}

void DbService::backup(const QString &database, const QString &backupFile,
                       const Progress &progress) const
{
    run(database, Start{isc_action_svc_backup, pathOnEngine(database), backupFile, 0}, progress);
}

void DbService::restore(const QString &backupFile, const QString &database,
                        const Progress &progress) const
{
    // isc_spb_res_create asks the service to create a new database rather than replace an existing
    // one.
    run(database,
        Start{isc_action_svc_restore, pathOnEngine(database), backupFile, isc_spb_res_create},
        progress);
}

static QByteArray bytes(IXpbBuilder *b, ThrowStatusWrapper &st)
{
    return QByteArray(reinterpret_cast<const char *>(b->getBuffer(&st)),
                      int(b->getBufferLength(&st)));
}

void DbService::run(const QString &connection, const Start &start, const Progress &progress) const
{
    const QByteArray service = serviceName(connection).toUtf8();
    fbapi::call([&](ThrowStatusWrapper &st) {
        fbapi::Ref<IXpbBuilder> att(
            fbapi::util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0));
        att->insertString(&st, isc_spb_user_name, m_user.toUtf8().constData());
        att->insertString(&st, isc_spb_password, m_password.toUtf8().constData());
        const QByteArray attSpb = bytes(att.get(), st);
        fbapi::Ref<IService> svc(fbapi::provider()->attachServiceManager(
            &st, service.constData(), unsigned(attSpb.size()),
            reinterpret_cast<const unsigned char *>(attSpb.constData())));

        fbapi::Ref<IXpbBuilder> sb(
            fbapi::util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0));
        sb->insertTag(&st, start.action);
        sb->insertString(&st, isc_spb_dbname, start.database.toUtf8().constData());
        sb->insertString(&st, isc_spb_bkp_file, start.backupFile.toUtf8().constData());
        if (start.options)
            sb->insertInt(&st, isc_spb_options, start.options);
        // Verbose makes the service report its progress lines, which the loop below reads.
        sb->insertTag(&st, isc_spb_verbose);
        const QByteArray startSpb = bytes(sb.get(), st);
        svc->start(&st, unsigned(startSpb.size()),
                   reinterpret_cast<const unsigned char *>(startSpb.constData()));

        // One line of the service's output per call until it has nothing more
        // to say; an error of the backup or restore comes back from query().
        const unsigned char receive[] = {isc_info_svc_line};
        unsigned char buffer[2048];
        for (;;) {
            svc->query(&st, 0, nullptr, sizeof receive, receive, sizeof buffer, buffer);
            if (buffer[0] != isc_info_svc_line)
                break;
            // Each reply is the tag, a two-byte little-endian length, then the text. The length is
            // clamped so that a line longer than the buffer is read no further than the buffer's
            // end.
            const int length = buffer[1] | (buffer[2] << 8);
            if (length <= 0)
                break;
            if (progress)
                progress(QString::fromUtf8(reinterpret_cast<const char *>(buffer + 3),
                                           qMin(length, int(sizeof buffer) - 3)));
        }
        svc->detach(&st);
        svc.take();
    });
}
