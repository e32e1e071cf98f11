#pragma once

#include <QString>
#include <QStringList>

// Turns a statement with named parameters (":P1", ":id", ":PR_ID") into the
// positional form the engine takes. Names are upper-cased; one name may stand
// in several places. Quoted strings, quoted names and comments are left alone.
struct ParsedSql
{
    QString sql;         // with "?" for every parameter
    QStringList names;   // the parameter name of each "?", in order
};

ParsedSql parseNamedParameters(const QString &sql);
