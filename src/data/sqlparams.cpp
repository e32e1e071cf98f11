/*
 * Scans a statement once, from left to right, copying it into positional form and collecting each
 * parameter name as it goes. Quoted runs and comments are copied whole, so a colon inside them
 * never becomes a parameter.
 */
#include "sqlparams.h"

static bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

static bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

ParsedSql parseNamedParameters(const QString &sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Copy a quoted run; a doubled quote stays inside it.
            out.sql += c;
            ++i;
            // With no closing quote, this copies the rest of the statement as quoted text.
            while (i < n) {
                out.sql += sql.at(i);
                if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c) {
                        out.sql += sql.at(i + 1);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            const int stop = end < 0 ? n : end;
            out.sql += sql.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            out.sql += sql.mid(i, stop - i);
            i = stop;
            continue;
        }
        // A colon must be followed by a letter or an underscore, so ":1" or "::" stays as plain
        // text.
        if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql.at(i + 1))) {
            int j = i + 1;
            while (j < n && isNamePart(sql.at(j)))
                ++j;
            // Example: "where a = :id or b = :Id" becomes "where a = ? or b = ?" with names ID,
            // ID; repeats are kept, one for each "?".
            out.names << sql.mid(i + 1, j - i - 1).toUpper();
            out.sql += QLatin1Char('?');
            i = j;
            continue;
        }
        out.sql += c;
        ++i;
    }
    return out;
}
