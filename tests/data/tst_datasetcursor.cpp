// The current row of a DataSet always exists when anyone is told of a change:
// cancelling a new row, deleting rows and re-reading a shorter list move the
// cursor before the signals, so listeners that read the current row (field
// links, grids) never read past the end.
#include "database.h"
#include "dataset.h"
#include "query.h"
#include "testdb.h"
#include "transaction.h"

#include <QtTest>

class TestDataSetCursor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void listenersSeeAnExistingRow_data();
    void listenersSeeAnExistingRow();

private:
    TestDataFolder m_folder;
    Database m_db;
};

void TestDataSetCursor::initTestCase()
{
    TestDataFolder::open(m_db, m_folder.createShopDatabase());
}

void TestDataSetCursor::init()
{
    Transaction tr(&m_db);
    Query(&tr, QStringLiteral("delete from kategori")).exec();
    for (const char *name : {"MEYVE", "SEBZE"})
        Query(&tr, QStringLiteral("insert into kategori (id, kategori) values "
                                  "(gen_id(gen_kategori_id, 1), '%1')")
                       .arg(QLatin1String(name)))
            .exec();
    tr.commit();
}

void TestDataSetCursor::listenersSeeAnExistingRow_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<QString>("currentAfter"); // KATEGORI of the current row, "" for none

    // d: delete the current row, a: append, i: insert, c: cancel, l: last row,
    // r: delete every row in the database and re-read the list.
    QTest::newRow("both rows deleted, one added and cancelled") << "ddac" << 0 << "";
    QTest::newRow("appended row cancelled") << "ac" << 2 << "SEBZE";
    QTest::newRow("inserted first row cancelled") << "ic" << 2 << "MEYVE";
    QTest::newRow("last row deleted") << "ld" << 1 << "MEYVE";
    QTest::newRow("appended row cancelled after a delete") << "dac" << 1 << "SEBZE";
    QTest::newRow("list re-read after its rows went") << "lr" << 0 << "";
}

void TestDataSetCursor::listenersSeeAnExistingRow()
{
    QFETCH(QString, steps);
    QFETCH(int, rowsAfter);
    QFETCH(QString, currentAfter);
    Transaction tr(&m_db);
    DataSet ds(&tr);
    ds.setSelectSql(QStringLiteral("select * from kategori order by id"));
    ds.setTable(QStringLiteral("KATEGORI"), QStringLiteral("GEN_KATEGORI_ID"), {"KATEGORI"});
    ds.open();

    // What a field link or a grid does on every signal: read the current row.
    QStringList faults;
    auto check = [&ds, &faults](const char *signal) {
        const int row = ds.currentRow();
        if (row >= ds.recordCount() || (row < 0 && !ds.isEmpty() && ds.isEditing()))
            faults << QStringLiteral("%1: row %2 of %3").arg(QLatin1String(signal)).arg(row)
                          .arg(ds.recordCount());
        else if (row >= 0)
            ds.value(QStringLiteral("KATEGORI"));
    };
    connect(&ds, &DataSet::stateChanged, this, [&] { check("stateChanged"); });
    connect(&ds, &DataSet::currentRowChanged, this, [&] { check("currentRowChanged"); });
    connect(&ds, &QAbstractItemModel::rowsRemoved, this, [&] { check("rowsRemoved"); });
    connect(&ds, &QAbstractItemModel::rowsInserted, this, [&] { check("rowsInserted"); });
    connect(&ds, &QAbstractItemModel::dataChanged, this, [&] { check("dataChanged"); });
    connect(&ds, &DataSet::afterCancel, this, [&] { check("afterCancel"); });

    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'd': ds.remove(); break;
        case 'a': ds.append(); break;
        case 'i': ds.insert(); break;
        case 'c': ds.cancel(); break;
        case 'l': ds.last(); break;
        case 'r':
            Query(&tr, QStringLiteral("delete from kategori")).exec();
            ds.fullRefresh();
            break;
        default: break;
        }
    }
    QCOMPARE(faults, QStringList());
    QVERIFY(!ds.isEditing());
    QCOMPARE(ds.recordCount(), rowsAfter);
    QVERIFY(ds.currentRow() < ds.recordCount());
    QCOMPARE(ds.currentRow() < 0 ? QString() : ds.value(QStringLiteral("KATEGORI")).toString(),
             currentAfter);
    tr.rollback();
}

QTEST_MAIN(TestDataSetCursor)
#include "tst_datasetcursor.moc"
