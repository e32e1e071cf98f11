// SIGTERM, SIGINT and SIGHUP end the program's event loop, even after the
// embedded database engine has started (it brings handlers of its own that
// would shut the engine down under a program that keeps running), and the
// committed basket stays in the database.
#include "database.h"
#include "query.h"
#include "quitsignals.h"
#include "testdb.h"
#include "transaction.h"

#include <QTimer>
#include <QtTest>

#include <csignal>

class TestQuitSignals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void signalEndsTheLoop_data();
    void signalEndsTheLoop();

private:
    TestDataFolder m_folder;
    Database m_shop;
};

void TestQuitSignals::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // The engine first, as in the program: the login opens the databases.
    TestDataFolder::open(m_shop, m_folder.createShopDatabase());
    QuitSignals::install();
}

void TestQuitSignals::signalEndsTheLoop_data()
{
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestQuitSignals::signalEndsTheLoop()
{
    QFETCH(int, sig);
    m_shop.executeImmediate(QStringLiteral("INSERT INTO TMP_SATIS (STOK_ID, MIKTAR, FIYAT, KASA) "
                                           "VALUES (1, 1, 5, 'KASA-1')"));
    QTimer::singleShot(0, [sig] { ::raise(sig); });
    // Stands in for a loop that never ends; the signal must come first.
    QTimer never;
    never.setSingleShot(true);
    connect(&never, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    never.start(30000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(QuitSignals::received(), sig);
    // The engine is still up and the line is still there.
    Transaction tr(&m_shop);
    QVERIFY(Query(&tr, QStringLiteral("select count(*) from tmp_satis")).scalar().toInt() >= 1);
    tr.rollback();
}

QTEST_GUILESS_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
