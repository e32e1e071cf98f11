// A till killed at any moment loses nothing and books nothing twice: a
// windowless till (nolvar_tilldriver) rings up and books sales and is killed
// with SIGKILL at a random point, again and again, and after every kill the
// shop database is checked (see TillRounds::check) along with everything the
// till had been told was committed.
#include "tillrounds.h"

#include "testdb.h"

#include <QtTest>

class TestCrashConsistency : public QObject
{
    Q_OBJECT
private slots:
    void killedAtRandomPoints();
};

void TestCrashConsistency::killedAtRandomPoints()
{
    TestDataFolder folder;
    QVERIFY(folder.isValid());
    folder.createShopDatabase(QStringLiteral("KASA"));
    // A fixed seed by default, so a failure can be run again; NOLVAR_SEED tries others.
    const unsigned seed = qEnvironmentVariableIsSet("NOLVAR_SEED")
                              ? qEnvironmentVariableIntValue("NOLVAR_SEED")
                              : 20261213u;
    const TillRounds::Counts c = TillRounds::crashRounds(
        QStringLiteral(NOLVAR_TILL_DRIVER), folder.folder(), QStringLiteral("KASA"), 20, seed, 3);
    qInfo("rounds %d, killed %d, finished %d, receipts %d, booked lines %d, waiting lines %d",
          c.rounds, c.killed, c.finished, c.receipts, c.bookedLines, c.waitingLines);
    QVERIFY2(c.faults.isEmpty(), qPrintable(c.faults.join('\n')));
    QCOMPARE(c.rounds, 20);
    // The kills must have come while the till was at work, and sales booked.
    QVERIFY(c.killed > 0);
    QVERIFY(c.receipts > 0);
}

QTEST_MAIN(TestCrashConsistency)
#include "tst_crashconsistency.moc"
