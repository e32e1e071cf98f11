// The customer display on a till with two screens (two virtual screens of
// the offscreen platform): its window sits on the second screen and never
// takes the focus, and it follows a sale line by line, a cancelled line, a
// discount, the completion with the amount received and the change, and the
// greeting between sales.
#include "counter.h"
#include "countersettings.h"
#include "customerdisplay.h"
#include "indirim.h"
#include "keybutton.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "musteri_ekrani.h"
#include "numberedit.h"
#include "satis_onay.h"
#include "tillfixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

class TestCustomerDisplay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void windowOnTheSecondScreen();
    void followsTheSale();
    void cancelledSaleBringsTheGreetingBack();

private:
    QStringList shown() const; // the texts of the visible labels, top to bottom
    void checkFocusStaysWithTheCashier() const;

    TillFixture m_till;
    TFrm_Musteri_Ekrani *m_display = nullptr;
    CustomerDisplayModel *m_model = nullptr;
};

void TestCustomerDisplay::initTestCase()
{
    if (QGuiApplication::screens().size() < 2)
        QSKIP("the platform offers one screen only");
    QVERIFY(m_till.start());
    m_till.addProduct("8690000000011", "Ekmek", 7.25);
    m_till.addProduct("8690000000028", "Su", 2.5);
    // Switched off (no setting): no window.
    attachCustomerDisplay(m_till.main());
    QVERIFY(!m_till.main()->findChild<CustomerDisplayModel *>());
    // Switched on, with the shop's greeting.
    QVERIFY(CounterSettings::writeDisplay({true, "Hoş geldiniz, iyi alışverişler"}));
    attachCustomerDisplay(m_till.main());
    attachCustomerDisplay(m_till.main()); // once only
    QCOMPARE(m_till.main()->findChildren<CustomerDisplayModel *>().size(), 1);
    m_model = m_till.main()->findChild<CustomerDisplayModel *>();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<TFrm_Musteri_Ekrani *>(w))
            m_display = d;
    QVERIFY(m_display);
}

void TestCustomerDisplay::init()
{
    m_till.loginAs(true);
    m_till.reset();
}

QStringList TestCustomerDisplay::shown() const
{
    QStringList texts;
    for (QLabel *l : {m_display->lbUrun, m_display->lbSatir, m_display->lbToplam,
                      m_display->lbOdenen, m_display->lbParaUstu, m_display->lbKarsilama})
        if (l->isVisibleTo(m_display))
            texts << l->text();
    return texts;
}

void TestCustomerDisplay::checkFocusStaysWithTheCashier() const
{
    QVERIFY(!m_display->isActiveWindow());
    QVERIFY(QApplication::activeWindow() != m_display);
    QVERIFY(!m_display->isAncestorOf(QApplication::focusWidget()));
}

void TestCustomerDisplay::windowOnTheSecondScreen()
{
    QVERIFY(m_display);
    QVERIFY(m_display->isVisible());
    QScreen *cashier = m_till.main()->screen();
    QVERIFY(m_display->screen() != cashier);
    QCOMPARE(m_display->geometry(), m_display->screen()->geometry());
    QVERIFY(m_display->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(m_display->testAttribute(Qt::WA_ShowWithoutActivating));
    checkFocusStaysWithTheCashier();
    QCOMPARE(shown(), QStringList{"Hoş geldiniz, iyi alışverişler"});
}

void TestCustomerDisplay::followsTheSale()
{
    MessageAnswerer messages;
    m_till.scan("8690000000011");
    QCOMPARE(shown(), (QStringList{"Ekmek", "1 x 7,25", "TOPLAM 7,25 TL"}));
    m_till.scan("8690000000028", 3);
    QCOMPARE(shown(), (QStringList{"Su", "3 x 2,50", "TOPLAM 14,75 TL"}));
    checkFocusStaysWithTheCashier();

    // The last line is cancelled: the line before it is the last one again.
    QTest::keyClick(m_till.main()->Ed_Barkod, Qt::Key_F9);
    QCOMPARE(m_till.basketLines(), 1);
    QCOMPARE(shown(), (QStringList{"Ekmek", "1 x 7,25", "TOPLAM 7,25 TL"}));

    m_till.scan("8690000000028", 2);
    // A discount of 10 % on every line: the discounted price and amount to pay.
    QVERIFY(m_till.withPayment([&](TFrm_Satis_Onay *payment) {
        QVERIFY(TillFixture::onNextDialog<TFrm_Indirim>(
            [payment] { QTest::keyClick(payment->Ed_Alinan, Qt::Key_F4); },
            [](TFrm_Indirim *d) {
                QTest::keyClicks(d->ed1, "10");
                QTest::keyClick(d->ed1, Qt::Key_F2);
            }));
        const QString toPay = m_model->totalText();
        QCOMPARE(toPay, QString("TOPLAM %1 TL").arg(payment->Ed_Toplam->text().trimmed()));
        QCOMPARE(toPay, QString("TOPLAM 11,02 TL"));
        QCOMPARE(shown(), (QStringList{"Su", "2 x 2,25", "TOPLAM 11,02 TL"}));
        QTest::keyClicks(payment->Ed_Alinan, "20");
        QTest::keyClick(payment->Ed_Alinan, Qt::Key_F2);
    }));
    QCOMPARE(m_till.movements(), 2);
    // After the sale: what was paid, received and given back, and the greeting.
    QCOMPARE(shown(), (QStringList{"TOPLAM 11,02 TL", "ÖDENEN 20,00 TL", "PARA ÜSTÜ 8,98 TL",
                                   "Hoş geldiniz, iyi alışverişler"}));
    QCOMPARE(m_model->mode(), CustomerDisplayModel::Mode::Paid);
    checkFocusStaysWithTheCashier();

    // The next customer's first line ends it.
    m_till.scan("8690000000011");
    QCOMPARE(shown(), (QStringList{"Ekmek", "1 x 7,25", "TOPLAM 7,25 TL"}));
    // The only question was the line cancel's.
    QCOMPARE(messages.texts(), QStringList{"Seçili Ürünü İptal Etmek İstiyor musunuz ?"});
}

void TestCustomerDisplay::cancelledSaleBringsTheGreetingBack()
{
    MessageAnswerer messages;
    m_till.scan("8690000000028");
    QCOMPARE(shown(), (QStringList{"Su", "1 x 2,50", "TOPLAM 2,50 TL"}));
    QTest::keyClick(m_till.main()->Ed_Barkod, Qt::Key_F3);
    QCOMPARE(m_till.basketLines(), 0);
    QCOMPARE(shown(), QStringList{"Hoş geldiniz, iyi alışverişler"});
    QCOMPARE(m_model->mode(), CustomerDisplayModel::Mode::Greeting);
    QCOMPARE(messages.count(), 1); // the question before cancelling
}

int main(int argc, char **argv)
{
    // Two screens side by side on the offscreen platform, as at a till with a
    // customer screen.
    QTemporaryDir dir;
    const QString config = dir.filePath("screens.json");
    QFile f(config);
    if (f.open(QIODevice::WriteOnly))
        f.write(R"({"screens": [
            {"name": "kasa", "x": 0, "y": 0, "width": 1280, "height": 1024,
             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "musteri", "x": 1280, "y": 0, "width": 800, "height": 600,
             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestCustomerDisplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_customerdisplay.moc"
