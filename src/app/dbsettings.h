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
    bool fileFound = false;

    static QString iniPath();
    static DbSettings load();
    // Writes the data folder, and the user and password when they differ
    // from the defaults; a file holding a password is readable by its owner
    // only. False when the file cannot be written.
    bool save() const;
    // Writes only the data folder into the file at path, keeping its other
    // lines; a file holding a password is left readable by its owner only.
    static bool writeFolder(const QString &path, const QString &folder);
    // When the data folder cannot be known: a Turkish text naming the file
    // and the line to put in it. Empty when the folder is given.
    QString problem() const;
    static QString defaultUser() { return QStringLiteral("SYSDBA"); }
    static QString defaultPassword() { return QStringLiteral("qzpwlrtvn"); }
};
