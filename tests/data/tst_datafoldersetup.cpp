// Preparing a data folder: on the local disk through the embedded engine, or
// through a Firebird server when the folder is written "host[/port]:/path"
// (the server run of the tests gives such a folder).
#include "database.h"
#include "dberror.h"
#include "datafoldersetup.h"
#include "query.h"
#include "testdb.h"
#include "transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

// Checks DataFolderSetup in two ways: a table of folder strings is split into the remote flag, the
// host part and the local part, and the setup is run against a real data folder and against a
// closed port. The run test moves the working folder into an empty temporary folder first, so any
// file created there because the host name was read as a relative path would show up. It moves the
// working folder back at the end.
class TestDataFolderSetup : public QObject
{
    Q_OBJECT
private slots:
    void addresses_data();
    void addresses();
    void createsOnceThenLeavesAlone();
    void unreachableServerIsNamed();
};

void TestDataFolderSetup::addresses_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("local");
    // A bare host name followed by a colon makes the folder remote; the local part is everything
    // after that colon.
    QTest::newRow("host") << "kasa-sunucu:/srv/veri" << true << "kasa-sunucu" << "/srv/veri";
    // The port after the slash is dropped from the host part.
    QTest::newRow("host and port") << "192.168.1.10/3050:/srv/veri" << true << "192.168.1.10"
                                   << "/srv/veri";
    QTest::newRow("host and service name") << "sunucu/gds_db:/veri" << true << "sunucu"
                                           << "/veri";
    // A single letter before the colon is taken as a drive, so the string stays local and whole.
    QTest::newRow("windows drive") << "C:/Veri" << false << "" << "C:/Veri";
    QTest::newRow("absolute folder") << "/srv/veri" << false << "" << "/srv/veri";
    QTest::newRow("relative folder") << "veri/magaza" << false << "" << "veri/magaza";
    // The colon comes after a slash here, so it belongs to the path and no host is split off.
    QTest::newRow("folder path before a colon") << "/srv/a:b" << false << "" << "/srv/a:b";
}

void TestDataFolderSetup::addresses()
{
    QFETCH(QString, folder);
    QFETCH(bool, remote);
    QFETCH(QString, host);
    QFETCH(QString, local);
    QCOMPARE(DataFolderSetup::isRemote(folder), remote);
    QCOMPARE(DataFolderSetup::hostPart(folder), host);
    QCOMPARE(DataFolderSetup::localPart(folder), local);
}

// Opens its own connection on each call and counts the rows in firma_tanim; the Database and
// Transaction end when the function returns.
static int companyCount(const QString &connection)
{
    Database db;
    TestDataFolder::open(db, connection);
    Transaction tr(&db);
    return Query(&tr, QStringLiteral("select count(*) from firma_tanim")).scalar().toInt();
}

void TestDataFolderSetup::createsOnceThenLeavesAlone()
{
    TestDataFolder data;
    QVERIFY(data.isValid());
    // The empty temporary folder becomes the working folder, so the entryList check below can see
    // any stray file.
    QTemporaryDir cwd;
    const QString before = QDir::currentPath();
    QDir::setCurrent(cwd.path());
    // folder may carry the server prefix when the tests run against a server, while local names
    // the same place as a disk path for the file checks.
    const QString folder = data.folder() + QStringLiteral("/veri");
    const QString local = data.localFolder() + QStringLiteral("/veri");

    DataFolderSetup setup(folder, TestDataFolder::user(), TestDataFolder::password());
    const QStringList first = setup.run(true);
    QVERIFY2(first.join(QLatin1Char('\n')).contains(QStringLiteral("FIRMA.FDB oluşturuldu")),
             qPrintable(first.join(QLatin1Char('\n'))));
    for (const QString &file : {QStringLiteral("/FIRMA.FDB"), QStringLiteral("/Bos_Data/DATA.FDB"),
                                QStringLiteral("/MERKEZ.FDB")})
        QVERIFY2(QFileInfo::exists(local + file), qPrintable(local + file));
    // Creation leaves exactly one company row.
    QCOMPARE(companyCount(folder + QStringLiteral("/FIRMA.FDB")), 1);
    // Nothing was made in the working folder after the server's name.
    QCOMPARE(QDir(cwd.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

    // A second run on the same folder reports both files as already there and must not add another
    // company row.
    const QString second = setup.run(true).join(QLatin1Char('\n'));
    QVERIFY2(second.contains(QStringLiteral("FIRMA.FDB zaten var")), qPrintable(second));
    QVERIFY2(second.contains(QStringLiteral("DATA.FDB zaten var")), qPrintable(second));
    QCOMPARE(companyCount(folder + QStringLiteral("/FIRMA.FDB")), 1);
    QDir::setCurrent(before);
}

void TestDataFolderSetup::unreachableServerIsNamed()
{
    QTemporaryDir dir;
    // Nothing listens on port 1.
    DataFolderSetup setup(QStringLiteral("127.0.0.1/1:") + dir.path(), TestDataFolder::user(),
                          TestDataFolder::password());
    try {
        // run must throw a DbError whose lead names the host without the port.
        setup.run(false);
        QFAIL("the setup went through without a server");
    } catch (const DbError &e) {
        QCOMPARE(e.lead(), QStringLiteral("127.0.0.1 adresindeki Firebird sunucusuna "
                                          "bağlanılamadı."));
    }
}

QTEST_GUILESS_MAIN(TestDataFolderSetup)
#include "tst_datafoldersetup.moc"
