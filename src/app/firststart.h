#pragma once

#include "dbsettings.h"

#include <QString>

// A start without a usable data folder: no "Db_Ayar.ini", no folder in it,
// or a local folder without the company database. The user picks what to do
// and the choice ends in a written "Db_Ayar.ini".
class FirstStart
{
public:
    enum class Choice { Empty, Demo, Existing, Server };

    static bool needed(const DbSettings &settings);

    // Carries out the choice: prepares the folder (empty or with the demo
    // shop), checks an existing folder or a server address, then writes
    // "Db_Ayar.ini". Returns a Turkish message when it cannot, else empty.
    // folder is a local path, or "host[/port]:/path" for a server.
    static QString apply(Choice choice, const QString &folder, const QString &user,
                         const QString &password);
};
