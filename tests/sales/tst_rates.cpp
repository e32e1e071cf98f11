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

// Answers each path with the reply set for it, every other path with the
// default reply; or never answers; or sends a page without end.
class PageServer : public QTcpServer
{
public:
    QByteArray reply;                      // the whole default HTTP answer
    QHash<QByteArray, QByteArray> byPath;  // whole answers for single paths
    QByteArray endlessPath;                // this path streams without end
    bool silent = false;                   // accept and then say nothing
    // Counts requests whose headers arrived in full, silent ones included. clear() does not reset
    // it.
    int requests = 0;
    QList<QByteArray> paths;               // requested paths, in order

    PageServer()
    {
        // Port 0 lets the system pick a free port, which address() reads back. Each accepted
        // socket is served whenever data arrives on it.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
            }
        });
    }
    // Gathers bytes per socket in m_pending until the blank line that ends the headers, since a
    // request may arrive over several reads. Only then is the request counted and recorded.
    // Request bodies are never read.
    void serve(QTcpSocket *s)
    {
        QByteArray &request = m_pending[s];
        request += s->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        ++requests;
        // The path is the second space-separated word of the request line. For example, "GET
        // /kurlar/today.xml HTTP/1.1" gives "/kurlar/today.xml".
        const QByteArray path = request.split(' ').value(1);
        request.clear();
        paths << path;
        if (silent)
            return;
        // Sends headers without Content-Length, then refills whenever less than 64 KB is still
        // queued. The answer never ends, so only the client's size limit can stop it.
        if (path == endlessPath) {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n");
            connect(s, &QTcpSocket::bytesWritten, s, [s] {
                if (s->bytesToWrite() < 64 * 1024)
                    s->write(endlessChunk());
            });
            s->write(endlessChunk());
            return;
        }
        // Other paths get their canned answer, or the default one. disconnectFromHost closes the
        // socket once the queued bytes are written.
        s->write(byPath.value(path, reply));
        s->disconnectFromHost();
    }
    // 256 copies of an unclosed currency fragment. The stream never forms a complete document.
    static QByteArray endlessChunk()
    {
        return QByteArray("<Currency CurrencyCode=\"USD\"><ForexSelling>1.5</ForexSelling>")
            .repeated(256);
    }
    // A full HTTP/1.1 answer whose Content-Length is the body's size, with Connection: close. Only
    // 200 and 404 get their own reason phrase; any other status is labelled Internal Server Error.
    static QByteArray answerOf(int status, const QByteArray &body,
                               const QByteArray &type = "text/html; charset=iso-8859-9")
    {
        return "HTTP/1.1 " + QByteArray::number(status)
            + (status == 200 ? " OK" : status == 404 ? " Not Found" : " Internal Server Error")
            + "\r\nContent-Type: " + type + "\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    // Clears silent as well. fetchFailures therefore sets silent after calling answer, not before.
    void answer(int status, const QByteArray &body)
    {
        silent = false;
        reply = answerOf(status, body);
    }
    void answerAt(const QByteArray &path, int status, const QByteArray &body)
    {
        byPath.insert(path, answerOf(status, body, "text/xml; charset=UTF-8"));
    }
    // Leaves reply as it is; init sets a new default right after calling this.
    void clear()
    {
        byPath.clear();
        endlessPath.clear();
        paths.clear();
        silent = false;
    }
    // initTestCase stores this address as the rate server in RateSource's settings.
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

private:
    // Partial requests per socket, cleared once a whole request has been served.
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// The daily bulletin as the central bank publishes it, cut to three currencies.
QByteArray bulletin(const QByteArray &usdSelling = "34.9824",
                    const QByteArray &eurSelling = "36.7715")
{
    // Expected rates are the ForexSelling values: the defaults give 34,982400 and 36,771500. The
    // JPY entry in between, with its unit of 100, is never picked up.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<?xml-stylesheet type=\"text/xsl\" href=\"isokur.xsl\"?>\r\n"
           "<Tarih_Date Tarih=\"11.12.2026\" Date=\"12/11/2026\"  Bulten_No=\"2026/235\" >\r\n"
           "\t<Currency CrossOrder=\"0\" Kod=\"USD\" CurrencyCode=\"USD\">\r\n"
           "\t\t\t<Unit>1</Unit>\r\n\t\t\t<Isim>ABD DOLARI</Isim>\r\n"
           "\t\t\t<CurrencyName>US DOLLAR</CurrencyName>\r\n"
           "\t\t\t<ForexBuying>34.9195</ForexBuying>\r\n"
           "\t\t\t<ForexSelling>" + usdSelling + "</ForexSelling>\r\n"
           "\t\t\t<BanknoteBuying>34.8951</BanknoteBuying>\r\n"
           "\t\t\t<BanknoteSelling>35.0349</BanknoteSelling>\r\n"
           "\t\t\t<CrossRateUSD/>\r\n\t\t\t<CrossRateOther/>\r\n\t</Currency>\r\n"
           "\t<Currency CrossOrder=\"2\" Kod=\"JPY\" CurrencyCode=\"JPY\">\r\n"
           "\t\t\t<Unit>100</Unit>\r\n\t\t\t<Isim>JAPON YENİ</Isim>\r\n"
           "\t\t\t<ForexBuying>22.7654</ForexBuying>\r\n"
           "\t\t\t<ForexSelling>22.9162</ForexSelling>\r\n\t</Currency>\r\n"
           "\t<Currency CrossOrder=\"9\" Kod=\"EUR\" CurrencyCode=\"EUR\">\r\n"
           "\t\t\t<Unit>1</Unit>\r\n\t\t\t<Isim>EURO</Isim>\r\n"
           "\t\t\t<CurrencyName>EURO</CurrencyName>\r\n"
           "\t\t\t<ForexBuying>36.7053</ForexBuying>\r\n"
           "\t\t\t<ForexSelling>" + eurSelling + "</ForexSelling>\r\n"
           "\t\t\t<BanknoteBuying>36.6796</BanknoteBuying>\r\n"
           "\t\t\t<BanknoteSelling>36.8267</BanknoteSelling>\r\n"
           "\t\t\t<CrossRateUSD>1.0512</CrossRateUSD>\r\n"
           "\t\t\t<CrossRateOther/>\r\n\t</Currency>\r\n"
           "</Tarih_Date>\r\n";
}

// The plain-text page. Tests expect the second number on the USD and EUR rows (1,4962 and 1,8903);
// the AUD row is never picked up. Its bytes go out under the iso-8859-9 charset that answerOf
// declares by default.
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

// Formats a stored double as the dialog shows it: 34.9824 becomes "34,982400". This lets stored
// values be compared with the expected field texts.
QString sixDecimalsText(double v)
{
    return QLocale(QLocale::Turkish).toString(v, 'f', 6);
}

} // namespace

// The cases share one till and one page server. init stores 1,25 and 1,75 and sets bankPage as the
// default answer with a 404 at the bulletin's path. A default fetch therefore requests today.xml,
// then today.html.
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
    void bulletinReadFirst_data();
    void bulletinReadFirst();
    void endlessAnswerIsCut();
    void refusedRates_data();
    void refusedRates();
    void largeMoveAsks_data();
    void largeMoveAsks();

private:
    void setStoredRates(double usd, double euro);
    double stored(const QString &column) const;
    TFrm_Kur *openFromMain();
    void closeDialog(TFrm_Kur *d);

    TillFixture m_till;
    PageServer m_server;
};

// The server must already be listening: it is a member, so it was constructed before this runs.
void TestRates::initTestCase()
{
    QVERIFY(m_server.isListening());
    QVERIFY(m_till.start());
    m_till.addProduct("200100", "Çay 1 kg", 100.0);
    QVERIFY(IniFile::write(RateSource::iniPath(), "Kur", "Sunucu", m_server.address()));
    // The 1500 ms wait lets the "never answers" row finish quickly. endlessAnswerIsCut raises it
    // for its own fetch.
    RateSource::setTimeoutMs(1500);
}

void TestRates::init()
{
    // Answers any message that resetting the till raises.
    MessageAnswerer quiet;
    m_till.reset();
    setStoredRates(1.25, 1.75);
    m_server.clear();
    m_server.answer(200, bankPage());
    // A server of the older kind: the bulletin is not there.
    m_server.answerAt("/kurlar/today.xml", 404, "yok");
}

// Runs deferred deletions first, so a dialog closed with deleteLater is gone and Frm_Kur is
// cleared. Any dialog still left is deleted, so the next case opens a fresh one.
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

// Reads the single KUR row with SQL through the fixture rather than from Tbl_Kur.
double TestRates::stored(const QString &column) const
{
    return m_till.scalar("SELECT " + column + " FROM KUR").toDouble();
}

// Opens the dialog the way a user does and returns the global pointer, which is null if the
// command did not open it.
TFrm_Kur *TestRates::openFromMain()
{
    m_till.main()->runCommand("Günlük Kur Girişi");
    return Frm_Kur;
}

// Expects the dialog already hidden by F2 or F3. It then runs deferred deletions and checks that
// the global pointer is cleared and Kur_Cagiran is back to 0. The opener is 1 for the main window
// and 2 for the payment screen.
void TestRates::closeDialog(TFrm_Kur *d)
{
    QVERIFY(!d->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Frm_Kur);
    QCOMPARE(Kur_Cagiran, 0);
}

// A fetch fills the fields but stores nothing until F2. 1,4962 is within half of the stored 1,25
// (at most 1,875), so F2 asks no confirmation.
void TestRates::fetchShowsTheRatesUntilStored()
{
    MessageAnswerer messages;
    TFrm_Kur *d = openFromMain();
    QVERIFY(d);
    QCOMPARE(Kur_Cagiran, 1);
    QVERIFY(d->isVisible());
    // The dialog stays above other windows.
    QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(d->edusd->text(), QString("1,250000"));
    d->btnKurAl->click();
    QCOMPARE(messages.count(), 0);
    QCOMPARE(m_server.paths,
             QList<QByteArray>({"/kurlar/today.xml", "/kurlar/today.html"}));
    // With the bulletin at 404, the values come from the plain-text page's selling column.
    QCOMPARE(d->edusd->text(), QString("1,496200"));
    QCOMPARE(d->edeuro->text(), QString("1,890300"));
    // Fetched but not stored yet.
    QCOMPARE(stored("USD"), 1.25);
    QTest::keyClick(d->edusd, Qt::Key_F2);
    closeDialog(d);
    QCOMPARE(stored("USD"), 1.4962);
    QCOMPARE(stored("EURO"), 1.8903);
}

// F3 drops the fetched values.
void TestRates::fetchThenCancelKeepsTheStoredRates()
{
    MessageAnswerer messages;
    TFrm_Kur *d = openFromMain();
    d->btnKurAl->click();
    QCOMPARE(d->edusd->text(), QString("1,496200"));
    QTest::keyClick(d->edeuro, Qt::Key_F3);
    closeDialog(d);
    QCOMPARE(stored("USD"), 1.25);
    // Tbl_Kur still holds 1,25. The commit that follows stores nothing, so the fetch left no
    // pending edit in the table.
    QCOMPARE(Frm_DataModule->Tbl_Kur->value("USD").toDouble(), 1.25);
    // A later save on the same transaction does not store them either.
    Frm_DataModule->Tr_Edit1->commitRetaining();
    QCOMPARE(stored("USD"), 1.25);
}

// Each row sets the default answer, which serves the plain-text page, since the bulletin stays at
// 404. It also gives whether the server stays silent and a fragment of the expected message.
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
    // The server accepts and never answers, so the fetch ends on the 1500 ms timeout.
    QTest::newRow("never answers") << 200 << QByteArray() << true << "zaman aşımı";
}

// After any failure, the fields, Tbl_Kur and the stored row are unchanged, and the dialog stays
// open. F2 then stores the same 1,25 and 1,75.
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
    // Even a server that never answers must not hold the fetch for 10 s.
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
        // 100,00 / 1,25 = 80,00 $.
        QCOMPARE(payment->ed_usd->text(), QString("80,00 $"));
        payment->btnKur->click();
        TFrm_Kur *d = Frm_Kur;
        QVERIFY(d);
        // Opened from the payment screen, the opener is 2, not 1.
        QCOMPARE(Kur_Cagiran, 2);
        d->edusd->selectAll();
        QTest::keyClicks(d->edusd, "1,5");
        QTest::keyClick(d->edusd, Qt::Key_F2);
        // After F2 the payment screen recomputes at once: 100 / 1,5 = 66,67 $, and 100 / 1,75 =
        // 57,14 € with the unchanged euro rate. 1,5 is within half of 1,25, so nothing is asked.
        QCOMPARE(payment->ed_usd->text(), QString("66,67 $"));
        QCOMPARE(payment->ed_euro->text(), QString("57,14 €"));
        closeDialog(d);
    }));
    QCOMPARE(stored("USD"), 1.5);
    QCOMPARE(m_till.basketLines(), 1);
}

// 2,5 is within half of the stored 1,75 (at most 2,625), so F2 stores without asking. A later
// payment then shows 100 / 2,5 = 40,00 €.
void TestRates::fromTheMainWindow()
{
    MessageAnswerer messages;
    TFrm_Kur *d = openFromMain();
    // On opening, focus is on the dollar field. The check is skipped when the dialog is not the
    // active window.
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
    // Refreshes Tbl_Kur so the dialog opens on the now empty table.
    Frm_DataModule->Tbl_Kur->fullRefresh();
    TFrm_Kur *d = openFromMain();
    QVERIFY(d->edusd->text().isEmpty());
    QTest::keyClicks(d->edusd, "32,123456");
    QTest::keyClick(d->edusd, Qt::Key_F2);
    closeDialog(d);
    // F2 inserts exactly one row and keeps all six typed decimals. No message is raised.
    QCOMPARE(m_till.scalar("SELECT COUNT(*) FROM KUR").toInt(), 1);
    QCOMPARE(stored("USD"), 32.123456);
    QCOMPARE(messages.count(), 0);
}

// The requests column is 1 when the bulletin at today.xml is used, and 2 when the plain-text page
// must be fetched as well.
void TestRates::bulletinReadFirst_data()
{
    QTest::addColumn<int>("xmlStatus");
    QTest::addColumn<QByteArray>("xmlBody");
    QTest::addColumn<QString>("usd");
    QTest::addColumn<QString>("euro");
    QTest::addColumn<int>("requests");
    QTest::newRow("bulletin") << 200 << bulletin() << "34,982400" << "36,771500" << 1;
    QTest::newRow("bulletin with more decimals")
        << 200 << bulletin("35.1", "36.123456") << "35,100000" << "36,123456" << 1;
    // Something else at the bulletin's address: the older page is read.
    QTest::newRow("html at the bulletin's address")
        << 200 << bankPage() << "1,496200" << "1,890300" << 2;
    // A 404 at the bulletin's path falls back to the plain-text page without a message.
    QTest::newRow("no bulletin") << 404 << QByteArray("yok") << "1,496200" << "1,890300" << 2;
}

void TestRates::bulletinReadFirst()
{
    QFETCH(int, xmlStatus);
    QFETCH(QByteArray, xmlBody);
    QFETCH(QString, usd);
    QFETCH(QString, euro);
    QFETCH(int, requests);
    MessageAnswerer messages;
    m_server.answerAt("/kurlar/today.xml", xmlStatus, xmlBody);
    TFrm_Kur *d = openFromMain();
    d->btnKurAl->click();
    QCOMPARE(messages.count(), 0);
    QCOMPARE(m_server.paths.size(), requests);
    QCOMPARE(m_server.paths.first(), QByteArray("/kurlar/today.xml"));
    QCOMPARE(d->edusd->text(), usd);
    QCOMPARE(d->edeuro->text(), euro);
    // The bulletin's rates are far from the stored 1,25: stored once confirmed.
    messages.queueYes();
    // The queued Yes answers the large-move question: 34,98 is far more than half above 1,25. In
    // the plain-text rows the move stays within half and no question is asked.
    QTest::keyClick(d->edusd, Qt::Key_F2);
    closeDialog(d);
    QCOMPARE(sixDecimalsText(stored("USD")), usd);
    QCOMPARE(sixDecimalsText(stored("EURO")), euro);
}

void TestRates::endlessAnswerIsCut()
{
    MessageAnswerer messages;
    m_server.endlessPath = "/kurlar/today.xml";
    // A 20 s wait makes sure the size limit, not the timeout, ends the fetch.
    RateSource::setTimeoutMs(20000);
    TFrm_Kur *d = openFromMain();
    d->btnKurAl->click();
    // Restores the short wait for the cases that follow.
    RateSource::setTimeoutMs(1500);
    // One message, about the 1024 KB limit.
    QCOMPARE(messages.count(), 1);
    QVERIFY2(messages.last().text.contains("1024 KB sınırından büyük"),
             qPrintable(messages.last().text));
    // Not a missing bulletin: the older page is not tried.
    QCOMPARE(m_server.paths, QList<QByteArray>({"/kurlar/today.xml"}));
    QCOMPARE(d->edusd->text(), QString("1,250000"));
    QVERIFY(!Frm_DataModule->Tbl_Kur->isEditing());
    QTest::keyClick(d->edusd, Qt::Key_F3);
    closeDialog(d);
}

// A non-empty bulletin means the rate is fetched; an empty one means the typed dollar rate is used
// instead.
void TestRates::refusedRates_data()
{
    QTest::addColumn<QByteArray>("xml");   // fetched bulletin, or
    QTest::addColumn<QString>("typed");    // dollar rate typed
    QTest::addColumn<QString>("message");
    // Zero as the fetched dollar rate.
    QTest::newRow("fetched zero") << bulletin("0.0000") << QString() << "geçerli değil";
    QTest::newRow("fetched negative") << bulletin("34.9", "-1") << QString() << "geçerli değil";
    // An empty ForexSelling for the dollar gives a separate "not a number" message.
    QTest::newRow("fetched empty") << bulletin("") << QString() << "geçerli bir sayı değil";
    QTest::newRow("typed zero") << QByteArray() << "0" << "USD kuru sıfırdan büyük olmalıdır";
    QTest::newRow("typed negative") << QByteArray() << "-1,2"
                                    << "USD kuru sıfırdan büyük olmalıdır";
}

void TestRates::refusedRates()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    MessageAnswerer messages;
    TFrm_Kur *d = openFromMain();
    // A refused fetch leaves the field at the stored 1,25 and Tbl_Kur not in edit.
    if (!xml.isEmpty()) {
        m_server.answerAt("/kurlar/today.xml", 200, xml);
        d->btnKurAl->click();
        QCOMPARE(d->edusd->text(), QString("1,250000"));
        QVERIFY(!Frm_DataModule->Tbl_Kur->isEditing());
    } else {
        // Select-all first, so the typed figure replaces the stored one.
        d->edusd->selectAll();
        QTest::keyClicks(d->edusd, typed);
        QTest::keyClick(d->edusd, Qt::Key_F2);
        // Refused: the dialog stays open with the figure to mend.
        QVERIFY(d->isVisible());
        QVERIFY(d->edusd->hasFocus() || !d->isActiveWindow());
    }
    QCOMPARE(messages.count(), 1);
    QVERIFY2(messages.last().text.contains(message), qPrintable(messages.last().text));
    // F3 closes the dialog either way, and both stored rates stay as they were.
    QTest::keyClick(d->edeuro, Qt::Key_F3);
    closeDialog(d);
    QCOMPARE(stored("USD"), 1.25);
    QCOMPARE(stored("EURO"), 1.75);
}

// The band is half of the stored 1,25: from 0,625 up to 1,875. Exactly 1,875 is not asked, so the
// bound counts as within.
void TestRates::largeMoveAsks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<double>("usd"); // stored afterwards
    QTest::newRow("within half, up") << "1,8" << true << false << 1.8;
    QTest::newRow("exactly half, up") << "1,875" << true << false << 1.875;
    QTest::newRow("within half, down") << "0,7" << true << false << 0.7;
    QTest::newRow("more than half up, confirmed") << "2,5" << true << true << 2.5;
    QTest::newRow("more than half up, declined") << "2,5" << false << true << 1.25;
    // 1,25 − 0,6 = 0,65 is more than 0,625, so a drop is asked about too.
    QTest::newRow("more than half down, declined") << "0,6" << false << true << 1.25;
}

// Rows with yes queue nothing and rely on the answerer's default reply. After No the dialog stays
// open and F3 closes it without storing.
void TestRates::largeMoveAsks()
{
    QFETCH(QString, typed);
    QFETCH(bool, yes);
    QFETCH(bool, asked);
    QFETCH(double, usd);
    MessageAnswerer messages;
    if (!yes)
        messages.queueNo();
    TFrm_Kur *d = openFromMain();
    d->edusd->selectAll();
    QTest::keyClicks(d->edusd, typed);
    QTest::keyClick(d->edusd, Qt::Key_F2);
    // The question, when asked, has the caption Dikkat and shows the old rate with six decimals.
    QCOMPARE(messages.count(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(messages.last().caption, QString("Dikkat"));
        QVERIFY2(messages.last().text.contains("USD kuru: 1,250000 → "),
                 qPrintable(messages.last().text));
    }
    if (!yes) {
        QVERIFY(d->isVisible());
        QTest::keyClick(d->edusd, Qt::Key_F3);
    }
    closeDialog(d);
    QCOMPARE(stored("USD"), usd);
    QCOMPARE(stored("EURO"), 1.75);
}

QTEST_MAIN(TestRates)
#include "tst_rates.moc"
