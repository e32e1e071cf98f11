// A till whose Firebird server is stopped and started again mid-sale: the
// cashier reads a Turkish message and keeps the window, the lines already
// scanned stay, the next scan attaches again and books, and the sale is
// booked once. The till runs on a server of the test's own.
#include "tillfixture.h"

#include "database.h"
#include "datamodul.h"
#include "dataset.h"
#include "globals.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "numberedit.h"
#include "query.h"
#include "satis_onay.h"
#include "testserver.h"
#include "transaction.h"

#include <QLineEdit>
#include <QtTest>

class TestTillReconnect : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void serverStoppedMidSale();
    void serverRestartedBetweenScans();
    void completionWhileServerAway_data();
    void completionWhileServerAway();

private:
    void type(const QString &barcode);
    QVariant committed(const QString &sql) const;
    int basketLines() const;
    int movements() const;
    void expectConnectionMessage(const MessageAnswerer &messages, int count);
    void completeSale();
    void scanAndBook(const QStringList &barcodes, int lines, const QString &total);

    // Declared first: the till's connections end before its server does.
    RestartableServer m_server;
    HangWatchdog m_watchdog{[this] {
        RestartableServer::stopFromWatchdog(m_server.scriptPath(), m_server.stateFile());
    }};
    TillFixture m_till;
};

static const char kBread[] = "8690000000011"; // 5,00
static const char kMilk[] = "8690000000028";  // 3,00

void TestTillReconnect::initTestCase()
{
    m_watchdog.arm(180, "starting the private server and the till");
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    qputenv("NOLVAR_FB_SERVER", m_server.address().toLocal8Bit());
    QVERIFY(m_till.start());
    m_till.addProduct(kBread, "Ekmek 350 g", 5.00);
    m_till.addProduct(kMilk, "Süt 1 L", 3.00);
    m_watchdog.disarm();
}

void TestTillReconnect::init()
{
    // A scan or a completion takes well under a second; two minutes is a hang.
    m_watchdog.arm(120, QTest::currentTestFunction());
    m_till.reset();
}

void TestTillReconnect::cleanup()
{
    m_watchdog.disarm();
}

// As the cashier scans: F5 to the barcode field, the code, Enter.
void TestTillReconnect::type(const QString &barcode)
{
    QLineEdit *field = m_till.main()->Ed_Barkod;
    QTest::keyClick(field, Qt::Key_F5);
    QTest::keyClicks(field, barcode);
    QTest::keyClick(field, Qt::Key_Return);
}

// Read on a connection of its own, so that looking does not attach the till again.
QVariant TestTillReconnect::committed(const QString &sql) const
{
    Database fresh;
    TestDataFolder::open(fresh, Frm_DataModule->IBDatabase->databaseName());
    Transaction t(&fresh);
    Query q(&t, sql);
    return q.scalar();
}

int TestTillReconnect::basketLines() const
{
    return committed(QStringLiteral("SELECT COUNT(*) FROM TMP_SATIS")).toInt();
}

int TestTillReconnect::movements() const
{
    return committed(QStringLiteral("SELECT COUNT(*) FROM STOK_HAREKET")).toInt();
}

void TestTillReconnect::expectConnectionMessage(const MessageAnswerer &messages, int count)
{
    QCOMPARE(messages.count(), count);
    for (const ShownMessage &m : messages.shown()) {
        QCOMPARE(m.caption, QString("Hata"));
        QVERIFY2(m.text.contains("Veritabanı bağlantısı koptu"), qPrintable(m.text));
        QVERIFY2(!m.text.contains("network") && !m.text.contains("connection"),
                 qPrintable(m.text));
    }
}

// F2 on the sales screen, F2 again on the payment screen (the amount due taken).
void TestTillReconnect::completeSale()
{
    QVERIFY(m_till.withPayment(
        [](TFrm_Satis_Onay *d) { QTest::keyClick(d->Ed_Alinan, Qt::Key_F2); }));
}

// With the server back: the scans go through without a message, the basket,
// the grid and the total show all the lines, and completing the sale books
// every line under one receipt number and empties the basket.
void TestTillReconnect::scanAndBook(const QStringList &barcodes, int lines, const QString &total)
{
    TFrm_Ana_Form *main = m_till.main();
    {
        MessageAnswerer messages;
        for (const QString &barcode : barcodes)
            type(barcode);
        QCOMPARE(messages.count(), 0);
    }
    QCOMPARE(basketLines(), lines);
    QCOMPARE(main->Tbl_TmpSatis->recordCount(), lines);
    QCOMPARE(main->Ed_Toplam->text(), total + QLatin1Char(' '));

    completeSale();
    QCOMPARE(basketLines(), 0);
    QCOMPARE(movements(), lines);
    QCOMPARE(committed("SELECT COUNT(DISTINCT EVRAK_NO) FROM STOK_HAREKET").toInt(), 1);
    QCOMPARE(committed("SELECT SUM(TUTAR) FROM STOK_HAREKET").toDouble(),
             QLocale(QLocale::Turkish).toDouble(total));
    QCOMPARE(main->Tbl_TmpSatis->recordCount(), 0);
}

void TestTillReconnect::serverStoppedMidSale()
{
    TFrm_Ana_Form *main = m_till.main();
    type(kBread);
    type(kMilk);
    QCOMPARE(basketLines(), 2);

    QVERIFY2(m_server.halt(), qPrintable(m_server.error()));
    {
        MessageAnswerer messages;
        type(kBread);
        type(kBread); // a second try while the server is still away
        expectConnectionMessage(messages, 2);
    }
    // The window stays usable and still shows the sale so far.
    QVERIFY(main->isVisible());
    QVERIFY(main->Ed_Barkod->isEnabled());
    QCOMPARE(main->Tbl_TmpSatis->recordCount(), 2);
    QCOMPARE(main->Ed_Toplam->text(), QString("8,00 "));

    QVERIFY2(m_server.resume(), qPrintable(m_server.error()));
    QCOMPARE(basketLines(), 2); // nothing lost, nothing booked by the failed scans
    scanAndBook({kBread}, 3, QStringLiteral("13,00"));
}

void TestTillReconnect::serverRestartedBetweenScans()
{
    type(kBread);
    QVERIFY2(m_server.halt(), qPrintable(m_server.error()));
    QVERIFY2(m_server.resume(), qPrintable(m_server.error()));
    {
        // The first scan meets the dead connection: told, and not booked.
        MessageAnswerer messages;
        type(kMilk);
        expectConnectionMessage(messages, 1);
        QCOMPARE(basketLines(), 1);
    }
    scanAndBook({kMilk, kMilk}, 3, QStringLiteral("11,00"));
}

void TestTillReconnect::completionWhileServerAway_data()
{
    QTest::addColumn<bool>("restartOnly"); // started again before the first try
    QTest::newRow("server stopped") << false;
    QTest::newRow("server restarted") << true;
}

void TestTillReconnect::completionWhileServerAway()
{
    QFETCH(bool, restartOnly);
    TFrm_Ana_Form *main = m_till.main();
    type(kBread);
    type(kMilk);
    bool closed = false;
    QVERIFY(m_till.withPayment([&](TFrm_Satis_Onay *d) {
        QVERIFY(m_server.halt());
        if (restartOnly)
            QVERIFY(m_server.resume());
        {
            MessageAnswerer messages;
            QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
            expectConnectionMessage(messages, 1);
        }
        // Nothing was booked; the payment screen waits for another try.
        QVERIFY(d->isVisible());
        if (!restartOnly)
            QVERIFY(m_server.resume());
        QCOMPARE(basketLines(), 2);
        QCOMPARE(movements(), 0);
        MessageAnswerer messages;
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
        QCOMPARE(messages.count(), 0);
        closed = !d->isVisible();
    }));
    QVERIFY(closed);
    QCOMPARE(basketLines(), 0);
    QCOMPARE(movements(), 2);
    QCOMPARE(committed("SELECT COUNT(DISTINCT EVRAK_NO) FROM STOK_HAREKET").toInt(), 1);
    QCOMPARE(main->Tbl_TmpSatis->recordCount(), 0);
    QCOMPARE(main->Ed_Toplam->text(), QString("0,00 "));
}

QTEST_MAIN(TestTillReconnect)
#include "tst_tillreconnect.moc"
