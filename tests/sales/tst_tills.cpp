// Several tills on one shop database, and a till that survives a commit the
// engine refuses: each till's basket is its own, receipt numbers are taken
// one after the other at booking (waiting for a till that holds the number),
// tills as processes on one database, and a failed commit retried.
#include "tillfixture.h"
#include "tillrounds.h"

#include "database.h"
#include "datamodul.h"
#include "dataset.h"
#include "dberror.h"
#include "globals.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "namepairs.h"
#include "numberedit.h"
#include "query.h"
#include "salebooking.h"
#include "satis_onay.h"
#include "schema.h"
#include "transaction.h"

#include <ibase.h>

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

#include <thread>

// Each test row works on the one till fixture m_till: init resets it first, and cleanup removes
// any commit fault a row installed, so neither a basket nor a fault carries into the next row.
class TestTills : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eachTillHasItsOwnBasket_data();
    void eachTillHasItsOwnBasket();
    void receiptNumberWaitsForTheOtherTill_data();
    void receiptNumberWaitsForTheOtherTill();
    void failedCommitIsSurvived_data();
    void failedCommitIsSurvived();
    void tillsAsProcesses_data();
    void tillsAsProcesses();

private:
    void type(const QString &barcode);
    void otherTillLines(int lines, int direction);
    QVariant otherTill(const QString &aggregate) const;
    int ownLines() const;

    TillFixture m_till;
};

// The name written into KASA by otherTillLines and filtered on by otherTill, so the other till's
// rows are exactly those with this name.
static const char kOther[] = "KASA-2";

void TestTills::initTestCase()
{
    // The two products cost 5.00 and 3.00, so scanning both gives the total "8,00 " that
    // eachTillHasItsOwnBasket expects.
    QVERIFY(m_till.start());
    m_till.addProduct("8690000000011", "Ekmek 350 g", 5.00);
    m_till.addProduct("8690000000028", "Süt 1 L", 3.00);
}

void TestTills::init()
{
    // The receipt numbers the rows expect (000041 stored, 000042 taken first) depend on the state
    // reset leaves each row in.
    m_till.reset();
}

void TestTills::cleanup()
{
    // Cleanup still runs when a QCOMPARE returns early from a row, so a failed row cannot leave
    // the disk-full hook armed for the next one.
    Transaction::setCommitFaultForTests({});
}

// As the cashier scans: F5 to the barcode field, the code, Enter.
void TestTills::type(const QString &barcode)
{
    QLineEdit *field = m_till.main()->Ed_Barkod;
    QTest::keyClick(field, Qt::Key_F5);
    QTest::keyClicks(field, barcode);
    QTest::keyClick(field, Qt::Key_Return);
}

void TestTills::otherTillLines(int lines, int direction)
{
    // Each row is quantity 2 at price 7 with the given GIRIS_CIKIS, so two rows give the other
    // till 28 in SATIR_TUTAR, as eachTillHasItsOwnBasket checks.
    for (int i = 0; i < lines; ++i)
        m_till.execute(QStringLiteral("INSERT INTO TMP_SATIS (STOK_ID, TARIH, SAAT, MIKTAR, "
                                      "FIYAT, GIRIS_CIKIS, KASA) VALUES (1, CURRENT_DATE, "
                                      "CURRENT_TIME, 2, 7, %1, '%2')")
                           .arg(direction)
                           .arg(QLatin1String(kOther)));
}

QVariant TestTills::otherTill(const QString &aggregate) const
{
    // The aggregate is pasted into the SQL as text: "COUNT(*)" reads as SELECT COUNT(*) FROM
    // TMP_SATIS WHERE KASA = 'KASA-2'.
    return m_till.scalar(QStringLiteral("SELECT %1 FROM TMP_SATIS WHERE KASA = '%2'")
                             .arg(aggregate, QLatin1String(kOther)));
}

int TestTills::ownLines() const
{
    // Counts this till's basket rows in the database, so the tests can check that the grid and the
    // table agree.
    return m_till.scalar(QStringLiteral("SELECT COUNT(*) FROM TMP_SATIS WHERE KASA = '%1'")
                             .arg(Kasa_Adi))
        .toInt();
}

void TestTills::eachTillHasItsOwnBasket_data()
{
    QTest::addColumn<int>("otherDirection");
    QTest::addColumn<bool>("complete");
    // Row names show GIRIS_CIKIS 2 as a sale and 1 as a return on the other till.
    QTest::newRow("completed beside another till's sale") << 2 << true;
    QTest::newRow("completed beside another till's return") << 1 << true;
    QTest::newRow("cancelled beside another till's sale") << 2 << false;
}

void TestTills::eachTillHasItsOwnBasket()
{
    QFETCH(int, otherDirection);
    QFETCH(bool, complete);
    MessageAnswerer messages;
    // The other till's lines exist before this till scans, so the scans must neither show them nor
    // be refused because of their direction.
    otherTillLines(2, otherDirection);
    TFrm_Ana_Form *main = m_till.main();
    type("8690000000011");
    type("8690000000028");
    // No refusal for the other till's direction; only this till's lines and total.
    QCOMPARE(messages.count(), 0);
    QCOMPARE(main->Tbl_TmpSatis->recordCount(), 2);
    QCOMPARE(main->Ed_Toplam->text(), QString("8,00 "));
    QCOMPARE(ownLines(), 2);

    if (complete) {
        // F2 in Ed_Alinan completes the sale. Only this till's two lines may become movements, all
        // under receipt 000042, and the label then shows the next number, 000043.
        QVERIFY(m_till.withPayment(
            [](TFrm_Satis_Onay *d) { QTest::keyClick(d->Ed_Alinan, Qt::Key_F2); }));
        QCOMPARE(m_till.movements(), 2);
        QCOMPARE(m_till.scalar("SELECT COUNT(*) FROM STOK_HAREKET WHERE EVRAK_NO = '000042'")
                     .toInt(),
                 2);
        QCOMPARE(m_till.scalar("SELECT SUM(TUTAR) FROM STOK_HAREKET").toDouble(), 8.0);
        QCOMPARE(main->lb_fisno->text(), QString("000043"));
    } else {
        // F3 on the main window cancels the basket, and only this till's rows may go.
        QTest::keyClick(main, Qt::Key_F3);
        QCOMPARE(messages.count(), 1); // the question, answered yes
        QCOMPARE(m_till.movements(), 0);
    }
    QCOMPARE(ownLines(), 0);
    QCOMPARE(main->Tbl_TmpSatis->recordCount(), 0);
    QCOMPARE(main->Ed_Toplam->text(), QString("0,00 "));
    // The other till's basket is as it was.
    QCOMPARE(otherTill("COUNT(*)").toInt(), 2);
    QCOMPARE(otherTill("SUM(SATIR_TUTAR)").toDouble(), 28.0);
    // Both of the other till's rows were inserted with otherDirection, so the minimum still equals
    // it when neither was altered.
    QCOMPARE(otherTill("MIN(GIRIS_CIKIS)").toInt(), otherDirection);
}

void TestTills::receiptNumberWaitsForTheOtherTill_data()
{
    QTest::addColumn<bool>("otherCommits");
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("waitSeconds");
    QTest::addColumn<QString>("firstTry");  // the number taken, empty when refused
    QTest::addColumn<QString>("secondTry"); // after the other till is done
    // In the first row the other till commits 000050 within the 10 s wait, so this booking waits
    // and takes 000051. In the second row it rolls back, so the stored number gives 000042. In the
    // third row the 1 s wait ends before the 3 s hold, so nothing is taken.
    QTest::newRow("other till books meanwhile") << true << 800 << 10 << "000051" << "000052";
    QTest::newRow("other till gives up") << false << 800 << 10 << "000042" << "000043";
    QTest::newRow("held past the wait") << true << 3000 << 1 << "" << "000051";
}

void TestTills::receiptNumberWaitsForTheOtherTill()
{
    QFETCH(bool, otherCommits);
    QFETCH(int, holdMs);
    QFETCH(int, waitSeconds);
    QFETCH(QString, firstTry);
    QFETCH(QString, secondTry);
    Database *db = Frm_DataModule->IBDatabase;
    // The other till is booking: it holds the settings row with its number.
    Database other;
    TestDataFolder::open(other, db->databaseName());
    Transaction holding(&other);
    Query(&holding, QStringLiteral("UPDATE TANIMLAR SET FIS_NO = '000050'")).exec();
    std::thread release([&] {
        QThread::msleep(ulong(holdMs));
        if (otherCommits)
            holding.commit();
        else
            holding.rollback();
    });
    // If a QCOMPARE returns early, the guard joins the thread, because destroying a joinable
    // std::thread calls std::terminate.
    auto joined = qScopeGuard([&] { release.join(); });

    // Puts one line of this till in the basket (quantity 1, price 5, direction 2), so booking has
    // something to book.
    auto ownSale = [this] {
        m_till.execute(QStringLiteral("INSERT INTO TMP_SATIS (STOK_ID, MIKTAR, FIYAT, "
                                      "GIRIS_CIKIS, KASA) VALUES (1, 1, 5, 2, '%1')")
                           .arg(Kasa_Adi));
    };
    ownSale();
    QString taken;
    try {
        taken = SaleBooking::book(db, Kasa_Adi, waitSeconds).receiptNo;
    } catch (const DbError &e) {
        // Only a lock conflict counts as a refusal, which leaves taken empty to match the "" row.
        // Any other engine error fails the row.
        QVERIFY2(e.isLockConflict(), qPrintable(e.message()));
    }
    QCOMPARE(taken, firstTry);
    // A refused booking books nothing and leaves the line in the basket. A taken number books one
    // movement and empties the basket.
    QCOMPARE(m_till.movements(), firstTry.isEmpty() ? 0 : 1);
    QCOMPARE(ownLines(), firstTry.isEmpty() ? 1 : 0);
    // The guard is dismissed and the thread joined by hand, so the second booking runs only after
    // the other till has finished, and join is not called twice.
    joined.dismiss();
    release.join();

    // After a refusal the first line is still waiting, so a new line is added only when the first
    // booking succeeded.
    if (!firstTry.isEmpty())
        ownSale();
    QCOMPARE(SaleBooking::book(db, Kasa_Adi, waitSeconds).receiptNo, secondTry);
    QCOMPARE(m_till.storedReceiptNo(), secondTry);
    // Each booking here holds one line, so as many distinct EVRAK_NO as movements means no receipt
    // number was used twice.
    QCOMPARE(m_till.scalar("SELECT COUNT(DISTINCT EVRAK_NO) FROM STOK_HAREKET").toInt(),
             m_till.movements());
}

void TestTills::failedCommitIsSurvived_data()
{
    QTest::addColumn<bool>("whileScanning");
    // Scanning triggers retaining commits and completion triggers the other kind; the hook below
    // fails only the kind this row names.
    QTest::newRow("while scanning") << true;
    QTest::newRow("at completion") << false;
}

void TestTills::failedCommitIsSurvived()
{
    QFETCH(bool, whileScanning);
    MessageAnswerer messages;
    TFrm_Ana_Form *main = m_till.main();
    // The disk is full: the engine refuses the commit it is asked for.
    bool diskFull = false;
    Transaction::setCommitFaultForTests([&](bool retaining) {
        // The hook sees every commit, but it throws only while diskFull is set and only for the
        // commit kind under test.
        if (diskFull && retaining == whileScanning)
            throw DbError::fromEngine(QStringLiteral("I/O error during \"write\" operation"),
                                      {isc_io_error, isc_io_write_err}, -902);
    });
    // At completion there must already be a line to pay for, so one product is scanned before the
    // disk fills.
    if (!whileScanning)
        type("8690000000028");
    diskFull = true;
    if (whileScanning) {
        type("8690000000011");
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().text.contains("disk dolu"), qPrintable(messages.last().text));
        // The basket shows what the database holds.
        QCOMPARE(ownLines(), 0);
        QCOMPARE(main->Tbl_TmpSatis->recordCount(), 0);
        QCOMPARE(main->Ed_Toplam->text(), QString("0,00 "));
        diskFull = false;
        // Once space is free the same scan goes through without a further message, and the basket
        // holds one line.
        type("8690000000011");
        QCOMPARE(messages.count(), 1);
        QCOMPARE(ownLines(), 1);
        QCOMPARE(main->Tbl_TmpSatis->recordCount(), 1);
        // The payment part below applies only to the completion row.
        return;
    }
    QVERIFY(m_till.withPayment([&](TFrm_Satis_Onay *d) {
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().text.contains("disk dolu"), qPrintable(messages.last().text));
        QVERIFY(d->isVisible());
        QCOMPARE(m_till.movements(), 0);
        QCOMPARE(ownLines(), 1);
        // The failed completion leaves the stored number at 000041, so the retry still books as
        // 000042.
        QCOMPARE(m_till.storedReceiptNo(), QString("000041"));
        // Space is made: the same key books the sale, once.
        diskFull = false;
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
        QVERIFY(!d->isVisible());
    }));
    // The successful retry adds no message, and the sale is booked once under 000042, with 000043
    // shown next.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(m_till.movements(), 1);
    QCOMPARE(ownLines(), 0);
    QCOMPARE(m_till.storedReceiptNo(), QString("000042"));
    QCOMPARE(main->lb_fisno->text(), QString("000043"));
}

void TestTills::tillsAsProcesses_data()
{
    QTest::addColumn<int>("earlierVersion"); // 0: the current one
    QTest::addColumn<int>("sales");
    QTest::newRow("first login at the same moment") << 0 << 1;
    // Version 1 also lacks the KASA column and SEMA_SURUM. Version 3 keeps SEMA_SURUM, set to 3.
    // Both lack STOK_PARCA.
    QTest::newRow("first login on an earlier database") << 1 << 1;
    QTest::newRow("first login on a database without name pairs") << 3 << 1;
    QTest::newRow("selling side by side") << 0 << 15;
}

void TestTills::tillsAsProcesses()
{
    QFETCH(int, earlierVersion);
    QFETCH(int, sales);
    // Without a server the test is skipped.
    if (!TestDataFolder::usesServer())
        QSKIP("two processes share a shop database only through a Firebird server");
    TestDataFolder folder;
    const QString path = folder.createShopDatabase(QStringLiteral("IKI"));
    Database db;
    TestDataFolder::open(db, path);
    if (earlierVersion != 0) {
        // Laid before the products' name pairs, and version 1 before the till
        // column too.
        db.executeImmediate(QStringLiteral("DROP TRIGGER STOK_PARCA_AIUD"));
        db.executeImmediate(QStringLiteral("DROP PROCEDURE STOK_PARCA_YAZ"));
        db.executeImmediate(QStringLiteral("DROP TABLE STOK_PARCA"));
        if (earlierVersion == 1) {
            db.executeImmediate(QStringLiteral("DROP INDEX IX_TMP_SATIS_KASA"));
            db.executeImmediate(QStringLiteral("ALTER TABLE TMP_SATIS DROP KASA"));
            db.executeImmediate(QStringLiteral("DROP TABLE SEMA_SURUM"));
        } else {
            db.executeImmediate(QStringLiteral("UPDATE SEMA_SURUM SET SURUM = 3"));
        }
        // 300 named products give the two tills' upgrades many name pairs to write at once;
        // namePairFaults checks them at the end.
        db.executeImmediate(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 300) DO BEGIN "
            "INSERT INTO STOK (ID, STOK_ADI) VALUES (:I, 'Işıklı Ürün ' || :I); "
            "I = I + 1; END END"));
    }
    // Closed before the tills start and reopened after they finish, so the checks read what both
    // processes left.
    db.close();
    const int lines = 3;
    QList<QProcess *> tills;
    // Both drivers get the same folder and database, their own till name, and the lines and sales
    // counts.
    for (const char *name : {"KASA-1", "KASA-2"}) {
        auto *p = new QProcess(this);
        p->setProgram(QStringLiteral(NOLVAR_TILL_DRIVER));
        p->setArguments({folder.folder(), QStringLiteral("IKI"), QString::fromLatin1(name),
                         QString::number(lines), QString::number(sales)});
        tills << p;
    }
    // Both are started before either is waited on, so they run side by side.
    for (QProcess *p : tills)
        p->start();
    QString reported;
    for (QProcess *p : tills) {
        // Each process has up to 180 s. A non-zero exit code fails the row with its stderr, and
        // stdout is collected for checkReported.
        QVERIFY(p->waitForFinished(180000));
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        reported += QString::fromUtf8(p->readAllStandardOutput());
        delete p;
    }
    TestDataFolder::open(db, path);
    QCOMPARE(Schema::shopVersion(db), Schema::kShopVersion);
    const TillRounds::State s = TillRounds::check(db, lines);
    QVERIFY2(s.faults.isEmpty(), qPrintable(s.faults.join('\n')));
    const QStringList missing = TillRounds::checkReported(db, reported);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    // Two tills each book sales receipts of lines lines: with 15 sales that is 30 receipts and 90
    // booked lines, with nothing left waiting.
    QCOMPARE(s.receipts, 2 * sales);
    QCOMPARE(s.bookedLines, 2 * sales * lines);
    QCOMPARE(s.waitingLines, 0);
    // Each product has its name pairs once, however the two upgrades met.
    const QStringList pairFaults = namePairFaults(&db);
    QVERIFY2(pairFaults.isEmpty(), qPrintable(pairFaults.join('\n')));
}

QTEST_MAIN(TestTills)
#include "tst_tills.moc"
