#pragma once

#include "dbservice.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Where backups go and how many are kept, from "Ayarlar/Yedek.ini" section
// "YEDEK": "Klasor" (as the database engine sees it; by default "Yedek" in
// the data folder), "Saklanacak" (14 unless set) and "Son Otomatik" (the day
// of the last automatic backup).
struct BackupSettings
{
    QString folder;
    int keep = 14;
    QDate lastAutomatic;

    static QString iniPath();
    static BackupSettings load(const QString &dataFolder);
    bool save() const;
};

// One backup run: the company database and a shop database, each into its
// own file "<yyyy-MM-dd_HH-mm-ss>_<name>.fbk" in the backup folder, through
// the database engine's backup service. Files are never overwritten.
class BackupPlan
{
public:
    BackupPlan(const DbService &service, const QString &folder);

    // Backs up both databases (connection strings); returns the files made.
    QStringList run(const QString &companyDb, const QString &shopDb, const QDateTime &moment,
                    const DbService::Progress &progress = {}) const;
    // Keeps the newest `keep` runs in the folder, removes the older ones.
    // Returns the files removed.
    QStringList prune(int keep) const;
    // Backups of shop databases in the folder, newest first (file names).
    QStringList shopBackups() const;
    // The folder as this computer sees it.
    QString localFolder() const;

    static QString stamp(const QDateTime &moment);
    static QString companyName() { return QStringLiteral("FIRMA"); }
    // The database name a backup file holds ("MAGAZA" of "..._MAGAZA.fbk").
    static QString databaseOf(const QString &fileName);

private:
    QString target(const QString &stamp, const QString &name) const;
    QStringList backupFiles() const;

    DbService m_service;
    QString m_folder;
};

// The automatic backup: due at the first start of a day.
namespace DailyBackup {
bool due(const BackupSettings &settings, const QDate &today);
}
