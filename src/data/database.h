#pragma once

#include <QObject>
#include <QString>

namespace Firebird {
class IAttachment;
}

// One connection to a Firebird database. The connection string is either a
// local file path (the embedded engine opens it in-process) or
// "host[/port]:path" for a Firebird server. Connections use dialect 3 and the
// UTF8 connection character set.
//
// A connection the server dropped (stopped, restarted, network gone) is
// marked broken by the first statement that meets it; the next action that
// needs the database attaches again with the same parameters. The dead
// attachment is only released, never asked anything: a call on it may wait
// for a server that is not there.
class Database : public QObject
{
    Q_OBJECT
public:
    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    void setDatabaseName(const QString &connectionString) { m_name = connectionString; }
    QString databaseName() const { return m_name; }
    void setCredentials(const QString &user, const QString &password);
    QString user() const { return m_user; }
    QString password() const { return m_password; }

    void open();
    // Creates a new database file; text columns default to defaultCharset.
    void create(const QString &defaultCharset = QStringLiteral("WIN1254"));
    void close();
    // Deletes the open database's file (through the engine that holds it).
    void drop();
    // Open, or broken and waiting to be attached again.
    bool isOpen() const { return m_att != nullptr || m_broken; }
    bool isBroken() const { return m_broken; }
    // The server has dropped the connection: every handle on it is dead.
    void markBroken() { m_broken = m_att != nullptr || m_broken; }
    // Attaches again if the connection is broken. Called before a statement
    // or transaction takes a handle, never while one is in use: the handles
    // of the dead attachment are released on the way.
    void ensureConnected();
    // Seconds a new attachment waits for a server that does not answer.
    static constexpr int kConnectTimeoutSeconds = 10;

    // Runs one statement in its own transaction and commits it (schema scripts).
    void executeImmediate(const QString &sql);

    Firebird::IAttachment *attachment() const;

    // Joins a data folder (plain or "host[/port]:folder") and a file name.
    static QString joinPath(const QString &folder, const QString &file);

signals:
    void aboutToClose();
    // The dead attachment is about to be released: drop every handle on it
    // without calling anything on it.
    void connectionDropped();
    // Attached again after a broken connection.
    void reconnected();

private:
    QByteArray buildDpb(bool forCreate, const QString &charset) const;
    void attach();
    void dropDeadAttachment();

    QString m_name;
    QString m_user = QStringLiteral("SYSDBA");
    QString m_password;
    Firebird::IAttachment *m_att = nullptr;
    bool m_broken = false;
};
