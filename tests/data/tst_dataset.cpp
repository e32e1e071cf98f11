// DataSet over a real shop database: writing through, derived columns shown
// after post, refreshes, read-only, incremental fetching, shared rollback.
#include "database.h"
#include "dataset.h"
#include "query.h"
#include "testdb.h"
#include "transaction.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

// Exercises DataSet as an editable item model over a join of tmp_satis with stok, in a shop
// database built once with products 1 and 2. Each test opens its own Transaction and builds a
// DataSet through basket or directly; most roll back at the end. cleanup empties tmp_satis and
// kategori after every test, which covers the tests that commit or leave their transaction open.
// kBasketSelect orders by id, so row positions follow the order of insertion.
static const char *kBasketSelect =
    "SELECT tmp_satis.*, stok.barkod, stok.birim, stok.stok_adi from tmp_satis "
    "LEFT join stok on (tmp_satis.stok_id = stok.id) order by tmp_satis.id";

class TestDataSet : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void postShowsDerivedColumns();
    void editAndRefresh();
    void cancelInsertLeavesNoRow();
    void removeDeletesRow();
    void readOnlyIgnoresEditing();
    void fullRefreshKeepsPosition();
    void fetchesIncrementally();
    void rollbackRetainingUndoesPostsOfSeveralDataSets();
    void failedPostKeepsTheEdit();
    void saveCommitsAndCancelChangesUndoes();
    void joinWithTwoKeysKeepsItsOwn();

private:
    DataSet *basket(Transaction *tr);
    void addProduct(int id, const QString &barcode, double price);

    TestDataFolder m_folder;
    Database m_db;
};

void TestDataSet::initTestCase()
{
    // The products are committed, so every later transaction can join them.
    TestDataFolder::open(m_db, m_folder.createShopDatabase());
    addProduct(1, QStringLiteral("8690000000017"), 10);
    addProduct(2, QStringLiteral("12345"), 5);
}

// Runs after each test and commits the emptying of the two tables the tests write to.
void TestDataSet::cleanup()
{
    Transaction tr(&m_db);
    Query(&tr, QStringLiteral("delete from tmp_satis")).exec();
    Query(&tr, QStringLiteral("delete from kategori")).exec();
    tr.commit();
}

void TestDataSet::addProduct(int id, const QString &barcode, double price)
{
    Transaction tr(&m_db);
    Query q(&tr, QStringLiteral("insert into stok (id, stok_adi, barkod, birim, satis_fiyat) "
                                "values (:id, :ad, :b, 'ADET', :f)"));
    q.setParam(QStringLiteral("id"), id);
    q.setParam(QStringLiteral("ad"), QStringLiteral("Ürün %1").arg(id));
    q.setParam(QStringLiteral("b"), barcode);
    q.setParam(QStringLiteral("f"), price);
    q.exec();
    tr.commit();
}

// Each call makes a new DataSet owned by the test object. setTable names the table written to, its
// key generator and the columns written, so the joined stok columns are only read. The refresh
// statement re-reads the posted row by :ID.
DataSet *TestDataSet::basket(Transaction *tr)
{
    auto *ds = new DataSet(tr, this);
    ds->setSelectSql(QString::fromLatin1(kBasketSelect));
    ds->setTable(QStringLiteral("TMP_SATIS"), QStringLiteral("GEN_TMP_SATIS_ID"),
                 {"STOK_ID", "TARIH", "SAAT", "MIKTAR", "TUTAR", "FIYAT", "EVRAK_NO",
                  "GIRIS_CIKIS", "ISLEM_YERI", "KULLANICI", "ISK_ORAN", "ISKONTO",
                  "SATIR_FIYAT", "SATIR_TUTAR"});
    ds->setRefreshSql(QStringLiteral(
        "SELECT tmp_satis.*, stok.barkod, stok.birim, stok.stok_adi from tmp_satis "
        "LEFT join stok on (tmp_satis.stok_id = stok.id) where tmp_satis.id = :ID"));
    return ds;
}

void TestDataSet::postShowsDerivedColumns()
{
    Transaction tr(&m_db);
    DataSet *ds = basket(&tr);
    // The tester checks the model's consistency on every change signal for the rest of the test.
    QAbstractItemModelTester tester(ds, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ds->open();
    QVERIFY(ds->isEmpty());
    QSignalSpy posted(ds, &DataSet::afterPost);
    ds->append();
    QCOMPARE(ds->state(), DataSet::Insert);
    QVERIFY(ds->value(QStringLiteral("ID")).toLongLong() > 0); // from the generator
    ds->setValue(QStringLiteral("STOK_ID"), 1);
    ds->setValue(QStringLiteral("MIKTAR"), 2);
    ds->setValue(QStringLiteral("FIYAT"), 10.0);
    // TUTAR, SATIR_TUTAR and ISLEM_YERI are never set here; they come back with the row re-read
    // after post: 2 × 10 = 20, less 10 % gives 18.
    ds->setValue(QStringLiteral("ISK_ORAN"), 10.0);
    // The date is given as dd.MM.yyyy text and read back as a QDate.
    ds->setValue(QStringLiteral("TARIH"), QStringLiteral("12.12.2026"));
    ds->post();
    QCOMPARE(posted.count(), 1);
    QCOMPARE(ds->state(), DataSet::Browse);
    QCOMPARE(ds->recordCount(), 1);
    QCOMPARE(ds->value(QStringLiteral("TUTAR")).toDouble(), 20.0);
    QCOMPARE(ds->value(QStringLiteral("SATIR_TUTAR")).toDouble(), 18.0);
    QCOMPARE(ds->value(QStringLiteral("ISLEM_YERI")).toInt(), 2);
    QCOMPARE(ds->value(QStringLiteral("TARIH")).toDate(), QDate(2026, 12, 12));
    // The joined product columns come with the re-read row.
    QCOMPARE(ds->value(QStringLiteral("BARKOD")).toString(), QStringLiteral("8690000000017"));
    // The same value read through the model interface.
    QCOMPARE(ds->data(ds->index(0, ds->fieldIndex(QStringLiteral("TUTAR")))).toDouble(), 20.0);
    tr.rollback();
}

void TestDataSet::editAndRefresh()
{
    Transaction tr(&m_db);
    DataSet *ds = basket(&tr);
    ds->append();
    ds->setValue(QStringLiteral("STOK_ID"), 2);
    ds->setValue(QStringLiteral("MIKTAR"), 1);
    ds->setValue(QStringLiteral("FIYAT"), 5.0);
    ds->post();
    ds->setValue(QStringLiteral("MIKTAR"), 4); // enters editing by itself
    QCOMPARE(ds->state(), DataSet::Edit);
    ds->post();
    // 4 × 5 = 20 once the edit is posted.
    QCOMPARE(ds->value(QStringLiteral("TUTAR")).toDouble(), 20.0);

    // A change made by another statement shows after refreshing the row.
    Query(&tr, QStringLiteral("update tmp_satis set fiyat = 7")).exec();
    // The DataSet still holds its cached 5 until the row is re-read.
    QCOMPARE(ds->value(QStringLiteral("FIYAT")).toDouble(), 5.0);
    ds->refreshCurrent();
    // 4 × 7 = 28 from the refreshed row.
    QCOMPARE(ds->value(QStringLiteral("TUTAR")).toDouble(), 28.0);
    tr.rollback();
}

void TestDataSet::cancelInsertLeavesNoRow()
{
    Transaction tr(&m_db);
    DataSet *ds = basket(&tr);
    ds->open();
    ds->append();
    ds->setValue(QStringLiteral("MIKTAR"), 3);
    ds->cancel();
    QCOMPARE(ds->recordCount(), 0);
    // With no rows left the cursor is -1.
    QCOMPARE(ds->currentRow(), -1);
    // Nothing reached the table.
    QCOMPARE(Query(&tr, QStringLiteral("select count(*) from tmp_satis")).scalar().toInt(), 0);
    tr.rollback();
}

void TestDataSet::removeDeletesRow()
{
    Transaction tr(&m_db);
    DataSet *ds = basket(&tr);
    for (int i = 0; i < 3; ++i) {
        ds->append();
        ds->setValue(QStringLiteral("MIKTAR"), i + 1);
        ds->post();
    }
    QSignalSpy deleted(ds, &DataSet::afterDelete);
    // Removes the row with MIKTAR 2, leaving 1 + 3 = 4 in the table.
    ds->setCurrentRow(1);
    ds->remove();
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(ds->recordCount(), 2);
    QCOMPARE(Query(&tr, QStringLiteral("select sum(miktar) from tmp_satis")).scalar().toDouble(), 4.0);
    tr.rollback();
}

void TestDataSet::readOnlyIgnoresEditing()
{
    Transaction tr(&m_db);
    DataSet *ds = basket(&tr);
    ds->append();
    ds->setValue(QStringLiteral("MIKTAR"), 1);
    ds->post();
    // Once read-only is set, edit, setValue, append and setData all leave the data as it was.
    ds->setReadOnly(true);
    ds->edit();
    QCOMPARE(ds->state(), DataSet::Browse);
    ds->setValue(QStringLiteral("MIKTAR"), 9);
    QCOMPARE(ds->value(QStringLiteral("MIKTAR")).toDouble(), 1.0);
    ds->append();
    QCOMPARE(ds->recordCount(), 1);
    QVERIFY(!ds->setData(ds->index(0, 0), 5));
    tr.rollback();
}

void TestDataSet::fullRefreshKeepsPosition()
{
    Transaction tr(&m_db);
    DataSet *ds = basket(&tr);
    QAbstractItemModelTester tester(ds, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<qlonglong> ids;
    for (int i = 0; i < 4; ++i) {
        ds->append();
        ds->setValue(QStringLiteral("MIKTAR"), 1);
        ds->post();
        ids << ds->value(QStringLiteral("ID")).toLongLong();
    }
    // The cursor is on the third row, id ids.at(2).
    ds->setCurrentRow(2);
    QSignalSpy resets(ds, &QAbstractItemModel::modelReset);
    Query(&tr, QStringLiteral("update tmp_satis set miktar = 7")).exec();
    Query del(&tr, QStringLiteral("delete from tmp_satis where id = :id"));
    del.setParam(QStringLiteral("id"), ids.at(0));
    del.exec();
    // The first row is gone and every row changed; the refresh keeps the cursor on the same id,
    // which has moved up to row 1.
    ds->fullRefresh();
    QCOMPARE(ds->recordCount(), 3);
    QCOMPARE(ds->value(QStringLiteral("ID")).toLongLong(), ids.at(2));
    // Updated in place: views keep their state, and changed rows show.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(ds->value(0, QStringLiteral("MIKTAR")).toDouble(), 7.0);
    // Row 0 is now the former second row.
    QCOMPARE(ds->value(0, QStringLiteral("ID")).toLongLong(), ids.at(1));
    tr.rollback();
}

void TestDataSet::fetchesIncrementally()
{
    Transaction tr(&m_db);
    Query ins(&tr, QStringLiteral("insert into tmp_satis (id, miktar) values (:id, 1)"));
    // 1000 rows with ids 10001 to 11000 are inserted directly, without the DataSet.
    for (int i = 1; i <= 1000; ++i) {
        ins.setParam(QStringLiteral("id"), 10000 + i);
        ins.exec();
    }
    DataSet *ds = basket(&tr);
    // Rows are fetched 100 at a time, so open loads only the first block.
    ds->setFetchBlock(100);
    QAbstractItemModelTester tester(ds, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ds->open();
    QCOMPARE(ds->rowCount(), 100);
    QVERIFY(ds->canFetchMore(QModelIndex()));
    ds->fetchMore(QModelIndex());
    QCOMPARE(ds->rowCount(), 200);
    // The server total is 1000 while only 200 rows are loaded.
    QCOMPARE(ds->serverRecordCount(), 1000);
    // Id 10950 is the 950th row, index 949, so locate has to load rows past the 200 already held.
    QVERIFY(ds->locate(QStringLiteral("ID"), 10950));
    QCOMPARE(ds->currentRow(), 949);
    // last loads the rest of the rows.
    ds->last();
    QCOMPARE(ds->rowCount(), 1000);
    QVERIFY(ds->allFetched());
    tr.rollback();
}

void TestDataSet::rollbackRetainingUndoesPostsOfSeveralDataSets()
{
    Transaction shared(&m_db);
    DataSet *lines = basket(&shared);
    auto *groups = new DataSet(&shared, this);
    groups->setSelectSql(QStringLiteral("select * from kategori"));
    groups->setTable(QStringLiteral("KATEGORI"), QStringLiteral("GEN_KATEGORI_ID"), {"KATEGORI"});
    lines->append();
    lines->setValue(QStringLiteral("MIKTAR"), 1);
    lines->post();
    groups->append();
    groups->setValue(QStringLiteral("KATEGORI"), QStringLiteral("İçecek"));
    groups->post();
    // One rollbackRetaining on the shared transaction undoes the posts of both DataSets and leaves
    // the transaction active.
    shared.rollbackRetaining();
    // Each DataSet still caches its row until it is refreshed.
    lines->fullRefresh();
    groups->fullRefresh();
    QVERIFY(lines->isEmpty());
    QVERIFY(groups->isEmpty());
    QVERIFY(shared.isActive());
}

void TestDataSet::failedPostKeepsTheEdit()
{
    Transaction tr(&m_db);
    DataSet *ds = basket(&tr);
    ds->append();
    // Text that cannot be converted to a number makes post throw.
    ds->setValue(QStringLiteral("MIKTAR"), QStringLiteral("iki"));
    QVERIFY_THROWS_EXCEPTION(std::exception, ds->post());
    // The row stays in Insert with its values, so it can be corrected and posted again.
    QCOMPARE(ds->state(), DataSet::Insert);
    ds->setValue(QStringLiteral("MIKTAR"), 2);
    ds->post();
    QCOMPARE(ds->value(QStringLiteral("MIKTAR")).toDouble(), 2.0);
    tr.rollback();
}

void TestDataSet::saveCommitsAndCancelChangesUndoes()
{
    Transaction tr(&m_db);
    auto *groups = new DataSet(&tr, this);
    groups->setSelectSql(QStringLiteral("select * from kategori order by id"));
    groups->setTable(QStringLiteral("KATEGORI"), QStringLiteral("GEN_KATEGORI_ID"), {"KATEGORI"});
    groups->open();
    groups->append();
    groups->setValue(QStringLiteral("KATEGORI"), QStringLiteral("Gıda"));
    // save posts and commits, so another transaction can see the row.
    groups->save();
    QCOMPARE(groups->state(), DataSet::Browse);
    Transaction other(&m_db);
    Query seen(&other, QStringLiteral("select count(*) from kategori"));
    QCOMPARE(seen.scalar().toInt(), 1); // committed, visible elsewhere

    // A posted but unsaved row and an open edit both go with "İptal".
    groups->append();
    groups->setValue(QStringLiteral("KATEGORI"), QStringLiteral("İçecek"));
    groups->post();
    groups->setCurrentRow(0);
    groups->setValue(QStringLiteral("KATEGORI"), QStringLiteral("Değişti"));
    // Drops both the open edit and the posted but unsaved İçecek row; the committed Gıda row stays
    // and the transaction stays active.
    groups->cancelChanges();
    QVERIFY(tr.isActive());
    QCOMPARE(groups->recordCount(), 1);
    QCOMPARE(groups->value(QStringLiteral("KATEGORI")).toString(), QStringLiteral("Gıda"));
    // The other transaction still counts only the committed row.
    QCOMPARE(seen.scalar().toInt(), 1);
}

void TestDataSet::joinWithTwoKeysKeepsItsOwn()
{
    // A label entry joined with its product: both tables give an "ID". The
    // entry's key is the first and stays the entry's after a store, so the
    // next store of that row writes that entry and no other.
    Transaction tr(&m_db);
    // Entry 7 points at product 2 and entry 2 at product 1, so the joined product id 2 is also the
    // key of another entry.
    Query(&tr, QStringLiteral("insert into barkod (id, stok_kart_id, basim_adedi) "
                              "values (7, 2, 1)")).exec();
    Query(&tr, QStringLiteral("insert into barkod (id, stok_kart_id, basim_adedi) "
                              "values (2, 1, 1)")).exec();
    DataSet ds(&tr);
    ds.setSelectSql(QStringLiteral("select barkod.*, stok.* from barkod inner join stok on "
                                   "(barkod.stok_kart_id = stok.id) where barkod.id = 7"));
    ds.setTable(QStringLiteral("BARKOD"), QStringLiteral("GEN_BARKOD_ID"),
                {QStringLiteral("STOK_KART_ID"), QStringLiteral("BASIM_ADEDI")});
    ds.setRefreshSql(QStringLiteral("select barkod.*, stok.* from barkod inner join stok on "
                                    "(barkod.stok_kart_id = stok.id) where barkod.id = :ID"));
    ds.open();
    for (int copies : {3, 4}) {
        ds.setValue(QStringLiteral("BASIM_ADEDI"), copies);
        ds.post();
        // After each post and re-read, ID is the entry's 7 and not the joined product's 2.
        QCOMPARE(ds.value(QStringLiteral("ID")).toInt(), 7);
    }
    Query q(&tr, QStringLiteral("select list(id || ':' || basim_adedi) from "
                                "(select id, basim_adedi from barkod order by id)"));
    // Entry 2 is untouched and entry 7 holds the last value, 4.
    QCOMPARE(q.scalar().toString(), QStringLiteral("2:1,7:4"));
    tr.rollback();
}

QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
