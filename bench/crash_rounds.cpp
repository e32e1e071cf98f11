// Crash rounds: a windowless till rings up and books 3-line sales and is
// killed with SIGKILL at a random point; after every kill the shop database is
// checked (each receipt booked fully or not at all, no basket line lost or
// doubled, no receipt number used twice) and the till started again. Prints
// the counts.
//
//   bench_crash_rounds [rounds] [seed]     (1000 rounds by default)
#include "tillrounds.h"

#include "database.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 1 ? args.at(1).toInt() : 1000;
    const unsigned seed = args.size() > 2 ? args.at(2).toUInt() : 1u;
    TestDataFolder folder;
    const QString path = folder.createShopDatabase(QStringLiteral("KASA"));
    QElapsedTimer timer;
    timer.start();
    const TillRounds::Counts c = TillRounds::crashRounds(
        QStringLiteral(NOLVAR_TILL_DRIVER), folder.folder(), QStringLiteral("KASA"), rounds, seed,
        3, [&](Database &db) { TestDataFolder::open(db, path); });
    std::printf("rounds            %d\n", c.rounds);
    std::printf("killed            %d\n", c.killed);
    std::printf("finished by itself %d\n", c.finished);
    std::printf("receipts booked   %d\n", c.receipts);
    std::printf("lines booked      %d\n", c.bookedLines);
    std::printf("lines waiting     %d\n", c.waitingLines);
    std::printf("faulty rounds     %d\n", c.faultyRounds);
    std::printf("seconds           %.1f\n", timer.elapsed() / 1000.0);
    for (const QString &f : c.faults)
        std::printf("  %s\n", qPrintable(f));
    return c.faultyRounds == 0 ? 0 : 1;
}
