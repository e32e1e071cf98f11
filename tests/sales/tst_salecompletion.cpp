// Completing a sale on the real payment screen over a real shop database:
// what is booked, the receipt number, one transaction under injected
// failures, the print option and the printed receipt, change and currency
// totals on the screen.
#include "tillfixture.h"

#include "datamodul.h"
#include "database.h"
#include "dataset.h"
#include "dberror.h"
#include "datagrid.h"
#include "globals.h"
#include "indirim.h"
#include "keybutton.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "numberedit.h"
#include "receiptoption.h"
#include "receiptprinter.h"
#include "reportengine.h"
#include "reportpreviewdialog.h"
#include "salebooking.h"
#include "testdb.h"
#include "satis_onay.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

// Drives the real payment screen (TFrm_Satis_Onay) over a shop database held by the TillFixture,
// checking what a completed sale leaves behind. Each test builds a basket on the main form, opens
// the payment screen through withPayment and presses its keys and buttons inside the lambda. It
// then compares the booked STOK_HAREKET rows, the stored receipt number, the next number shown and
// the screen's fields. init logs in as administrator, resets the till and turns receipt printing
// off, and the tests expect 000041 stored and 000042 shown at the start. Failures are injected as
// triggers named T_DENEME that raise E_DENEME, and printing goes through a function set with
// ReceiptPrinter::setPrintFunction that cleanup clears again.
class TestSaleCompletion : public QObject
{
    Q_OBJECT
private slots:
    // Runs once: starts the fixture and adds the products whose prices the tests compute with. The
    // zero-priced product serves the nothing-to-pay case, and the KG product with the OZEL_BARKOD
    // row serves scaleLinesAddUpAsShown.
    void initTestCase();
    void init();
    void cleanup();
    void booksTheBasket_data();
    void booksTheBasket();
    void failureLeavesEverythingAsBefore_data();
    void failureLeavesEverythingAsBefore();
    void firstSaleOnAFreshDatabase();
    void nextSalesOnTheEmptiedBasket();
    void emptyBasketOpensNoPayment();
    void cancelKeepsTheSale();
    void changeFollowsTheAmountReceived();
    void changeFollowsTheDiscount();
    void scaleLinesAddUpAsShown();
    void currencyTotals();
    void printOptionRemembered();
    void receiptPrintedToPdf();
    void printedNumberIsTheBookedNumber();
    void narrowReceiptKeepsQuantityLine();
    void printFailureStopsCompletion();
    void discountNeedsAdministrator();
    void previewBooksNothing();

private:
    QList<QVariantList> rows(const QString &sql) const;
    void scanSale();
    QPushButton *key(TFrm_Satis_Onay *d, const QString &caption) const;
    // Prints the receipts of the next completed sale to a PDF file.
    QString printToPdf();
    static QString pdfText(const QString &pdf);

    TillFixture m_till;
    int m_bread = 0, m_milk = 0, m_cheese = 0, m_coffee = 0;
};

void TestSaleCompletion::initTestCase()
{
    // If the fixture cannot start, initTestCase fails and QtTest runs none of the test functions.
    QVERIFY(m_till.start());
    m_bread = m_till.addProduct("8690000000011", "Ekmek 350 g", 5.00);
    m_milk = m_till.addProduct("8690000000028", "Süt 1 L", 3.00);
    m_cheese = m_till.addProduct("8690000000035", "Beyaz Peynir", 12.50, "KG");
    m_coffee = m_till.addProduct("8690000000042", "Türk Kahvesi", 7.25);
    m_till.addProduct("8690000000059", "Promosyon Poşet", 0);
    m_till.addProduct("12345", "Domates", 29.90, "KG");
    m_till.execute("INSERT INTO OZEL_BARKOD (ISARET_KODU, FIYAT_MIKTAR, PLU_UZUNLUK, FM_UZUNLUK, "
                   "ONDALIK_UZUNLUK) VALUES (27, 1, 5, 5, 3)");
    // The exception's message holds "Deneme hatası", which failureLeavesEverythingAsBefore looks
    // for in the error shown.
    m_till.execute("CREATE EXCEPTION E_DENEME 'Deneme hatası: kayıt reddedildi'");
}

void TestSaleCompletion::init()
{
    // Kept in scope while logging in and resetting, so messages raised there are answered and
    // never reach a test's own MessageAnswerer count.
    MessageAnswerer quiet;
    m_till.loginAs(true);
    m_till.reset();
    // Printing starts off, so the payment screen's print box opens unticked and no receipt is
    // printed unless a test ticks it.
    ReceiptOption::write(false);
}

void TestSaleCompletion::cleanup()
{
    // An empty function removes whatever print function the previous test installed.
    ReceiptPrinter::setPrintFunction({});
    // The drop throws when the test never created the trigger or already dropped it; that error is
    // swallowed on purpose.
    try {
        m_till.execute("DROP TRIGGER T_DENEME");
    } catch (...) {
    }
    // booksTheBasket's "return" row switches return mode with F7; the label being visible means
    // the mode is still on, so it is toggled off before the next test.
    if (m_till.main()->lb_iade->isVisible())
        m_till.main()->toggleReturnMode();
}

// Reads every result row into a list of column values, in select order, so whole result sets can
// be compared with QCOMPARE. The local Transaction ends when the function returns.
QList<QVariantList> TestSaleCompletion::rows(const QString &sql) const
{
    Transaction t(Frm_DataModule->IBDatabase);
    Query q(&t, sql);
    q.exec();
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < q.fieldCount(); ++i)
            r << q.value(i);
        out << r;
    }
    return out;
}

// Ekmek 2 x 5,00; Süt 1 x 3,00; Beyaz Peynir 3 x 12,50 with 10 % off:
// gross 50,50, discount 3,75, to pay 46,75.
void TestSaleCompletion::scanSale()
{
    m_till.scan("8690000000011", 2);
    m_till.scan("8690000000028", 1);
    m_till.scan("8690000000035", 3);
    DataSet *basket = m_till.main()->Tbl_TmpSatis;
    // The cheese line gets 10 %: 3 x 12,50 = 37,50 less 3,75 gives a line amount of 33,75 and a
    // unit price of 11,25, as booksTheBasket checks.
    QVERIFY(basket->locate("STOK_ID", m_cheese));
    basket->setValue("ISK_ORAN", 10.0);
    // Posting writes the discount into the basket table, where booking and the ISKONTO sum in
    // discountNeedsAdministrator read it.
    basket->post();
    // Three lines, one per product; the bread's quantity 2 stays on a single line.
    QCOMPARE(m_till.basketLines(), 3);
}

// Returns the first keypad button whose text equals the caption exactly, or nullptr when none
// matches.
QPushButton *TestSaleCompletion::key(TFrm_Satis_Onay *d, const QString &caption) const
{
    for (QPushButton *b : d->keypadButtons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

void TestSaleCompletion::booksTheBasket_data()
{
    QTest::addColumn<bool>("returnMode");
    QTest::newRow("sale") << false;
    QTest::newRow("return") << true;
}

void TestSaleCompletion::booksTheBasket()
{
    QFETCH(bool, returnMode);
    MessageAnswerer messages;
    // F7 in the barcode field turns on return mode before scanning, so the same basket is booked
    // as a return.
    if (returnMode)
        QTest::keyClick(m_till.main()->Ed_Barkod, Qt::Key_F7);
    scanSale();
    // Snapshot of the basket taken before completion. SATIR_TUTAR and SATIR_FIYAT line up with
    // STOK_HAREKET's TUTAR and FIYAT in the query below, so equality means every line was booked
    // with its discounted values.
    const auto before = rows("SELECT STOK_ID, TARIH, SAAT, MIKTAR, SATIR_TUTAR, SATIR_FIYAT, "
                             "EVRAK_NO, GIRIS_CIKIS, ISLEM_YERI, KULLANICI FROM TMP_SATIS "
                             "ORDER BY ID");

    QVERIFY(m_till.withPayment([](TFrm_Satis_Onay *d) {
        // Field texts carry a trailing space. 50,50 = 2 x 5,00 + 3,00 + 37,50.
        QCOMPARE(d->ed_aratoplam->text(), QString("50,50 "));
        QCOMPARE(d->ed_indirim->text(), QString("3,75 "));
        QCOMPARE(d->Ed_Toplam->text(), QString("46,75 "));
        // F2 in the amount-received field completes the sale, even with no amount typed.
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
        QVERIFY(!d->isVisible());
    }));
    QCOMPARE(messages.count(), 0);

    // Exactly the basket's lines, with the discounted price and amount.
    const auto booked = rows("SELECT STOK_ID, TARIH, SAAT, MIKTAR, TUTAR, FIYAT, EVRAK_NO, "
                             "GIRIS_CIKIS, ISLEM_YERI, KULLANICI FROM STOK_HAREKET ORDER BY ID");
    QCOMPARE(booked, before);
    const auto cheese = rows(QString("SELECT FIYAT, TUTAR, GIRIS, CIKIS, EVRAK_NO, KULLANICI "
                                     "FROM STOK_HAREKET WHERE STOK_ID = %1").arg(m_cheese));
    QCOMPARE(cheese.size(), 1);
    QCOMPARE(cheese[0][0].toDouble(), 11.25);
    QCOMPARE(cheese[0][1].toDouble(), 33.75);
    // A return books the quantity as GIRIS, a sale books it as CIKIS; the other column stays 0.
    QCOMPARE(cheese[0][2].toDouble(), returnMode ? 3.0 : 0.0);
    QCOMPARE(cheese[0][3].toDouble(), returnMode ? 0.0 : 3.0);
    // The sale is booked under the number shown before, one past the stored 000041.
    QCOMPARE(cheese[0][4].toString(), QString("000042"));
    QCOMPARE(cheese[0][5].toString(), TillFixture::cashierName(true));

    // The basket is empty, the number stored and the next one shown.
    QCOMPARE(m_till.basketLines(), 0);
    QCOMPARE(m_till.main()->Tbl_TmpSatis->recordCount(), 0);
    QCOMPARE(m_till.main()->Ed_Toplam->text(), QString("0,00 "));
    QCOMPARE(m_till.storedReceiptNo(), QString("000042"));
    QCOMPARE(m_till.main()->lb_fisno->text(), QString("000043"));
    QCOMPARE(Aktif_Fis_No, QString("000043"));
    // The global pointer to the payment screen is cleared once the sale is completed.
    QVERIFY(!Frm_Satis_Onay);
    QVERIFY(!m_till.main()->btnSatisiBitir->isEnabled());
}

void TestSaleCompletion::failureLeavesEverythingAsBefore_data()
{
    // Each row arms a trigger at a different step of completion; in all cases the whole completion
    // must be undone.
    QTest::addColumn<QString>("trigger");
    // Fails the update that stores the new receipt number in TANIMLAR.
    QTest::newRow("storing the receipt number")
        << "CREATE TRIGGER T_DENEME FOR TANIMLAR ACTIVE BEFORE UPDATE POSITION 9 AS "
           "BEGIN EXCEPTION E_DENEME; END";
    QTest::newRow("booking")
        << "CREATE TRIGGER T_DENEME FOR STOK_HAREKET ACTIVE BEFORE INSERT POSITION 9 AS "
           "BEGIN EXCEPTION E_DENEME; END";
    // Fires after an insert, only for the basket's highest STOK_ID, so other lines may already be
    // inserted in the same transaction when it raises.
    QTest::newRow("booking the last line")
        << "CREATE TRIGGER T_DENEME FOR STOK_HAREKET ACTIVE AFTER INSERT POSITION 9 AS "
           "BEGIN IF (NEW.STOK_ID = (SELECT MAX(STOK_ID) FROM TMP_SATIS)) THEN "
           "EXCEPTION E_DENEME; END";
    // Booking succeeds but deleting the basket lines fails.
    QTest::newRow("emptying the basket")
        << "CREATE TRIGGER T_DENEME FOR TMP_SATIS ACTIVE BEFORE DELETE POSITION 9 AS "
           "BEGIN EXCEPTION E_DENEME; END";
}

void TestSaleCompletion::failureLeavesEverythingAsBefore()
{
    QFETCH(QString, trigger);
    MessageAnswerer messages;
    scanSale();
    // Armed after scanning, so building the basket is not affected.
    m_till.execute(trigger);

    QVERIFY(m_till.withPayment([&](TFrm_Satis_Onay *d) {
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
        // The error is shown and the screen stays open ...
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().caption, QString("Hata"));
        QVERIFY2(messages.last().text.contains("Deneme hatası"), qPrintable(messages.last().text));
        QVERIFY(d->isVisible());
        // ... with basket, movements and receipt number as they were.
        QCOMPARE(m_till.basketLines(), 3);
        QCOMPARE(m_till.movements(), 0);
        // The number must stay unchanged in the table, in the Tbl_Tanimlar dataset, on the main
        // form and in Aktif_Fis_No alike.
        QCOMPARE(m_till.storedReceiptNo(), QString("000041"));
        QCOMPARE(Frm_DataModule->Tbl_Tanimlar->value("FIS_NO").toString(), QString("000041"));
        QCOMPARE(m_till.main()->lb_fisno->text(), QString("000042"));
        QCOMPARE(Aktif_Fis_No, QString("000042"));

        // Once the cause is gone, simply trying again completes the sale.
        m_till.execute("DROP TRIGGER T_DENEME");
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
        QVERIFY(!d->isVisible());
    }));
    // Still one message: the retry shows none.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(m_till.movements(), 3);
    // Three movements for three distinct products, so nothing from the failed attempt was left or
    // doubled.
    QCOMPARE(m_till.scalar("SELECT COUNT(DISTINCT STOK_ID) FROM STOK_HAREKET").toInt(), 3);
    QCOMPARE(m_till.basketLines(), 0);
    QCOMPARE(m_till.storedReceiptNo(), QString("000042"));
    QCOMPARE(m_till.main()->lb_fisno->text(), QString("000043"));
}

void TestSaleCompletion::firstSaleOnAFreshDatabase()
{
    // The template's empty receipt number: the first number is posted with
    // the settings transaction and must go with the sale, or not at all.
    MessageAnswerer messages;
    // Commits pending settings work before the direct UPDATE below.
    Frm_DataModule->Tr_Tanim->commitRetaining();
    m_till.execute("UPDATE TANIMLAR SET FIS_NO = NULL");
    // Rereads TANIMLAR so the dataset holds the NULL number.
    Frm_DataModule->Tbl_Tanimlar->fullRefresh();
    // With FIS_NO NULL, Fis_No() gives 000001, as the next line checks.
    m_till.main()->lb_fisno->setText(Frm_DataModule->Fis_No());
    QCOMPARE(m_till.main()->lb_fisno->text(), QString("000001"));
    m_till.scan("8690000000011", 1);
    m_till.execute("CREATE TRIGGER T_DENEME FOR STOK_HAREKET ACTIVE BEFORE INSERT POSITION 9 AS "
                   "BEGIN EXCEPTION E_DENEME; END");

    QVERIFY(m_till.withPayment([&](TFrm_Satis_Onay *d) {
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
        QCOMPARE(messages.count(), 1);
        // After the failure the column is NULL again: the first number was not kept apart from the
        // failed sale.
        QVERIFY(m_till.scalar("SELECT FIS_NO FROM TANIMLAR").isNull());
        QCOMPARE(m_till.basketLines(), 1);
        m_till.execute("DROP TRIGGER T_DENEME");
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
        QVERIFY(!d->isVisible());
    }));
    QCOMPARE(m_till.storedReceiptNo(), QString("000001"));
    QCOMPARE(m_till.scalar("SELECT EVRAK_NO FROM STOK_HAREKET").toString(), QString("000001"));
    QCOMPARE(m_till.main()->lb_fisno->text(), QString("000002"));
}

void TestSaleCompletion::nextSalesOnTheEmptiedBasket()
{
    // The completed basket is shown empty without being read back: the next
    // sales start from it as from a basket read from the database.
    MessageAnswerer messages;
    TFrm_Ana_Form *main = m_till.main();
    // Types the barcode and Return into the main form's barcode field, the way a cashier scans,
    // rather than using the fixture's scan.
    auto type = [main](const QString &barcode) {
        QTest::keyClicks(main->Ed_Barkod, barcode);
        QTest::keyClick(main->Ed_Barkod, Qt::Key_Return);
    };
    // Three sales of bread and milk, 5,00 + 3,00 = 8,00 each, on a basket that is only emptied in
    // memory between them.
    for (int sale = 0; sale < 3; ++sale) {
        type("8690000000011");
        type("8690000000028");
        if (sale == 1) {
            // A line scanned and cancelled on the emptied basket leaves the others.
            type("8690000000042");
            QCOMPARE(main->Ed_Toplam->text(), QString("15,25 "));
            QTest::keyClick(main->Ed_Barkod, Qt::Key_F9);
            QCOMPARE(messages.count(), 1); // the question, answered yes
            messages.clear();
        }
        QCOMPARE(main->Tbl_TmpSatis->recordCount(), 2);
        QCOMPARE(main->Ed_Toplam->text(), QString("8,00 "));
        // The footer counts lines as "Satır : n" and sums TUTAR; both must follow the emptied
        // basket.
        QCOMPARE(main->Grid->footerText("STOK_ADI"), QString("Satır : 2"));
        QCOMPARE(main->Grid->footerText("TUTAR").trimmed(), QString("8,00"));
        QVERIFY(main->btnSatisiBitir->isEnabled());
        QVERIFY(m_till.withPayment([](TFrm_Satis_Onay *d) {
            QCOMPARE(d->Ed_Toplam->text(), QString("8,00 "));
            QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
            QVERIFY(!d->isVisible());
        }));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(main->Tbl_TmpSatis->recordCount(), 0);
        QCOMPARE(main->Grid->footerText("STOK_ADI"), QString("Satır : 0"));
        QCOMPARE(main->Ed_Toplam->text(), QString("0,00 "));
        QVERIFY(!main->btnSatisiBitir->isEnabled());
        // After each completion the finish button is off again while the return button stays on.
        QVERIFY(main->btnUrunIade->isEnabled());
    }
    QCOMPARE(m_till.basketLines(), 0);
    // Each sale took its own number, 000042 to 000044, and each summed to 8,00.
    for (const char *number : {"000042", "000043", "000044"})
        QCOMPARE(m_till.scalar(QString("SELECT SUM(TUTAR) FROM STOK_HAREKET WHERE EVRAK_NO = '%1'")
                                   .arg(number))
                     .toDouble(),
                 8.0);
    QCOMPARE(m_till.movements(), 6);
    QCOMPARE(m_till.storedReceiptNo(), QString("000044"));
    QCOMPARE(main->lb_fisno->text(), QString("000045"));
}

void TestSaleCompletion::emptyBasketOpensNoPayment()
{
    MessageAnswerer messages;
    int printed = 0;
    // Printing is on and counted, so the test can show that no receipt is printed for an empty
    // basket.
    ReceiptOption::write(true);
    ReceiptPrinter::setPrintFunction([&](ReportEngine &, QString *) {
        ++printed;
        return true;
    });
    QVERIFY(!m_till.main()->btnSatisiBitir->isEnabled());
    // Expected false: no payment screen opens while the basket is empty.
    QVERIFY(!m_till.withPayment(
        [](TFrm_Satis_Onay *d) { QTest::keyClick(d->Ed_Alinan, Qt::Key_F2); }));
    // No receipt printed, no number used.
    QCOMPARE(printed, 0);
    QCOMPARE(messages.count(), 0);
    QCOMPARE(m_till.movements(), 0);
    QCOMPARE(m_till.storedReceiptNo(), QString("000041"));
    QCOMPARE(m_till.main()->lb_fisno->text(), QString("000042"));
}

void TestSaleCompletion::cancelKeepsTheSale()
{
    MessageAnswerer messages;
    scanSale();
    QVERIFY(m_till.withPayment([](TFrm_Satis_Onay *d) {
        // An amount typed before F3 closes the screen must not book anything.
        QTest::keyClicks(d->Ed_Alinan, "100");
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F3);
        QVERIFY(!d->isVisible());
    }));
    QCOMPARE(m_till.basketLines(), 3);
    QCOMPARE(m_till.movements(), 0);
    QCOMPARE(m_till.storedReceiptNo(), QString("000041"));
    QCOMPARE(m_till.main()->lb_fisno->text(), QString("000042"));
    // The main total still shows 50,50, the undiscounted sum of the kept basket.
    QCOMPARE(m_till.main()->Ed_Toplam->text(), QString("50,50 "));
}

void TestSaleCompletion::changeFollowsTheAmountReceived()
{
    MessageAnswerer messages;
    // Nothing to pay: the change field is never written, whatever is received.
    m_till.scan("8690000000059", 1); // 0,00
    QVERIFY(m_till.withPayment([&](TFrm_Satis_Onay *d) {
        key(d, "100 TL")->click();
        QTest::keyClicks(d->Ed_Alinan, "5");
        QCOMPARE(d->Ed_ParaUstu->text(), QString());
    }));
    // Clears the basket before the second case.
    m_till.reset();
    m_till.scan("8690000000042", 1); // 7,25
    QVERIFY(m_till.withPayment([&](TFrm_Satis_Onay *d) {
        QVERIFY(d->Ed_Alinan->hasFocus());
        // Keypad notes add up: 5 + 5 + 0,50 = 10,50 received, and 10,50 - 7,25 = 3,25 change.
        key(d, "5 TL")->click();
        key(d, "5 TL")->click();
        key(d, "50 Kr")->click();
        QCOMPARE(d->Ed_Alinan->value(), 10.5);
        QCOMPARE(d->Ed_ParaUstu->text(), QString("3,25 "));
        // The "0,00" key zeroes the amount received, and the change shows 0,00 rather than a
        // negative value.
        key(d, "0,00")->click();
        QCOMPARE(d->Ed_ParaUstu->text(), QString("0,00 "));
        // Typing exactly 7,25 also gives 0,00 change; typing 20 after clearing the field gives
        // 12,75.
        QTest::keyClicks(d->Ed_Alinan, "7,25");
        QCOMPARE(d->Ed_ParaUstu->text(), QString("0,00 "));
        d->Ed_Alinan->clear();
        QTest::keyClicks(d->Ed_Alinan, "20");
        QCOMPARE(d->Ed_ParaUstu->text(), QString("12,75 "));
        // "GİRİŞ" only puts the focus back into the amount received.
        key(d, "GİRİŞ")->click();
        QCOMPARE(d->Ed_Alinan->value(), 20.0);
        QVERIFY(d->Ed_Alinan->hasFocus());
    }));
}

void TestSaleCompletion::changeFollowsTheDiscount()
{
    MessageAnswerer messages;
    m_till.scan("8690000000011", 2); // 10,00
    QVERIFY(m_till.withPayment([&](TFrm_Satis_Onay *d) {
        // 20 received on 10,00 gives 10,00 change.
        QTest::keyClicks(d->Ed_Alinan, "20");
        QCOMPARE(d->Ed_ParaUstu->text(), QString("10,00 "));
        // onNextDialog runs the first lambda to open the discount dialog, then the second on that
        // dialog, and returns whether it appeared.
        const bool discounted = TillFixture::onNextDialog<TFrm_Indirim>(
            [d] { QTest::keyClick(d->Ed_Alinan, Qt::Key_F4); },
            [](TFrm_Indirim *dialog) {
                // 10 is taken as percent: 10,00 becomes 9,00, so 20 received now gives 11,00
                // change.
                QTest::keyClicks(dialog->ed1, "10");
                QTest::keyClick(dialog->ed1, Qt::Key_F2);
            });
        QVERIFY(discounted);
        QCOMPARE(d->Ed_Toplam->text(), QString("9,00 "));
        QCOMPARE(d->Ed_ParaUstu->text(), QString("11,00 "));
        // Discounted to nothing: no stale change stays.
        TillFixture::onNextDialog<TFrm_Indirim>(
            [d] { QTest::keyClick(d->Ed_Alinan, Qt::Key_F4); },
            [](TFrm_Indirim *dialog) {
                // 100 % leaves 0,00 to pay, and the change field is emptied rather than keeping
                // 11,00.
                QTest::keyClicks(dialog->ed1, "100");
                QTest::keyClick(dialog->ed1, Qt::Key_F2);
            });
        QCOMPARE(d->Ed_Toplam->text(), QString("0,00 "));
        QCOMPARE(d->Ed_ParaUstu->text(), QString());
    }));
    QCOMPARE(messages.count(), 0);
}

QString TestSaleCompletion::printToPdf()
{
    const QString pdf = m_till.programDir() + "/fis.pdf";
    // Removed first, so a PDF left from an earlier sale cannot pass the text check.
    QFile::remove(pdf);
    ReceiptPrinter::setPrintFunction([pdf](ReportEngine &engine, QString *error) {
        // Prints the report engine's receipt to a high-resolution PDF. On failure it passes the
        // engine's error back through error and returns false.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        const bool ok = engine.print(&printer);
        if (!ok)
            *error = engine.lastError();
        return ok;
    });
    return pdf;
}

QString TestSaleCompletion::pdfText(const QString &pdf)
{
    QProcess p;
    // "-layout" keeps each printed line's columns together; "-" sends the text to standard output.
    p.start("pdftotext", {"-layout", pdf, "-"});
    // Gives an empty string when pdftotext does not finish within 30 seconds.
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

void TestSaleCompletion::scaleLinesAddUpAsShown()
{
    // 1,234 kg at 29,90 is shown as 36,90; three of them must make 110,70
    // everywhere, not the 110,69 of the unrounded amounts.
    MessageAnswerer messages;
    TFrm_Ana_Form *main = m_till.main();
    for (int i = 0; i < 3; ++i) {
        // Each of the three entries is the same scale barcode, typed after F5.
        QTest::keyClick(main->Ed_Barkod, Qt::Key_F5);
        QTest::keyClicks(main->Ed_Barkod, "2712345012344");
        QTest::keyClick(main->Ed_Barkod, Qt::Key_Return);
    }
    QCOMPARE(m_till.basketLines(), 3);
    // 1,234 x 29,90 = 36,8966 is stored as 36,90, so the stored amounts add up to 110,70 rather
    // than 3 x 36,8966 = 110,6898.
    for (int row = 0; row < 3; ++row)
        QCOMPARE(main->Grid->value(row, "TUTAR").toDouble(), 36.90); // as stored, as shown
    QCOMPARE(main->Grid->footerText("TUTAR").trimmed(), QString("110,70"));
    QCOMPARE(main->Ed_Toplam->text(), QString("110,70 "));
    QCOMPARE(m_till.scalar("SELECT SUM(SATIR_TUTAR) FROM TMP_SATIS").toDouble(), 110.70);

    const QString pdf = printToPdf();
    QVERIFY(m_till.withPayment([](TFrm_Satis_Onay *d) {
        QCOMPARE(d->Ed_Toplam->text(), QString("110,70 "));
        // Ticking the box prints the receipt through the PDF function set above.
        d->cb1->setChecked(true);
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
        QVERIFY(!d->isVisible());
    }));
    QVERIFY2(messages.count() == 0, qPrintable(messages.texts().join('\n')));
    const QString text = pdfText(pdf);
    // The printed receipt must carry the rounded total and never the unrounded 110,69.
    QVERIFY2(text.contains("110,70") && !text.contains("110,69"), qPrintable(text));
    QCOMPARE(m_till.scalar("SELECT SUM(TUTAR) FROM STOK_HAREKET").toDouble(), 110.70);
    // The booked out-amount column must also add up to 110,70.
    QCOMPARE(m_till.scalar("SELECT SUM(CIKIS_TUTAR) FROM STOK_HAREKET").toDouble(), 110.70);
}

void TestSaleCompletion::currencyTotals()
{
    MessageAnswerer messages;
    // 20 x 5,00 = 100,00.
    m_till.scan("8690000000011", 20); // 100,00
    DataSet *kur = Frm_DataModule->Tbl_Kur;
    if (!kur->isOpen())
        kur->open();
    kur->edit();
    // USD at 1.6 gives 100,00 / 1,6 = 62,50 $. EURO at 0 tests the no-rate case.
    kur->setValue("USD", 1.6);
    kur->setValue("EURO", 0.0);
    kur->post();
    // Commits the rate change before the payment screen reads the rates.
    Frm_DataModule->Tr_Edit1->commitRetaining();
    QVERIFY(m_till.withPayment([](TFrm_Satis_Onay *d) {
        QCOMPARE(d->ed_usd->text(), QString("62,50 $"));
        QCOMPARE(d->ed_euro->text(), QString()); // rate 0: the field keeps what it had
        // GKur is run again on a marked field: with rate 0 it leaves the euro field as it is.
        d->ed_euro->setText("keep");
        d->GKur();
        QCOMPARE(d->ed_euro->text(), QString("keep"));
    }));
}

void TestSaleCompletion::printOptionRemembered()
{
    MessageAnswerer messages;
    int printed = 0;
    ReceiptPrinter::setPrintFunction([&](ReportEngine &, QString *) {
        ++printed;
        return true;
    });
    m_till.scan("8690000000011", 1);
    // Off: nothing is printed, and the choice is kept.
    QVERIFY(m_till.withPayment([](TFrm_Satis_Onay *d) {
        QVERIFY(!d->cb1->isChecked());
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
    }));
    QCOMPARE(printed, 0);
    QCOMPARE(ReceiptOption::read(), std::optional<bool>(false));
    // Ticked and left with "İptal": remembered for the next opening.
    m_till.scan("8690000000011", 1);
    QVERIFY(m_till.withPayment([](TFrm_Satis_Onay *d) {
        // Even when the screen is left with İptal, the ticked box is stored, and the basket stays
        // for the next opening.
        d->cb1->setChecked(true);
        d->btnIptal->click();
    }));
    QCOMPARE(ReceiptOption::read(), std::optional<bool>(true));
    QVERIFY(m_till.withPayment([](TFrm_Satis_Onay *d) {
        QVERIFY(d->cb1->isChecked());
        // The box opens ticked from the stored option, so completing with Tamam prints once.
        d->btnTamam->click();
        QVERIFY(!d->isVisible());
    }));
    QCOMPARE(printed, 1);
    // One movement for each of the two completed sales.
    QCOMPARE(m_till.movements(), 2);
}

void TestSaleCompletion::receiptPrintedToPdf()
{
    MessageAnswerer messages;
    const QString pdf = m_till.programDir() + "/fis.pdf";
    ReceiptPrinter::setPrintFunction([&](ReportEngine &engine, QString *error) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        const bool ok = engine.print(&printer);
        if (!ok)
            *error = engine.lastError();
        return ok;
    });
    scanSale();
    // Completes scanSale's basket with printing on; any message fails the test and is shown in its
    // output.
    QVERIFY(m_till.withPayment([](TFrm_Satis_Onay *d) {
        d->cb1->setChecked(true);
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
    }));
    QVERIFY2(messages.count() == 0, qPrintable(messages.texts().join('\n')));
    QCOMPARE(m_till.movements(), 3);

    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // 37,50 is the cheese's undiscounted 3 x 12,50; 50,50, 3,75 and 46,75 are the gross, discount
    // and amount to pay.
    for (const QString &expected :
         {QString("Deneme Gıda Market"), QString("Ekmek 350 g"), QString("Süt 1 L"),
          QString("Beyaz Peynir"), QString("000042"), QString("50,50"), QString("3,75"),
          QString("46,75"), QString("37,50"), TillFixture::cashierName(true)})
        QVERIFY2(text.contains(expected), qPrintable(expected + " missing in:\n" + text));
}

// Another till that books while this one prints its receipt waits for the
// number: the paper shows the number the sale is booked under.
void TestSaleCompletion::printedNumberIsTheBookedNumber()
{
    MessageAnswerer messages;
    Database other;
    // A second connection to the same database file, standing for another till.
    TestDataFolder::open(other, Frm_DataModule->IBDatabase->databaseName());
    QStringList printed;
    QString otherTill;
    // Runs while this till completes. It records the basket's EVRAK_NO values as they are at print
    // time, then tries to book the other till's basket on the second connection.
    ReceiptPrinter::setPrintFunction([&](ReportEngine &, QString *) {
        DataSet *basket = m_till.main()->Tbl_TmpSatis;
        for (int r = 0; r < basket->rowCount(); ++r)
            printed << basket->value(r, "EVRAK_NO").toString();
        // Each number is kept once, however many lines carry it.
        printed.removeDuplicates();
        try {
            otherTill = SaleBooking::book(&other, "KASA-2", 1).receiptNo;
        } catch (const DbError &e) {
            // A lock conflict means the other till had to wait for this sale's number; any other
            // error message is kept so the comparison shows it.
            otherTill = e.isLockConflict() ? QString("waited") : e.message();
        }
        return true;
    });
    scanSale();
    // Gives the other till, KASA-2, one basket line of its own to book.
    m_till.execute("INSERT INTO TMP_SATIS (STOK_ID, MIKTAR, FIYAT, GIRIS_CIKIS, KASA) "
                   "VALUES (1, 1, 5, 2, 'KASA-2')");
    QVERIFY(m_till.withPayment([](TFrm_Satis_Onay *d) {
        d->cb1->setChecked(true);
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
        QVERIFY(!d->isVisible());
    }));
    QVERIFY2(messages.count() == 0, qPrintable(messages.texts().join('\n')));
    QCOMPARE(otherTill, QString("waited"));
    // The basket carried its booked number while printing, and only that number.
    QCOMPARE(printed, QStringList{"000042"});
    QCOMPARE(rows("SELECT DISTINCT EVRAK_NO FROM STOK_HAREKET"),
             QList<QVariantList>{QVariantList{"000042"}});
    QCOMPARE(m_till.movements(), 3);
    // The other till books next, under the next number.
    QCOMPARE(SaleBooking::book(&other, "KASA-2", 1).receiptNo, QString("000043"));
    QCOMPARE(m_till.main()->lb_fisno->text(), QString("000043"));
}

// The 58 mm receipt, printed from a real basket: quantity, unit and price
// stay on one line beside the line's amount.
void TestSaleCompletion::narrowReceiptKeepsQuantityLine()
{
    MessageAnswerer messages;
    const QString rapor = m_till.programDir() + "/Rapor/Satis_Fisi.fr3";
    // Removes a backup left by an earlier run, so the rename below can succeed.
    QFile::remove(rapor + ".80");
    QVERIFY(QFile::rename(rapor, rapor + ".80"));
    // Puts the 58 mm report from the source tree in place of the installed one. The scope guard
    // restores the original even when a check returns early.
    QVERIFY(QFile::copy(qEnvironmentVariable("NOLVAR_SOURCE_DIR")
                            + "/installation/Rapor/Satis_Fisi_58.fr3",
                        rapor));
    auto restore = qScopeGuard([rapor] {
        QFile::remove(rapor);
        QFile::rename(rapor + ".80", rapor);
    });
    const QString pdf = m_till.programDir() + "/fis58.pdf";
    ReceiptPrinter::setPrintFunction([&](ReportEngine &engine, QString *error) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        const bool ok = engine.print(&printer);
        if (!ok)
            *error = engine.lastError();
        return ok;
    });
    // A price over a thousand, so the line must fit the thousands separator as well.
    m_till.addProduct("8690000000066", "Zeytinyağı Teneke 5 L", 1234.50, "ADET");
    m_till.scan("8690000000066", 1);
    QVERIFY(m_till.withPayment([](TFrm_Satis_Onay *d) {
        d->cb1->setChecked(true);
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
    }));
    QVERIFY2(messages.count() == 0, qPrintable(messages.texts().join('\n')));
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    bool found = false;
    for (const QString &line : text.split('\n'))
        found = found || line.simplified() == "1,000 ADET x 1.234,50 1.234,50";
    QVERIFY2(found, qPrintable(text));
}

void TestSaleCompletion::printFailureStopsCompletion()
{
    MessageAnswerer messages;
    // A print function that always fails with a given printer message.
    ReceiptPrinter::setPrintFunction([](ReportEngine &, QString *error) {
        *error = "Yazıcıda kağıt yok.";
        return false;
    });
    scanSale();
    QVERIFY(m_till.withPayment([&](TFrm_Satis_Onay *d) {
        d->cb1->setChecked(true);
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
        // The printer's message is shown, the screen stays open, and nothing is booked or
        // numbered.
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.last().text.contains("Yazıcıda kağıt yok."));
        QVERIFY(d->isVisible());
        QCOMPARE(m_till.movements(), 0);
        QCOMPARE(m_till.basketLines(), 3);
        QCOMPARE(m_till.storedReceiptNo(), QString("000041"));
        // Without printing the sale goes through.
        d->cb1->setChecked(false);
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F2);
        QVERIFY(!d->isVisible());
    }));
    QCOMPARE(m_till.movements(), 3);
    // 000043 shown means the failed attempt used no number: the sale was booked under 000042.
    QCOMPARE(m_till.main()->lb_fisno->text(), QString("000043"));
}

void TestSaleCompletion::discountNeedsAdministrator()
{
    MessageAnswerer messages;
    scanSale();
    // Logged in again without administrator rights after scanning, so the basket's discount is
    // already set.
    m_till.loginAs(false);
    QVERIFY(m_till.withPayment([&](TFrm_Satis_Onay *d) {
        QTest::keyClick(d->Ed_Alinan, Qt::Key_F4);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, QString("Yetkiniz Yok !"));
        QCOMPARE(messages.last().caption, QString("Uyarı"));
        // The refused F4 leaves the amount to pay at 46,75.
        QCOMPARE(d->Ed_Toplam->text(), QString("46,75 "));
    }));
    // The basket's discount is still the 3,75 on the cheese.
    QCOMPARE(m_till.scalar("SELECT SUM(ISKONTO) FROM TMP_SATIS").toDouble(), 3.75);
}

void TestSaleCompletion::previewBooksNothing()
{
    MessageAnswerer messages;
    scanSale();
    bool previewed = false;
    QVERIFY(m_till.withPayment([&](TFrm_Satis_Onay *d) {
        // F5 opens the report preview; the report must have at least one page.
        previewed = TillFixture::onNextDialog<ReportPreviewDialog>(
            [d] { QTest::keyClick(d->Ed_Alinan, Qt::Key_F5); },
            [](ReportPreviewDialog *preview) { QVERIFY(preview->report().pageCount() > 0); });
        // Previewing leaves the payment screen open.
        QVERIFY(d->isVisible());
    }));
    QVERIFY(previewed);
    QCOMPARE(m_till.movements(), 0);
    QCOMPARE(m_till.basketLines(), 3);
}

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(TestSaleCompletion)
#include "tst_salecompletion.moc"
