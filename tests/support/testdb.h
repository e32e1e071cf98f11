#pragma once

#include <QString>
#include <QTemporaryDir>

class Database;

// A data folder in a temporary directory with real Firebird databases made
// from the schema scripts. When NOLVAR_FB_SERVER is set ("host/port"), the
// databases are reached through that server instead of the embedded engine.
class TestDataFolder
{
public:
    TestDataFolder();

    bool isValid() const { return m_dir.isValid(); }
    // The folder as the program sees it (with the server prefix, if any).
    QString folder() const;
    QString localFolder() const { return m_dir.path(); }

    // Creates "FIRMA.FDB" (empty company database).
    void createCompanyDatabase();
    // Creates "<name>.FDB" from the shop schema; returns its connection string.
    QString createShopDatabase(const QString &name = QStringLiteral("DATA1"));

    QString path(const QString &file) const;

    static QString user() { return QStringLiteral("SYSDBA"); }
    static QString password() { return QStringLiteral("qzpwlrtvn"); }
    static bool usesServer();

    // Opens the given database on a Database object with the test credentials.
    static void open(Database &db, const QString &connection);

private:
    QTemporaryDir m_dir;
};
