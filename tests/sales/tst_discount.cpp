// The discount dialog over a real basket: percentage and amount, one kind at
// a time, repeated discounts, the refused amount on a zero total, and the
// payment screen's totals afterwards.
#include "tillfixture.h"

#include "datamodul.h"
#include "dataset.h"
#include "indirim.h"
#include "keybutton.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "numberedit.h"
#include "satis_onay.h"

#include <QLineEdit>
#include <QtTest>

// Each test starts from init's logged-in administrator and empty basket; initTestCase adds the
// four products once, priced 30, 70, 0 and 10, so the baskets below have gross totals like 100 (30
// + 70) or 110.
class TestDiscount : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void appliesToEveryLine_data();
    void appliesToEveryLine();
    void firstKeyRule();
    void zeroGrossRefusesAnAmount();
    void cancelChangesNothing();
    void currencyFollowsTheDiscount();
    void amountIsTakenOffExactly_data();
    void amountIsTakenOffExactly();
    void refusedDiscounts_data();
    void refusedDiscounts();

private:
    // Opens payment, then the discount dialog, and runs work in it.
    bool inDiscount(const std::function<void(TFrm_Satis_Onay *, TFrm_Indirim *)> &work);
    QList<double> rates() const;

    TillFixture m_till;
};

void TestDiscount::initTestCase()
{
    QVERIFY(m_till.start());
    m_till.addProduct("100030", "Zeytinyağı", 30.0);
    m_till.addProduct("100070", "Bal Kavanoz", 70.0);
    // The zero-priced product gives the zero gross total that zeroGrossRefusesAnAmount needs.
    m_till.addProduct("100000", "Promosyon Poşet", 0.0);
    m_till.addProduct("100010", "Peçete", 10.0);
}

void TestDiscount::init()
{
    MessageAnswerer quiet;
    m_till.loginAs(true);
    m_till.reset();
}

// Returns true only when the payment screen completed and the discount dialog actually appeared on
// F4 in the received-amount field; withPayment alone succeeding does not prove the dialog ran
// work.
bool TestDiscount::inDiscount(const std::function<void(TFrm_Satis_Onay *, TFrm_Indirim *)> &work)
{
    bool opened = false;
    const bool paid = m_till.withPayment([&](TFrm_Satis_Onay *payment) {
        opened = TillFixture::onNextDialog<TFrm_Indirim>(
            [payment] { QTest::keyClick(payment->Ed_Alinan, Qt::Key_F4); },
            [&](TFrm_Indirim *d) { work(payment, d); });
    });
    return paid && opened;
}

// Reads ISK_ORAN of every basket line in ID order. A NULL becomes -1.0, so a line whose rate was
// never written can be told apart from one set to 0 percent; two untouched lines give {-1, -1}.
QList<double> TestDiscount::rates() const
{
    QList<double> out;
    Transaction t(Frm_DataModule->IBDatabase);
    Query q(&t, "SELECT ISK_ORAN FROM TMP_SATIS ORDER BY ID");
    q.exec();
    while (q.next())
        out << (q.value(0).isNull() ? -1.0 : q.value(0).toDouble());
    return out;
}

void TestDiscount::appliesToEveryLine_data()
{
    QTest::addColumn<QStringList>("lines");       // barcodes scanned
    // Each inner list is one pass through the dialog as {percentage, amount}; an empty string
    // leaves that field untouched.
    QTest::addColumn<QList<QStringList>>("runs"); // percentage, amount per discount
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("toPay");
    const QStringList both{"100030", "100070"};
    // Gross 100, so 10 percent takes off 10,00 and leaves 90,00. The displayed texts end in a
    // blank, so the expected strings do too.
    QTest::newRow("10 percent") << both << QList<QStringList>{{"10", ""}} << 10.0 << "10,00 "
                                << "90,00 ";
    QTest::newRow("amount 15") << both << QList<QStringList>{{"", "15"}} << 15.0 << "15,00 "
                               << "85,00 ";
    // The stored rate is not rounded: 10 off 30 is 33.333… percent.
    QTest::newRow("amount 10 of 30 unrounded")
        << QStringList{"100030"} << QList<QStringList>{{"", "10"}} << 10.0 / 30.0 * 100.0
        << "10,00 " << "20,00 ";
    // A second discount is not applied on top of the first: 10 percent twice stays 10, not 19.
    QTest::newRow("10 percent twice is 10")
        << both << QList<QStringList>{{"10", ""}, {"10", ""}} << 10.0 << "10,00 " << "90,00 ";
    QTest::newRow("same amount twice") << both << QList<QStringList>{{"", "15"}, {"", "15"}}
                                       << 15.0 << "15,00 " << "85,00 ";
    QTest::newRow("new discount replaces") << both << QList<QStringList>{{"10", ""}, {"", "20"}}
                                           << 20.0 << "20,00 " << "80,00 ";
    QTest::newRow("0 percent removes") << both << QList<QStringList>{{"10", ""}, {"0", ""}}
                                       << 0.0 << "0,00 " << "100,00 ";
    // The amount decides the rate, 15 of 100 giving 15 percent, and the 5 percent is ignored.
    QTest::newRow("both filled: the amount wins")
        << both << QList<QStringList>{{"5", "15"}} << 15.0 << "15,00 " << "85,00 ";
    // Nothing typed writes no rate, so ISK_ORAN stays NULL (-1 here) and the full 100,00 is due.
    QTest::newRow("both empty changes no rate")
        << both << QList<QStringList>{{"", ""}} << -1.0 << "0,00 " << "100,00 ";
}

void TestDiscount::appliesToEveryLine()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<QStringList>, runs);
    QFETCH(double, rate);
    QFETCH(QString, discount);
    QFETCH(QString, toPay);
    MessageAnswerer messages;
    for (const QString &b : lines)
        m_till.scan(b);
    for (const QStringList &run : runs) {
        // The address comparison picks out the final pass; only then are the payment screen's
        // totals checked, and earlier passes are just applied.
        const bool last = &run == &runs.last();
        QVERIFY(inDiscount([&](TFrm_Satis_Onay *payment, TFrm_Indirim *d) {
            QVERIFY(d->ed1->hasFocus());
            if (!run[0].isEmpty())
                d->ed1->setValue(NumberFormat::parse(run[0]).value());
            if (!run[1].isEmpty())
                d->ed2->setValue(NumberFormat::parse(run[1]).value());
            // F2 is pressed in ed1 whichever field was filled, so accepting does not depend on
            // where the focus is.
            QTest::keyClick(d->ed1, Qt::Key_F2);
            QVERIFY(!d->isVisible());
            if (!last)
                return;
            QCOMPARE(payment->ed_indirim->text(), discount);
            QCOMPARE(payment->Ed_Toplam->text(), toPay);
        }));
    }
    QCOMPARE(messages.count(), 0);
    // Every line must carry the same rate.
    for (double r : rates())
        QCOMPARE(r, rate);
    // Each line was committed as it was written, and the main window follows.
    QCOMPARE(m_till.main()->totalToPay(), NumberFormat::parse(toPay.trimmed()).value());
}

void TestDiscount::firstKeyRule()
{
    MessageAnswerer messages;
    m_till.scan("100030");
    m_till.scan("100070");
    QVERIFY(inDiscount([](TFrm_Satis_Onay *, TFrm_Indirim *d) {
        QTest::keyClicks(d->ed2, "15");
        // Enter moves the focus from the amount back to ed1.
        QTest::keyClick(d->ed2, Qt::Key_Return); // Enter moves on like Tab
        QVERIFY(d->ed1->hasFocus());
        // After one key in ed1 the amount is still there, and it wins: 15 of 100 gives 15 percent
        // on both lines.
        QTest::keyClicks(d->ed1, "5"); // the first key leaves the amount
        QCOMPARE(d->ed2->text(), QString("15,00"));
        QTest::keyClick(d->ed1, Qt::Key_F2);
    }));
    QCOMPARE(rates(), (QList<double>{15.0, 15.0}));
    QVERIFY(inDiscount([](TFrm_Satis_Onay *, TFrm_Indirim *d) {
        QTest::keyClicks(d->ed2, "15");
        QTest::keyClicks(d->ed1, "5");
        // The second key clears the amount, so the 50 percent typed in ed1 applies.
        QTest::keyClicks(d->ed1, "0"); // the second key empties the amount
        QVERIFY(d->ed2->text().isEmpty());
        QTest::keyClick(d->ed2, Qt::Key_F2);
    }));
    QCOMPARE(rates(), (QList<double>{50.0, 50.0}));
}

void TestDiscount::zeroGrossRefusesAnAmount()
{
    MessageAnswerer messages;
    m_till.scan("100000");
    // With a gross of 0 an amount of 5 is refused with a warning. The dialog stays open until F3
    // cancels it, and the line's rate stays NULL.
    QVERIFY(inDiscount([&](TFrm_Satis_Onay *, TFrm_Indirim *d) {
        QTest::keyClicks(d->ed2, "5");
        QTest::keyClick(d->ed2, Qt::Key_F2);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().caption, QString("Uyarı"));
        QVERIFY(messages.last().text.contains("toplamı 0"));
        QVERIFY(d->isVisible()); // stays open to correct or cancel
        QTest::keyClick(d->ed2, Qt::Key_F3);
        QVERIFY(!d->isVisible());
    }));
    QCOMPARE(rates(), QList<double>{-1.0});
}

void TestDiscount::cancelChangesNothing()
{
    MessageAnswerer messages;
    m_till.scan("100030");
    QVERIFY(inDiscount([](TFrm_Satis_Onay *payment, TFrm_Indirim *d) {
        QTest::keyClicks(d->ed1, "10");
        // Escape leaves the dialog open; F3 is needed to close it without changes.
        QTest::keyClick(d->ed1, Qt::Key_Escape); // only the buttons close it
        QVERIFY(d->isVisible());
        QTest::keyClick(d->ed1, Qt::Key_F3);
        QVERIFY(!d->isVisible());
        QCOMPARE(payment->Ed_Toplam->text(), QString("30,00 "));
    }));
    QCOMPARE(rates(), QList<double>{-1.0});
}

void TestDiscount::currencyFollowsTheDiscount()
{
    MessageAnswerer messages;
    // The rates are posted and committed so the payment screen reads them: 100 / 2 gives 50,00 $.
    // After 10 percent, 90 / 2 gives 45,00 $ and 90 / 4 gives 22,50 €.
    DataSet *kur = Frm_DataModule->Tbl_Kur;
    if (!kur->isOpen())
        kur->open();
    kur->edit();
    kur->setValue("USD", 2.0);
    kur->setValue("EURO", 4.0);
    kur->post();
    Frm_DataModule->Tr_Edit1->commitRetaining();
    m_till.scan("100030");
    m_till.scan("100070");
    bool seen = false;
    QVERIFY(m_till.withPayment([&](TFrm_Satis_Onay *payment) {
        QCOMPARE(payment->ed_usd->text(), QString("50,00 $"));
        // The result is not checked here; the $ and € texts that follow show whether the discount
        // was applied, and seen shows that the callback ran at all.
        TillFixture::onNextDialog<TFrm_Indirim>(
            [payment] { payment->btnIndirim->click(); },
            [](TFrm_Indirim *d) {
                d->ed1->setValue(10);
                d->btnTamam->click();
            });
        QCOMPARE(payment->ed_usd->text(), QString("45,00 $"));
        QCOMPARE(payment->ed_euro->text(), QString("22,50 €"));
        seen = true;
    }));
    QVERIFY(seen);
}

void TestDiscount::amountIsTakenOffExactly_data()
{
    // Amounts that do not divide evenly over the lines: each line's discount
    // is rounded to the cent, and the remainder goes to one line.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("discount");
    QTest::addColumn<QString>("toPay");
    const QStringList tens{"100010", "100010", "100010"};
    // 10 over three lines of 10 cannot be split into equal cents; the line discounts must still
    // add up to exactly 10,00, leaving 20,00.
    QTest::newRow("10 over three tens") << tens << "10" << 10.0 << "20,00 ";
    // 0,05 over three lines also has to add up to exactly 0,05, so 29,95 is due.
    QTest::newRow("5 kuruş over three tens") << tens << "0,05" << 0.05 << "29,95 ";
    // Gross 110 (30 + 70 + 10) less 5 gives 105,00.
    QTest::newRow("5 over 30, 70 and 10")
        << QStringList{"100030", "100070", "100010"} << "5" << 5.0 << "105,00 ";
}

void TestDiscount::amountIsTakenOffExactly()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, amount);
    QFETCH(double, discount);
    QFETCH(QString, toPay);
    MessageAnswerer messages;
    for (const QString &b : lines)
        m_till.scan(b);
    QVERIFY(inDiscount([&](TFrm_Satis_Onay *payment, TFrm_Indirim *d) {
        // Return moves the focus from ed1 to ed2 before the amount is typed.
        QTest::keyClick(d->ed1, Qt::Key_Return);
        QTest::keyClicks(d->ed2, amount);
        QTest::keyClick(d->ed2, Qt::Key_F2);
        QVERIFY(!d->isVisible());
        QCOMPARE(payment->ed_indirim->text(), NumberFormat::formatNumber(discount, 2) + " ");
        QCOMPARE(payment->Ed_Toplam->text(), toPay);
    }));
    QCOMPARE(messages.count(), 0);
    // The stored line discounts add up to the amount exactly, and so does the gap between
    // SUM(TUTAR) and SUM(SATIR_TUTAR), so no cent is lost or added by the per-line rounding.
    QCOMPARE(m_till.scalar("SELECT SUM(ISKONTO) FROM TMP_SATIS").toDouble(), discount);
    QCOMPARE(m_till.scalar("SELECT SUM(TUTAR) - SUM(SATIR_TUTAR) FROM TMP_SATIS").toDouble(),
             discount);
}

void TestDiscount::refusedDiscounts_data()
{
    QTest::addColumn<bool>("percentage"); // else an amount
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // One message covers both out-of-range percentages, above 100 and below 0.
    const QString rate = "İndirim oranı 0 ile 100 arasında olmalıdır.";
    QTest::newRow("above 100 percent") << true << "150" << rate;
    QTest::newRow("negative percentage") << true << "-5" << rate;
    // The limit shown is the gross of this basket, 30 + 70 = 100,00.
    QTest::newRow("above the gross total")
        << false << "150" << "İndirim tutarı satış toplamından (100,00) büyük olamaz.";
    QTest::newRow("negative amount") << false << "-5" << "İndirim tutarı eksi olamaz.";
}

void TestDiscount::refusedDiscounts()
{
    QFETCH(bool, percentage);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    MessageAnswerer messages;
    m_till.scan("100030");
    m_till.scan("100070");
    QVERIFY(inDiscount([&](TFrm_Satis_Onay *payment, TFrm_Indirim *d) {
        // ed1 takes percentages and ed2 amounts; the field gets the focus first so the typed keys
        // land in it.
        NumberEdit *field = percentage ? d->ed1 : d->ed2;
        field->setFocus();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_F2);
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.last().caption, QString("Uyarı"));
        // Open for correction, the typed value selected; F3 leaves it.
        QVERIFY(d->isVisible());
        QVERIFY(field->hasFocus());
        // The whole typed value is selected, so typing again replaces it rather than appending.
        QCOMPARE(field->selectedText(), field->text());
        QTest::keyClick(field, Qt::Key_F3);
        QCOMPARE(payment->Ed_Toplam->text(), QString("100,00 "));
    }));
    // A refused discount writes nothing: both lines keep a NULL rate.
    QCOMPARE(rates(), (QList<double>{-1.0, -1.0}));
}

QTEST_MAIN(TestDiscount)
#include "tst_discount.moc"
