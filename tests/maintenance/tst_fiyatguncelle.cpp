// The quick price change on a logged-in till: the command that opens it
// once, a run of every rule over the rows of the last query, runs that are
// refused or do nothing, and single prices typed into the grid.
#include "datagrid.h"
#include "datamodul.h"
#include "fiyat_guncelle.h"
#include "gridtableview.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "numberedit.h"
#include "query.h"
#include "transaction.h"
#include "productscreens.h"
#include "stockscreens.h"
#include "typing.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace ProductScreens;
using namespace StockScreens;

// Each test opens the quick price change screen on a till started once, with the shop reset to two
// products before every row, and deletes the screen afterwards; prices are checked in the database
// through stored() and on screen through the grid.
class TestFiyatGuncelle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandOpensOneScreen();
    void run_data();
    void run();
    void runCoversTheLastQuery();
    void refusedRun_data();
    void refusedRun();
    void nothingToDo_data();
    void nothingToDo();
    void runKeepsOrderAndPosition();
    void failedRunChangesNothing();
    void gridPrice_data();
    void gridPrice();

private:
    TFrm_Fiyat_Guncelle *open();
    // Chooses the item at index (0 first) of a drop-down by keyboard.
    void choose(QComboBox *box, int index);
    void runRule(TFrm_Fiyat_Guncelle *screen, int kind, int operation, const QString &value);
    QVariant stored(int id, const QString &column) const;

    // Shared by every test: started once in initTestCase, with its shop rebuilt in init.
    TillFixture m_till;
    int m_elma = 0; // buy 40, sell 50
    int m_armut = 0; // buy 3, sell 10
};

void TestFiyatGuncelle::initTestCase()
{
    // If the till does not start, the whole case stops here, since no test can run without it.
    QVERIFY(m_till.start());
}

void TestFiyatGuncelle::init()
{
    // Rebuilt before every test and data row, so each starts from ELMA 40/50 and ARMUT 3/10
    // whatever earlier rows changed; the ids are taken from the returned fruit each time rather
    // than assumed.
    const Fruit fruit = freshShop(m_till, 40, 50, 3, 10);
    m_elma = fruit.elma;
    m_armut = fruit.armut;
}

void TestFiyatGuncelle::cleanup()
{
    // The check demands that the global pointer reads null once the screen is deleted, so the next
    // open() builds a new screen; if a test already closed the screen, deleting null does nothing.
    delete Frm_Fiyat_Guncelle;
    QVERIFY(!Frm_Fiyat_Guncelle);
}

TFrm_Fiyat_Guncelle *TestFiyatGuncelle::open()
{
    // Opens the screen the way a user does, through the till's command of this title; the global
    // pointer is passed so the opened screen can be returned.
    return openScreen(m_till, QStringLiteral("Hızlı Fiyat Değişiklik"), Frm_Fiyat_Guncelle);
}

void TestFiyatGuncelle::choose(QComboBox *box, int index)
{
    // Focus first so the keys reach the box. Home moves to the first item, but a box with nothing
    // chosen (index -1) may stay empty, so one Down then picks the first; each further Down moves
    // one item, so index 3 gives the fourth of seven, "Matematiksel (*)".
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    if (box->currentIndex() < 0)
        QTest::keyClick(box, Qt::Key_Down);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

void TestFiyatGuncelle::runRule(TFrm_Fiyat_Guncelle *screen, int kind, int operation,
                                const QString &value)
{
    // kind and operation count from 1 in the drop-down's order, so 1 picks index 0; 0 skips the
    // box and leaves a fresh screen's -1, which nothingToDo uses for a run with nothing chosen.
    if (kind > 0)
        choose(screen->cbFiyat, kind - 1);
    if (operation > 0)
        choose(screen->cbIslem, operation - 1);
    typeNumber(screen->edDeger, value);
    QTest::mouseClick(screen->btnFiyatDegistir, Qt::LeftButton);
}

QVariant TestFiyatGuncelle::stored(int id, const QString &column) const
{
    // Reads straight from the stok table rather than the grid, so it shows what was stored; column
    // is pasted into the SQL as given and must be a column name.
    return m_till.scalar(QStringLiteral("select %1 from stok where id = %2").arg(column).arg(id));
}

void TestFiyatGuncelle::commandOpensOneScreen()
{
    // Checks the opening state: title, fixed size, kept on top, the prompt in the status label, no
    // hint, no price kind chosen and seven operations; choosing an operation puts its formula in
    // the hint.
    TFrm_Fiyat_Guncelle *screen = open();
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QStringLiteral("Hızlı Fiyat Değişiklik"));
    QCOMPARE(screen->size(), QSize(784, 564));
    QVERIFY(screen->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(screen->lbDurum->text(), QStringLiteral(" Güncelleme İşlemi Seçiniz :"));
    QVERIFY(screen->lbIpucu->text().isEmpty());
    QCOMPARE(screen->cbFiyat->currentIndex(), -1);
    QCOMPARE(screen->cbIslem->count(), 7);
    choose(screen->cbIslem, 3);
    QCOMPARE(screen->cbIslem->currentText(), QStringLiteral("Matematiksel (*)"));
    QCOMPARE(screen->lbIpucu->text(), QStringLiteral("YeniFiyat=Fiyat*Değer Olarak Değiştirir."));
    // Running the command again while the screen is open must not create a second one.
    m_till.main()->runCommand(QStringLiteral("Hızlı Fiyat Değişiklik"));
    QCOMPARE(m_till.main()->findChildren<TFrm_Fiyat_Guncelle *>().size(), 1);
    QPointer<TFrm_Fiyat_Guncelle> closed = screen;
    // Escape in the barcode field closes the screen; QTRY waits until it is deleted, shown by the
    // guarded pointer going null, and opening again must still work.
    QTest::keyClick(screen->edBarkod, Qt::Key_Escape);
    QTRY_VERIFY(!closed);
    QVERIFY(open());
}

void TestFiyatGuncelle::run_data()
{
    QTest::addColumn<int>("kind");      // 1 sale, 2 purchase
    QTest::addColumn<int>("operation"); // 1..7 in the drop-down's order
    QTest::addColumn<QString>("value");
    QTest::addColumn<QVariant>("sell"); // ELMA's sale price before (null: empty)
    QTest::addColumn<double>("newBuy");
    QTest::addColumn<double>("newSell");

    // Worked rows: 10 percent up on 50 gives 55 and 10 percent down gives 45; values are typed
    // with a comma as the decimal mark, so "2,5" adds 2.5 for 52.5.
    QTest::newRow("percent up") << 1 << 1 << "10" << QVariant(50.0) << 40.0 << 55.0;
    QTest::newRow("percent down") << 1 << 2 << "10" << QVariant(50.0) << 40.0 << 45.0;
    QTest::newRow("add") << 1 << 3 << "2,5" << QVariant(50.0) << 40.0 << 52.5;
    QTest::newRow("multiply") << 1 << 4 << "1,5" << QVariant(50.0) << 40.0 << 75.0;
    QTest::newRow("subtract") << 1 << 5 << "0,25" << QVariant(50.0) << 40.0 << 49.75;
    // The purchase kind divides the buy price 40 by 4 into 10 and leaves the sale price at 50.
    QTest::newRow("divide purchase") << 2 << 6 << "4" << QVariant(50.0) << 10.0 << 50.0;
    QTest::newRow("fixed") << 1 << 7 << "12,5" << QVariant(50.0) << 40.0 << 12.5;
    // 50 divided by 3 is 16.666666…, stored rounded to six decimals as 16.666667.
    QTest::newRow("a third, six decimals") << 1 << 6 << "3" << QVariant(50.0) << 40.0
                                           << 16.666667;
    // An empty price counts as 0: plus 3 gives 3, and 10 percent up on nothing stays 0.
    QTest::newRow("empty price plus") << 1 << 3 << "3" << QVariant() << 40.0 << 3.0;
    QTest::newRow("empty price percent") << 1 << 1 << "10" << QVariant() << 40.0 << 0.0;
}

void TestFiyatGuncelle::run()
{
    QFETCH(int, kind);
    QFETCH(int, operation);
    QFETCH(QString, value);
    QFETCH(QVariant, sell);
    QFETCH(double, newBuy);
    QFETCH(double, newSell);
    // Sets ELMA's sale price for this row, writing SQL null for an empty variant; 50.0 becomes the
    // text "50".
    m_till.execute(QStringLiteral("update stok set satis_fiyat = %1 where id = %2")
                       .arg(sell.isNull() ? QStringLiteral("null") : sell.toString())
                       .arg(m_elma));
    TFrm_Fiyat_Guncelle *screen = open();
    // The lower-case name still lists one row, so the run covers ELMA alone.
    typeText(screen->edStokAdi, QStringLiteral("elma"));
    query(screen);
    QCOMPARE(screen->Grid->rowCount(), 1);
    MessageAnswerer answers;
    runRule(screen, kind, operation, value);
    // A successful run raises no message box.
    QCOMPARE(answers.count(), 0);
    QCOMPARE(screen->lbDurum->text(), QStringLiteral(" Fiyat güncellemesi tamamlandı."));
    QCOMPARE(stored(m_elma, QStringLiteral("alis_fiyat")).toDouble(), newBuy);
    QCOMPARE(stored(m_elma, QStringLiteral("satis_fiyat")).toDouble(), newSell);
    // The grid shows what is stored; the product not listed is untouched.
    QCOMPARE(screen->Grid->value(0, QStringLiteral("SATIS_FIYAT")).toDouble(), newSell);
    QCOMPARE(screen->Grid->value(0, QStringLiteral("ALIS_FIYAT")).toDouble(), newBuy);
    QCOMPARE(stored(m_armut, QStringLiteral("satis_fiyat")).toDouble(), 10.0);
    QCOMPARE(stored(m_armut, QStringLiteral("alis_fiyat")).toDouble(), 3.0);
}

void TestFiyatGuncelle::runCoversTheLastQuery()
{
    TFrm_Fiyat_Guncelle *screen = open();
    typeText(screen->edStokAdi, QStringLiteral("ARMUT"));
    query(screen);
    // Typed after the query: not what the run covers.
    screen->edStokAdi->selectAll();
    typeText(screen->edStokAdi, QStringLiteral("ELMA"));
    // A fixed price of 7 on the sale kind goes to ARMUT, the one row of the last query, while ELMA
    // keeps 50.
    runRule(screen, 1, 7, QStringLiteral("7"));
    QCOMPARE(stored(m_armut, QStringLiteral("satis_fiyat")).toDouble(), 7.0);
    QCOMPARE(stored(m_elma, QStringLiteral("satis_fiyat")).toDouble(), 50.0);
}

void TestFiyatGuncelle::refusedRun_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    // Operation 2, percent down by 150, takes 50 and 10 to -25 and -5: both go below zero.
    QTest::newRow("below zero for both") << 2 << "150"
                                         << "Bu işlem 2 ürünün fiyatını sıfırdan küçük yapar. "
                                            "Hiçbir fiyat değiştirilmedi.";
    // Operation 5 subtracts: 50 - 20 is 30, but 10 - 20 is -10, so only one product goes below
    // zero.
    QTest::newRow("below zero for one") << 5 << "20"
                                        << "Bu işlem 1 ürünün fiyatını sıfırdan küçük yapar. "
                                           "Hiçbir fiyat değiştirilmedi.";
    // Operation 4 multiplies by one trillion, typed with dots as thousands marks; both prices then
    // exceed what the column can hold.
    QTest::newRow("beyond the column") << 4 << "1.000.000.000.000"
                                       << "Bu işlem 2 ürünün fiyatını izin verilenden büyük "
                                          "yapar. Hiçbir fiyat değiştirilmedi.";
}

void TestFiyatGuncelle::refusedRun()
{
    QFETCH(int, operation);
    QFETCH(QString, value);
    QFETCH(QString, message);
    TFrm_Fiyat_Guncelle *screen = open();
    // No name is typed, so the query lists both products, which the counts in the messages depend
    // on.
    query(screen);
    MessageAnswerer answers;
    runRule(screen, 1, operation, value);
    // The run is refused as a whole before anything is written: one warning captioned "Uyarı",
    // both prices kept, the status back at the prompt and the screen still open.
    QCOMPARE(answers.texts(), QStringList{message});
    QCOMPARE(answers.last().caption, QStringLiteral("Uyarı"));
    QCOMPARE(stored(m_elma, QStringLiteral("satis_fiyat")).toDouble(), 50.0);
    QCOMPARE(stored(m_armut, QStringLiteral("satis_fiyat")).toDouble(), 10.0);
    QCOMPARE(screen->lbDurum->text(), QStringLiteral(" Güncelleme İşlemi Seçiniz :"));
    QVERIFY(screen->isVisible());
}

void TestFiyatGuncelle::nothingToDo_data()
{
    QTest::addColumn<bool>("queried");
    QTest::addColumn<QString>("name"); // typed before the query
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("value");

    // Each row lacks one thing a run needs: a query, a listed row ("YOK" matches nothing), a price
    // kind, an operation or a non-zero value; with everything else in place, a fixed 5 would set a
    // sale price of 5.
    QTest::newRow("no query yet") << false << "" << 1 << 7 << "5";
    QTest::newRow("empty list") << true << "YOK" << 1 << 7 << "5";
    QTest::newRow("no price kind") << true << "" << 0 << 7 << "5";
    QTest::newRow("no operation") << true << "" << 1 << 0 << "5";
    QTest::newRow("value zero") << true << "" << 1 << 7 << "0";
}

void TestFiyatGuncelle::nothingToDo()
{
    QFETCH(bool, queried);
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(int, operation);
    QFETCH(QString, value);
    TFrm_Fiyat_Guncelle *screen = open();
    typeText(screen->edStokAdi, name);
    if (queried)
        query(screen);
    MessageAnswerer answers;
    runRule(screen, kind, operation, value);
    // A run with nothing to do is dropped silently: no message, the status unchanged and no
    // product priced 5.
    QCOMPARE(answers.count(), 0);
    QCOMPARE(screen->lbDurum->text(), QStringLiteral(" Güncelleme İşlemi Seçiniz :"));
    QCOMPARE(m_till.scalar(QStringLiteral("select count(*) from stok where satis_fiyat = 5"))
                 .toInt(),
             0);
}

void TestFiyatGuncelle::runKeepsOrderAndPosition()
{
    // Adds 30 products with barcodes 100000 to 100029 (the number padded to two digits), buy 1 and
    // sell 2, so the query lists 32 rows.
    for (int i = 0; i < 30; ++i)
        addProduct(m_till, QStringLiteral("1000%1").arg(i, 2, 10, QLatin1Char('0')),
                   QStringLiteral("ÜRÜN %1").arg(i), 1, 2);
    TFrm_Fiyat_Guncelle *screen = open();
    query(screen);
    const QStringList order = column(screen->Grid, QStringLiteral("BARKOD"));
    screen->Grid->setCurrentRow(17);
    const QVariant current = screen->Grid->currentValue(QStringLiteral("ID"));
    // Multiplying by 3 over all 32 rows turns each new 2 into 6, ELMA's 50 into 150 and ARMUT's 10
    // into 30, for a sum of 30*6+150+30 = 360.
    runRule(screen, 1, 4, QStringLiteral("3"));
    // After the run the grid keeps the same rows in the same order, with the same product current.
    QCOMPARE(column(screen->Grid, QStringLiteral("BARKOD")), order);
    QCOMPARE(screen->Grid->currentValue(QStringLiteral("ID")), current);
    QCOMPARE(screen->Grid->currentValue(QStringLiteral("SATIS_FIYAT")).toDouble(), 6.0);
    QCOMPARE(m_till.scalar(QStringLiteral("select sum(satis_fiyat) from stok")).toDouble(),
             30 * 6.0 + 150 + 30);
}

void TestFiyatGuncelle::failedRunChangesNothing()
{
    TFrm_Fiyat_Guncelle *screen = open();
    query(screen);
    // Another window holds an unsaved change of ARMUT: the run cannot write
    // that row, and ELMA, written before it or after, keeps its price too.
    Transaction other(Frm_DataModule->IBDatabase);
    Query(&other, QStringLiteral("update stok set satis_fiyat = 11 where id = %1").arg(m_armut))
        .exec();
    MessageAnswerer answers;
    runRule(screen, 1, 3, QStringLiteral("1"));
    // Rolled back only after the run, so the conflict lasts through it; the pending 11 is dropped
    // and ARMUT reads 10 again.
    other.rollback();
    // One error box captioned "Hata", the failed-run status, and no price changed either in the
    // table or in ELMA's grid row.
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.last().caption, QStringLiteral("Hata"));
    QCOMPARE(screen->lbDurum->text(),
             QStringLiteral(" Fiyat güncellemesi yapılamadı, hiçbir fiyat değişmedi."));
    QCOMPARE(stored(m_elma, QStringLiteral("satis_fiyat")).toDouble(), 50.0);
    QCOMPARE(stored(m_armut, QStringLiteral("satis_fiyat")).toDouble(), 10.0);
    QCOMPARE(screen->Grid->value(0, QStringLiteral("SATIS_FIYAT")).toDouble(), 50.0);
}

void TestFiyatGuncelle::gridPrice_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("expected"); // stored afterwards
    QTest::addColumn<QString>("message");

    // Typed values follow the local format: "7,25" is 7.25 and "1.234,5" is 1234.5; a negative
    // price is refused with a message and ELMA keeps 50.
    QTest::newRow("sale price") << "SATIS_FIYAT" << "7,25" << 7.25 << "";
    QTest::newRow("purchase price") << "ALIS_FIYAT" << "1.234,5" << 1234.5 << "";
    QTest::newRow("negative refused") << "SATIS_FIYAT" << "-5" << 50.0
                                      << "Fiyat sıfırdan küçük olamaz !";
}

void TestFiyatGuncelle::gridPrice()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(double, expected);
    QFETCH(QString, message);
    TFrm_Fiyat_Guncelle *screen = open();
    typeText(screen->edStokAdi, QStringLiteral("elma"));
    query(screen);
    MessageAnswerer answers;
    GridTableView *view = screen->Grid->view();
    screen->Grid->setCurrentRow(0);
    // Focusing the column on the current row must open an editor widget in that cell, and the keys
    // go to it directly.
    screen->Grid->focusColumn(field);
    QWidget *editor = view->indexWidget(view->currentIndex());
    QVERIFY(editor);
    // Ctrl+A selects the old text so the typed value replaces it, and Return commits the edit.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets queued events run, so the commit and any message finish before the checks.
    QCoreApplication::processEvents();
    QCOMPARE(answers.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // Stored and committed at once: a fresh transaction reads it.
    const QString column = field == QLatin1String("ALIS_FIYAT") ? QStringLiteral("alis_fiyat")
                                                                : QStringLiteral("satis_fiyat");
    QCOMPARE(stored(m_elma, column).toDouble(), expected);
    QPointer<TFrm_Fiyat_Guncelle> closed = screen;
    // After the screen is closed and deleted the stored value must stay the same: closing neither
    // undoes the edit nor writes it again.
    screen->close();
    QTRY_VERIFY(!closed);
    QCOMPARE(stored(m_elma, column).toDouble(), expected);
}

QTEST_MAIN(TestFiyatGuncelle)
#include "tst_fiyatguncelle.moc"
