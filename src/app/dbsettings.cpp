/*
 * Reads and writes the DB_YOL section of the settings file through IniFile. load fills in defaults
 * for a missing user or password. save writes the credentials only when they differ from the
 * defaults or already have lines. Every write goes through saveGuarded, so a file holding a
 * password ends up readable by its owner only.
 */
#include "dbsettings.h"

#include "inifile.h"
#include "programpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

static const QString kSection = QStringLiteral("DB_YOL");

QString DbSettings::iniPath()
{
    return ProgramPaths::settingsDir() + QStringLiteral("/Db_Ayar.ini");
}

DbSettings DbSettings::load()
{
    const IniFile ini(iniPath());
    const QString &section = kSection;
    DbSettings s;
    s.fileFound = ini.exists();
    s.dataFolder = ini.value(section, QStringLiteral("Veri Tabani Yol"));
    s.user = ini.value(section, QStringLiteral("Kullanici"));
    s.password = ini.value(section, QStringLiteral("Sifre"));
    // An empty user falls back to the default. The password falls back only when its key is
    // missing, so a present but empty Sifre line gives an empty password.
    if (s.user.isEmpty())
        s.user = defaultUser();
    if (!ini.contains(section, QStringLiteral("Sifre")))
        s.password = defaultPassword();
    return s;
}

// Writes the file, readable by its owner only when it holds a password: it is
// narrowed before the password goes in, and again after the save, since the
// saved file replaces the old one.
static bool saveGuarded(const IniFile &ini)
{
    const QString path = ini.path();
    const bool secret = !ini.value(kSection, QStringLiteral("Sifre")).isEmpty();
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    if (secret) {
        // A missing file is first created empty so its permissions can be narrowed before any
        // password is written into it.
        if (!QFile::exists(path)) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return false;
        }
        QFile::setPermissions(path, ownerOnly);
    }
    if (!ini.save())
        return false;
    // Without a password, the result is the save's alone; with one, a failed second narrowing also
    // returns false.
    return !secret || QFile::setPermissions(path, ownerOnly);
}

bool DbSettings::save() const
{
    const QString path = iniPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    IniFile ini(path);
    ini.setValue(kSection, QStringLiteral("Veri Tabani Yol"), dataFolder);
    const bool ownCredentials = user != defaultUser() || password != defaultPassword();
    // The defaults need no line of their own; one left from before is reset.
    for (const auto &[key, value] : {std::pair{QStringLiteral("Kullanici"), user},
                                     std::pair{QStringLiteral("Sifre"), password}}) {
        // For example, when both values are defaults and there are no earlier lines, the file gets
        // the folder line only. When both are defaults and an old Kullanici line exists, that line
        // is rewritten to the default user.
        if (ownCredentials || ini.contains(kSection, key))
            ini.setValue(kSection, key, value);
    }
    return saveGuarded(ini);
}

bool DbSettings::writeFolder(const QString &path, const QString &folder)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    IniFile ini(path);
    return ini.setValue(kSection, QStringLiteral("Veri Tabani Yol"), folder) && saveGuarded(ini);
}

QString DbSettings::problem() const
{
    if (!dataFolder.trimmed().isEmpty())
        return {};
    const QString line = QStringLiteral("[DB_YOL]\nVeri Tabani Yol=<veri klasörü>");
    if (!fileFound) {
        return QStringLiteral("Veritabanı ayar dosyası bulunamadı:\n%1\n\n"
                              "Bu dosyayı oluşturup veri klasörünü şöyle yazın:\n%2")
            .arg(QDir::toNativeSeparators(iniPath()), line);
    }
    return QStringLiteral("Veritabanı ayar dosyasında veri klasörü yazılı değil:\n%1\n\n"
                          "Dosyaya veri klasörünü şöyle yazın:\n%2")
        .arg(QDir::toNativeSeparators(iniPath()), line);
}
