// The product picker (F10) and the price check (F11) on a logged-in till:
// filtering, picks into the basket with the quantity field and the sale
// direction, "Yeni" with its rights check, and the price look-up.
#include "dataset.h"
#include "datagrid.h"
#include "datamodul.h"
#include "fiyat_gor.h"
#include "globals.h"
#include "gridtableview.h"
#include "keybutton.h"
#include "lookupedit.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "numberedit.h"
#include "optiongroup.h"
#include "stok_kart.h"
#include "stok_sec.h"
#include "tillfixture.h"
#include "typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Tests the product picker opened with F10 on the barcode field and the price check opened with
// F11. initTestCase adds four products and puts the water and the tea in group 7, İÇECEK; init
// logs in as administrator, resets the till and leaves return mode if its label shows. withPicker
// opens the picker through onNextDialog and checks the selector mode while it is open, and
// shownNames and rowOf read the grid by column name. The tests check grid contents and order, the
// lines written to tmp_satis, the main window's total and focus, and the message boxes counted by
// MessageAnswerer.
class TestStokSec : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstQueryListsAllByBarcode();
    void filters_data();
    void filters();
    void picksAddLines();
    void pickInReturnMode();
    void pickNeedsRows();
    void newProduct_data();
    void newProduct();
    void priceCheck_data();
    void priceCheck();
    void priceCheckEmptyBoxShowsFirstProduct();

private:
    // Opens the picker with F10 on the main window and runs work in it.
    bool withPicker(const std::function<void(TFrm_Stok_Sec *)> &work);
    // Names in grid order, so a comparison also checks the sort.
    static QStringList shownNames(TFrm_Stok_Sec *picker);
    // Returns the first row whose barcode matches exactly, or -1 when none does.
    static int rowOf(TFrm_Stok_Sec *picker, const QString &barcode);

    TillFixture m_till;
    // Product ids from addProduct, used to build the expected tmp_satis lines.
    int m_water = 0;
    int m_tea = 0;
    int m_drinks = 0;
};

void TestStokSec::initTestCase()
{
    QVERIFY(m_till.start());
    // Prices: water 5, tea 120 per PAKET, sugar 40 per KG, mineral water 8.
    m_water = m_till.addProduct(QStringLiteral("8690000000017"), QStringLiteral("SU 0,5 LT"), 5);
    m_tea = m_till.addProduct(QStringLiteral("8690000000024"), QStringLiteral("ÇAY 1 KG"), 120,
                              QStringLiteral("PAKET"));
    m_till.addProduct(QStringLiteral("1234"), QStringLiteral("ŞEKER"), 40, QStringLiteral("KG"));
    m_till.addProduct(QStringLiteral("8690000000031"), QStringLiteral("MADEN SUYU"), 8);
    m_till.execute(QStringLiteral("insert into kategori (id, kategori) values (7, 'İÇECEK')"));
    m_drinks = 7;
    // Only the water and the tea are put in the group, so the group filter lists those two.
    m_till.execute(QStringLiteral("update stok set kategori_id = 7 where id in (%1, %2)")
                       .arg(m_water)
                       .arg(m_tea));
}

void TestStokSec::init()
{
    m_till.loginAs(true);
    m_till.reset();
    // pickInReturnMode switches return mode on with F7; without this check it would carry into the
    // following tests.
    if (m_till.main()->lb_iade->isVisible())
        m_till.main()->toggleReturnMode();
}

bool TestStokSec::withPicker(const std::function<void(TFrm_Stok_Sec *)> &work)
{
    return TillFixture::onNextDialog<TFrm_Stok_Sec>(
        [this] { QTest::keyClick(m_till.main()->Ed_Barkod, Qt::Key_F10); },
        [&](TFrm_Stok_Sec *picker) {
            // The picker opened with F10 sees selector mode 5.
            QCOMPARE(Stok_Sec_Modu, 5);
            work(picker);
        });
}

QStringList TestStokSec::shownNames(TFrm_Stok_Sec *picker)
{
    QStringList out;
    for (int r = 0; r < picker->Grid->rowCount(); ++r)
        out << picker->Grid->value(r, QStringLiteral("STOK_ADI")).toString();
    return out;
}

int TestStokSec::rowOf(TFrm_Stok_Sec *picker, const QString &barcode)
{
    for (int r = 0; r < picker->Grid->rowCount(); ++r) {
        if (picker->Grid->value(r, QStringLiteral("BARKOD")).toString() == barcode)
            return r;
    }
    return -1;
}

void TestStokSec::firstQueryListsAllByBarcode()
{
    QVERIFY(withPicker([](TFrm_Stok_Sec *picker) {
        QCOMPARE(picker->windowTitle(), QStringLiteral("Ürünler"));
        // Button 1, which the expected order shows to be by barcode, is checked by default: 1234
        // sorts before the 869… codes, which then follow their last digits 17, 24 and 31.
        QVERIFY(picker->rgSirala->button(1)->isChecked());
        // The grid stays empty until the first query.
        QCOMPARE(picker->Grid->rowCount(), 0);
        QTest::keyClick(picker->ed1, Qt::Key_F5);
        QCOMPARE(shownNames(picker),
                 (QStringList{"ŞEKER", "SU 0,5 LT", "ÇAY 1 KG", "MADEN SUYU"}));
        // Sugar has no group, so its cell holds a null value.
        QCOMPARE(picker->Grid->value(0, QStringLiteral("KATEGORI")), QVariant());
        QCOMPARE(picker->Grid->value(1, QStringLiteral("KATEGORI")).toString(),
                 QStringLiteral("İÇECEK"));
        QCOMPARE(QApplication::focusWidget(), picker->Grid->view());
    }));
    // Closing resets the selector and frees the picker.
    QCOMPARE(Stok_Sec_Modu, 0);
    // Waits, with events processed, until the global pointer to the picker is cleared.
    QTRY_VERIFY(!Frm_Stok_Sec);
}

void TestStokSec::filters_data()
{
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("group");
    // Any other value clicks the sort button of that number; 2 sorts by name, as the first row
    // shows.
    QTest::addColumn<int>("order"); // 0: cleared with Delete
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("part of a name, lower case, by name")
        << "" << "su" << false << 2 << QStringList{"MADEN SUYU", "SU 0,5 LT"};
    QTest::newRow("part of a barcode and a group")
        << "869" << "" << true << 1 << QStringList{"SU 0,5 LT", "ÇAY 1 KG"};
    QTest::newRow("lower-case Turkish letters find capitals")
        << "" << "şeker" << false << 1 << QStringList{"ŞEKER"};
    QTest::newRow("mixed case with ç") << "" << "çAy" << false << 2 << QStringList{"ÇAY 1 KG"};
    // The quote neither matches anything nor brings up a message, which answers.count() checks.
    QTest::newRow("a quote finds nothing and breaks nothing")
        << "" << "su'" << false << 1 << QStringList{};
    QTest::newRow("order cleared: the database's own order")
        << "" << "" << false << 0 << QStringList{"SU 0,5 LT", "ÇAY 1 KG", "ŞEKER", "MADEN SUYU"};
}

void TestStokSec::filters()
{
    QFETCH(QString, barcode);
    QFETCH(QString, name);
    QFETCH(bool, group);
    QFETCH(int, order);
    QFETCH(QStringList, shown);
    MessageAnswerer answers;
    QVERIFY(withPicker([&](TFrm_Stok_Sec *picker) {
        typeText(picker->ed1, barcode);
        typeText(picker->ed2, name);
        if (group) {
            picker->ed3->setCurrentIndex(picker->ed3->findText(QStringLiteral("İÇECEK")));
            // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so
            // it is emitted here by hand.
            emit picker->ed3->activated(picker->ed3->currentIndex());
        }
        if (order == 0)
            QTest::keyClick(picker->rgSirala->button(1), Qt::Key_Delete);
        else
            QTest::mouseClick(picker->rgSirala->button(order), Qt::LeftButton);
        QTest::mouseClick(picker->btnSorgula, Qt::LeftButton);
        QCOMPARE(shownNames(picker), shown);
        // The typed values stay for the next query.
        QTest::keyClick(picker->ed2, Qt::Key_F5);
        QCOMPARE(shownNames(picker), shown);
    }));
    QCOMPARE(answers.count(), 0);
}

void TestStokSec::picksAddLines()
{
    // Read before any pick so every line can be checked against this receipt number.
    const QString receipt = m_till.main()->lb_fisno->text();
    QVERIFY(withPicker([&](TFrm_Stok_Sec *picker) {
        QTest::keyClick(picker->ed1, Qt::Key_F5);
        picker->Grid->setCurrentRow(rowOf(picker, QStringLiteral("8690000000024")));
        QTest::mouseClick(picker->btnUrunSec, Qt::LeftButton);
        // The same product again: a second line, not a merged one.
        QTest::keyClick(picker->Grid->view(), Qt::Key_F10);
        QCOMPARE(m_till.basketLines(), 2);
        // Quantity 3 applies to this pick and the next one.
        picker->edmiktar->setFocus();
        picker->edmiktar->selectAll();
        QTest::keyClicks(picker->edmiktar, QStringLiteral("3"));
        picker->Grid->setCurrentRow(rowOf(picker, QStringLiteral("8690000000017")));
        QTest::keyClick(picker->Grid->view(), Qt::Key_Return);
        QCOMPARE(m_till.basketLines(), 3);
        const QModelIndex cell = picker->Grid->view()->currentIndex();
        QWidget *rows = picker->Grid->view()->viewport();
        const QPoint at = picker->Grid->view()->visualRect(cell).center();
        // A real double click: press, release, then the double click itself.
        QTest::mouseClick(rows, Qt::LeftButton, {}, at);
        QTest::mouseDClick(rows, Qt::LeftButton, {}, at);
        QTest::mouseRelease(rows, Qt::LeftButton, {}, at);
        // The quantity field still holds 3 after the picks.
        QCOMPARE(picker->edmiktar->value(), 3.0);
        // The picker stays open after each pick; only Escape closes it.
        QVERIFY(picker->isVisible());
        QTest::keyClick(picker->Grid->view(), Qt::Key_Escape);
        QVERIFY(!picker->isVisible());
    }));
    QCOMPARE(m_till.basketLines(), 4);
    // Firebird's list() joins each line's product, quantity, price and direction with blanks, in
    // id order.
    const QString lines = QStringLiteral(
        "select list(stok_id || ':' || cast(miktar as integer) || ':' || cast(fiyat as integer) "
        "|| ':' || giris_cikis, ' ') from (select * from tmp_satis order by id)");
    QCOMPARE(m_till.scalar(lines).toString(),
             QStringLiteral("%1:1:120:2 %1:1:120:2 %2:3:5:2 %2:3:5:2").arg(m_tea).arg(m_water));
    // All four lines carry the receipt number and the administrator's name.
    QCOMPARE(m_till.scalar(QStringLiteral("select count(*) from tmp_satis where evrak_no = '%1' "
                                          "and kullanici = '%2'")
                               .arg(receipt, TillFixture::cashierName(true)))
                 .toInt(),
             4);
    // The basket grid and the total follow the picks.
    QCOMPARE(m_till.main()->Grid->rowCount(), 4);
    // 2 × 120 + 2 × 3 × 5 = 240 + 30 = 270.
    QCOMPARE(m_till.main()->totalGross(), 270.0);
    // Closing the picker returns focus to the barcode field.
    QCOMPARE(m_till.main()->focusWidget(), m_till.main()->Ed_Barkod);
}

void TestStokSec::pickInReturnMode()
{
    // F7 switches to return mode, which sets the sale direction to 1.
    QTest::keyClick(m_till.main()->Ed_Barkod, Qt::Key_F7);
    QCOMPARE(Satis_Yonu, 1);
    QVERIFY(withPicker([&](TFrm_Stok_Sec *picker) {
        QTest::keyClick(picker->ed1, Qt::Key_F5);
        picker->Grid->setCurrentRow(rowOf(picker, QStringLiteral("1234")));
        QTest::mouseClick(picker->btnUrunSec, Qt::LeftButton);
    }));
    // In return mode the line gets direction 1 instead of 2, while the quantity stays 1 and the
    // total stays positive at 40.
    QCOMPARE(m_till.scalar(QStringLiteral("select giris_cikis from tmp_satis")).toInt(), 1);
    QCOMPARE(m_till.scalar(QStringLiteral("select miktar from tmp_satis")).toDouble(), 1.0);
    QCOMPARE(m_till.main()->totalGross(), 40.0);
}

void TestStokSec::pickNeedsRows()
{
    QVERIFY(withPicker([&](TFrm_Stok_Sec *picker) {
        // Closed list: nothing happens.
        QTest::mouseClick(picker->btnUrunSec, Qt::LeftButton);
        // Empty list: nothing either.
        typeText(picker->ed1, QStringLiteral("yok"));
        QTest::keyClick(picker->ed1, Qt::Key_F5);
        QCOMPARE(picker->Grid->rowCount(), 0);
        // F10 with an empty result adds no line either.
        QTest::keyClick(picker->ed1, Qt::Key_F10);
    }));
    QCOMPARE(m_till.basketLines(), 0);
}

void TestStokSec::newProduct_data()
{
    QTest::addColumn<bool>("administrator");
    QTest::newRow("administrator: the card opens") << true;
    QTest::newRow("cashier: Yetkiniz Yok !") << false;
}

void TestStokSec::newProduct()
{
    QFETCH(bool, administrator);
    // Overrides the administrator login made by init for the cashier row.
    m_till.loginAs(administrator);
    MessageAnswerer answers;
    bool cardShown = false;
    QVERIFY(withPicker([&](TFrm_Stok_Sec *picker) {
        QTest::keyClick(picker->ed1, Qt::Key_F5);
        // Row count before the save, compared after it.
        const int listed = picker->Grid->rowCount();
        // The result is not checked: for a cashier the card never opens, and cardShown records
        // that.
        TillFixture::onNextDialog<TFrm_Stok_Kart>(
            [picker] { QTest::mouseClick(picker->btnYeni, Qt::LeftButton); },
            [&](TFrm_Stok_Kart *card) {
                cardShown = true;
                typeText(card->edBarkod(), QStringLiteral("8699999999999"));
                typeText(card->edStokAdi(), QStringLiteral("YENİ ÇİKOLATA"));
                QTest::mouseClick(card->btnKaydet(), Qt::LeftButton);
            });
        // The list is not re-read: the new product shows from the next query on.
        QCOMPARE(picker->Grid->rowCount(), listed);
        QTest::keyClick(picker->ed1, Qt::Key_F5);
        // Only the administrator's save adds a product that the next query finds.
        QCOMPARE(picker->Grid->rowCount(), listed + (administrator ? 1 : 0));
    }));
    QCOMPARE(cardShown, administrator);
    QCOMPARE(m_till.scalar(QStringLiteral("select count(*) from stok where stok_adi = "
                                          "'YENİ ÇİKOLATA'"))
                 .toInt(),
             administrator ? 1 : 0);
    if (administrator) {
        QCOMPARE(answers.count(), 0);
        // Removed again so the other tests still see only the four products.
        m_till.execute(QStringLiteral("delete from stok where barkod = '8699999999999'"));
    } else {
        QCOMPARE(answers.count(), 1);
        // The cashier gets one warning box with this text and the caption Uyarı.
        QCOMPARE(answers.last().text, QStringLiteral("Yetkiniz Yok !"));
        QCOMPARE(answers.last().caption, QStringLiteral("Uyarı"));
        QCOMPARE(answers.last().icon, Msg::Icon::Warning);
    }
}

void TestStokSec::priceCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("price");
    // The label is the product name followed by its unit in parentheses.
    QTest::newRow("whole barcode") << "8690000000024" << "ÇAY 1 KG (PAKET)" << 120.0;
    QTest::newRow("a part of it") << "1234" << "ŞEKER (KG)" << 40.0;
    // No barcode contains 555, so the label says so and the price is 0.
    QTest::newRow("no product contains it") << "555" << "Ürün Bulunamadı !" << 0.0;
    // A quote is searched like any other character and brings up no message.
    QTest::newRow("a quote is just a character") << "86'" << "Ürün Bulunamadı !" << 0.0;
}

void TestStokSec::priceCheck()
{
    QFETCH(QString, typed);
    QFETCH(QString, label);
    QFETCH(double, price);
    MessageAnswerer answers;
    m_till.loginAs(false); // no right is needed
    const bool shown = TillFixture::onNextDialog<TFrm_Barkod_Okut>(
        [this] { QTest::keyClick(m_till.main()->Ed_Barkod, Qt::Key_F11); },
        [&](TFrm_Barkod_Okut *check) {
            QCOMPARE(check->windowTitle(), QStringLiteral("Fiyat Gör"));
            QVERIFY(check->Label2->text().isEmpty());
            typeText(check->ed_barkod, typed);
            QTest::keyClick(check->ed_barkod, Qt::Key_Return);
            QCOMPARE(check->Label2->text(), label);
            QCOMPARE(check->cxCurrencyEdit1->value(), price);
            // Ready for the next scan.
            QVERIFY(check->ed_barkod->text().isEmpty());
            QCOMPARE(QApplication::focusWidget(), check->ed_barkod);
            QVERIFY(!check->Tbl_Stok_Liste.isOpen());
            QTest::keyClick(check->ed_barkod, Qt::Key_Escape);
            QVERIFY(!check->isVisible());
        });
    QVERIFY(shown);
    QCOMPARE(answers.count(), 0);
    // Waits until the global pointer to the price check is cleared after it closes.
    QTRY_VERIFY(!Frm_Barkod_Okut);
    QCOMPARE(m_till.main()->focusWidget(), m_till.main()->Ed_Barkod);
    // A price check adds nothing to the basket.
    QCOMPARE(m_till.basketLines(), 0);
}

void TestStokSec::priceCheckEmptyBoxShowsFirstProduct()
{
    // Built the same way as the label, with a missing unit read as empty, from whichever product
    // the database returns first.
    const QString first = m_till.scalar(
        QStringLiteral("select first 1 stok_adi || ' (' || coalesce(birim, '') || ')' from stok"))
                              .toString();
    QVERIFY(TillFixture::onNextDialog<TFrm_Barkod_Okut>(
        [this] { QTest::keyClick(m_till.main()->Ed_Barkod, Qt::Key_F11); },
        [&](TFrm_Barkod_Okut *check) {
            // Enter on an empty box shows that first product instead of the not-found text.
            QTest::keyClick(check->ed_barkod, Qt::Key_Return);
            QCOMPARE(check->Label2->text(), first);
        }));
}

QTEST_MAIN(TestStokSec)
#include "tst_stoksec.moc"
