/*
 * Makes test databases by copying template files into a temporary folder. Each kind of template is
 * built once per process with the Schema functions. File operations use local paths, while the
 * names handed to the program carry a "host/port:" prefix when NOLVAR_FB_SERVER is set.
 */
#include "testdb.h"

#include "database.h"
#include "schema.h"

#include <QDir>
#include <QFile>
#include <QMutex>

static QString serverPrefix()
{
    const QString s = qEnvironmentVariable("NOLVAR_FB_SERVER");
    // "host/port" becomes "host/port:" in front of the path; an unset variable gives no prefix,
    // and the embedded engine is used.
    return s.isEmpty() ? QString() : s + QLatin1Char(':');
}

bool TestDataFolder::usesServer() { return !serverPrefix().isEmpty(); }

TestDataFolder::TestDataFolder() : m_dir(QDir::tempPath() + QStringLiteral("/nolvar-test-XXXXXX"))
{
    // The server may run as another user: let it write here.
    QFile::setPermissions(m_dir.path(), QFileDevice::Permissions(0x7777));
}

QString TestDataFolder::folder() const { return serverPrefix() + m_dir.path(); }

QString TestDataFolder::path(const QString &file) const
{
    return serverPrefix() + m_dir.path() + QLatin1Char('/') + file;
}

// Building a database from the scripts takes a while; build each kind once
// per test process and copy the file.
static QString templateFile(const QString &kind)
{
    // These statics live until the process ends and are shared by every TestDataFolder. The mutex
    // keeps two first calls from building the same template at once.
    static QTemporaryDir cache(QDir::tempPath() + QStringLiteral("/nolvar-tpl-XXXXXX"));
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const QString file = cache.path() + QLatin1Char('/') + kind + QStringLiteral(".FDB");
    // The template is built only when its file is missing, so later calls for the same kind just
    // copy it.
    if (!QFile::exists(file)) {
        QFile::setPermissions(cache.path(), QFileDevice::Permissions(0x7777));
        // The template is created through the server when one is set, which is why the cache
        // folder's permissions are widened first.
        const QString conn = serverPrefix() + file;
        if (kind == QLatin1String("company"))
            Schema::createCompanyDatabase(conn, TestDataFolder::user(), TestDataFolder::password());
        else
            Schema::createShopDatabase(conn, TestDataFolder::user(), TestDataFolder::password());
    }
    return file;
}

static void copyTemplate(const QString &kind, const QString &target)
{
    // QFile::copy does not overwrite an existing file, so any earlier target is removed first.
    QFile::remove(target);
    QFile::copy(templateFile(kind), target);
    QFile::setPermissions(target, QFileDevice::Permissions(0x6666));
}

void TestDataFolder::createCompanyDatabase()
{
    // The company database always has the fixed name FIRMA.FDB in the folder.
    copyTemplate(QStringLiteral("company"), m_dir.path() + QStringLiteral("/FIRMA.FDB"));
}

QString TestDataFolder::createShopDatabase(const QString &name)
{
    copyTemplate(QStringLiteral("shop"), m_dir.path() + QLatin1Char('/') + name + QStringLiteral(".FDB"));
    // The copy used the local path, but the caller gets the connection string, prefixed when a
    // server is in use.
    return path(name + QStringLiteral(".FDB"));
}

void TestDataFolder::open(Database &db, const QString &connection)
{
    db.setDatabaseName(connection);
    db.setCredentials(user(), password());
    db.open();
}
