// The rate dialog: typed rates, "Kur Al" against a local HTTP server laid
// out like the central bank's page, pages without markers or with a changed
// layout, servers that fail or never answer, and the payment screen's
// currency totals after storing.
#include "tillfixture.h"

#include "Kur.h"
#include "datamodul.h"
#include "dataset.h"
#include "globals.h"
#include "inifile.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "numberedit.h"
#include "ratesource.h"
#include "satis_onay.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Answers every request with one fixed reply, or never answers at all.
class PageServer : public QTcpServer
{
public:
    QByteArray reply;      // the whole HTTP answer
    bool silent = false;   // accept and then say nothing
    int requests = 0;
    QByteArray lastRequest;

    PageServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    lastRequest += s->readAll();
                    if (!lastRequest.contains("\r\n\r\n"))
                        return;
                    ++requests;
                    if (silent)
                        return;
                    s->write(reply);
                    s->disconnectFromHost();
                });
            }
        });
    }
    void answer(int status, const QByteArray &body)
    {
        silent = false;
        reply = "HTTP/1.1 " + QByteArray::number(status)
            + (status == 200 ? " OK" : " Internal Server Error")
            + "\r\nContent-Type: text/html; charset=iso-8859-9\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
};

QByteArray bankPage()
{
    return "<html><head><title>T.C. Merkez Bankas\xfd Kurlar</title></head><body><pre>\r\n"
           "            T.C. MERKEZ BANKASI  G\xd6STERGE N\xddTEL\xdd\xd0\xddNDEK\xdd KURLAR\r\n"
           "        D\xd6V\xddZ C\xddNS\xdd            D\xd6V\xddZ ALI\xde   D\xd6V\xddZ SATI\xde"
           "  EFEKT\xdd" "F ALI\xde\r\n"
           "USD     1 ABD DOLARI          1.4937       1.4962       1.4927       1.5032\r\n"
           "AUD     1 AVUSTRALYA DOLARI   1.2011       1.2089       1.1950       1.2200\r\n"
           "EUR     1 EURO                1.8811       1.8903       1.8790       1.8950\r\n"
           "</pre></body></html>\r\n";
}

} // namespace

class TestRates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fetchShowsTheRatesUntilStored();
    void fetchThenCancelKeepsTheStoredRates();
    void fetchFailures_data();
    void fetchFailures();
    void typedRateUpdatesThePaymentScreen();
    void fromTheMainWindow();
    void emptyRateTableGetsItsRow();

private:
    void setStoredRates(double usd, double euro);
    double stored(const QString &column) const;
    TFrm_Kur *openFromMain();
    void closeDialog(TFrm_Kur *d);

    TillFixture m_till;
    PageServer m_server;
};

void TestRates::initTestCase()
{
    QVERIFY(m_server.isListening());
    QVERIFY(m_till.start());
    m_till.addProduct("200100", "Çay 1 kg", 100.0);
    QVERIFY(IniFile::write(RateSource::iniPath(), "Kur", "Sunucu", m_server.address()));
    RateSource::setTimeoutMs(1500);
}

void TestRates::init()
{
    MessageAnswerer quiet;
    m_till.reset();
    setStoredRates(1.25, 1.75);
    m_server.answer(200, bankPage());
    m_server.lastRequest.clear();
}

void TestRates::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (Frm_Kur)
        delete Frm_Kur;
}

void TestRates::setStoredRates(double usd, double euro)
{
    Frm_DataModule->Tr_Edit1->commitRetaining();
    m_till.execute(QString("DELETE FROM KUR"));
    m_till.execute(QString("INSERT INTO KUR (ID, USD, EURO) VALUES (1, %1, %2)")
                       .arg(usd, 0, 'f', 6)
                       .arg(euro, 0, 'f', 6));
    Frm_DataModule->Tbl_Kur->close();
    Frm_DataModule->Tbl_Kur->open();
}

double TestRates::stored(const QString &column) const
{
    return m_till.scalar("SELECT " + column + " FROM KUR").toDouble();
}

TFrm_Kur *TestRates::openFromMain()
{
    m_till.main()->runCommand("Günlük Kur Girişi");
    return Frm_Kur;
}

void TestRates::closeDialog(TFrm_Kur *d)
{
    QVERIFY(!d->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Frm_Kur);
    QCOMPARE(Kur_Cagiran, 0);
}

void TestRates::fetchShowsTheRatesUntilStored()
{
    MessageAnswerer messages;
    TFrm_Kur *d = openFromMain();
    QVERIFY(d);
    QCOMPARE(Kur_Cagiran, 1);
    QVERIFY(d->isVisible());
    QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(d->edusd->text(), QString("1,250000"));
    d->btnKurAl->click();
    QCOMPARE(messages.count(), 0);
    QCOMPARE(m_server.requests > 0, true);
    QVERIFY(m_server.lastRequest.startsWith("GET /kurlar/today.html HTTP/1.1"));
    QCOMPARE(d->edusd->text(), QString("1,496200"));
    QCOMPARE(d->edeuro->text(), QString("1,890300"));
    // Fetched but not stored yet.
    QCOMPARE(stored("USD"), 1.25);
    QTest::keyClick(d->edusd, Qt::Key_F2);
    closeDialog(d);
    QCOMPARE(stored("USD"), 1.4962);
    QCOMPARE(stored("EURO"), 1.8903);
}

void TestRates::fetchThenCancelKeepsTheStoredRates()
{
    MessageAnswerer messages;
    TFrm_Kur *d = openFromMain();
    d->btnKurAl->click();
    QCOMPARE(d->edusd->text(), QString("1,496200"));
    QTest::keyClick(d->edeuro, Qt::Key_F3);
    closeDialog(d);
    QCOMPARE(stored("USD"), 1.25);
    QCOMPARE(Frm_DataModule->Tbl_Kur->value("USD").toDouble(), 1.25);
    // A later save on the same transaction does not store them either.
    Frm_DataModule->Tr_Edit1->commitRetaining();
    QCOMPARE(stored("USD"), 1.25);
}

void TestRates::fetchFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("message");
    QTest::newRow("page without markers")
        << 200 << QByteArray("<html><body>Bak\xfdm \xe7" "al\xfd\xfemas\xfd</body></html>")
        << false << "bulunamadı";
    QTest::newRow("layout changed")
        << 200
        << QByteArray("1 ABD DOLARI  Alis 1.4937 Satis 1.4962\r\n1 EURO 1.8811 1.8903 1.8790\r\n")
        << false << "geçerli bir kur değeri değil";
    QTest::newRow("server error") << 500 << QByteArray("oops") << false << "HTTP 500";
    QTest::newRow("never answers") << 200 << QByteArray() << true << "zaman aşımı";
}

void TestRates::fetchFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, silent);
    QFETCH(QString, message);
    MessageAnswerer messages;
    m_server.answer(status, body);
    m_server.silent = silent;
    TFrm_Kur *d = openFromMain();
    QElapsedTimer clock;
    clock.start();
    d->btnKurAl->click();
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(messages.count(), 1);
    QVERIFY2(messages.last().text.contains(message), qPrintable(messages.last().text));
    // Nothing changed: not the fields, not the row, not the table.
    QCOMPARE(d->edusd->text(), QString("1,250000"));
    QCOMPARE(d->edeuro->text(), QString("1,750000"));
    QVERIFY(!Frm_DataModule->Tbl_Kur->isEditing());
    QCOMPARE(Frm_DataModule->Tbl_Kur->value("USD").toDouble(), 1.25);
    QVERIFY(d->isVisible());
    QTest::keyClick(d->edusd, Qt::Key_F2);
    closeDialog(d);
    QCOMPARE(stored("USD"), 1.25);
    QCOMPARE(stored("EURO"), 1.75);
}

void TestRates::typedRateUpdatesThePaymentScreen()
{
    MessageAnswerer messages;
    m_till.scan("200100"); // 100,00 to pay
    QVERIFY(m_till.withPayment([&](TFrm_Satis_Onay *payment) {
        QCOMPARE(payment->ed_usd->text(), QString("80,00 $"));
        payment->btnKur->click();
        TFrm_Kur *d = Frm_Kur;
        QVERIFY(d);
        QCOMPARE(Kur_Cagiran, 2);
        d->edusd->selectAll();
        QTest::keyClicks(d->edusd, "1,5");
        QTest::keyClick(d->edusd, Qt::Key_F2);
        QCOMPARE(payment->ed_usd->text(), QString("66,67 $"));
        QCOMPARE(payment->ed_euro->text(), QString("57,14 €"));
        closeDialog(d);
    }));
    QCOMPARE(stored("USD"), 1.5);
    QCOMPARE(m_till.basketLines(), 1);
}

void TestRates::fromTheMainWindow()
{
    MessageAnswerer messages;
    TFrm_Kur *d = openFromMain();
    QVERIFY(d->edusd->hasFocus() || !d->isActiveWindow());
    d->edeuro->selectAll();
    QTest::keyClicks(d->edeuro, "2,5");
    QTest::keyClick(d->edeuro, Qt::Key_F2);
    closeDialog(d);
    QCOMPARE(stored("EURO"), 2.5);
    m_till.scan("200100");
    QVERIFY(m_till.withPayment([](TFrm_Satis_Onay *payment) {
        QCOMPARE(payment->ed_euro->text(), QString("40,00 €"));
    }));
}

void TestRates::emptyRateTableGetsItsRow()
{
    MessageAnswerer messages;
    Frm_DataModule->Tr_Edit1->commitRetaining();
    m_till.execute("DELETE FROM KUR");
    Frm_DataModule->Tbl_Kur->fullRefresh();
    TFrm_Kur *d = openFromMain();
    QVERIFY(d->edusd->text().isEmpty());
    QTest::keyClicks(d->edusd, "32,123456");
    QTest::keyClick(d->edusd, Qt::Key_F2);
    closeDialog(d);
    QCOMPARE(m_till.scalar("SELECT COUNT(*) FROM KUR").toInt(), 1);
    QCOMPARE(stored("USD"), 32.123456);
    QCOMPARE(messages.count(), 0);
}

QTEST_MAIN(TestRates)
#include "tst_rates.moc"
