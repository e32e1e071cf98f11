#include "schema.h"

#include "database.h"
#include "dberror.h"

#include <QFile>
#include <QRegularExpression>

static void initResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace Schema {

QStringList splitScript(const QString &script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    static const QRegularExpression setTerm(
        QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*(\\S+)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);

    const int n = int(script.size());
    int i = 0;
    auto flush = [&] {
        const QString stmt = current.trimmed();
        current.clear();
        if (stmt.isEmpty())
            return;
        const auto m = setTerm.match(stmt);
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        out << stmt;
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const int end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            current += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            const int end = script.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = script.indexOf(c, i + 1);
            const int stop = end < 0 ? n : end + 1;
            current += script.mid(i, stop - i);
            i = stop;
            continue;
        }
        // "SET TERM x ;" ends with the old terminator too, which the
        // statement check above handles once it is flushed.
        if (script.mid(i, term.size()) == term) {
            flush();
            i += int(term.size());
            continue;
        }
        current += c;
        ++i;
    }
    flush();
    return out;
}

void runScript(Database &db, const QString &script)
{
    for (const QString &stmt : splitScript(script))
        db.executeImmediate(stmt);
}

static QString readResource(const QString &name)
{
    initResources();
    QFile f(QStringLiteral(":/schema/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Şema betiği bulunamadı: %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

QString companyScript() { return readResource(QStringLiteral("company.sql")); }
QString shopScript() { return readResource(QStringLiteral("shop.sql")); }

static void create(const QString &path, const QString &user, const QString &password,
                   const QString &script)
{
    Database db;
    db.setDatabaseName(path);
    db.setCredentials(user, password);
    db.create(QStringLiteral("WIN1254"));
    runScript(db, script);
    db.close();
}

void createCompanyDatabase(const QString &path, const QString &user, const QString &password)
{
    create(path, user, password, companyScript());
}

void createShopDatabase(const QString &path, const QString &user, const QString &password)
{
    create(path, user, password, shopScript());
}

} // namespace Schema
