#pragma once

#include <QString>
#include <functional>

// Firebird's service manager: backups in gbak's format and their restores,
// run by the engine that holds the database (the embedded engine inside this
// program, or the server), so a backup is consistent while the database is in
// use by this and other computers. Paths are as that engine sees them.
class DbService
{
public:
    // Called with each line the service reports while it works.
    using Progress = std::function<void(const QString &line)>;

    DbService(const QString &user, const QString &password);

    // database: a connection string as Database takes it ("path" or
    // "host[/port]:path"); backupFile: a file on the same machine.
    void backup(const QString &database, const QString &backupFile,
                const Progress &progress = {}) const;
    // Restores into a new database; fails when the target file exists, so a
    // database in use is never replaced.
    void restore(const QString &backupFile, const QString &database,
                 const Progress &progress = {}) const;

    // "service_mgr" for a local file, "host[/port]:service_mgr" for a server.
    static QString serviceName(const QString &connection);
    // The path without the server part.
    static QString pathOnEngine(const QString &connection);

private:
    struct Start;
    void run(const QString &connection, const Start &start, const Progress &progress) const;

    QString m_user;
    QString m_password;
};
