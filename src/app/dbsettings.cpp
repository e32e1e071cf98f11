#include "dbsettings.h"

#include "inifile.h"
#include "programpaths.h"

QString DbSettings::iniPath()
{
    return ProgramPaths::settingsDir() + QStringLiteral("/Db_Ayar.ini");
}

DbSettings DbSettings::load()
{
    const IniFile ini(iniPath());
    const QString section = QStringLiteral("DB_YOL");
    DbSettings s;
    s.dataFolder = ini.value(section, QStringLiteral("Veri Tabani Yol"));
    s.user = ini.value(section, QStringLiteral("Kullanici"));
    s.password = ini.value(section, QStringLiteral("Sifre"));
    if (s.user.isEmpty())
        s.user = defaultUser();
    if (!ini.contains(section, QStringLiteral("Sifre")))
        s.password = defaultPassword();
    return s;
}
