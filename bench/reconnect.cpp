// What a dropped server connection costs the till: the statement that meets
// the dead connection, the next one (attach again, prepare, run), a statement
// while the server is away, and a plain statement for comparison. Runs on a
// server of its own, stopped and started between rounds.
//
//   bench_reconnect [rounds]   (default 10; NOLVAR_SOURCE_DIR names the sources)
#include "database.h"
#include "dberror.h"
#include "query.h"
#include "testdb.h"
#include "testserver.h"
#include "timing.h"
#include "transaction.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;
    QTextStream out(stdout);
    RestartableServer server;
    if (!server.start()) {
        out << server.error() << Qt::endl;
        return 1;
    }
    qputenv("NOLVAR_FB_SERVER", server.address().toLocal8Bit());
    TestDataFolder folder;
    Database db;
    TestDataFolder::open(db, folder.createShopDatabase());
    Transaction tr(&db);
    Query q(&tr, QStringLiteral("select count(*) from stok"));

    Timings plain(QStringLiteral("statement, live connection"));
    Timings meets(QStringLiteral("statement meeting the dead connection"));
    Timings next(QStringLiteral("next statement (attach again + run)"));
    Timings away(QStringLiteral("statement while the server is away"));
    int failures = 0;
    for (int i = 0; i < rounds; ++i) {
        for (int k = 0; k < 5; ++k) {
            plain.start();
            q.scalar();
            plain.stop();
        }
        server.halt();
        server.resume();
        meets.start();
        try {
            q.scalar();
            ++failures; // the dead connection went unnoticed
        } catch (const DbError &) {
        }
        meets.stop();
        next.start();
        q.scalar();
        next.stop();

        server.halt();
        try {
            q.scalar(); // meets the dead connection
            ++failures;
        } catch (const DbError &) {
        }
        away.start();
        try {
            q.scalar(); // tries to attach again: refused
            ++failures;
        } catch (const DbError &) {
        }
        away.stop();
        server.resume();
        q.scalar(); // attached again for the next round
    }
    plain.print(out);
    meets.print(out);
    next.print(out);
    away.print(out);
    out << "rounds " << rounds << ", dead connections unnoticed " << failures << Qt::endl;
    return failures == 0 ? 0 : 1;
}
