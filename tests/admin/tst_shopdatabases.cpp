// The pieces behind "Şirketim", "Yedekle" and "Geri Yükle" on the engine the
// tests run on (embedded, or a server with NOLVAR_FB_SERVER): a new shop
// database under a free name, backup and restore through the service
// manager, and a restore that never replaces an existing database.
#include "database.h"
#include "dberror.h"
#include "dbservice.h"
#include "query.h"
#include "shopdatabasemaker.h"
#include "testdb.h"
#include "transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

// Qt Test runs these slots in declaration order, and the two database tests each build their own
// TestDataFolder, so no file or connection carries over from one to the next.
class TestShopDatabases : public QObject
{
    Q_OBJECT
private slots:
    void serviceNames_data();
    void serviceNames();
    void madeDatabasesGetFreeNames();
    void backupAndRestoreThroughTheEngine();

private:
    static QString counts(const QString &connection);
};

// Each row gives a connection string, the service manager name expected for it, and the path the
// engine should see. Local and drive-letter strings keep the whole path and use a bare
// service_mgr, so a single letter before the colon is not taken as a host. A host prefix, with or
// without a port, moves in front of service_mgr and is stripped from the path.
void TestShopDatabases::serviceNames_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("path");
    QTest::newRow("local") << "/veri/MAGAZA.FDB" << "service_mgr" << "/veri/MAGAZA.FDB";
    QTest::newRow("drive letter") << "C:/veri/M.FDB" << "service_mgr" << "C:/veri/M.FDB";
    QTest::newRow("server") << "kasa:/veri/M.FDB" << "kasa:service_mgr" << "/veri/M.FDB";
    QTest::newRow("server and port")
        << "127.0.0.1/3056:/veri/M.FDB" << "127.0.0.1/3056:service_mgr" << "/veri/M.FDB";
}

void TestShopDatabases::serviceNames()
{
    QFETCH(QString, connection);
    QFETCH(QString, service);
    QFETCH(QString, path);
    QCOMPARE(DbService::serviceName(connection), service);
    QCOMPARE(DbService::pathOnEngine(connection), path);
}

// Opens a connection of its own and returns the stok and tmp_satis row counts joined by '|'. For
// example, one product and one basket line give "1|1". rdb$database has exactly one row, so the
// select yields a single value; the commit ends the read before the connection goes out of scope.
QString TestShopDatabases::counts(const QString &connection)
{
    Database db;
    TestDataFolder::open(db, connection);
    Transaction tr(&db);
    const QString out =
        Query(&tr, QStringLiteral("select (select count(*) from stok) || '|' || "
                                  "(select count(*) from tmp_satis) from rdb$database"))
            .scalar()
            .toString();
    tr.commit();
    return out;
}

// The Bos_Data/DATA shop database must exist before the maker runs, and a made database comes out
// with empty stok and tmp_satis. Two calls with the same moment must not collide: the second gets
// the first name with "_2" appended. Removing the first name leaves the second one in place.
void TestShopDatabases::madeDatabasesGetFreeNames()
{
    TestDataFolder data;
    QDir().mkpath(data.localFolder() + QStringLiteral("/Bos_Data"));
    data.createShopDatabase(QStringLiteral("Bos_Data/DATA"));
    ShopDatabaseMaker maker(data.folder(), TestDataFolder::user(), TestDataFolder::password());
    const QDateTime moment(QDate(2008, 10, 29), QTime(10, 29, 22));
    const QString first = maker.make(moment);
    const QString second = maker.make(moment);
    QCOMPARE(first, QStringLiteral("2008_10_29_22"));
    QCOMPARE(second, QStringLiteral("2008_10_29_22_2"));
    QCOMPARE(counts(maker.connection(second)), QStringLiteral("0|0"));
    maker.remove(first);
    QVERIFY(!maker.exists(first));
    QVERIFY(maker.exists(second));
}

void TestShopDatabases::backupAndRestoreThroughTheEngine()
{
    TestDataFolder data;
    // createShopDatabase returns the connection string that counts, backup and restore take.
    const QString live = data.createShopDatabase(QStringLiteral("MAGAZA"));
    {
        // This connection lives only inside the braces, so it is closed before counts opens its
        // own.
        Database db;
        TestDataFolder::open(db, live);
        db.executeImmediate(QStringLiteral(
            "insert into stok (id, stok_adi, barkod, satis_fiyat) values (1, 'Süt', '1', 5)"));
        db.executeImmediate(QStringLiteral(
            "insert into tmp_satis (stok_id, tarih, saat, miktar, fiyat, giris_cikis) "
            "values (1, current_date, current_time, 2, 5, 2)"));
    }
    const QString before = counts(live);
    QCOMPARE(before, QStringLiteral("1|1"));
    const DbService service(TestDataFolder::user(), TestDataFolder::password());
    QStringList lines;
    const QString file = data.localFolder() + QStringLiteral("/MAGAZA.fbk");
    // Taken while a connection holds the database open.
    Database open;
    TestDataFolder::open(open, live);
    // The callback collects the progress lines the service reports; the test only requires that
    // there is at least one.
    service.backup(live, file, [&](const QString &l) { lines << l; });
    QVERIFY(QFileInfo(file).size() > 0);
    QVERIFY(!lines.isEmpty());

    const QString restored = data.path(QStringLiteral("GERI.FDB"));
    // The restore goes into a name that does not exist yet, and it must give back the same "1|1"
    // counts.
    service.restore(file, restored);
    QCOMPARE(counts(restored), before);
    // Neither the restored file nor the live one is ever replaced.
    QVERIFY_THROWS_EXCEPTION(DbError, service.restore(file, restored));
    QVERIFY_THROWS_EXCEPTION(DbError, service.restore(file, live));
    QCOMPARE(counts(live), before);
    // A file that is no backup is refused with an error, not a crash.
    QVERIFY_THROWS_EXCEPTION(DbError, service.restore(live, data.path(QStringLiteral("X.FDB"))));
}

QTEST_MAIN(TestShopDatabases)
#include "tst_shopdatabases.moc"
