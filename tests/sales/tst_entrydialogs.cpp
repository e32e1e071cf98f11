// The quantity and price dialogs on a logged-in till: a typed value is stored
// rounded to the decimals the field shows, and the line's amount is computed
// by the database from the stored value. Typed with keys, read from the
// database.
#include "dataset.h"
#include "formats.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "numberedit.h"
#include "satir_giris.h"
#include "tillfixture.h"
#include "typing.h"

#include <QLineEdit>
#include <QtTest>

class TestEntryDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void typedValueIsStoredAsShown_data();
    void typedValueIsStoredAsShown();

private:
    TillFixture m_till;
};

void TestEntryDialogs::initTestCase()
{
    QVERIFY(m_till.start());
    m_till.addProduct(QStringLiteral("8690000000017"), QStringLiteral("ELMA"), 10);
}

void TestEntryDialogs::init()
{
    m_till.loginAs(true);
    m_till.reset();
    moneyFormat().applySetting(2);
    quantityFormat().applySetting(3);
}

void TestEntryDialogs::typedValueIsStoredAsShown_data()
{
    QTest::addColumn<int>("key"); // F12 quantity, F8 price
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the field after the value was accepted
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");

    const int qty = Qt::Key_F12;
    const int price = Qt::Key_F8;
    QTest::newRow("quantity 1,2345 with three decimals")
        << qty << "1,2345" << "1,235" << 1.235 << 10.0;
    QTest::newRow("quantity 2,0005 rounds up although stored just below")
        << qty << "2,0005" << "2,001" << 2.001 << 10.0;
    QTest::newRow("quantity 4") << qty << "4" << "4,000" << 4.0 << 10.0;
    QTest::newRow("price 8,255 with two decimals") << price << "8,255" << "8,26" << 1.0 << 8.26;
    QTest::newRow("price 36,895") << price << "36,895" << "36,90" << 1.0 << 36.9;
    QTest::newRow("price 1.234,564") << price << "1.234,564" << "1.234,56" << 1.0 << 1234.56;
}

void TestEntryDialogs::typedValueIsStoredAsShown()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, quantity);
    QFETCH(double, price);
    MessageAnswerer answers;
    m_till.scan(QStringLiteral("8690000000017"));
    QCOMPARE(m_till.basketLines(), 1);

    QString accepted;
    auto work = [&](LineValueDialog *d) {
        NumberEdit *field = d->numberField();
        QVERIFY(field->hasFocus());
        field->selectAll();
        typeText(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        accepted = field->numberFormat().formatEdit(field->value());
    };
    const bool opened = key == Qt::Key_F12
        ? TillFixture::onNextDialog<TFrm_MiktarGiris>(
              [this] { QTest::keyClick(m_till.main()->Ed_Barkod, Qt::Key_F12); }, work)
        : TillFixture::onNextDialog<TFrm_FiyatGiris>(
              [this] { QTest::keyClick(m_till.main()->Ed_Barkod, Qt::Key_F8); }, work);
    QVERIFY(opened);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(accepted, shown);

    // Stored as shown, and the amount follows the stored values.
    QCOMPARE(m_till.scalar(QStringLiteral("select miktar from tmp_satis")).toDouble(), quantity);
    QCOMPARE(m_till.scalar(QStringLiteral("select fiyat from tmp_satis")).toDouble(), price);
    QCOMPARE(m_till.scalar(QStringLiteral("select tutar from tmp_satis")).toDouble(),
             NumberFormat::roundTo(quantity * price, 6));
}

QTEST_MAIN(TestEntryDialogs)
#include "tst_entrydialogs.moc"
