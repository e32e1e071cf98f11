// The sums and texts behind the payment and rate screens, without windows:
// change, currency totals, the quick-amount keypad, the rate page cut by
// position, the amount-to-rate discount and the remembered print option.
#include "basketdiscount.h"
#include "basketlimits.h"
#include "barkod_okut.h"
#include "paymentmath.h"
#include "programpaths.h"
#include "ratepage.h"
#include "ratesource.h"
#include "ratexml.h"
#include "receiptoption.h"

#include <QDir>
#include <QMap>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Every function under test is called directly with plain values or a settings file, so the test
// runs without a GUI application.
class TestPaymentLogic : public QObject
{
    Q_OBJECT
private slots:
    void change_data();
    void change();
    void currency_data();
    void currency();
    void keypadSequences_data();
    void keypadSequences();
    void keypadLayout_data();
    void keypadLayout();
    void rateBulletin_data();
    void rateBulletin();
    void amountDiscountRate_data();
    void amountDiscountRate();
    void lineLimits_data();
    void lineLimits();
    void ratePage_data();
    void ratePage();
    void ratePageNotANumber_data();
    void ratePageNotANumber();
    void rateServerAddress_data();
    void rateServerAddress();
    void printOption_data();
    void printOption();
    void printOptionWritten();

private:
    // Scratch program folder for the settings tests; each of them points the program paths here
    // and clears that setting again at its end.
    QTemporaryDir m_dir;
};

void TestPaymentLogic::change_data()
{
    QTest::addColumn<double>("toPay");
    QTest::addColumn<double>("received");
    QTest::addColumn<QVariant>("change"); // invalid: the field keeps its value
    QTest::newRow("more") << 7.25 << 10.50 << QVariant(3.25);
    QTest::newRow("equal gives 0") << 7.25 << 7.25 << QVariant(0.0);
    // Change never goes negative: 5.0 received on 7.25 still gives 0, not -2.25.
    QTest::newRow("less gives 0, not negative") << 7.25 << 5.0 << QVariant(0.0);
    // With nothing or a negative amount to pay, no value is returned and the screen leaves its
    // field as it is.
    QTest::newRow("nothing to pay") << 0.0 << 50.0 << QVariant();
    QTest::newRow("refund basket") << -12.0 << 50.0 << QVariant();
}

void TestPaymentLogic::change()
{
    QFETCH(double, toPay);
    QFETCH(double, received);
    QFETCH(QVariant, change);
    // Worked case: 10.50 received on 7.25 to pay gives 3.25.
    const auto c = PaymentMath::change(toPay, received);
    QCOMPARE(c.has_value(), change.isValid());
    if (c)
        QCOMPARE(*c, change.toDouble());
}

void TestPaymentLogic::currency_data()
{
    QTest::addColumn<double>("toPay");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QVariant>("amount");
    // The amount is toPay divided by the rate: 100 / 1.6 = 62.5.
    QTest::newRow("dollar 1.6") << 100.0 << 1.6 << QVariant(62.5);
    QTest::newRow("rate 0 keeps the field") << 100.0 << 0.0 << QVariant();
    QTest::newRow("nothing to pay keeps the field") << 0.0 << 1.6 << QVariant();
    // Compared against the exact quotient, so the function returns it without rounding to two
    // decimals.
    QTest::newRow("not rounded") << 10.0 << 3.0 << QVariant(10.0 / 3.0);
}

void TestPaymentLogic::currency()
{
    QFETCH(double, toPay);
    QFETCH(double, rate);
    QFETCH(QVariant, amount);
    const auto a = PaymentMath::inCurrency(toPay, rate);
    QCOMPARE(a.has_value(), amount.isValid());
    if (a)
        QCOMPARE(*a, amount.toDouble());
}

void TestPaymentLogic::keypadSequences_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<double>("received");
    // Each amount key adds its value to the current one: 5 + 5 + 0.5 = 10.5.
    QTest::newRow("5 TL twice and 50 Kr") << 0.0 << QStringList{"5 TL", "5 TL", "50 Kr"} << 10.5;
    QTest::newRow("coins add up exactly")
        << 0.0 << QStringList{"10 Kr", "10 Kr", "10 Kr", "1 Kr", "5 Kr", "25 Kr"} << 0.61;
    QTest::newRow("adds to a typed amount") << 12.34 << QStringList{"200 TL", "100 TL"} << 312.34;
    // "0,00" resets the value to 0, so the 20 TL before it is lost and only 1 TL remains.
    QTest::newRow("0,00 clears") << 45.0 << QStringList{"20 TL", "0,00", "1 TL"} << 1.0;
    QTest::newRow("GİRİŞ changes nothing") << 45.0 << QStringList{"GİRİŞ"} << 45.0;
}

void TestPaymentLogic::keypadSequences()
{
    QFETCH(double, start);
    QFETCH(QStringList, keys);
    QFETCH(double, received);
    double value = start;
    for (const QString &caption : keys) {
        const auto &pad = PaymentMath::keypad();
        // Keys are found by caption on the default pad, so a caption that is not on it fails with
        // that caption as the message.
        const auto key = std::find_if(pad.begin(), pad.end(), [&](const QuickAmountKey &k) {
            return k.caption == caption;
        });
        QVERIFY2(key != pad.end(), qPrintable(caption));
        // press returns the new value from a key and the current value; chaining the results
        // replays a sequence of presses.
        value = PaymentMath::press(*key, value);
    }
    QCOMPARE(value, received);
}

void TestPaymentLogic::amountDiscountRate_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("gross");
    QTest::addColumn<QVariant>("rate");
    // The rate is amount / gross × 100: 15 of 100 gives 15.
    QTest::newRow("15 of 100") << 15.0 << 100.0 << QVariant(15.0);
    QTest::newRow("10 of 30, unrounded") << 10.0 << 30.0 << QVariant(10.0 / 30.0 * 100.0);
    // Not capped at 100: 150 of 100 gives 150.
    QTest::newRow("above the total is written as computed") << 150.0 << 100.0 << QVariant(150.0);
    // A gross of 0 gives no value instead of a division by zero.
    QTest::newRow("gross 0 refused") << 5.0 << 0.0 << QVariant();
}

void TestPaymentLogic::amountDiscountRate()
{
    QFETCH(double, amount);
    QFETCH(double, gross);
    QFETCH(QVariant, rate);
    const auto r = BasketDiscount::amountRate(amount, gross);
    QCOMPARE(r.has_value(), rate.isValid());
    if (r)
        QCOMPARE(*r, rate.toDouble());
}

// A page laid out like the central bank's: a code column, the marker, blanks,
// the buying rate in the first characters and the selling rate from the 14th.
static QString bankPage(const QString &usdLine, const QString &euroLine)
{
    return QStringLiteral("<html><body><pre>\r\n"
                          "        T.C. MERKEZ BANKASI  GÖSTERGE NİTELİĞİNDEKİ KURLAR\r\n"
                          "DÖVİZ CİNSİ          DÖVİZ ALIŞ   DÖVİZ SATIŞ  EFEKTİF ALIŞ\r\n"
                          "USD  %1\r\nAUD  1 AVUSTRALYA DOLARI  1.2100       1.2200\r\n"
                          "EUR  %2\r\n</pre></body></html>\r\n")
        .arg(usdLine, euroLine);
}

void TestPaymentLogic::ratePage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QVariant>("usd");
    QTest::addColumn<QVariant>("euro");
    // The second figure on each line is the one expected: 1.4962 from "1.4937 1.4962 1.4927".
    QTest::newRow("central bank layout")
        << bankPage("1 ABD DOLARI         1.4937       1.4962       1.4927",
                    "1 EURO               1.8811       1.8903       1.8790")
        << QVariant(1.4962) << QVariant(1.8903);
    // Tabs and a CR LF between the name and the figures still yield the selling figures, and the
    // euro figure is taken whole with all its digits.
    QTest::newRow("tabs and line breaks are trimmed")
        << bankPage("1 ABD DOLARI\t\t 1.4937       1.4962       1.4927",
                    "1 EURO \r\n 1.8811       18.903112  x")
        << QVariant(1.4962) << QVariant(18.903112);
    // A figure already written with a decimal comma is read the same as one with a point.
    QTest::newRow("decimal comma already")
        << bankPage("1 ABD DOLARI 1,4937       1,4962       1,4927",
                    "1 EURO 1,8811       1,8903       1,8790")
        << QVariant(1.4962) << QVariant(1.8903);
    // A page without both markers gives no rates and raises nothing; a dollar line alone is not
    // enough.
    QTest::newRow("no markers") << QStringLiteral("<html>Bakım çalışması</html>") << QVariant()
                                << QVariant();
    QTest::newRow("dollar only") << QStringLiteral("1 ABD DOLARI 1.4937       1.4962")
                                 << QVariant() << QVariant();
}

void TestPaymentLogic::ratePage()
{
    QFETCH(QString, page);
    QFETCH(QVariant, usd);
    QFETCH(QVariant, euro);
    const auto rates = RatePage::parse(page);
    QCOMPARE(rates.has_value(), usd.isValid());
    if (rates) {
        QCOMPARE(rates->usd, usd.toDouble());
        QCOMPARE(rates->euro, euro.toDouble());
    }
}

void TestPaymentLogic::ratePageNotANumber_data()
{
    QTest::addColumn<QString>("page");
    // Unlike a page without markers, a page that has them but whose selling figure cannot be read
    // raises ConversionError.
    QTest::newRow("layout changed") << bankPage("1 ABD DOLARI  Alış: 1.4937 Satış: 1.4962",
                                                "1 EURO               1.8811       1.8903");
    QTest::newRow("rate missing")
        << bankPage("1 ABD DOLARI         1.4937", "1 EURO  1.8811  1.8903");
    QTest::newRow("two points") << bankPage("1 ABD DOLARI         1.4937       1.496.2",
                                            "1 EURO               1.8811       1.8903");
}

void TestPaymentLogic::ratePageNotANumber()
{
    QFETCH(QString, page);
    // Fails both when nothing is thrown and when another exception type escapes.
    QVERIFY_THROWS_EXCEPTION(ConversionError, RatePage::parse(page));
}

void TestPaymentLogic::rateServerAddress_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("url");
    // A missing file or an empty Sunucu key falls back to the default page; a set key replaces the
    // server part, and the same page path is appended to it.
    QTest::newRow("no file") << QString() << "https://www.tcmb.gov.tr/kurlar/today.html";
    QTest::newRow("empty key") << "[Kur]\r\nSunucu=\r\n"
                               << "https://www.tcmb.gov.tr/kurlar/today.html";
    QTest::newRow("own server") << "[Kur]\r\nSunucu=http://10.0.0.5:8080/\r\n"
                                << "http://10.0.0.5:8080/kurlar/today.html";
}

void TestPaymentLogic::rateServerAddress()
{
    QFETCH(QString, ini);
    QFETCH(QString, url);
    // Redirects the program folder to the scratch folder, so the settings file is looked up under
    // its Ayarlar subfolder.
    ProgramPaths::setProgramDirForTests(m_dir.path());
    QDir(m_dir.path()).mkpath("Ayarlar");
    // All data rows share one folder, so the previous row's file is removed first; a null ini then
    // really means no file.
    QFile::remove(RateSource::iniPath());
    if (!ini.isNull()) {
        QFile f(RateSource::iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini.toUtf8());
    }
    // The resulting address is compared as text, including its page path.
    QCOMPARE(RateSource::pageUrl().toString(), url);
    ProgramPaths::setProgramDirForTests(QString());
}

void TestPaymentLogic::printOption_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QVariant>("print"); // invalid: the box keeps its designed state
    // Only the exact texts True and False, under the Yazdir section, give a value; any other text,
    // another section or no file gives none.
    QTest::newRow("True") << "[Yazdir]\r\nYazdir=True\r\n" << QVariant(true);
    QTest::newRow("False") << "[Yazdir]\r\nYazdir=False\r\n" << QVariant(false);
    QTest::newRow("other text") << "[Yazdir]\r\nYazdir=Evet\r\n" << QVariant();
    QTest::newRow("other section") << "[Fis]\r\nYazdir=True\r\n" << QVariant();
    QTest::newRow("no file") << QString() << QVariant();
}

void TestPaymentLogic::printOption()
{
    QFETCH(QString, ini);
    QFETCH(QVariant, print);
    ProgramPaths::setProgramDirForTests(m_dir.path());
    QDir(m_dir.path()).mkpath("Ayarlar");
    QFile::remove(ReceiptOption::iniPath());
    if (!ini.isNull()) {
        QFile f(ReceiptOption::iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini.toUtf8());
    }
    const auto read = ReceiptOption::read();
    QCOMPARE(read.has_value(), print.isValid());
    if (read)
        QCOMPARE(*read, print.toBool());
    ProgramPaths::setProgramDirForTests(QString());
}

// Uses its own fresh folder, so write has to create Ayarlar and the file before the read-back.
void TestPaymentLogic::printOptionWritten()
{
    // Written into a program folder without "Ayarlar": the folder and file are made.
    QTemporaryDir dir;
    ProgramPaths::setProgramDirForTests(dir.path());
    QVERIFY(ReceiptOption::write(true));
    // Each write is read back through read, so the stored form matches what read accepts.
    QCOMPARE(ReceiptOption::read(), std::optional<bool>(true));
    QVERIFY(ReceiptOption::write(false));
    QCOMPARE(ReceiptOption::read(), std::optional<bool>(false));
    ProgramPaths::setProgramDirForTests(QString());
}

void TestPaymentLogic::lineLimits_data()
{
    // The bounds themselves are bookable; a hair above them is not. The
    // basket's total is bounded too, so its sums never overflow.
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("otherLines");
    QTest::addColumn<QString>("starts"); // empty: bookable
    QTest::newRow("free item") << 1.0 << 0.0 << 0.0 << "";
    // Worked bounds: quantity 1e6 and price 1e9 are bookable; 1e6 + 0.001 and 1e9 + 0.01 are not.
    QTest::newRow("largest quantity") << 1e6 << 1.0 << 0.0 << "";
    QTest::newRow("largest line") << 1.0 << 1e9 << 0.0 << "";
    // NaN and a tiny negative quantity give the same error as a quantity below zero.
    QTest::newRow("quantity not a number") << qQNaN() << 1.0 << 0.0 << "Miktar sıfırdan";
    QTest::newRow("tiny negative quantity") << -0.0001 << 1.0 << 0.0 << "Miktar sıfırdan";
    // The quantity error comes even with a price of 0, so the quantity is judged before the line
    // amount.
    QTest::newRow("quantity above") << 1e6 + 0.001 << 0.0 << 0.0 << "Miktar çok büyük";
    QTest::newRow("price above") << 1.0 << 1e9 + 0.01 << 0.0 << "Fiyat çok büyük";
    // 1000 × (1e6 + 0.01) = 1e9 + 10, above the line bound although both factors are within
    // theirs.
    QTest::newRow("line above") << 1000.0 << 1e6 + 0.01 << 0.0 << "Satır tutarı çok büyük";
    QTest::newRow("total reached") << 1.0 << 1e9 << 1e12 - 1e9 << "";
    QTest::newRow("total above") << 1.0 << 1e9 << 1e12 - 1e9 + 0.01 << "Satış toplamı çok büyük";
}

void TestPaymentLogic::lineLimits()
{
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(double, otherLines);
    QFETCH(QString, starts);
    // An empty string means the line may be booked; otherwise only the message's start is
    // compared, so the rest of its wording can change.
    const QString error = BasketLimits::lineError(quantity, price, otherLines);
    if (starts.isEmpty())
        QVERIFY2(error.isEmpty(), qPrintable(error));
    else
        QVERIFY2(error.startsWith(starts), qPrintable(error));
}

void TestPaymentLogic::keypadLayout_data()
{
    QTest::addColumn<int>("amounts"); // how many amount keys
    QTest::addColumn<QStringList>("rows");
    // Rows of five amounts, then "0,00", "GİRİŞ" and the last two amounts.
    QTest::newRow("one key") << 1 << QStringList{"0,00 GİRİŞ A1"};
    QTest::newRow("two keys") << 2 << QStringList{"0,00 GİRİŞ A1 A2"};
    // Worked layout: with three amounts, A1 fills a row of its own and the last row holds 0,00,
    // GİRİŞ, A2 and A3.
    QTest::newRow("three keys") << 3 << QStringList{"A1", "0,00 GİRİŞ A2 A3"};
    QTest::newRow("seven keys") << 7 << QStringList{"A1 A2 A3 A4 A5", "0,00 GİRİŞ A6 A7"};
    QTest::newRow("thirteen keys")
        << 13 << QStringList{"A1 A2 A3 A4 A5", "A6 A7 A8 A9 A10", "A11", "0,00 GİRİŞ A12 A13"};
}

void TestPaymentLogic::keypadLayout()
{
    QFETCH(int, amounts);
    QFETCH(QStringList, rows);
    QList<QuickCashAmount> list;
    // Amount n gets the caption An and the value n, so a caption shows which amount landed where.
    for (int i = 1; i <= amounts; ++i)
        list.append({QStringLiteral("A%1").arg(i), double(i)});
    // QMap keeps its keys sorted, so rows come out top to bottom and each row lists its captions
    // in keypad order.
    QMap<int, QStringList> byRow;
    for (const QuickAmountKey &k : PaymentMath::keypad(list))
        byRow[k.row] << k.caption;
    QStringList laid;
    for (auto it = byRow.cbegin(); it != byRow.cend(); ++it)
        laid << it.value().join(QLatin1Char(' '));
    QCOMPARE(laid, rows);
}

void TestPaymentLogic::rateBulletin_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QVariant>("usd"); // invalid: not a bulletin (the page is tried)
    QTest::addColumn<QVariant>("euro");
    QTest::addColumn<QString>("error");
    // Unit is 1 here, so the dollar rate is the ForexSelling value 34.98 as written.
    const QByteArray usd = "<Currency Kod=\"USD\" CurrencyCode=\"USD\"><Unit>1</Unit>"
                           "<ForexBuying>34.91</ForexBuying><ForexSelling>34.98</ForexSelling>"
                           "</Currency>";
    const QByteArray eur = "<Currency CurrencyCode=\"EUR\"><Unit>1</Unit>"
                           "<ForexSelling>36.77</ForexSelling></Currency>";
    QTest::newRow("both") << "<Tarih_Date>" + usd + eur + "</Tarih_Date>" << QVariant(34.98)
                          << QVariant(36.77) << "";
    // The selling figure is divided by its unit: 3677.5 / 100 = 36.775.
    QTest::newRow("per hundred units")
        << "<T>" + usd + "<Currency CurrencyCode=\"EUR\"><Unit>100</Unit><ForexSelling>"
                         "3677.5</ForexSelling></Currency></T>"
        << QVariant(34.98) << QVariant(36.775) << "";
    // A second USD entry with 99 is ignored; the first entry found for a code is used.
    QTest::newRow("first entry of a code counts")
        << "<T>" + usd + eur + "<Currency CurrencyCode=\"USD\"><ForexSelling>99"
                               "</ForexSelling></Currency></T>"
        << QVariant(34.98) << QVariant(36.77) << "";
    // Input that is not a bulletin gives no rates and raises nothing, so the caller can fall back
    // to the page.
    QTest::newRow("html page") << QByteArray("<html><body>1 ABD DOLARI</body></html>")
                               << QVariant() << QVariant() << "";
    QTest::newRow("not xml") << QByteArray("USD 1.4962") << QVariant() << QVariant() << "";
    // A bulletin without EUR raises an error rather than returning a dollar rate alone.
    QTest::newRow("euro missing") << "<T>" + usd + "</T>" << QVariant() << QVariant()
                                  << "Kur bülteninde EUR kuru yok.";
    // The bulletin does not accept a decimal comma, unlike the page parser.
    QTest::newRow("figure with a comma")
        << "<T>" + usd + "<Currency CurrencyCode=\"EUR\"><ForexSelling>36,77</ForexSelling>"
                         "</Currency></T>"
        << QVariant() << QVariant() << "EUR satış kuru '36,77' geçerli bir sayı değil";
    // Cut off inside the euro's Unit element, before any ForexSelling, so the error quotes an
    // empty figure.
    QTest::newRow("cut off") << "<T>" + usd + eur.left(40) << QVariant() << QVariant()
                             << "EUR satış kuru '' geçerli bir sayı değil";
}

void TestPaymentLogic::rateBulletin()
{
    QFETCH(QByteArray, xml);
    QFETCH(QVariant, usd);
    QFETCH(QVariant, euro);
    QFETCH(QString, error);
    try {
        // A row that expects an error fails here with "no error was raised" if parse returns
        // normally.
        const std::optional<RatePage::Rates> rates = RateXml::parse(xml);
        QVERIFY2(error.isEmpty(), "no error was raised");
        QCOMPARE(rates.has_value(), usd.isValid());
        if (rates) {
            QCOMPARE(rates->usd, usd.toDouble());
            QCOMPARE(rates->euro, euro.toDouble());
        }
    } catch (const ConversionError &e) {
        // The message must contain the expected text, and a row that expects no error fails here
        // and shows the message thrown.
        QVERIFY2(!error.isEmpty() && e.message().contains(error), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestPaymentLogic)
#include "tst_paymentlogic.moc"
