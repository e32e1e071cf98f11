// The database-side rules of the shop schema, Turkish ordering and the key
// sequence shared by users and companies, over freshly created databases.
#include "database.h"
#include "dberror.h"
#include "namepairs.h"
#include "query.h"
#include "schema.h"
#include "testdb.h"
#include "transaction.h"

#include <QtTest>

// Each slot checks the shop or company schema through plain SQL on shared connections and mostly
// rolls its transaction back, so each starts from the template rows; upgrade tests lay databases
// of their own under other names instead.
class TestSchema : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void basketLineAmounts_data();
    void basketLineAmounts();
    void movementSplitsByDirection_data();
    void movementSplitsByDirection();
    void movementWithoutKeyGetsOne();
    void updateRecomputesDerivedColumns();
    void amountsFollowMoneyDecimals();
    void bookedSaleKeepsBasketAmount();
    void turkishOrdering();
    void usersAndCompaniesShareKeys();
    void templateHoldsSettingsRows();
    void upgradesAnEarlierDatabase();
    void upgradeAddsPickerIndexes_data();
    void upgradeAddsPickerIndexes();
    void refusesANewerDatabase();
    void namePairs_data();
    void namePairs();
    void namePairsFollowTheProduct();
    void priceChangeLeavesNamePairsAlone();
    void upgradeFillsNamePairs_data();
    void upgradeFillsNamePairs();

private:
    // Every database the tests create is made through this folder: the shared shop and company
    // files and the named copies of the upgrade tests.
    TestDataFolder m_folder;
    // Connection to the default shop database, shared by the slots that test triggers, ordering,
    // settings and name pairs.
    Database m_shop;
    // Connection to the company database, used only by usersAndCompaniesShareKeys.
    Database m_company;
};

// The company database is created under a fixed file name and then opened by that name, while the
// shop database's path is returned by its creator.
void TestSchema::initTestCase()
{
    // A folder that could not be made would leave every later path meaningless, so the run stops
    // here.
    QVERIFY(m_folder.isValid());
    TestDataFolder::open(m_shop, m_folder.createShopDatabase());
    m_folder.createCompanyDatabase();
    TestDataFolder::open(m_company, m_folder.path(QStringLiteral("FIRMA.FDB")));
}

void TestSchema::basketLineAmounts_data()
{
    // Quantity and price go in, the discount rate as a QVariant so a row can pass null, then the
    // four values the database is expected to derive.
    QTest::addColumn<double>("miktar");
    QTest::addColumn<double>("fiyat");
    QTest::addColumn<QVariant>("oran");
    QTest::addColumn<double>("tutar");
    QTest::addColumn<double>("iskonto");
    // In the uneven-rate row the unit price 0.23 is 0.70 / 3 rounded, and 0.23 x 3 = 0.69 differs
    // from the 0.70 to pay, which is why both are checked.
    QTest::addColumn<double>("satirFiyat");
    QTest::addColumn<double>("satirTutar");
    // 2 x 10 = 20 gross, 10 percent of it is 2, leaving 18 to pay, or 9 a unit.
    QTest::newRow("10 percent") << 2.0 << 10.0 << QVariant(10.0) << 20.0 << 2.0 << 9.0 << 18.0;
    // A null rate acts as no discount: 2 x 10 gives 20 with nothing taken off.
    QTest::newRow("no discount") << 2.0 << 10.0 << QVariant() << 20.0 << 0.0 << 10.0 << 20.0;
    // A weight quantity at a zero rate: 1.234 x 10 = 12.34 exactly, so no rounding shows here.
    QTest::newRow("weight") << 1.234 << 10.0 << QVariant(0.0) << 12.34 << 0.0 << 10.0 << 12.34;
    // Amounts are rounded to the money decimals (2 in the template) as they
    // are derived: 1,234 kg at 29,90 is 36,90, not 36,8966.
    QTest::newRow("weight rounded") << 1.234 << 29.90 << QVariant() << 36.90 << 0.0 << 29.90
                                    << 36.90;
    // 0.5 x 0.09 is 0.045, which must round up to 0.05, not down.
    QTest::newRow("half a cent rounds up") << 0.5 << 0.09 << QVariant() << 0.05 << 0.0 << 0.09
                                           << 0.05;
    // The amount to pay is the rounded gross less the rounded discount, even
    // where the rounded unit price times the quantity misses it by a cent.
    QTest::newRow("uneven rate") << 3.0 << 0.35 << QVariant(100.0 / 3) << 1.05 << 0.35 << 0.23
                                 << 0.70;
    // Large values must not overflow the scaled arithmetic.
    QTest::newRow("large") << 100000.0 << 250000.0 << QVariant(50.0) << 25e9 << 12.5e9
                           << 125000.0 << 12.5e9;
}

void TestSchema::basketLineAmounts()
{
    QFETCH(double, miktar);
    QFETCH(double, fiyat);
    QFETCH(QVariant, oran);
    QFETCH(double, tutar);
    QFETCH(double, iskonto);
    QFETCH(double, satirFiyat);
    QFETCH(double, satirTutar);
    Transaction tr(&m_shop);
    Query ins(&tr, QStringLiteral("insert into tmp_satis (id, stok_id, miktar, fiyat, isk_oran, "
                                  "tutar, iskonto, satir_fiyat, satir_tutar, islem_yeri) "
                                  "values (:id, 1, :m, :f, :o, null, null, null, null, null)"));
    // The key is drawn from the generator first so the row can be read back by it; the derived
    // columns are sent as null for the database to fill.
    const qint64 id = Query::nextGeneratorValue(&tr, QStringLiteral("GEN_TMP_SATIS_ID"));
    ins.setParam(QStringLiteral("id"), id);
    ins.setParam(QStringLiteral("m"), miktar);
    ins.setParam(QStringLiteral("f"), fiyat);
    ins.setParam(QStringLiteral("o"), oran);
    ins.exec();
    Query sel(&tr, QStringLiteral("select * from tmp_satis where id = :id"));
    sel.setParam(QStringLiteral("ID"), id);
    sel.exec();
    QVERIFY(sel.next());
    QCOMPARE(sel.value(QStringLiteral("TUTAR")).toDouble(), tutar);
    QCOMPARE(sel.value(QStringLiteral("ISKONTO")).toDouble(), iskonto);
    QCOMPARE(sel.value(QStringLiteral("SATIR_FIYAT")).toDouble(), satirFiyat);
    QCOMPARE(sel.value(QStringLiteral("SATIR_TUTAR")).toDouble(), satirTutar);
    // ISLEM_YERI was inserted as null, yet a basket line is expected to come back marked 2.
    QCOMPARE(sel.value(QStringLiteral("ISLEM_YERI")).toInt(), 2);
    // Rolling back leaves the shared shop database as the template had it, so the next data row
    // sees no basket lines from this one.
    tr.rollback();
}

void TestSchema::movementSplitsByDirection_data()
{
    // Per the row names, direction 1 is a receipt and 2 an issue; the movement is always 3 units
    // at 2.
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("giris");
    QTest::addColumn<double>("cikis");
    QTest::addColumn<double>("girisTutar");
    QTest::addColumn<double>("cikisTutar");
    // An issue puts all 3 units and the 6.0 amount in the CIKIS columns and zero in the GIRIS
    // ones.
    QTest::newRow("issue 3 x 2") << 2 << 0.0 << 3.0 << 0.0 << 6.0;
    QTest::newRow("receipt 3 x 2") << 1 << 3.0 << 0.0 << 6.0 << 0.0;
}

void TestSchema::movementSplitsByDirection()
{
    QFETCH(int, direction);
    QFETCH(double, giris);
    QFETCH(double, cikis);
    QFETCH(double, girisTutar);
    QFETCH(double, cikisTutar);
    Transaction tr(&m_shop);
    // gen_id in the values list supplies the key, and returning id hands it back so the row can be
    // selected; the split columns are sent as null.
    Query ins(&tr, QStringLiteral(
        "insert into stok_hareket (id, stok_id, miktar, giris_cikis, fiyat, giris, cikis, tutar, "
        "giris_tutar, cikis_tutar, islem_yeri) values (gen_id(gen_stok_hareket_id, 1), 1, 3, :gc, "
        "2, null, null, null, null, null, null) returning id"));
    ins.setParam(QStringLiteral("GC"), direction);
    ins.exec();
    QVERIFY(ins.next());
    const QVariant id = ins.value(0);
    Query sel(&tr, QStringLiteral("select * from stok_hareket where id = :id"));
    sel.setParam(QStringLiteral("id"), id);
    sel.exec();
    QVERIFY(sel.next());
    QCOMPARE(sel.value(QStringLiteral("GIRIS")).toDouble(), giris);
    QCOMPARE(sel.value(QStringLiteral("CIKIS")).toDouble(), cikis);
    // The total 3 x 2 = 6 is the same for both directions; only the split differs.
    QCOMPARE(sel.value(QStringLiteral("TUTAR")).toDouble(), 6.0);
    QCOMPARE(sel.value(QStringLiteral("GIRIS_TUTAR")).toDouble(), girisTutar);
    QCOMPARE(sel.value(QStringLiteral("CIKIS_TUTAR")).toDouble(), cikisTutar);
    // A manual movement (no place given) is marked as such.
    QCOMPARE(sel.value(QStringLiteral("ISLEM_YERI")).toInt(), 1);
    // The side not used must be stored as zero rather than left null.
    QVERIFY(!sel.value(QStringLiteral("GIRIS")).isNull());
    tr.rollback();
}

void TestSchema::movementWithoutKeyGetsOne()
{
    Transaction tr(&m_shop);
    // No id is given; each of the two runs of the same statement must get a key of its own.
    Query ins(&tr, QStringLiteral("insert into stok_hareket (stok_id, miktar, giris_cikis, fiyat) "
                                  "values (1, 1, 2, 5)"));
    ins.exec();
    ins.exec();
    Query q(&tr, QStringLiteral("select count(distinct id), min(id) from stok_hareket"));
    q.exec();
    QVERIFY(q.next());
    // count(distinct id) = 2 shows the two keys differ, and min(id) >= 1 that the smaller one is
    // at least 1.
    QCOMPARE(q.value(0).toInt(), 2);
    QVERIFY(q.value(1).toInt() >= 1);
    tr.rollback();
}

void TestSchema::updateRecomputesDerivedColumns()
{
    Transaction tr(&m_shop);
    // The row starts at quantity 1, price 5 and no rate; only the update sets quantity and rate,
    // so the derived columns must follow an update too.
    Query(&tr, QStringLiteral("insert into tmp_satis (id, stok_id, miktar, fiyat) values (900, 1, 1, 5)"))
        .exec();
    Query(&tr, QStringLiteral("update tmp_satis set miktar = 4, isk_oran = 25 where id = 900")).exec();
    Query q(&tr, QStringLiteral("select tutar, iskonto, satir_tutar from tmp_satis where id = 900"));
    q.exec();
    QVERIFY(q.next());
    // 4 x 5 = 20 gross, 25 percent of it is 5, leaving 15 to pay.
    QCOMPARE(q.value(0).toDouble(), 20.0);
    QCOMPARE(q.value(1).toDouble(), 5.0);
    QCOMPARE(q.value(2).toDouble(), 15.0);
    tr.rollback();
}

void TestSchema::amountsFollowMoneyDecimals()
{
    Transaction tr(&m_shop);
    // With no money decimals amounts round to whole units; the change sits inside the transaction,
    // so the rollback brings back the template's 2.
    Query(&tr, QStringLiteral("update tanimlar set para_ondalik = 0")).exec();
    Query(&tr, QStringLiteral("insert into tmp_satis (id, stok_id, miktar, fiyat, isk_oran) "
                              "values (901, 1, 1.234, 29.90, 10)")).exec();
    Query(&tr, QStringLiteral("insert into stok_hareket (stok_id, miktar, giris_cikis, fiyat) "
                              "values (1, 3, 1, 0.35)")).exec();
    Query q(&tr, QStringLiteral("select tutar, iskonto, satir_fiyat, satir_tutar from tmp_satis "
                                "where id = 901"));
    q.exec();
    QVERIFY(q.next());
    // 1.234 x 29.90 = 36.8966 rounds to 37, 10 percent of it (3.7) rounds to 4, and 37 less 4 is
    // 33; the unit price is expected as a whole 27.
    QCOMPARE(q.value(0).toDouble(), 37.0);
    QCOMPARE(q.value(1).toDouble(), 4.0);
    QCOMPARE(q.value(2).toDouble(), 27.0);
    QCOMPARE(q.value(3).toDouble(), 33.0);
    Query m(&tr, QStringLiteral("select tutar, giris_tutar from stok_hareket"));
    m.exec();
    QVERIFY(m.next());
    // The movement's 3 x 0.35 = 1.05 also rounds to 1, so the rule covers stock movements as well
    // as basket lines.
    QCOMPARE(m.value(0).toDouble(), 1.0);
    QCOMPARE(m.value(1).toDouble(), 1.0);
    tr.rollback();
}

void TestSchema::bookedSaleKeepsBasketAmount()
{
    // 3 x 0,35 less a third: the basket asks 0,70 at a unit price of 0,23.
    Transaction tr(&m_shop);
    // Movement 801 carries place 2 like a basket line and the basket's 0.70, which is not 3 x
    // 0.23.
    Query(&tr, QStringLiteral("insert into stok_hareket (id, stok_id, miktar, tutar, fiyat, "
                              "giris_cikis, islem_yeri) values (801, 1, 3, 0.70, 0.23, 2, 2)"))
        .exec();
    // A manual movement has its amount derived, whatever it was given.
    Query(&tr, QStringLiteral("insert into stok_hareket (id, stok_id, miktar, tutar, fiyat, "
                              "giris_cikis) values (802, 1, 3, 5, 0.23, 2)")).exec();
    // Reads TUTAR and CIKIS_TUTAR of both rows as one space-separated text in key order, so each
    // check covers both rows at once.
    auto amounts = [&] {
        Query q(&tr, QStringLiteral("select list(tutar || '/' || cikis_tutar, ' ') from "
                                    "(select * from stok_hareket where id in (801, 802) "
                                    "order by id)"));
        return q.scalar().toString();
    };
    // 801 keeps 0.70 as given, while 802 has its 5 replaced by 3 x 0.23 = 0.69; each row's issue
    // amount equals its TUTAR.
    QCOMPARE(amounts(), QStringLiteral("0.700000/0.700000 0.690000/0.690000"));
    // Other columns changed: the booked amount stays.
    Query(&tr, QStringLiteral("update stok_hareket set evrak_no = 'X' where id = 801")).exec();
    QCOMPARE(amounts(), QStringLiteral("0.700000/0.700000 0.690000/0.690000"));
    // Quantity changed: the amount is derived again.
    Query(&tr, QStringLiteral("update stok_hareket set miktar = 2 where id = 801")).exec();
    // After its quantity becomes 2, 801 is derived again as 2 x 0.23 = 0.46, while 802 stays at
    // 0.69.
    QCOMPARE(amounts(), QStringLiteral("0.460000/0.460000 0.690000/0.690000"));
    tr.rollback();
}

void TestSchema::turkishOrdering()
{
    Transaction tr(&m_shop);
    // The names are inserted in an order that differs from the expected one, so only the collation
    // can produce the result.
    const QStringList names = {QStringLiteral("Şeker"), QStringLiteral("Su"), QStringLiteral("Çay"),
                               QStringLiteral("Cips"), QStringLiteral("Deterjan")};
    // Keys from 1000 keep these rows apart from any the template holds; the select filters on the
    // same bound.
    int id = 1000;
    for (const QString &n : names) {
        Query ins(&tr, QStringLiteral("insert into stok (id, stok_adi) values (:id, :ad)"));
        ins.setParam(QStringLiteral("id"), id++);
        ins.setParam(QStringLiteral("ad"), n);
        ins.exec();
    }
    // Under pxw_turk, Ç is expected right after C and Ş right after S, each as a letter of its
    // own.
    Query q(&tr, QStringLiteral("select stok_adi from stok where id >= 1000 "
                                "order by stok_adi collate pxw_turk"));
    q.exec();
    QStringList got;
    while (q.next())
        got << q.value(0).toString();
    QCOMPARE(got, (QStringList{QStringLiteral("Cips"), QStringLiteral("Çay"),
                               QStringLiteral("Deterjan"), QStringLiteral("Su"),
                               QStringLiteral("Şeker")}));
    tr.rollback();
}

void TestSchema::usersAndCompaniesShareKeys()
{
    Transaction tr(&m_company);
    // Rows go to the two tables in turn, A, then a user, then B, so one shared key sequence yields
    // three different ids.
    Query(&tr, QStringLiteral("insert into firma_tanim (firma_kodu) values ('A')")).exec();
    Query(&tr, QStringLiteral("insert into kullanici (kullanici_adi) values ('u')")).exec();
    Query(&tr, QStringLiteral("insert into firma_tanim (firma_kodu) values ('B')")).exec();
    Query q(&tr, QStringLiteral("select id from firma_tanim union all select id from kullanici"));
    q.exec();
    QSet<int> ids;
    while (q.next())
        ids.insert(q.value(0).toInt());
    // Three distinct ids from three rows means no key was reused between the two tables.
    QCOMPARE(ids.size(), 3);
    Query u(&tr, QStringLiteral("select yonetici from kullanici"));
    // A user inserted without YONETICI is expected to read back as the text False.
    QCOMPARE(u.scalar().toString(), QStringLiteral("False"));
    tr.rollback();
}

void TestSchema::templateHoldsSettingsRows()
{
    Transaction tr(&m_shop);
    // The template must hold exactly one settings row, with 2 money decimals and FIS_NO still
    // null.
    Query q(&tr, QStringLiteral("select para_ondalik, fis_no from tanimlar"));
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    QVERIFY(q.value(1).isNull());
    QVERIFY(!q.next());
    // The KUR table also ships with exactly one row.
    QCOMPARE(Query(&tr, QStringLiteral("select count(*) from kur")).scalar().toInt(), 1);
    // The next key drawn for a settings row does not collide with the stored one.
    QVERIFY(Query::nextGeneratorValue(&tr, QStringLiteral("GEN_TANIMLAR_ID")) > 1);
    tr.rollback();
}

// A shop database as an earlier program left it: no till column, no version
// record, and a basket trigger that did not round yet; one line waiting.
static void makeEarlier(Database &db)
{
    // These steps take the database back: the till column goes, and without SEMA_SURUM the version
    // reads as 1, as upgradesAnEarlierDatabase checks.
    db.executeImmediate(QStringLiteral("DROP INDEX IX_TMP_SATIS_KASA"));
    db.executeImmediate(QStringLiteral("ALTER TABLE TMP_SATIS DROP KASA"));
    db.executeImmediate(QStringLiteral("DROP TABLE SEMA_SURUM"));
    // The replacement trigger fills the key and sets TUTAR to quantity times price without
    // rounding, so a line inserted under it keeps 36.8966.
    db.executeImmediate(QStringLiteral(
        "CREATE OR ALTER TRIGGER TMP_SATIS_BIU FOR TMP_SATIS ACTIVE BEFORE INSERT OR UPDATE "
        "POSITION 0 AS BEGIN IF (INSERTING AND NEW.ID IS NULL) THEN NEW.ID = "
        "GEN_ID(GEN_TMP_SATIS_ID, 1); NEW.TUTAR = NEW.MIKTAR * NEW.FIYAT; END"));
    // The waiting basket line is inserted under the old trigger and has no till, since that column
    // was dropped.
    db.executeImmediate(QStringLiteral(
        "INSERT INTO TMP_SATIS (STOK_ID, MIKTAR, FIYAT, GIRIS_CIKIS) VALUES (1, 1.234, 29.9, 2)"));
}

void TestSchema::upgradesAnEarlierDatabase()
{
    // A database of its own, named ESKI, so dropping columns and tables cannot disturb the shared
    // shop connection.
    Database db;
    TestDataFolder::open(db, m_folder.createShopDatabase(QStringLiteral("ESKI")));
    // A freshly created database is already current; the version falls to 1 only after
    // makeEarlier.
    QCOMPARE(Schema::shopVersion(db), Schema::kShopVersion);
    makeEarlier(db);
    QCOMPARE(Schema::shopVersion(db), 1);

    // The till name given is expected in the basket line that had none; true means the upgrade did
    // work.
    QVERIFY(Schema::upgradeShopDatabase(db, QStringLiteral("KASA-9")));
    QCOMPARE(Schema::shopVersion(db), Schema::kShopVersion);
    {
        Transaction tr(&db);
        // The waiting line is kept as it was, in the basket of the till that upgraded.
        Query old(&tr, QStringLiteral("select kasa, tutar, giris_cikis from tmp_satis"));
        old.exec();
        QVERIFY(old.next());
        QCOMPARE(old.value(0).toString(), QStringLiteral("KASA-9"));
        // 1.234 x 29.9 = 36.8966 unrounded: the upgrade neither derives again nor rounds lines
        // already in the basket.
        QCOMPARE(old.value(1).toDouble(), 36.8966);
        QCOMPARE(old.value(2).toInt(), 2);
        QVERIFY(!old.next());
        old.close();
        // New lines get today's trigger: rounded to the money decimals.
        Query(&tr, QStringLiteral("insert into tmp_satis (stok_id, miktar, fiyat, kasa) "
                                  "values (1, 1.234, 29.9, 'KASA-9')"))
            .exec();
        // The same 1.234 x 29.9 inserted after the upgrade is stored as 36.90, and only that line
        // matches, the old one still being 36.8966.
        QCOMPARE(Query(&tr, QStringLiteral("select count(*) from tmp_satis where tutar = 36.90"))
                     .scalar()
                     .toInt(),
                 1);
        tr.rollback();
    }
    // Once current, opening it again changes nothing.
    QVERIFY(!Schema::upgradeShopDatabase(db, QStringLiteral("KASA-1")));
    db.close();
}

// Counts which of the two picker indexes exist: 2 means both, 0 none.
static int pickerIndexes(Database &db)
{
    Transaction tr(&db);
    return Query(&tr, QStringLiteral("select count(*) from rdb$indices where rdb$index_name "
                                     "in ('IX_STOK_ADI_TR', 'IX_STOK_BARKOD_TR')"))
        .scalar()
        .toInt();
}

void TestSchema::upgradeAddsPickerIndexes_data()
{
    QTest::addColumn<bool>("fromFirst"); // else from the version with the till column
    QTest::newRow("from version 1") << true;
    // Version 2 is laid by only writing 2 into SEMA_SURUM, the schema otherwise current but for
    // the dropped indexes.
    QTest::newRow("from version 2") << false;
}

// The name-ordered walk of the product picker needs its indexes in databases
// laid by earlier programs too; products already there are in them.
void TestSchema::upgradeAddsPickerIndexes()
{
    QFETCH(bool, fromFirst);
    Database db;
    // Each data row gets a file of its own, IX1 or IX2, so the two runs never share a database.
    TestDataFolder::open(db, m_folder.createShopDatabase(fromFirst ? QStringLiteral("IX1")
                                                                   : QStringLiteral("IX2")));
    // The template already has both indexes; they are dropped so the upgrade has to create them
    // again.
    QCOMPARE(pickerIndexes(db), 2);
    db.executeImmediate(QStringLiteral("DROP INDEX IX_STOK_ADI_TR"));
    db.executeImmediate(QStringLiteral("DROP INDEX IX_STOK_BARKOD_TR"));
    if (fromFirst)
        makeEarlier(db);
    else
        db.executeImmediate(QStringLiteral("UPDATE SEMA_SURUM SET SURUM = 2"));
    // A product written before the upgrade, so the new indexes are built over an existing row.
    db.executeImmediate(QStringLiteral(
        "INSERT INTO STOK (ID, STOK_ADI, BARKOD) VALUES (1, 'ışık', '1')"));

    QVERIFY(Schema::upgradeShopDatabase(db, QStringLiteral("KASA-1")));
    QCOMPARE(Schema::shopVersion(db), Schema::kShopVersion);
    QCOMPARE(pickerIndexes(db), 2);
    {
        Transaction tr(&db);
        // Concatenating an empty string makes the sort key an expression; the walk must still
        // return ışık first under the Turkish collation.
        Query walk(&tr, QStringLiteral("select first 1 stok_adi from stok "
                                       "order by (stok_adi || '') collate pxw_turk"));
        QCOMPARE(walk.scalar().toString(), QStringLiteral("ışık"));
        tr.rollback();
    }
    QVERIFY(!Schema::upgradeShopDatabase(db, QStringLiteral("KASA-1")));
    db.close();
}

void TestSchema::refusesANewerDatabase()
{
    Database db;
    TestDataFolder::open(db, m_folder.createShopDatabase(QStringLiteral("YENI")));
    // The stored version is set one past what this program knows, so the upgrade must refuse the
    // database.
    db.executeImmediate(
        QStringLiteral("UPDATE SEMA_SURUM SET SURUM = %1").arg(Schema::kShopVersion + 1));
    try {
        // Expected to throw; reaching QFAIL means the newer database was accepted.
        Schema::upgradeShopDatabase(db, QStringLiteral("KASA-1"));
        QFAIL("a database of a newer program was taken");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("daha yeni bir sürümüyle")),
                 qPrintable(e.message()));
        // The error must carry an empty engine text next to its Turkish message.
        QVERIFY(e.engineText().isEmpty());
    }
    // The refusal leaves the stored version as written, kShopVersion + 1.
    QCOMPARE(Schema::shopVersion(db), Schema::kShopVersion + 1);
    db.close();
}

// The pairs of one product, sorted, each with the name copy when it is not
// the given name.
static QStringList pairsOf(Transaction &tr, int id, const QString &name)
{
    // Each STOK_PARCA row of a product holds one pair in PARCA and a name copy in AD.
    Query q(&tr, QStringLiteral("select parca, ad from stok_parca where stok_id = :I"));
    q.setParam(QStringLiteral("I"), id);
    q.exec();
    QStringList out;
    while (q.next()) {
        // The [PAIR] form keeps a pair ending in a blank, such as "O ", visible in a failure
        // message.
        QString row = QLatin1Char('[') + q.value(0).toString() + QLatin1Char(']');
        // The copy is printed only when it differs from the expected name, so a stale copy shows
        // up as extra text in the comparison.
        if (q.value(1).toString() != name)
            row += QStringLiteral(" copy ") + q.value(1).toString();
        out << row;
    }
    // Sorting makes the comparison independent of the order the rows come back in.
    out.sort();
    return out;
}

static void setName(Transaction &tr, int id, const QVariant &name)
{
    // The name is bound as a QVariant so a null name can be set as well as text.
    Query q(&tr, QStringLiteral("update stok set stok_adi = :N where id = :I"));
    q.setParam(QStringLiteral("N"), name);
    q.setParam(QStringLiteral("I"), id);
    q.exec();
}

// Wraps expected pairs the way pairsOf does and sorts them, so the two lists compare item by item.
static QStringList bracketed(const QStringList &pairs)
{
    QStringList out;
    for (const QString &p : pairs)
        out << QLatin1Char('[') + p + QLatin1Char(']');
    out.sort();
    return out;
}

void TestSchema::namePairs_data()
{
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QStringList>("pairs");
    // KAKAO has the adjacent pairs KA, AK, KA, AO; the repeated KA is stored once, leaving three.
    QTest::newRow("repeated pair once") << QVariant("Kakao") << QStringList{"KA", "AK", "AO"};
    QTest::newRow("the four i's as I")
        << QVariant("ışık İi") << QStringList{"IŞ", "ŞI", "IK", "K ", " I", "II"};
    QTest::newRow("Turkish letters raised")
        << QVariant("çiğ köfte")
        << QStringList{"ÇI", "IĞ", "Ğ ", " K", "KÖ", "ÖF", "FT", "TE"};
    // aaaa has three pairs, all AA, stored once.
    QTest::newRow("one letter over and over") << QVariant("aaaa") << QStringList{"AA"};
    // % and _ are kept as ordinary letters in the pairs.
    QTest::newRow("pattern characters kept") << QVariant("%_x") << QStringList{"%_", "_X"};
    // The trailing blank counts: abab gives AB, BA, AB, and the blank adds B followed by a blank.
    QTest::newRow("trailing blank") << QVariant("abab ") << QStringList{"AB", "BA", "B "};
    // One letter, empty text and null all give no pairs and write no row.
    QTest::newRow("one letter") << QVariant("a") << QStringList{};
    QTest::newRow("empty") << QVariant("") << QStringList{};
    QTest::newRow("no name") << QVariant() << QStringList{};
}

// A product is written once for each distinct pair of adjacent letters of its
// name as the name searches fold it, with a copy of its name.
void TestSchema::namePairs()
{
    QFETCH(QVariant, name);
    QFETCH(QStringList, pairs);
    Transaction tr(&m_shop);
    // Key 900 is fixed; the rollback at the end removes the row before the next data row uses the
    // key again.
    Query insert(&tr, QStringLiteral("insert into stok (id, stok_adi) values (900, :N)"));
    insert.setParam(QStringLiteral("N"), name);
    insert.exec();
    // A null QVariant gives an empty QString here, and with no pairs expected nothing is compared
    // against it.
    QCOMPARE(pairsOf(tr, 900, name.toString()), bracketed(pairs));
    tr.rollback();
}

// The pairs follow renames, letter case and trailing blanks included (the
// name order is the copy's), a new key, and deletion.
void TestSchema::namePairsFollowTheProduct()
{
    Transaction tr(&m_shop);
    // Lower-case kakao folds to the same three pairs as Kakao.
    Query(&tr, QStringLiteral("insert into stok (id, stok_adi) values (901, 'kakao')")).exec();
    const QStringList kakao = bracketed({"KA", "AK", "AO"});
    QCOMPARE(pairsOf(tr, 901, QStringLiteral("kakao")), kakao);
    // Only letter case changes, so the pairs stay, but every name copy must now read KAKAO.
    setName(tr, 901, QStringLiteral("KAKAO"));
    QCOMPARE(pairsOf(tr, 901, QStringLiteral("KAKAO")), kakao);
    // The trailing blank adds the pair O and a blank, and each copy must take the new name with
    // its blank.
    setName(tr, 901, QStringLiteral("KAKAO "));
    QCOMPARE(pairsOf(tr, 901, QStringLiteral("KAKAO ")), bracketed({"KA", "AK", "AO", "O "}));
    // A rename sharing no pairs with the old name replaces every old row.
    setName(tr, 901, QStringLiteral("Çay"));
    QCOMPARE(pairsOf(tr, 901, QStringLiteral("Çay")), bracketed({"ÇA", "AY"}));
    // A null name removes every pair.
    setName(tr, 901, QVariant());
    QCOMPARE(pairsOf(tr, 901, QString()), QStringList());
    setName(tr, 901, QStringLiteral("un"));
    // Changing the key moves the pairs: none remain under 901, and 902 gets UN.
    Query(&tr, QStringLiteral("update stok set id = 902 where id = 901")).exec();
    QCOMPARE(pairsOf(tr, 901, QStringLiteral("un")), QStringList());
    QCOMPARE(pairsOf(tr, 902, QStringLiteral("un")), bracketed({"UN"}));
    // Deleting the product deletes its pairs.
    Query(&tr, QStringLiteral("delete from stok where id = 902")).exec();
    QCOMPARE(pairsOf(tr, 902, QStringLiteral("un")), QStringList());
    tr.rollback();
}

// A change of prices over every product writes no pair: with the pairs held
// by another transaction it still goes through, where a rename cannot.
void TestSchema::priceChangeLeavesNamePairsAlone()
{
    {
        // The product is committed so the holder transaction below can update its pair rows.
        Transaction tr(&m_shop);
        Query(&tr, QStringLiteral("insert into stok (id, stok_adi, satis_fiyat) "
                                  "values (903, 'Süt', 10)"))
            .exec();
        tr.commit();
    }
    Transaction holder(&m_shop);
    // An update that changes nothing still writes 903's pair rows, left uncommitted by holder for
    // the rest of the test.
    Query(&holder, QStringLiteral("update stok_parca set ad = ad where stok_id = 903")).exec();
    Transaction tr(&m_shop);
    // Doubling every price touches product 903 too, and must go through while holder keeps its
    // pairs.
    Query(&tr, QStringLiteral("update stok set satis_fiyat = satis_fiyat * 2")).exec();
    bool renamed = true;
    try {
        // A rename has to rewrite 903's pairs, which holder has written, so it is expected to fail
        // with a DbError.
        setName(tr, 903, QStringLiteral("Ayran"));
    } catch (const DbError &) {
        renamed = false;
    }
    QVERIFY(!renamed);
    // Neither transaction's work is kept; the committed product is then deleted and committed in
    // its own transaction, leaving the template rows as they were.
    tr.rollback();
    holder.rollback();
    Transaction end(&m_shop);
    Query(&end, QStringLiteral("delete from stok where id = 903")).exec();
    end.commit();
}

void TestSchema::upgradeFillsNamePairs_data()
{
    // Version 3 is laid by writing 3 into SEMA_SURUM after the pair objects are dropped.
    QTest::addColumn<bool>("fromFirst"); // else from the version before the pairs
    QTest::newRow("from version 1") << true;
    QTest::newRow("from version 3") << false;
}

// A database laid before the name pairs gets them for the products it holds,
// and its products keep them from then on.
void TestSchema::upgradeFillsNamePairs()
{
    QFETCH(bool, fromFirst);
    Database db;
    TestDataFolder::open(db, m_folder.createShopDatabase(fromFirst ? QStringLiteral("NP1")
                                                                   : QStringLiteral("NP3")));
    // The trigger, the procedure and the pair table are dropped in this order to lay the database
    // as before the pairs.
    db.executeImmediate(QStringLiteral("DROP TRIGGER STOK_PARCA_AIUD"));
    db.executeImmediate(QStringLiteral("DROP PROCEDURE STOK_PARCA_YAZ"));
    db.executeImmediate(QStringLiteral("DROP TABLE STOK_PARCA"));
    if (fromFirst)
        makeEarlier(db);
    else
        db.executeImmediate(QStringLiteral("UPDATE SEMA_SURUM SET SURUM = 3"));
    db.executeImmediate(
        QStringLiteral("INSERT INTO STOK (ID, STOK_ADI) VALUES (1, 'ışık')"));
    // Product 3 has a null name and must get no pairs.
    db.executeImmediate(QStringLiteral("INSERT INTO STOK (ID, STOK_ADI) VALUES (2, 'Kakao')"));
    db.executeImmediate(QStringLiteral("INSERT INTO STOK (ID, STOK_ADI) VALUES (3, NULL)"));

    QVERIFY(Schema::upgradeShopDatabase(db, QStringLiteral("KASA-1")));
    QCOMPARE(Schema::shopVersion(db), Schema::kShopVersion);
    {
        Transaction tr(&db);
        // ışık folds to IŞIK with three pairs, and Kakao to KAKAO with three.
        QCOMPARE(pairsOf(tr, 1, QStringLiteral("ışık")), bracketed({"IŞ", "ŞI", "IK"}));
        QCOMPARE(pairsOf(tr, 2, QStringLiteral("Kakao")), bracketed({"KA", "AK", "AO"}));
        tr.rollback();
    }
    // A second upgrade does nothing; the product added and the rename below must get their pairs
    // from the upgraded schema alone.
    QVERIFY(!Schema::upgradeShopDatabase(db, QStringLiteral("KASA-1")));
    db.executeImmediate(QStringLiteral("INSERT INTO STOK (ID, STOK_ADI) VALUES (4, 'Çay')"));
    db.executeImmediate(QStringLiteral("UPDATE STOK SET STOK_ADI = 'Kakao 2' WHERE ID = 2"));
    // namePairFaults returns one text per problem found in the stored pairs; the list must be
    // empty, and otherwise its texts are printed.
    const QStringList faults = namePairFaults(&db);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    {
        Transaction tr(&db);
        // ışık gives 3; Kakao 2 reads KAKAO 2, giving KA, AK, AO, O and a blank, and a blank and
        // 2, for 5; Çay gives ÇA and AY; product 3 adds none.
        QCOMPARE(Query(&tr, QStringLiteral("select count(*) from stok_parca")).scalar().toInt(),
                 3 + 5 + 2); // ışık, Kakao 2, Çay
        // The upgrade is expected to leave two indexes on STOK_PARCA.
        QCOMPARE(Query(&tr, QStringLiteral("select count(*) from rdb$indices where "
                                           "rdb$relation_name = 'STOK_PARCA'"))
                     .scalar()
                     .toInt(),
                 2);
        tr.rollback();
    }
    db.close();
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
