/*
 * BackupSettings reads and writes the backup section of the settings file, filling a default
 * folder and keep count when they are unset. BackupPlan writes one run as a company file and a
 * shop file under one shared timestamp. It lists the folder's backup files through the name
 * pattern that databaseOf checks, and prunes whole runs by that stamp. DailyBackup::due compares
 * the stored last automatic day with today.
 */
#include "backupplan.h"

#include "database.h"
#include "datafoldersetup.h"
#include "dberror.h"
#include "inifile.h"
#include "programpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

static const QString kSection = QStringLiteral("YEDEK");

QString BackupSettings::iniPath()
{
    return ProgramPaths::settingsDir() + QStringLiteral("/Yedek.ini");
}

BackupSettings BackupSettings::load(const QString &dataFolder)
{
    const IniFile ini(iniPath());
    BackupSettings s;
    s.folder = ini.value(kSection, QStringLiteral("Klasor"));
    // An empty or missing "Klasor" falls back to "Yedek" under the local part of the data folder.
    if (s.folder.isEmpty())
        s.folder = Database::joinPath(DataFolderSetup::localPart(dataFolder),
                                      QStringLiteral("Yedek"));
    bool ok = false;
    const int keep = ini.value(kSection, QStringLiteral("Saklanacak")).toInt(&ok);
    // A value that does not parse, or is zero or negative, leaves keep at 14.
    if (ok && keep > 0)
        s.keep = keep;
    // A missing or malformed day gives an invalid date, which due() treats as never backed up.
    s.lastAutomatic = QDate::fromString(ini.value(kSection, QStringLiteral("Son Otomatik")),
                                        Qt::ISODate);
    return s;
}

bool BackupSettings::save() const
{
    IniFile ini(iniPath());
    ini.setValue(kSection, QStringLiteral("Klasor"), folder);
    ini.setValue(kSection, QStringLiteral("Saklanacak"), QString::number(keep));
    ini.setValue(kSection, QStringLiteral("Son Otomatik"),
                 lastAutomatic.isValid() ? lastAutomatic.toString(Qt::ISODate) : QString());
    return ini.save();
}

BackupPlan::BackupPlan(const DbService &service, const QString &folder)
    : m_service(service), m_folder(folder)
{
}

QString BackupPlan::stamp(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

QString BackupPlan::localFolder() const
{
    return DataFolderSetup::localPart(m_folder);
}

QString BackupPlan::databaseOf(const QString &fileName)
{
    // Matches the stamp, an optional "_<n>" run number and "_<name>.fbk". For
    // "<stamp>_2_MAGAZA.fbk" the capture is "MAGAZA"; any name that does not match gives an empty
    // string.
    static const QRegularExpression re(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(?:_\\d+)?_(.+)\\.fbk$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(fileName);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString BackupPlan::target(const QString &stamp, const QString &name) const
{
    return Database::joinPath(m_folder, stamp + QLatin1Char('_') + name + QStringLiteral(".fbk"));
}

QStringList BackupPlan::run(const QString &companyDb, const QString &shopDb,
                            const QDateTime &moment, const DbService::Progress &progress) const
{
    if (!QDir().mkpath(localFolder()))
        throw DbError(QStringLiteral("Yedek klasörü oluşturulamadı: %1").arg(localFolder()));
    // A server running as another user writes the files.
    QFile::setPermissions(localFolder(), QFileDevice::Permissions(0x7777));
    const QString shopName = QFileInfo(DbService::pathOnEngine(shopDb)).completeBaseName();
    // Two runs in one second get "_2", "_3", ... rather than overwrite.
    QString s = stamp(moment);
    // Both files of a run must be free under one stamp. If either exists, n goes 2, 3, ..., trying
    // "<stamp>_2", "<stamp>_3" until neither does.
    for (int n = 2; QFileInfo::exists(target(s, companyName()))
                    || QFileInfo::exists(target(s, shopName));
         ++n)
        s = stamp(moment) + QStringLiteral("_%1").arg(n);
    QStringList made;
    // The company database is written first; if the shop backup then fails, the company file
    // already made stays on disk.
    const QList<QPair<QString, QString>> jobs = {{companyDb, companyName()}, {shopDb, shopName}};
    for (const auto &job : jobs) {
        const QString file = target(s, job.second);
        try {
            m_service.backup(job.first, file, progress);
        } catch (const DbError &e) {
            // Removes the half-written file, so a failed backup leaves no .fbk that the listing
            // would count as a run.
            QFile::remove(file);
            throw e.withLead(QStringLiteral("%1 veritabanı yedeklenemedi.").arg(job.second));
        }
        made << file;
    }
    return made;
}

QStringList BackupPlan::backupFiles() const
{
    QStringList names = QDir(localFolder()).entryList({QStringLiteral("*.fbk")}, QDir::Files);
    // Drops .fbk files whose names lack the stamp pattern, so prune() and shopBackups() never
    // touch them.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString &n) { return databaseOf(n).isEmpty(); }),
                names.end());
    // The stamp leads the name: newest first by name.
    std::sort(names.begin(), names.end(), std::greater<QString>());
    return names;
}

QStringList BackupPlan::shopBackups() const
{
    QStringList out;
    for (const QString &n : backupFiles())
        if (databaseOf(n).compare(companyName(), Qt::CaseInsensitive) != 0)
            out << n;
    return out;
}

QStringList BackupPlan::prune(int keep) const
{
    // A run is every file of one stamp.
    QMap<QString, QStringList> runs;
    for (const QString &n : backupFiles()) {
        const QString name = databaseOf(n);
        // The key is the name without "_<name>.fbk" (the 5 is the underscore plus ".fbk"), so both
        // files of one run share it.
        runs[n.left(n.size() - name.size() - 5)] << n;
    }
    QStringList removed;
    const QStringList stamps = runs.keys(); // oldest first
    // With keep 3 and five stamps, i runs over 0 and 1 and removes the two oldest runs; keep 0
    // removes every run.
    for (qsizetype i = 0; i + keep < stamps.size(); ++i) {
        for (const QString &n : runs.value(stamps.at(i)))
            if (QFile::remove(QDir(localFolder()).filePath(n)))
                removed << n;
    }
    return removed;
}

namespace DailyBackup {

bool due(const BackupSettings &settings, const QDate &today)
{
    // A last day after today, as when the clock has been set back, is not due.
    return !settings.lastAutomatic.isValid() || settings.lastAutomatic < today;
}

} // namespace DailyBackup
