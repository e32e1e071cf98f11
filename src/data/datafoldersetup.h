#pragma once

#include <QString>
#include <QStringList>

// Prepares a data folder: the company database "FIRMA.FDB" and the template
// shop database "Bos_Data/DATA.FDB" from the schema scripts, and on request
// a demo company with users, products and scale barcode definitions.
// Existing databases are never overwritten.
class DataFolderSetup
{
public:
    DataFolderSetup(const QString &folder, const QString &user, const QString &password);

    // Returns what was done, one line per step, for the setup tool to print.
    QStringList run(bool demo);

    // Whether the folder goes through a server ("host:/path" or
    // "host/port:/path"), the folder on the server and the server's host.
    static bool isRemote(const QString &folder);
    static QString localPart(const QString &folder);
    static QString hostPart(const QString &folder);
    static bool isThisMachine(const QString &host);

    static QString demoCompanyCode() { return QStringLiteral("MERKEZ"); }

private:
    bool exists(const QString &conn) const;
    void create(const QString &conn, bool company) const;
    void fillDemoCompany(QStringList &log);
    void fillDemoShop(const QString &shopPath, QStringList &log);

    QString m_folder;
    QString m_user;
    QString m_password;
};
