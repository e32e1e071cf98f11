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

// The shop schema version this program lays down and understands.
constexpr int kShopVersion = 4;
// The version an open shop database records; 1 for databases made before
// versions were recorded.
int shopVersion(Database &db);
// Brings an open shop database made by an earlier program up to date in
// place: baskets get the till column (lines already waiting there are given
// to the till named, the one that held the only basket so far), every
// trigger is laid again as this program's script has it and the indexes the
// script has and the database lacks are laid. A database newer
// than the program is refused with a DbError; a current one is left alone.
// Returns whether anything changed.
bool upgradeShopDatabase(Database &db, const QString &till);

} // namespace Schema
