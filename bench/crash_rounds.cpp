// Crash rounds: a windowless till rings up and books 3-line sales and is
// killed with SIGKILL at a random point; after every kill the shop database is
// checked (each receipt booked fully or not at all, no basket line lost or
// doubled, no receipt number used twice) and the till started again. Prints
// the running counts every few rounds, so a long run that is stopped still
// gives figures, and the table at the end (also after SIGINT or SIGTERM,
// once the round under way is done).
//
//   bench_crash_rounds [rounds] [seed] [every]   (1000 rounds, seed 1, every 10)
#include "tillrounds.h"

#include "testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <cstdio>

static volatile std::sig_atomic_t s_stop = 0;

static void onStop(int)
{
    s_stop = 1;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 1 ? args.at(1).toInt() : 1000;
    const unsigned seed = args.size() > 2 ? args.at(2).toUInt() : 1u;
    const int every = args.size() > 3 ? qMax(1, args.at(3).toInt()) : 10;
    std::signal(SIGINT, onStop);
    std::signal(SIGTERM, onStop);
    TestDataFolder folder;
    folder.createShopDatabase(QStringLiteral("KASA"));
    QElapsedTimer timer;
    timer.start();
    std::printf("%8s %8s %9s %9s %8s %8s\n", "rounds", "killed", "receipts", "lines", "faulty",
                "seconds");
    int faultyBefore = 0;
    // A line every few rounds, and one after each faulty round.
    const auto progress = [&](const TillRounds::Counts &c) {
        if (c.rounds % every == 0 || c.faultyRounds != faultyBefore) {
            faultyBefore = c.faultyRounds;
            std::printf("%8d %8d %9d %9d %8d %8.1f\n", c.rounds, c.killed, c.receipts,
                        c.bookedLines, c.faultyRounds, timer.elapsed() / 1000.0);
            std::fflush(stdout);
        }
        return s_stop == 0;
    };
    const TillRounds::Counts c = TillRounds::crashRounds(
        QStringLiteral(NOLVAR_TILL_DRIVER), folder.folder(), QStringLiteral("KASA"), rounds, seed,
        3, progress);
    std::printf("rounds             %d\n", c.rounds);
    std::printf("killed             %d\n", c.killed);
    std::printf("finished by itself %d\n", c.finished);
    std::printf("receipts booked    %d\n", c.receipts);
    std::printf("lines booked       %d\n", c.bookedLines);
    std::printf("lines waiting      %d\n", c.waitingLines);
    std::printf("faulty rounds      %d\n", c.faultyRounds);
    std::printf("seconds            %.1f\n", timer.elapsed() / 1000.0);
    std::printf("seconds per round  %.2f\n",
                c.rounds > 0 ? timer.elapsed() / 1000.0 / c.rounds : 0.0);
    for (const QString &f : c.faults)
        std::printf("  %s\n", qPrintable(f));
    return c.faultyRounds == 0 ? 0 : 1;
}
