// The quick product update on a logged-in till: names, barcodes, categories
// and prices typed into the grid are stored at once, a barcode another
// product has is refused, and the till finds a changed barcode.
#include "coklu_gunceleme.h"
#include "datagrid.h"
#include "datamodul.h"
#include "gridtableview.h"
#include "mainform.h"
#include "optiongroup.h"
#include "messageanswerer.h"
#include "productscreens.h"
#include "stockscreens.h"
#include "typing.h"

#include <QComboBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace ProductScreens;
using namespace StockScreens;

// Every slot starts with ELMA and ARMUT both in category MEYVE, with İÇECEK as a second category.
// cleanup deletes the screen.
class TestCokluGunceleme : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandOpensOneScreen();
    void editCell_data();
    void editCell();
    void walkingAlongARow();
    void categoryChosenFromTheList();
    void requeryShowsEditsSortedAnew();
    void tillFindsTheNewBarcode();

private:
    // Runs the "Ürün Hızlı Güncelleme" command and returns the screen it made current.
    TFrm_Coklu_Gunceleme *open();
    // Types text into field's cell of the product's row and leaves it with Enter.
    void typeIntoCell(TFrm_Coklu_Gunceleme *screen, int productId, const QString &field,
                      const QString &text);

    TillFixture m_till;
    int m_elma = 0;
    int m_armut = 0;
    // Category ids taken from the generator in init. m_icecek is always m_meyve + 1.
    int m_meyve = 0;
    int m_icecek = 0;
};

void TestCokluGunceleme::initTestCase()
{
    QVERIFY(m_till.start());
}

void TestCokluGunceleme::init()
{
    const Fruit fruit = freshShop(m_till, 4, 6, 3, 5);
    m_elma = fruit.elma;
    m_armut = fruit.armut;
    // gen_id advances the generator by one and returns the new value as MEYVE's id. İÇECEK takes
    // the next id, and "set generator" moves the generator up to it so later inserts start past
    // both. For example, with the generator at 7: MEYVE gets 8, İÇECEK gets 9, and the generator
    // is set to 9.
    m_meyve = m_till.scalar(QStringLiteral("select gen_id(gen_kategori_id, 1) from rdb$database"))
                  .toInt();
    m_icecek = m_meyve + 1;
    m_till.execute(QStringLiteral("set generator gen_kategori_id to %1").arg(m_icecek));
    m_till.execute(QStringLiteral("insert into kategori (id, kategori) values (%1, 'MEYVE')")
                       .arg(m_meyve));
    m_till.execute(QStringLiteral("insert into kategori (id, kategori) values (%1, 'İÇECEK')")
                       .arg(m_icecek));
    // Puts every product in MEYVE, so the category combo opens on it.
    m_till.execute(QStringLiteral("update stok set kategori_id = %1").arg(m_meyve));
}

void TestCokluGunceleme::cleanup()
{
    delete Frm_Coklu_Gunceleme;
    // Passes only if destroying the screen resets the global pointer to null.
    QVERIFY(!Frm_Coklu_Gunceleme);
}

TFrm_Coklu_Gunceleme *TestCokluGunceleme::open()
{
    return openScreen(m_till, QStringLiteral("Ürün Hızlı Güncelleme"), Frm_Coklu_Gunceleme);
}

void TestCokluGunceleme::typeIntoCell(TFrm_Coklu_Gunceleme *screen, int productId,
                                      const QString &field, const QString &text)
{
    const int row = rowOf(screen->Grid, QStringLiteral("ID"), productId);
    QVERIFY(row >= 0);
    screen->Grid->setCurrentRow(row);
    screen->Grid->focusColumn(field);
    GridTableView *view = screen->Grid->view();
    QWidget *editor = view->indexWidget(view->currentIndex());
    QVERIFY(editor);
    // Ctrl+A is sent only to line edits, so their old text is replaced. Other editors such as
    // combos get the text as typed.
    if (qobject_cast<QLineEdit *>(editor))
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeText(editor, text);
    // Return leaves the cell, which stores it. processEvents lets any queued store or message run
    // before the caller checks.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

void TestCokluGunceleme::commandOpensOneScreen()
{
    TFrm_Coklu_Gunceleme *screen = open();
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QStringLiteral("Ürün Hızlı Güncelleme"));
    QCOMPARE(screen->size(), QSize(784, 564));
    m_till.main()->runCommand(QStringLiteral("Ürün Hızlı Güncelleme"));
    // A second run of the command must reuse the open screen.
    QCOMPARE(m_till.main()->findChildren<TFrm_Coklu_Gunceleme *>().size(), 1);
    // A cashier is not let in.
    QPointer<TFrm_Coklu_Gunceleme> closed = screen;
    QTest::keyClick(screen->edBarkod, Qt::Key_Escape);
    QTRY_VERIFY(!closed);
    // Logs in without administrator rights. The command must then refuse with a message and open
    // no screen.
    m_till.loginAs(false);
    MessageAnswerer answers;
    m_till.main()->runCommand(QStringLiteral("Ürün Hızlı Güncelleme"));
    QVERIFY(!Frm_Coklu_Gunceleme);
    QCOMPARE(answers.texts(), QStringList{"Yetkiniz Yok !"});
}

void TestCokluGunceleme::editCell_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("column"); // read back from ELMA's row
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");

    QTest::newRow("name") << "STOK_ADI" << "YEŞİL ELMA" << "stok_adi" << "YEŞİL ELMA" << "";
    QTest::newRow("barcode") << "BARKOD" << "8690000000031" << "barkod" << "8690000000031"
                             << "";
    // A barcode ARMUT already has is refused, so ELMA keeps 8690000000017.
    QTest::newRow("barcode of another product")
        << "BARKOD" << "8690000000024" << "barkod" << "8690000000017"
        << "Ürün Barkod Kodu Mevcut !";
    // The price is typed with a comma as the decimal separator and must be stored as 4.75.
    QTest::newRow("purchase price") << "ALIS_FIYAT" << "4,75" << "alis_fiyat" << "4.75" << "";
    QTest::newRow("sale price") << "SATIS_FIYAT" << "7" << "satis_fiyat" << "7" << "";
    // A negative price is refused, so ELMA keeps its sale price of 6.
    QTest::newRow("negative price") << "SATIS_FIYAT" << "-7" << "satis_fiyat" << "6"
                                    << "Fiyat sıfırdan küçük olamaz !";
}

void TestCokluGunceleme::editCell()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    TFrm_Coklu_Gunceleme *screen = open();
    query(screen);
    MessageAnswerer answers;
    typeIntoCell(screen, m_elma, field, typed);
    // Requires exactly the expected message, or no message at all when none is expected.
    QCOMPARE(answers.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    const QVariant v =
        m_till.scalar(QStringLiteral("select %1 from stok where id = %2").arg(column).arg(m_elma));
    // Numeric columns are compared as numbers, so a typed "7" matches a stored 7.0.
    if (v.typeId() == QMetaType::Double)
        QCOMPARE(v.toDouble(), expected.toDouble());
    else
        QCOMPARE(v.toString(), expected);
    // The grid shows what is stored, in the same place.
    const int row = rowOf(screen->Grid, QStringLiteral("ID"), m_elma);
    QCOMPARE(screen->Grid->value(row, field).toString(), v.toString());
    // Closing loses nothing.
    QPointer<TFrm_Coklu_Gunceleme> closed = screen;
    // Escape on the grid closes the screen. The stored value must survive the close.
    QTest::keyClick(screen->Grid->view(), Qt::Key_Escape);
    QTRY_VERIFY(!closed);
    QCOMPARE(m_till.scalar(QStringLiteral("select %1 from stok where id = %2")
                               .arg(column)
                               .arg(m_elma))
                 .toString(),
             v.toString());
}

void TestCokluGunceleme::walkingAlongARow()
{
    TFrm_Coklu_Gunceleme *screen = open();
    // The name filter leaves only ELMA, so row 0 is ELMA's.
    typeText(screen->edStokAdi, QStringLiteral("elma"));
    query(screen);
    screen->Grid->setCurrentRow(0);
    screen->Grid->focusColumn(QStringLiteral("STOK_ADI"));
    GridTableView *view = screen->Grid->view();
    // Name, Enter, barcode, Enter: each cell is stored as it is left.
    for (const QString &text : {QStringLiteral("KIRMIZI ELMA"), QStringLiteral("111")}) {
        QWidget *editor = view->indexWidget(view->currentIndex());
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QCOMPARE(m_till.scalar(QStringLiteral("select stok_adi || '/' || barkod from stok "
                                          "where id = %1")
                               .arg(m_elma))
                 .toString(),
             QStringLiteral("KIRMIZI ELMA/111"));
}

void TestCokluGunceleme::categoryChosenFromTheList()
{
    TFrm_Coklu_Gunceleme *screen = open();
    query(screen);
    const int row = rowOf(screen->Grid, QStringLiteral("ID"), m_armut);
    // Confirms the query produced rows before the combo is used.
    QCOMPARE(screen->Grid->view()->model()->index(0, 0).isValid(), true);
    screen->Grid->setCurrentRow(row);
    screen->Grid->focusColumn(QStringLiteral("KATEGORI_ID"));
    GridTableView *view = screen->Grid->view();
    // The KATEGORI_ID cell's editor must be a combo showing category names.
    auto *combo = qobject_cast<QComboBox *>(view->indexWidget(view->currentIndex()));
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QStringLiteral("MEYVE"));
    // One Down press moves from MEYVE to İÇECEK in the combo's order. Return commits the choice.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QStringLiteral("İÇECEK"));
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(m_till.scalar(QStringLiteral("select kategori_id from stok where id = %1")
                               .arg(m_armut))
                 .toInt(),
             m_icecek);
    // The row reads its category's name again.
    QCOMPARE(screen->Grid->value(row, QStringLiteral("KATEGORI")).toString(),
             QStringLiteral("İÇECEK"));
}

void TestCokluGunceleme::requeryShowsEditsSortedAnew()
{
    TFrm_Coklu_Gunceleme *screen = open();
    screen->rgSirala->button(2)->setFocus();
    // Sort option 2 orders by name: ARMUT before ELMA.
    QTest::keyClick(screen->rgSirala->button(2), Qt::Key_Space);
    query(screen);
    QCOMPARE(column(screen->Grid, QStringLiteral("STOK_ADI")),
             (QStringList{"ARMUT", "ELMA"}));
    typeIntoCell(screen, m_elma, QStringLiteral("STOK_ADI"), QStringLiteral("AHUDUDU"));
    // The row keeps its place until the next query.
    QCOMPARE(column(screen->Grid, QStringLiteral("STOK_ADI")),
             (QStringList{"ARMUT", "AHUDUDU"}));
    // Only a new query sorts again, putting AHUDUDU first.
    query(screen);
    QCOMPARE(column(screen->Grid, QStringLiteral("STOK_ADI")),
             (QStringList{"AHUDUDU", "ARMUT"}));
}

void TestCokluGunceleme::tillFindsTheNewBarcode()
{
    TFrm_Coklu_Gunceleme *screen = open();
    query(screen);
    // Gives ARMUT the barcode 2222. Scanning it at the till after the screen closes must put one
    // line for ARMUT in tmp_satis.
    typeIntoCell(screen, m_armut, QStringLiteral("BARKOD"), QStringLiteral("2222"));
    screen->close();
    m_till.scan(QStringLiteral("2222"));
    QCOMPARE(m_till.basketLines(), 1);
    QCOMPARE(m_till.scalar(QStringLiteral("select stok_id from tmp_satis")).toInt(), m_armut);
}

// QTEST_MAIN runs every private slot in declaration order, with init and cleanup around each one.
QTEST_MAIN(TestCokluGunceleme)
#include "tst_cokluguncelleme.moc"
