#pragma once

#include <QString>

// "Ayarlar/Db_Ayar.ini": where the data folder is and how to sign in to the
// database server. The user and password default to the installation's own
// values when the file does not name them.
struct DbSettings
{
    QString dataFolder;
    QString user;
    QString password;

    static QString iniPath();
    static DbSettings load();
    static QString defaultUser() { return QStringLiteral("SYSDBA"); }
    static QString defaultPassword() { return QStringLiteral("qzpwlrtvn"); }
};
