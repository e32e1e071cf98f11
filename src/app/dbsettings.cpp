#include "dbsettings.h"

#include "inifile.h"
#include "programpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString DbSettings::iniPath()
{
    return ProgramPaths::settingsDir() + QStringLiteral("/Db_Ayar.ini");
}

DbSettings DbSettings::load()
{
    const IniFile ini(iniPath());
    const QString section = QStringLiteral("DB_YOL");
    DbSettings s;
    s.fileFound = ini.exists();
    s.dataFolder = ini.value(section, QStringLiteral("Veri Tabani Yol"));
    s.user = ini.value(section, QStringLiteral("Kullanici"));
    s.password = ini.value(section, QStringLiteral("Sifre"));
    if (s.user.isEmpty())
        s.user = defaultUser();
    if (!ini.contains(section, QStringLiteral("Sifre")))
        s.password = defaultPassword();
    return s;
}

bool DbSettings::save() const
{
    const QString path = iniPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString section = QStringLiteral("DB_YOL");
    IniFile ini(path);
    ini.setValue(section, QStringLiteral("Veri Tabani Yol"), dataFolder);
    const bool ownCredentials = user != defaultUser() || password != defaultPassword();
    // The defaults need no line of their own; one left from before is reset.
    for (const auto &[key, value] : {std::pair{QStringLiteral("Kullanici"), user},
                                     std::pair{QStringLiteral("Sifre"), password}}) {
        if (ownCredentials || ini.contains(section, key))
            ini.setValue(section, key, value);
    }
    // Narrow the file before the password goes in.
    if (ownCredentials && !password.isEmpty()) {
        if (!QFile::exists(path)) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return false;
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    return ini.save();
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
