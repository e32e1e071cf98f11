#pragma once

#include <QString>
#include <QStringList>

class Database;

// Creates the company database and the template shop database from the
// schema scripts built into the program.
namespace Schema {

// Splits a script into statements, honouring "SET TERM" and comments.
QStringList splitScript(const QString &script);
void runScript(Database &db, const QString &script);

QString companyScript();
QString shopScript();

// Create a new database (connection string as Database takes it) and lay the
// schema into it. Fails if the file already exists.
void createCompanyDatabase(const QString &path, const QString &user, const QString &password);
void createShopDatabase(const QString &path, const QString &user, const QString &password);

} // namespace Schema
