// The booking of a till's basket from one sale to the next over one
// connection: its statements are prepared once and kept, so each case books
// a sale, changes something between the sales (a failure, the settings row,
// the connection) and checks that the next sale takes the right number and
// books its lines exactly once.
#include "database.h"
#include "dberror.h"
#include "query.h"
#include "salebooking.h"
#include "testdb.h"
#include "transaction.h"

#include <ibase.h>

#include <QScopeGuard>
#include <QtTest>

namespace {
// The till whose basket is booked; KASA-2 lines stand for another till's basket.
const QString kTill = QStringLiteral("KASA-1");
}

class TestSaleBooking : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void nextSaleAfter_data();
    void nextSaleAfter();
    void statementsAreKeptAcrossSales();

private:
    void addLines(int count, const QString &till = kTill);
    QVariant scalar(const QString &sql);
    int count(const QString &sql) { return scalar(sql).toInt(); }
    void betweenSales(const QString &step);

    TestDataFolder m_folder;
    // One connection for the whole run, except where betweenSales closes and reopens it.
    Database m_db;
};

// Creates the shop database with the single product that every basket line points to.
void TestSaleBooking::initTestCase()
{
    QVERIFY(m_folder.isValid());
    TestDataFolder::open(m_db, m_folder.createShopDatabase(QStringLiteral("MAGAZA")));
    m_db.executeImmediate(QStringLiteral("INSERT INTO STOK (STOK_ADI, BARKOD, BIRIM, "
                                         "SATIS_FIYAT) VALUES ('Ekmek', '869001', 'ADET', 5)"));
    // The exception raised by the trigger fault.
    m_db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_DENEME 'Deneme hatası'"));
}

// Every case starts from empty baskets and movements and exactly one settings row, with FIS_NO
// 000041.
void TestSaleBooking::init()
{
    for (const char *sql : {"DELETE FROM TMP_SATIS", "DELETE FROM STOK_HAREKET",
                            "DELETE FROM TANIMLAR",
                            "INSERT INTO TANIMLAR (PARA_ONDALIK, FIS_NO) VALUES (2, '000041')"})
        m_db.executeImmediate(QString::fromLatin1(sql));
}

// Line i gets quantity i + 1 at price 5, so a basket of three holds quantities 1 to 3, as the
// second sale's check expects.
void TestSaleBooking::addLines(int count, const QString &till)
{
    for (int i = 0; i < count; ++i)
        m_db.executeImmediate(QStringLiteral("INSERT INTO TMP_SATIS (STOK_ID, MIKTAR, FIYAT, "
                                             "GIRIS_CIKIS, KASA) VALUES "
                                             "((SELECT MIN(ID) FROM STOK), %1, 5, 2, '%2')")
                                  .arg(i + 1)
                                  .arg(till));
}

// Reads in its own transaction and rolls it back, so checks neither commit nor hold anything on
// m_db.
QVariant TestSaleBooking::scalar(const QString &sql)
{
    Transaction t(&m_db);
    Query q(&t, sql);
    const QVariant v = q.scalar();
    q.close();
    t.rollback();
    return v;
}

// What happens between the two sales; a step that makes the second booking
// fail once leaves the cause behind until after the first refusal.
void TestSaleBooking::betweenSales(const QString &step)
{
    // The next number continues from the new row's 000500 and gives 000501.
    if (step == QLatin1String("row replaced")) {
        // A new settings row with a new key: nothing of the old one is kept.
        m_db.executeImmediate(QStringLiteral("DELETE FROM TANIMLAR"));
        m_db.executeImmediate(
            QStringLiteral("INSERT INTO TANIMLAR (PARA_ONDALIK, FIS_NO) VALUES (2, '000500')"));
    } else if (step == QLatin1String("row removed")) {
        // Without a settings row, the next sale starts at 000001.
        m_db.executeImmediate(QStringLiteral("DELETE FROM TANIMLAR"));
    } else if (step == QLatin1String("number emptied")) {
        // An empty FIS_NO also starts again at 000001.
        m_db.executeImmediate(QStringLiteral("UPDATE TANIMLAR SET FIS_NO = ''"));
    } else if (step == QLatin1String("connection reopened")) {
        // The reopened connection must still book the next number, 000043.
        m_db.close();
        m_db.open();
    } else if (step == QLatin1String("nothing to book")) {
        // KASA-1's basket is empty here, since the first sale took it. The booking returns no
        // number, and the next sale still gets 000043.
        QCOMPARE(SaleBooking::book(&m_db, kTill).receiptNo, QString());
    }
}

// Each row gives the FIS_NO before the first sale, the step between sales, the fault that refuses
// the second sale once, and both expected numbers.
void TestSaleBooking::nextSaleAfter_data()
{
    QTest::addColumn<QString>("stored"); // FIS_NO before the first sale
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("fault"); // what refuses the second sale once
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("a sale") << "000041" << "" << "" << "000042" << "000043";
    // Six nines wrap to 000000.
    QTest::newRow("the number wrapping") << "999998" << "" << "" << "999999" << "000000";
    QTest::newRow("the wrapped number") << "999999" << "" << "" << "000000" << "000001";
    // 00A9Z9 becomes 00B0A0. The last 9 rolls to 0 and carries, Z rolls to A and carries, the next
    // 9 rolls to 0 and carries, and A becomes B.
    QTest::newRow("letters") << "00A9Z9" << "" << "" << "00B0A0" << "00B0A1";
    QTest::newRow("a new settings row") << "000041" << "row replaced" << "" << "000042"
                                        << "000501";
    QTest::newRow("no settings row") << "000041" << "row removed" << "" << "000042" << "000001";
    QTest::newRow("an emptied number") << "000041" << "number emptied" << "" << "000042"
                                       << "000001";
    QTest::newRow("the connection reopened") << "000041" << "connection reopened" << ""
                                             << "000042" << "000043";
    QTest::newRow("an empty basket") << "000041" << "nothing to book" << "" << "000042"
                                     << "000043";
    // The remaining rows refuse the second sale once: the final commit fails, a trigger raises, or
    // another connection holds the settings row.
    QTest::newRow("a failed commit") << "000041" << "" << "commit" << "000042" << "000043";
    QTest::newRow("a refused movement") << "000041" << "" << "trigger" << "000042" << "000043";
    QTest::newRow("a lock past the wait") << "000041" << "" << "lock" << "000042" << "000043";
}

// The flow is: book two lines, run the step, add three lines, and refuse once if a fault is set.
// The booking then succeeds with the expected number.
void TestSaleBooking::nextSaleAfter()
{
    QFETCH(QString, stored);
    QFETCH(QString, step);
    QFETCH(QString, fault);
    QFETCH(QString, first);
    QFETCH(QString, second);
    m_db.executeImmediate(QStringLiteral("UPDATE TANIMLAR SET FIS_NO = '%1'").arg(stored));
    addLines(2);
    // KASA-2's line must still be there at the end.
    addLines(1, QStringLiteral("KASA-2")); // another till's basket stays untouched
    const SaleBooking::Result one = SaleBooking::book(&m_db, kTill);
    QCOMPARE(one.receiptNo, first);
    QCOMPARE(one.lines, 2);

    betweenSales(step);
    addLines(3);
    if (!fault.isEmpty()) {
        // Clears the commit hook even if a check below returns early, so later bookings commit
        // normally.
        auto undo = qScopeGuard([] { Transaction::setCommitFaultForTests({}); });
        // Used only by the lock fault. For the other faults it is never opened, which is why
        // holding.isActive() is checked before rollback.
        Database other;
        Transaction holding(&other);
        if (fault == QLatin1String("commit")) {
            // Only the final commit throws, as an engine I/O error. Retaining commits pass.
            Transaction::setCommitFaultForTests([](bool retaining) {
                if (!retaining)
                    throw DbError::fromEngine(QStringLiteral("I/O error during \"write\""),
                                              {isc_io_error, isc_io_write_err}, -902);
            });
        } else if (fault == QLatin1String("trigger")) {
            // Every movement insert raises E_DENEME.
            m_db.executeImmediate(QStringLiteral(
                "CREATE TRIGGER T_DENEME FOR STOK_HAREKET ACTIVE AFTER INSERT POSITION 9 AS "
                "BEGIN EXCEPTION E_DENEME; END"));
        } else {
            // The second connection updates the settings row and keeps its transaction open, so
            // the booking meets a held lock.
            TestDataFolder::open(other, m_db.databaseName());
            Query(&holding, QStringLiteral("UPDATE TANIMLAR SET FIS_NO = FIS_NO")).exec();
        }
        // The refused booking is passed an extra argument of 1, unlike the other bookings.
        QVERIFY_THROWS_EXCEPTION(DbError, SaleBooking::book(&m_db, kTill, 1));
        // Refused as a whole: the first sale's movements only, the basket kept.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOK_HAREKET")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TMP_SATIS WHERE KASA = 'KASA-1'")),
                 3);
        QCOMPARE(scalar(QStringLiteral("SELECT FIS_NO FROM TANIMLAR")).toString(), first);
        // The guard is dismissed and the hook cleared by hand. The trigger is dropped and the
        // holding lock released before the second sale is retried.
        undo.dismiss();
        Transaction::setCommitFaultForTests({});
        if (fault == QLatin1String("trigger"))
            m_db.executeImmediate(QStringLiteral("DROP TRIGGER T_DENEME"));
        if (holding.isActive())
            holding.rollback();
    }

    // The refused attempt took no number: the retry gets the one after the first sale's.
    const SaleBooking::Result two = SaleBooking::book(&m_db, kTill);
    QCOMPARE(two.receiptNo, second);
    QCOMPARE(two.lines, 3);
    // Each sale's lines exactly once under its own number; the number stored.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOK_HAREKET WHERE EVRAK_NO = '%1'")
                       .arg(first)),
             2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOK_HAREKET WHERE EVRAK_NO = '%1' "
                                  "AND MIKTAR BETWEEN 1 AND 3")
                       .arg(second)),
             3);
    // 2 + 3 movements in total: nothing was booked twice by the refused attempt.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STOK_HAREKET")), 5);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TANIMLAR")), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT FIS_NO FROM TANIMLAR")).toString(), second);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TMP_SATIS WHERE KASA = 'KASA-1'")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TMP_SATIS WHERE KASA = 'KASA-2'")), 1);
}

void TestSaleBooking::statementsAreKeptAcrossSales()
{
    // The connection's prepared statements that book a basket, as the engine
    // lists them: one, kept from sale to sale, never one more per sale.
    auto transfers = [this] {
        return count(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS "
                                    "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                                    "AND MON$SQL_TEXT STARTING WITH 'INSERT INTO STOK_HAREKET'"));
    };
    // Three sales on the same connection. The count of matching prepared statements must stay at
    // one after each sale.
    for (int sale = 0; sale < 3; ++sale) {
        addLines(2);
        QCOMPARE(SaleBooking::book(&m_db, kTill).lines, 2);
        QCOMPARE(transfers(), 1);
    }
}

QTEST_GUILESS_MAIN(TestSaleBooking)
#include "tst_salebooking.moc"
