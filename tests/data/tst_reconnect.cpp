// A connection whose Firebird server was stopped and started again: the
// first statement that meets the dead connection reports it in Turkish, the
// next one attaches again, prepared statements and open datasets carry on,
// and nothing half-done is committed. Runs on a server of its own.
#include "database.h"
#include "dataset.h"
#include "dberror.h"
#include "query.h"
#include "testdb.h"
#include "testserver.h"
#include "transaction.h"

#include <QtTest>

#include <memory>

class TestReconnect : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void restartBetweenStatements_data();
    void restartBetweenStatements();
    void serverDownUntilStarted();
    void uncommittedWorkIsNotCommittedHalf();
    void closingABrokenConnection();

private:
    void restartServer();
    QVariant committed(const QString &sql) const;
    // Runs work, expecting the error that says the connection is gone.
    void expectConnectionLost(const std::function<void()> &work);

    RestartableServer m_server;
    HangWatchdog m_watchdog{[this] {
        RestartableServer::stopFromWatchdog(m_server.scriptPath(), m_server.stateFile());
    }};
    std::unique_ptr<TestDataFolder> m_folder;
    QString m_path;
    Database m_db;
};

void TestReconnect::initTestCase()
{
    m_watchdog.arm(120, "starting the private server");
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    qputenv("NOLVAR_FB_SERVER", m_server.address().toLocal8Bit());
    m_folder = std::make_unique<TestDataFolder>();
    m_path = m_folder->createShopDatabase();
    TestDataFolder::open(m_db, m_path);
    m_db.executeImmediate(
        QStringLiteral("create table t (id integer not null primary key, txt varchar(20))"));
    m_watchdog.disarm();
}

void TestReconnect::init()
{
    // Every step below takes well under a second; a minute means a hang.
    m_watchdog.arm(60, QTest::currentTestFunction());
    const QString empty = QStringLiteral("delete from t");
    try {
        m_db.executeImmediate(empty);
    } catch (const DbError &e) {
        // The shared connection may have met the last test's restart.
        QCOMPARE(e.kind(), DbError::Kind::ConnectionLost);
        m_db.executeImmediate(empty);
    }
}

void TestReconnect::cleanup() { m_watchdog.disarm(); }

void TestReconnect::cleanupTestCase()
{
    try {
        m_db.close();
    } catch (const DbError &) {
        // Dead since the last restart; nothing to keep.
    }
    m_server.stop();
}

void TestReconnect::restartServer()
{
    QVERIFY2(m_server.halt(), qPrintable(m_server.error()));
    QVERIFY2(m_server.resume(), qPrintable(m_server.error()));
}

QVariant TestReconnect::committed(const QString &sql) const
{
    Database fresh;
    TestDataFolder::open(fresh, m_path);
    Transaction t(&fresh);
    Query q(&t, sql);
    return q.scalar();
}

void TestReconnect::expectConnectionLost(const std::function<void()> &work)
{
    try {
        work();
        QFAIL("the dead connection was not reported");
    } catch (const DbError &e) {
        QCOMPARE(e.kind(), DbError::Kind::ConnectionLost);
        QVERIFY(DbError::kindText(e.kind()).startsWith("Veritabanı bağlantısı koptu"));
    }
}

void TestReconnect::restartBetweenStatements_data()
{
    QTest::addColumn<bool>("selectFirst"); // which statement meets the dead connection
    QTest::newRow("a select meets it") << true;
    QTest::newRow("an insert meets it") << false;
}

void TestReconnect::restartBetweenStatements()
{
    QFETCH(bool, selectFirst);
    Transaction tr(&m_db);
    Query count(&tr, QStringLiteral("select count(*) from t"));
    Query insert(&tr, QStringLiteral("insert into t (id, txt) values (:ID, 'a')"));
    DataSet rows(&tr);
    rows.setSelectSql(QStringLiteral("select * from t order by id"));
    insert.setParam("ID", 1);
    insert.exec();
    tr.commitRetaining();
    QCOMPARE(count.scalar().toInt(), 1);
    rows.open();
    QCOMPARE(rows.recordCount(), 1);

    restartServer();
    // Another till adds a row meanwhile; the dataset does not know it yet.
    {
        Database other;
        TestDataFolder::open(other, m_path);
        other.executeImmediate(QStringLiteral("insert into t (id, txt) values (2, 'b')"));
    }
    insert.setParam("ID", 3);
    if (selectFirst)
        expectConnectionLost([&] { count.scalar(); });
    else
        expectConnectionLost([&] { insert.exec(); });
    QVERIFY(m_db.isBroken());
    QCOMPARE(committed("select count(*) from t").toInt(), 2);

    // The next statement attaches again and runs its prepared text anew.
    insert.exec();
    tr.commitRetaining();
    QVERIFY(!m_db.isBroken());
    QCOMPARE(count.scalar().toInt(), 3);
    QCOMPARE(committed("select count(*) from t where id = 3").toInt(), 1);
    // The open dataset reads again once the action is over.
    QCOMPARE(rows.recordCount(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(rows.recordCount(), 3);
    QCOMPARE(rows.value(2, "TXT").toString(), QString("a"));
}

void TestReconnect::serverDownUntilStarted()
{
    Transaction tr(&m_db);
    Query insert(&tr, QStringLiteral("insert into t (id, txt) values (:ID, 'x')"));
    insert.setParam("ID", 1);
    insert.exec();
    tr.commitRetaining();

    QVERIFY2(m_server.halt(), qPrintable(m_server.error()));
    insert.setParam("ID", 2);
    // Every try while the server is away says so at once, and books nothing.
    for (int i = 0; i < 3; ++i)
        expectConnectionLost([&] {
            insert.exec();
            tr.commitRetaining();
        });
    QVERIFY2(m_server.resume(), qPrintable(m_server.error()));
    QCOMPARE(committed("select count(*) from t").toInt(), 1);

    insert.exec();
    tr.commitRetaining();
    QCOMPARE(committed("select count(*) || ':' || sum(id) from t").toString(), QString("2:3"));
}

void TestReconnect::uncommittedWorkIsNotCommittedHalf()
{
    Transaction tr(&m_db);
    Transaction other(&m_db);
    Query insert(&tr, QStringLiteral("insert into t (id, txt) values (:ID, 'x')"));
    Query look(&other, QStringLiteral("select count(*) from t"));
    insert.setParam("ID", 1);
    insert.exec(); // written, not committed
    restartServer();
    // A statement of another transaction meets the dead connection and its
    // error is let pass; the first write went with the server.
    expectConnectionLost([&] { look.scalar(); });
    insert.setParam("ID", 2);
    insert.exec(); // on the new connection
    expectConnectionLost([&] { tr.commitRetaining(); });
    QCOMPARE(committed("select count(*) from t").toInt(), 0);

    // Told once; the work done again commits.
    insert.setParam("ID", 1);
    insert.exec();
    insert.setParam("ID", 2);
    insert.exec();
    tr.commitRetaining();
    QCOMPARE(committed("select count(*) || ':' || sum(id) from t").toString(), QString("2:3"));
}

void TestReconnect::closingABrokenConnection()
{
    Database db;
    TestDataFolder::open(db, m_path);
    Transaction tr(&db);
    Query q(&tr, QStringLiteral("select count(*) from t"));
    q.scalar();
    QVERIFY2(m_server.halt(), qPrintable(m_server.error()));
    expectConnectionLost([&] { q.scalar(); });
    // Nothing is asked of the dead connection: closing it cannot hang.
    db.close();
    QVERIFY(!db.isOpen());
    QVERIFY2(m_server.resume(), qPrintable(m_server.error()));
    TestDataFolder::open(db, m_path);
    QCOMPARE(q.scalar().toInt(), 0);
}

QTEST_GUILESS_MAIN(TestReconnect)
#include "tst_reconnect.moc"
