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
class Database : public QObject
{
    Q_OBJECT
public:
    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    void setDatabaseName(const QString &connectionString) { m_name = connectionString; }
    QString databaseName() const { return m_name; }
    void setCredentials(const QString &user, const QString &password);

    void open();
    // Creates a new database file; text columns default to defaultCharset.
    void create(const QString &defaultCharset = QStringLiteral("WIN1254"));
    void close();
    bool isOpen() const { return m_att != nullptr; }

    // Runs one statement in its own transaction and commits it (schema scripts).
    void executeImmediate(const QString &sql);

    Firebird::IAttachment *attachment() const;

    // Joins a data folder (plain or "host[/port]:folder") and a file name.
    static QString joinPath(const QString &folder, const QString &file);

signals:
    void aboutToClose();

private:
    QByteArray buildDpb(bool forCreate, const QString &charset) const;

    QString m_name;
    QString m_user = QStringLiteral("SYSDBA");
    QString m_password;
    Firebird::IAttachment *m_att = nullptr;
};
