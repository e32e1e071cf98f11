// Statements with named parameters, value conversion both ways, engine errors
// and how transactions see each other.
#include "database.h"
#include "dberror.h"
#include "query.h"
#include "sqlparams.h"
#include "testdb.h"
#include "transaction.h"

#include <QElapsedTimer>
#include <QtTest>

// Tests Query and Transaction on a shop database with an extra table t created once in
// initTestCase. The parameter test needs no database: parseNamedParameters turns each :name marker
// into ? and lists the names upper-cased and in order. The other tests bind values, provoke engine
// errors and run several Transactions at once to check what each one sees and how locks behave.
// Tests that commit rows delete them from t again before they return.
class TestQuery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void namedParameters_data();
    void namedParameters();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void textBoundAsParameterIsNotSql();
    void engineErrorsCarryTheirMessage_data();
    void engineErrorsCarryTheirMessage();
    void lockConflictReportedAtOnce();
    void readCommittedSeesCommittedRows();
    void serverCountsRows();
    void cursorSurvivesCommitRetaining();

private:
    TestDataFolder m_folder;
    Database m_db;
};

void TestQuery::initTestCase()
{
    TestDataFolder::open(m_db, m_folder.createShopDatabase());
    // t has one column of each kind the round trip checks: text, two numeric scales, double, date,
    // time, timestamp, text and binary blobs, and bigint.
    m_db.executeImmediate(QStringLiteral(
        "create table t (id integer not null primary key, txt varchar(50), num numeric(18,6), "
        "qty numeric(18,4), dbl double precision, d date, tm time, ts timestamp, "
        "memo blob sub_type text, bin blob sub_type 0, big bigint)"));
}

void TestQuery::namedParameters_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("positional");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("plain") << "SELECT * FROM STOK WHERE BARKOD=:P1"
                           << "SELECT * FROM STOK WHERE BARKOD=?" << QStringList{"P1"};
    // Names match without regard to case, and each occurrence gets its own ?, so a repeated name
    // appears twice in the list.
    QTest::newRow("case and repeat") << "where a=:pr_id or b=:PR_ID and c = :Id"
                                     << "where a=? or b=? and c = ?"
                                     << QStringList{"PR_ID", "PR_ID", "ID"};
    // Markers inside single or double quotes are text and stay as written.
    QTest::newRow("quoted text untouched") << "select ':x', \":y\" from t where z=:z"
                                           << "select ':x', \":y\" from t where z=?"
                                           << QStringList{"Z"};
    QTest::newRow("doubled quote") << "select 'it''s :no' from t where a=:a"
                                   << "select 'it''s :no' from t where a=?" << QStringList{"A"};
    // Markers inside line and block comments are skipped as well.
    QTest::newRow("comments") << "select 1 -- :no\nfrom t /* :nor */ where a=:a"
                              << "select 1 -- :no\nfrom t /* :nor */ where a=?" << QStringList{"A"};
    QTest::newRow("range") << "tarih+saat between :p1 and :p2"
                           << "tarih+saat between ? and ?" << QStringList{"P1", "P2"};
}

void TestQuery::namedParameters()
{
    QFETCH(QString, sql);
    QFETCH(QString, positional);
    QFETCH(QStringList, names);
    const ParsedSql p = parseNamedParameters(sql);
    QCOMPARE(p.sql, positional);
    QCOMPARE(p.names, names);
}

void TestQuery::valuesRoundTrip_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("in");
    QTest::addColumn<QVariant>("out");
    QTest::newRow("turkish text") << "txt" << QVariant(QStringLiteral("Şeker İçli Ğ ı"))
                                  << QVariant(QStringLiteral("Şeker İçli Ğ ı"));
    QTest::newRow("money") << "num" << QVariant(1234.567891) << QVariant(1234.567891);
    // Text is converted to the column's type: "12.5" to a number here, "12.12.2026" to a date
    // below.
    QTest::newRow("money from text") << "num" << QVariant(QStringLiteral("12.5")) << QVariant(12.5);
    // qty has four decimals, so 1.23456 is stored as 1.2346.
    QTest::newRow("quantity rounds") << "qty" << QVariant(1.23456) << QVariant(1.2346);
    QTest::newRow("double") << "dbl" << QVariant(33.333333333) << QVariant(33.333333333);
    QTest::newRow("date") << "d" << QVariant(QDate(2026, 12, 12)) << QVariant(QDate(2026, 12, 12));
    QTest::newRow("date from text") << "d" << QVariant(QStringLiteral("12.12.2026"))
                                    << QVariant(QDate(2026, 12, 12));
    QTest::newRow("time") << "tm" << QVariant(QTime(23, 59, 58)) << QVariant(QTime(23, 59, 58));
    QTest::newRow("timestamp") << "ts" << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)))
                               << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    QTest::newRow("text blob") << "memo" << QVariant(QString(40000, QChar(0x15F)))
                               << QVariant(QString(40000, QChar(0x15F)));
    // The explicit length 8 keeps the embedded zero byte and everything after it.
    QTest::newRow("binary blob") << "bin" << QVariant(QByteArray("\x00\x01\xff png", 8))
                                 << QVariant(QByteArray("\x00\x01\xff png", 8));
    QTest::newRow("bigint") << "big" << QVariant(qlonglong(1) << 40) << QVariant(qlonglong(1) << 40);
    QTest::newRow("null") << "txt" << QVariant() << QVariant();
}

void TestQuery::valuesRoundTrip()
{
    QFETCH(QString, column);
    QFETCH(QVariant, in);
    QFETCH(QVariant, out);
    Transaction tr(&m_db);
    // Only the column name goes into the SQL text; the value goes in as a parameter.
    Query ins(&tr, QStringLiteral("insert into t (id, %1) values (1, :v)").arg(column));
    ins.setParam(QStringLiteral("v"), in);
    ins.exec();
    QCOMPARE(ins.rowsAffected(), 1);
    Query sel(&tr, QStringLiteral("select %1 from t where id = 1").arg(column));
    const QVariant got = sel.scalar();
    // Double results are compared within 1e-9, a NULL only for being null, and everything else
    // exactly.
    if (out.isNull())
        QVERIFY(got.isNull());
    else if (out.typeId() == QMetaType::Double)
        QVERIFY2(qAbs(got.toDouble() - out.toDouble()) < 1e-9, qPrintable(got.toString()));
    else
        QCOMPARE(got, out);
    tr.rollback();
}

void TestQuery::textBoundAsParameterIsNotSql()
{
    Transaction tr(&m_db);
    Query ins(&tr, QStringLiteral("insert into t (id, txt) values (2, :v)"));
    // The quotes are part of the stored text; the second search, with different quotes, finds
    // nothing.
    ins.setParam(QStringLiteral("v"), QStringLiteral("x' or '1'='1"));
    ins.exec();
    Query sel(&tr, QStringLiteral("select count(*) from t where txt = :v"));
    sel.setParam(QStringLiteral("v"), QStringLiteral("x' or '1'='1"));
    QCOMPARE(sel.scalar().toInt(), 1);
    sel.setParam(QStringLiteral("v"), QStringLiteral("' or '1'='1"));
    QCOMPARE(sel.scalar().toInt(), 0);
    tr.rollback();
}

void TestQuery::engineErrorsCarryTheirMessage_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("conversion") << "insert into t (id) values (:v)" << QVariant(QStringLiteral("abc"))
                                << "conversion error";
    QTest::newRow("truncation") << "insert into t (id, txt) values (3, :v)"
                                << QVariant(QString(60, QLatin1Char('x'))) << "truncation";
    QTest::newRow("unknown table") << "select * from yok where 1 = :v" << QVariant(1) << "YOK";
    QTest::newRow("duplicate key") << "insert into t (id) values (:v)" << QVariant(7) << "PRIMARY";
}

void TestQuery::engineErrorsCarryTheirMessage()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, value);
    QFETCH(QString, fragment);
    Transaction tr(&m_db);
    // Row 7 exists before each statement, so the duplicate key insert fails; the count of 1
    // afterwards shows that the failed statement added nothing.
    Query(&tr, QStringLiteral("insert into t (id) values (7)")).exec();
    Query q(&tr, sql);
    try {
        q.setParam(QStringLiteral("v"), value);
        q.exec();
        QFAIL("no error raised");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(fragment, Qt::CaseInsensitive), qPrintable(e.message()));
        // Every error here carries a nonzero engine status code.
        QVERIFY(e.gdsCode() != 0);
    }
    // The transaction stays usable after the error.
    QCOMPARE(Query(&tr, QStringLiteral("select count(*) from t")).scalar().toInt(), 1);
    tr.rollback();
}

void TestQuery::lockConflictReportedAtOnce()
{
    {
        Transaction setup(&m_db);
        Query(&setup, QStringLiteral("insert into t (id, txt) values (10, 'a')")).exec();
        setup.commit();
    }
    // Two open transactions that both update row 10.
    Transaction a(&m_db), b(&m_db);
    Query(&a, QStringLiteral("update t set txt = 'A' where id = 10")).exec();
    QElapsedTimer timer;
    timer.start();
    try {
        Query(&b, QStringLiteral("update t set txt = 'B' where id = 10")).exec();
        QFAIL("the second writer was not refused");
    } catch (const DbError &e) {
        QVERIFY2(e.isLockConflict(), qPrintable(e.message()));
    }
    // The second update must fail within 5 seconds instead of waiting for the first transaction to
    // end.
    QVERIFY2(timer.elapsed() < 5000, "waited on the lock");
    a.rollback();
    b.rollback();
    Transaction c(&m_db);
    Query(&c, QStringLiteral("delete from t")).exec();
    c.commit();
}

void TestQuery::readCommittedSeesCommittedRows()
{
    Transaction writer(&m_db), reader(&m_db);
    // The reader starts before the writer inserts.
    reader.start();
    Query(&writer, QStringLiteral("insert into t (id) values (20)")).exec();
    Query count(&reader, QStringLiteral("select count(*) from t where id = 20"));
    // Another transaction's uncommitted row is not seen.
    QCOMPARE(count.scalar().toInt(), 0);
    writer.commitRetaining();
    // After commitRetaining the reader sees row 20 without restarting.
    QCOMPARE(count.scalar().toInt(), 1);
    Query(&writer, QStringLiteral("delete from t where id = 20")).exec();
    writer.rollbackRetaining();
    // A delete undone by rollbackRetaining never shows.
    QCOMPARE(count.scalar().toInt(), 1);
    Query(&writer, QStringLiteral("delete from t where id = 20")).exec();
    writer.commit();
    // After the final commit the reader sees that the row is gone.
    QCOMPARE(count.scalar().toInt(), 0);
}

void TestQuery::serverCountsRows()
{
    Transaction tr(&m_db);
    for (int i = 0; i < 5; ++i)
        Query(&tr, QStringLiteral("insert into t (id, num) values (%1, %1)").arg(100 + i)).exec();
    Query q(&tr, QStringLiteral("select * from t where num >= :low"));
    q.setParam(QStringLiteral("low"), 102);
    // countRows gives the number of result rows for the statement with its bound parameters.
    QCOMPARE(q.countRows(), 3);
    tr.rollback();
}

void TestQuery::cursorSurvivesCommitRetaining()
{
    Transaction tr(&m_db);
    for (int i = 0; i < 3; ++i)
        Query(&tr, QStringLiteral("insert into t (id) values (%1)").arg(200 + i)).exec();
    Query q(&tr, QStringLiteral("select id from t order by id"));
    q.exec();
    QVERIFY(q.next());
    // The cursor keeps its place across commitRetaining, so the next row is 201.
    tr.commitRetaining();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 201);
    // A hard commit ends the cursor cleanly instead of leaving it dangling.
    tr.commit();
    // next returns false after the hard commit.
    QVERIFY(!q.next());
    Transaction c(&m_db);
    Query(&c, QStringLiteral("delete from t")).exec();
    c.commit();
}

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
