#include "schema.h"

#include "database.h"
#include "dberror.h"
#include "query.h"
#include "transaction.h"

#include <QFile>
#include <QThread>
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

static bool hasRelation(Transaction &tr, const QString &table)
{
    Query q(&tr, QStringLiteral("select count(*) from rdb$relations "
                                "where rdb$relation_name = :T"));
    q.setParam(QStringLiteral("T"), table);
    return q.scalar().toInt() > 0;
}

static bool hasColumn(Transaction &tr, const QString &table, const QString &column)
{
    Query q(&tr, QStringLiteral("select count(*) from rdb$relation_fields "
                                "where rdb$relation_name = :T and rdb$field_name = :C"));
    q.setParam(QStringLiteral("T"), table);
    q.setParam(QStringLiteral("C"), column);
    return q.scalar().toInt() > 0;
}

static bool hasIndex(Transaction &tr, const QString &index)
{
    Query q(&tr, QStringLiteral("select count(*) from rdb$indices where rdb$index_name = :I"));
    q.setParam(QStringLiteral("I"), index);
    return q.scalar().toInt() > 0;
}

int shopVersion(Database &db)
{
    Transaction tr(&db);
    if (!hasRelation(tr, QStringLiteral("SEMA_SURUM")))
        return 1;
    const QVariant v = Query(&tr, QStringLiteral("select max(surum) from sema_surum")).scalar();
    return v.isNull() ? 1 : v.toInt();
}

// The current script's objects of one kind (TRIGGER, PROCEDURE), each as a
// statement that replaces an older body of the same name.
static QStringList replacingStatements(const QString &kind)
{
    const QRegularExpression create(QStringLiteral("^CREATE\\s+%1\\s+").arg(kind),
                                    QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString &stmt : splitScript(shopScript())) {
        const auto m = create.match(stmt);
        if (m.hasMatch())
            out << QStringLiteral("CREATE OR ALTER %1 ").arg(kind) + stmt.mid(m.capturedLength());
    }
    return out;
}

// The current script's statement that begins with the given words.
static QString scriptStatement(const QString &start)
{
    for (const QString &stmt : splitScript(shopScript())) {
        if (stmt.startsWith(start, Qt::CaseInsensitive))
            return stmt;
    }
    throw DbError(QStringLiteral("Şema betiğinde eksik tanım: %1").arg(start));
}

// The name pairs of the products already there; the triggers keep them from
// here on. A product that has pairs got them from the triggers of another
// till meanwhile and is left as it is.
static const char *const kFillNamePairs =
    "EXECUTE BLOCK AS "
    "DECLARE V_ID INTEGER; DECLARE V_AD VARCHAR(250); "
    "BEGIN "
    "  FOR SELECT S.ID, S.STOK_ADI FROM STOK S WHERE NOT EXISTS "
    "      (SELECT 1 FROM STOK_PARCA P WHERE P.STOK_ID = S.ID) INTO V_ID, V_AD DO "
    "    EXECUTE PROCEDURE STOK_PARCA_YAZ (V_ID, V_AD); "
    "END";

// Lays the indexes of the current script that the database lacks.
static void addMissingIndexes(Database &db, const QString &except = QString())
{
    static const QRegularExpression create(QStringLiteral("^CREATE\\s+INDEX\\s+(\\S+)\\s"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const QString &stmt : splitScript(shopScript())) {
        const auto m = create.match(stmt);
        if (!m.hasMatch() || m.captured(1).compare(except, Qt::CaseInsensitive) == 0)
            continue;
        Transaction tr(&db);
        const bool there = hasIndex(tr, m.captured(1).toUpper());
        tr.commit();
        if (!there)
            db.executeImmediate(stmt);
    }
}

static bool upgradeOnce(Database &db, const QString &till)
{
    const int version = shopVersion(db);
    if (version > kShopVersion)
        throw DbError(QStringLiteral("Bu veritabanı programın daha yeni bir sürümüyle "
                                     "kullanılmış (veritabanı sürümü %1, bu programın tanıdığı "
                                     "en yüksek sürüm %2). Bu bilgisayardaki programı "
                                     "güncelleyin.")
                          .arg(version)
                          .arg(kShopVersion));
    if (version == kShopVersion)
        return false;
    {
        Transaction tr(&db);
        const bool column = hasColumn(tr, QStringLiteral("TMP_SATIS"), QStringLiteral("KASA"));
        const bool table = hasRelation(tr, QStringLiteral("SEMA_SURUM"));
        tr.commit();
        if (!column) {
            db.executeImmediate(QStringLiteral("ALTER TABLE TMP_SATIS ADD KASA VARCHAR(100)"));
            db.executeImmediate(
                QStringLiteral("CREATE INDEX IX_TMP_SATIS_KASA ON TMP_SATIS (KASA)"));
        }
        if (!table) {
            db.executeImmediate(QStringLiteral("CREATE TABLE SEMA_SURUM (SURUM INTEGER NOT NULL)"));
            // A record to hold while the last step runs (below).
            Transaction first(&db);
            Query(&first, QStringLiteral("insert into sema_surum (surum) values (1)")).exec();
            first.commit();
        }
    }
    {
        Transaction tr(&db);
        const bool pairs = hasRelation(tr, QStringLiteral("STOK_PARCA"));
        tr.commit();
        if (!pairs)
            db.executeImmediate(scriptStatement(QStringLiteral("CREATE TABLE STOK_PARCA")));
    }
    for (const QString &stmt : replacingStatements(QStringLiteral("PROCEDURE")))
        db.executeImmediate(stmt);
    {
        // Before the triggers change, so the lines keep the amounts they had.
        Transaction tr(&db);
        Query own(&tr, QStringLiteral("update tmp_satis set kasa = :K where kasa is null"));
        own.setParam(QStringLiteral("K"), till);
        own.exec();
        tr.commit();
    }
    for (const QString &stmt : replacingStatements(QStringLiteral("TRIGGER")))
        db.executeImmediate(stmt);
    // The pairs' name-order index is laid once they are filled: built in one
    // sort, not kept up row by row.
    const QString walkIndex = QStringLiteral("IX_STOK_PARCA_AD");
    addMissingIndexes(db, walkIndex);
    {
        // The version record is held from here to the commit: a till filling
        // meanwhile waits, fails on it and goes over the steps again, by then
        // finding every product with its pairs.
        Transaction tr(&db);
        Query(&tr, QStringLiteral("update sema_surum set surum = surum")).exec();
        const QVariant now =
            Query(&tr, QStringLiteral("select max(surum) from sema_surum")).scalar();
        if (!now.isNull() && now.toInt() >= kShopVersion) {
            tr.rollback();
            return false;
        }
        Query(&tr, QString::fromLatin1(kFillNamePairs)).exec();
        tr.commit();
    }
    addMissingIndexes(db);
    Transaction tr(&db);
    Query(&tr, QStringLiteral("delete from sema_surum")).exec();
    Query stamp(&tr, QStringLiteral("insert into sema_surum (surum) values (:V)"));
    stamp.setParam(QStringLiteral("V"), kShopVersion);
    stamp.exec();
    tr.commit();
    return true;
}

bool upgradeShopDatabase(Database &db, const QString &till)
{
    // Two tills started at once may both find an old database; each step
    // checks what is there, so the one that loses a race to the other simply
    // goes over the steps again.
    for (int attempt = 1;; ++attempt) {
        try {
            return upgradeOnce(db, till);
        } catch (const DbError &e) {
            if (attempt >= 5 || e.engineText().isEmpty())
                throw;
            QThread::msleep(200 * attempt);
        }
    }
}

} // namespace Schema
