/*
 * Decides whether the first-start setup must run, and applies the choice made in it. needed looks
 * for FIRMA.FDB in a local data folder. apply checks the typed folder or server address for the
 * chosen way and prepares or opens it. It saves the settings last, so the file is written only
 * when every check passed. apply returns a Turkish message on failure and an empty text on
 * success.
 */
#include "firststart.h"

#include "database.h"
#include "datafoldersetup.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

bool FirstStart::needed(const DbSettings &settings)
{
    const QString folder = settings.dataFolder.trimmed();
    if (folder.isEmpty())
        return true;
    // A folder on a server cannot be looked into from here, so it is taken as already set up.
    if (DataFolderSetup::isRemote(folder))
        return false;
    return !QFileInfo::exists(Database::joinPath(folder, QStringLiteral("FIRMA.FDB")));
}

static QString tryOpen(const QString &folder, const QString &user, const QString &password)
{
    try {
        // Opening and closing at once only proves that the address and credentials reach the
        // company database.
        Database db;
        db.setDatabaseName(Database::joinPath(folder, QStringLiteral("FIRMA.FDB")));
        db.setCredentials(user, password);
        db.open();
        db.close();
    } catch (const std::exception &e) {
        return QStringLiteral("Sunucudaki firma veritabanı açılamadı:\n%1")
            .arg(QString::fromUtf8(e.what()));
    }
    return {};
}

QString FirstStart::apply(Choice choice, const QString &folderText, const QString &user,
                          const QString &password)
{
    QString folder = folderText.trimmed();
    DbSettings settings;
    settings.user = DbSettings::defaultUser();
    settings.password = DbSettings::defaultPassword();
    if (choice == Choice::Server) {
        if (!DataFolderSetup::isRemote(folder))
            return QStringLiteral("Sunucu adresini sunucu:/klasör ya da sunucu/port:/klasör "
                                  "biçiminde yazın.");
        if (user.trimmed().isEmpty())
            return QStringLiteral("Sunucu için kullanıcı adını yazın.");
        // Trailing slashes are dropped, but at least one character is kept: "srv:/data//" becomes
        // "srv:/data".
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        settings.user = user.trimmed();
        settings.password = password;
        const QString problem = tryOpen(folder, settings.user, settings.password);
        if (!problem.isEmpty())
            return problem;
    } else {
        if (folder.isEmpty())
            return QStringLiteral("Veri klasörünü yazın.");
        if (DataFolderSetup::isRemote(folder))
            return QStringLiteral("Sunucudaki bir klasör için \"Firebird sunucusu\" seçeneğini "
                                  "kullanın.");
        // Local folders are stored absolute and cleaned, so a relative path typed here does not
        // depend on the working directory later.
        folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        if (choice == Choice::Existing) {
            if (!QFileInfo::exists(Database::joinPath(folder, QStringLiteral("FIRMA.FDB"))))
                return QStringLiteral("Seçilen klasörde FIRMA.FDB yok:\n%1")
                    .arg(QDir::toNativeSeparators(folder));
        } else {
            try {
                // Choices other than Server and Existing reach here and prepare a new folder; run
                // gets true only for Demo.
                DataFolderSetup(folder, settings.user, settings.password)
                    .run(choice == Choice::Demo);
            } catch (const std::exception &e) {
                return QStringLiteral("Veri klasörü hazırlanamadı:\n%1")
                    .arg(QString::fromUtf8(e.what()));
            }
        }
    }
    settings.dataFolder = folder;
    if (!settings.save())
        return QStringLiteral("Ayar dosyası yazılamadı:\n%1")
            .arg(QDir::toNativeSeparators(DbSettings::iniPath()));
    return {};
}
