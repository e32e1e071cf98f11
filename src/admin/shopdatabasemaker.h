#pragma once

#include <QDateTime>
#include <QString>

// Makes a new company's shop database in the data folder. On this computer it
// copies the empty template "Bos_Data/DATA.FDB"; with the data on a Firebird
// server ("host:/path"), where this computer cannot copy files, the server
// creates the database from the shop schema the program carries. An existing
// file is never overwritten: a taken name gets the next free one.
class ShopDatabaseMaker
{
public:
    ShopDatabaseMaker(const QString &dataFolder, const QString &user, const QString &password);

    // The name of a database made at moment: year, hours, minutes and
    // seconds joined by "_" ("2008_10_29_22").
    static QString baseName(const QDateTime &moment);
    // baseName, or with "_2", "_3", ... when a file of that name exists.
    QString freeName(const QDateTime &moment) const;
    // base, or base with "_2", "_3", ... when a file of that name exists.
    QString freeName(const QString &base) const;
    bool exists(const QString &name) const;
    // The connection string of a shop database of this data folder.
    QString connection(const QString &name) const;

    // Makes the database and returns its name (for DATA_YOL). A failure
    // throws a DbError with a Turkish message and leaves no file behind.
    QString make(const QDateTime &moment);
    // Removes a database this maker made.
    void remove(const QString &name);

private:
    QString m_folder;
    QString m_user;
    QString m_password;
};
