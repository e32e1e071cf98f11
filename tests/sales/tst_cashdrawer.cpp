// The cash drawer: the pulse goes raw to a CUPS queue when a sale is
// completed and on the administrator's key, and a drawer that cannot be
// reached never stands in the sale's way. The queue "NolvarDrawer"
// (scripts/cups-drawer-queue) writes every job into a file, so the bytes
// the printer would get are compared; tests needing it skip without it.
#include "countersettings.h"
#include "inifile.h"
#include "keybutton.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "numberedit.h"
#include "satis_onay.h"
#include "tillfixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(15000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The newest job the queue took ("NolvarDrawer-61" gives 61), 0 for none. A
// job is listed as soon as it is created; old ones may be purged, new ones
// always have a higher number.
int lastJobOf(const QString &queue)
{
    int last = 0;
    const QStringList lines = run("lpstat", {"-W", "all", "-o", queue}).split('\n');
    for (const QString &line : lines) {
        const QString id = line.section(' ', 0, 0);
        if (id.startsWith(queue + '-'))
            last = qMax(last, id.mid(queue.size() + 1).toInt());
    }
    return last;
}

} // namespace

class TestCashDrawer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pulseAtCompletion_data();
    void pulseAtCompletion();
    void administratorKey();
    void switchedOff();
    void failureNeverStopsTheSale_data();
    void failureNeverStopsTheSale();

private:
    void setDrawer(const QString &on, const QString &queue, const QString &command);
    void sell();
    QByteArray captured();

    TillFixture m_till;
    QString m_queue = QStringLiteral("NolvarDrawer");
    QString m_capture; // where the queue writes its jobs; empty without it
};

void TestCashDrawer::initTestCase()
{
    QVERIFY(m_till.start());
    m_till.addProduct("8690000000011", "Ekmek", 7.25);
    const QString device = run("lpstat", {"-v", m_queue});
    const qsizetype at = device.indexOf("nolvar-capture:");
    if (at >= 0)
        m_capture = device.mid(at + 15).trimmed();
}

void TestCashDrawer::init()
{
    QFile::remove(CounterSettings::iniPath());
    m_till.loginAs(true);
    m_till.reset();
    if (!m_capture.isEmpty())
        QFile::remove(m_capture);
}

void TestCashDrawer::setDrawer(const QString &on, const QString &queue, const QString &command)
{
    const QString ini = CounterSettings::iniPath();
    QVERIFY(IniFile::write(ini, "Cekmece", "Kullan", on));
    QVERIFY(IniFile::write(ini, "Cekmece", "Kuyruk", queue));
    QVERIFY(IniFile::write(ini, "Cekmece", "Komut", command));
}

void TestCashDrawer::sell()
{
    m_till.scan("8690000000011");
    QVERIFY(m_till.withPayment([](TFrm_Satis_Onay *payment) {
        QTest::keyClicks(payment->Ed_Alinan, "10");
        QTest::keyClick(payment->Ed_Alinan, Qt::Key_F2);
    }));
    QCOMPARE(m_till.movements(), 1);
    QCOMPARE(m_till.basketLines(), 0);
}

QByteArray TestCashDrawer::captured()
{
    // The job is printed by the scheduler after the program handed it over.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_capture), 20000); }();
    QFile f(m_capture);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestCashDrawer::pulseAtCompletion_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("standard pulse") << "" << QByteArray::fromHex("1b700019fa");
    QTest::newRow("second pin, longer") << "27,112,1,50,250" << QByteArray::fromHex("1b700132fa");
    QTest::newRow("blanks between") << " 27 112 0 100 100 " << QByteArray::fromHex("1b70006464");
    QTest::newRow("another printer's command")
        << "16,20,1,0,5" << QByteArray::fromHex("1014010005");
}

void TestCashDrawer::pulseAtCompletion()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, bytes);
    if (m_capture.isEmpty())
        QSKIP("the raw queue NolvarDrawer is not set up (scripts/cups-drawer-queue)");
    setDrawer("True", m_queue, command);
    MessageAnswerer messages;
    const int before = lastJobOf(m_queue);
    sell();
    QCOMPARE(messages.count(), 0);
    QVERIFY(lastJobOf(m_queue) > before);
    QCOMPARE(captured(), bytes);
}

void TestCashDrawer::administratorKey()
{
    if (m_capture.isEmpty())
        QSKIP("the raw queue NolvarDrawer is not set up (scripts/cups-drawer-queue)");
    setDrawer("True", m_queue, "");
    QCOMPARE(m_till.main()->btnCekmece->caption(), QString("Çekmece Aç"));
    QCOMPARE(m_till.main()->btnCekmece->keyText(), QString("(F4)"));
    MessageAnswerer messages;
    const int before = lastJobOf(m_queue);
    // A cashier may not open it: nothing is sent.
    m_till.loginAs(false);
    QTest::keyClick(m_till.main()->Ed_Barkod, Qt::Key_F4);
    QCOMPARE(messages.texts(), QStringList{"Yetkiniz Yok !"});
    QCOMPARE(lastJobOf(m_queue), before);
    m_till.loginAs(true);
    QTest::keyClick(m_till.main()->Ed_Barkod, Qt::Key_F4);
    QCOMPARE(messages.count(), 1);
    QVERIFY(lastJobOf(m_queue) > before);
    QCOMPARE(captured(), QByteArray::fromHex("1b700019fa"));
    // Nothing was sold meanwhile.
    QCOMPARE(m_till.movements(), 0);
}

void TestCashDrawer::switchedOff()
{
    setDrawer("False", m_queue, "");
    MessageAnswerer messages;
    const int before = m_capture.isEmpty() ? 0 : lastJobOf(m_queue);
    sell();
    QCOMPARE(messages.count(), 0);
    QTest::keyClick(m_till.main()->Ed_Barkod, Qt::Key_F4);
    QCOMPARE(messages.count(), 1);
    QVERIFY2(messages.last().text.contains("ayarlarda kapalı"), qPrintable(messages.last().text));
    if (!m_capture.isEmpty())
        QCOMPARE(lastJobOf(m_queue), before);
}

void TestCashDrawer::failureNeverStopsTheSale_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reason");
    // Without a running print system the reason is that it cannot be reached.
    QTest::newRow("unknown queue") << "YokBoyleKuyruk" << "" << "YokBoyleKuyruk";
    QTest::newRow("command out of range") << "NolvarDrawer" << "27,112,0,25,999"
                                          << "çekmece komutu \"27,112,0,25,999\" geçersiz";
    QTest::newRow("command not numbers") << "NolvarDrawer" << "ESC p 0"
                                         << "çekmece komutu \"ESC p 0\" geçersiz";
}

void TestCashDrawer::failureNeverStopsTheSale()
{
    QFETCH(QString, queue);
    QFETCH(QString, command);
    QFETCH(QString, reason);
    setDrawer("True", queue, command);
    MessageAnswerer messages;
    sell();
    QCOMPARE(messages.count(), 1);
    const QString text = messages.last().text;
    QVERIFY2(text.startsWith("Para çekmecesi açılamadı: "), qPrintable(text));
    QVERIFY2(text.contains("Satış kaydedildi."), qPrintable(text));
    if (!run("lpstat", {"-r"}).contains("is running"))
        QVERIFY2(text.contains("ulaşılamadı"), qPrintable(text));
    else
        QVERIFY2(text.contains(reason), qPrintable(text));
    // The sale is booked and the till goes on: the next receipt number is shown.
    QCOMPARE(m_till.storedReceiptNo(), QString("000042"));
    QCOMPARE(m_till.main()->lb_fisno->text(), QString("000043"));
}

QTEST_MAIN(TestCashDrawer)
#include "tst_cashdrawer.moc"
