// Stock on hand on a logged-in till: the sums per product, each level choice,
// the day range, the jump to a product's movements and the command's rights.
#include "datagrid.h"
#include "datamodul.h"
#include "dateedit.h"
#include "envanter.h"
#include "gridtableview.h"
#include "stok_liste.h"
#include "keybutton.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "optiongroup.h"
#include "paramrecord.h"
#include "shareket_liste.h"
#include "stockscreens.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace StockScreens;

// Drives the stock-on-hand window through the main window's command. init logs in with true and
// rebuilds four products each row; cleanup deletes the global windows so each row opens them anew.
class TestEnvanter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sums();
    void levels_data();
    void levels();
    void dayRange();
    void jumpToMovements();
    void jumpNeedsARow();
    void commandsNeedRights_data();
    void commandsNeedRights();

private:
    TFrm_Envanter *openList();
    void query(TFrm_Envanter *list);
    QString shown(TFrm_Envanter *list, const QString &name, const QString &field) const;

    TillFixture m_till;
};

void TestEnvanter::initTestCase()
{
    QVERIFY(m_till.start());
}

void TestEnvanter::init()
{
    // Logs in with true. commandsNeedRights logs in again with false to show the refusal.
    m_till.loginAs(true);
    clearShop(m_till);
    const QDate today = QDate::currentDate();
    // ELMA: in 10 and 5, sold 3: 12 on hand, minimum 2, maximum 12.
    const int elma = addProduct(m_till, QStringLiteral("8690000000017"), QStringLiteral("ELMA"),
                                4, 6, QStringLiteral("KG"));
    addMovement(m_till, elma, 1, 10, 4, today.addDays(-20));
    addMovement(m_till, elma, 1, 5, 4, today.addDays(-2));
    // The sale is booked at place 2 (till) under the cashier's name.
    addMovement(m_till, elma, 2, 3, 6, today, 2, TillFixture::cashierName(true));
    // ARMUT: never moved, no levels.
    addProduct(m_till, QStringLiteral("8690000000024"), QStringLiteral("ARMUT"), 3, 5);
    // ÇAY: sold more than received: -2; minimum 0.
    const int cay = addProduct(m_till, QStringLiteral("1234"), QStringLiteral("ÇAY"), 90, 100);
    addMovement(m_till, cay, 1, 1, 90, today.addDays(-20));
    // ÇAY: 1 in and 3 out leaves -2 on hand.
    addMovement(m_till, cay, 2, 3, 100, today.addDays(-20), 2);
    // UN: 5 on hand, exactly its minimum.
    const int un = addProduct(m_till, QStringLiteral("5555"), QStringLiteral("UN"), 20, 25);
    addMovement(m_till, un, 1, 5, 20, today.addDays(-20));
    m_till.execute(QStringLiteral("UPDATE STOK SET \"MINIMUM\" = 2, MAKSIMUM = 12 WHERE ID = %1")
                       .arg(elma));
    m_till.execute(QStringLiteral("UPDATE STOK SET \"MINIMUM\" = 0 WHERE ID = %1").arg(cay));
    m_till.execute(QStringLiteral("UPDATE STOK SET \"MINIMUM\" = 5, MAKSIMUM = 50 WHERE ID = %1")
                       .arg(un));
}

void TestEnvanter::cleanup()
{
    // Deleting a null global is a no-op, so a row that never opened a window passes through.
    delete Frm_Stok_Hareket;
    delete Frm_Envanter;
}

TFrm_Envanter *TestEnvanter::openList()
{
    m_till.main()->runCommand(QStringLiteral("Ürün Mevcut Listesi"));
    // Without rights no window opens and the global stays null, so activate is called only on an
    // opened window.
    if (Frm_Envanter)
        activate(Frm_Envanter);
    return Frm_Envanter;
}

void TestEnvanter::query(TFrm_Envanter *list)
{
    QTest::mouseClick(list->btnSorgula, Qt::LeftButton);
}

QString TestEnvanter::shown(TFrm_Envanter *list, const QString &name, const QString &field) const
{
    DataGrid *g = list->Grid;
    const int row = rowOf(g, QStringLiteral("STOK_ADI"), name);
    if (row < 0)
        return QStringLiteral("(yok)");
    // The value goes through the column's displayText, so the test compares what the grid shows,
    // such as "15,000".
    return g->columns().at(g->columnIndex(field)).displayText(g->value(row, field)).trimmed();
}

void TestEnvanter::sums()
{
    TFrm_Envanter *list = openList();
    QVERIFY(list);
    QCOMPARE(list->windowTitle(), QStringLiteral("Ürün Mevcut Listesi"));
    // The first level is chosen and the grid is empty until a query is run.
    QVERIFY(list->rgDiger->button(0)->isChecked());
    QCOMPARE(list->Grid->rowCount(), 0);
    m_till.main()->runCommand(QStringLiteral("Ürün Mevcut Listesi"));
    // Running the command again reuses the open window rather than making a second one.
    QCOMPARE(Frm_Envanter, list);
    query(list);
    // Quantities in the shared quantity format (3 decimals in this shop).
    QCOMPARE(shown(list, QStringLiteral("ELMA"), QStringLiteral("TGIRIS")),
             QStringLiteral("15,000"));
    QCOMPARE(shown(list, QStringLiteral("ELMA"), QStringLiteral("TCIKIS")),
             QStringLiteral("3,000"));
    QCOMPARE(shown(list, QStringLiteral("ELMA"), QStringLiteral("MEVCUT")),
             QStringLiteral("12,000"));
    QCOMPARE(shown(list, QStringLiteral("ARMUT"), QStringLiteral("MEVCUT")),
             QStringLiteral("0,000"));
    QCOMPARE(shown(list, QStringLiteral("ÇAY"), QStringLiteral("MEVCUT")),
             QStringLiteral("-2,000"));
    QCOMPARE(shown(list, QStringLiteral("ELMA"), QStringLiteral("ALIS_FIYAT")),
             QStringLiteral("4,00"));
    QCOMPARE(shown(list, QStringLiteral("ELMA"), QStringLiteral("BIRIM")), QStringLiteral("KG"));
    QCOMPARE(column(list->Grid, QStringLiteral("STOK_ADI")),
             (QStringList{"ARMUT", "ELMA", "UN", "ÇAY"}));
}

void TestEnvanter::levels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("names");

    // Ordered by name as the text is stored, without the Turkish collation.
    QTest::newRow("Tüm Ürünler") << 0 << QStringList{"ARMUT", "ELMA", "UN", "ÇAY"};
    // ELMA (12) and UN (5) are above zero; ARMUT (0) and ÇAY (-2) are not.
    QTest::newRow("Stokta Bulunanlar Ürünler") << 1 << QStringList{"ELMA", "UN"};
    // An empty minimum is never reached; equal to it is.
    QTest::newRow("Minumum Seviyede Olan Ürünler") << 2 << QStringList{"UN", "ÇAY"};
    // ELMA's 12 equals its maximum of 12, while UN's 5 is below 50.
    QTest::newRow("Maksimum Seviyede Olan Ürünler") << 3 << QStringList{"ELMA"};
    QTest::newRow("Ekside Olan Ürünler") << 5 << QStringList{"ÇAY"};
    QTest::newRow("Mevcut Sıfır Olan Ürünler") << 6 << QStringList{"ARMUT"};
}

void TestEnvanter::levels()
{
    QFETCH(int, level);
    QFETCH(QStringList, names);
    TFrm_Envanter *list = openList();
    QRadioButton *choice = list->rgDiger->button(level);
    // The data tags equal the radio texts, so each row also checks its button's label.
    QCOMPARE(choice->text(), QString::fromUtf8(QTest::currentDataTag()));
    QTest::mouseClick(choice, Qt::LeftButton);
    query(list);
    QCOMPARE(column(list->Grid, QStringLiteral("STOK_ADI")), names);
}

void TestEnvanter::dayRange()
{
    TFrm_Envanter *list = openList();
    const QDate today = QDate::currentDate();
    // Only the last five days: ELMA's receipt of 5 and sale of 3.
    for (auto [edit, day] :
         {std::pair{list->edFTarih, today.addDays(-5)}, std::pair{list->edETarih, today}}) {
        edit->setFocus();
        QTest::keyClicks(edit, day.toString(QStringLiteral("ddMMyyyy")));
    }
    query(list);
    // Within the range only ELMA moved: +5 two days ago and -3 today give 2. The others moved 20
    // days ago or never, so they are not listed.
    QCOMPARE(column(list->Grid, QStringLiteral("STOK_ADI")), QStringList{"ELMA"});
    QCOMPARE(shown(list, QStringLiteral("ELMA"), QStringLiteral("MEVCUT")),
             QStringLiteral("2,000"));
    // One end alone is no range.
    list->edETarih->setFocus();
    QTest::keyClick(list->edETarih, Qt::Key_Delete);
    query(list);
    // With the end cleared the range is ignored, and all four products are listed.
    QCOMPARE(list->Grid->rowCount(), 4);
}

void TestEnvanter::jumpToMovements()
{
    TFrm_Envanter *list = openList();
    query(list);
    list->Grid->setCurrentRow(
        rowOf(list->Grid, QStringLiteral("STOK_ADI"), QStringLiteral("ELMA")));
    QTest::mouseClick(list->btnUrunHareket, Qt::LeftButton);
    TFrm_Stok_Hareket *movements = Frm_Stok_Hareket;
    QVERIFY(movements);
    QVERIFY(movements->isVisible());
    QCOMPARE(movements->edUrunKodu->text(), QStringLiteral("8690000000017"));
    QCOMPARE(movements->edUrunAdi->text(), QStringLiteral("ELMA"));
    // ELMA has three movements: two receipts and one sale.
    QCOMPARE(movements->Grid->rowCount(), 3);
    QCOMPARE(column(movements->Grid, QStringLiteral("STOK_ADI")),
             (QStringList{"ELMA", "ELMA", "ELMA"}));
    // The movement list stays when stock on hand closes, and is reused.
    list->close();
    // Polls until closing the list has cleared the Frm_Envanter global.
    QTRY_VERIFY(!Frm_Envanter);
    QCOMPARE(Frm_Stok_Hareket, movements);
    list = openList();
    query(list);
    list->Grid->setCurrentRow(
        rowOf(list->Grid, QStringLiteral("STOK_ADI"), QStringLiteral("ÇAY")));
    QTest::mouseClick(list->btnUrunHareket, Qt::LeftButton);
    QCOMPARE(Frm_Stok_Hareket, movements);
    // ÇAY's two movements are shown in the same, reused window.
    QCOMPARE(movements->Grid->rowCount(), 2);
}

void TestEnvanter::jumpNeedsARow()
{
    MessageAnswerer answers;
    TFrm_Envanter *list = openList();
    // The jump is tried first before any query and then on an empty result; neither opens a
    // movement list or shows a message.
    QTest::mouseClick(list->btnUrunHareket, Qt::LeftButton);
    QTest::keyClicks(list->edUrunKodu, QStringLiteral("YOK"));
    query(list);
    QCOMPARE(list->Grid->rowCount(), 0);
    QTest::mouseClick(list->btnUrunHareket, Qt::LeftButton);
    QVERIFY(!Frm_Stok_Hareket);
    QCOMPARE(answers.count(), 0);
}

void TestEnvanter::commandsNeedRights_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Ürün Tanımları") << "Ürün Tanımları";
    QTest::newRow("Ürün Hareketler") << "Ürün Hareketler";
    QTest::newRow("Ürün Mevcut Listesi") << "Ürün Mevcut Listesi";
}

void TestEnvanter::commandsNeedRights()
{
    QFETCH(QString, command);
    m_till.loginAs(false);
    MessageAnswerer answers;
    // The menu action stays enabled without rights; the refusal comes only when the command runs.
    QVERIFY(m_till.main()->menuAction(command)->isEnabled());
    m_till.main()->runCommand(command);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Yetkiniz Yok !")});
    QCOMPARE(answers.last().caption, QStringLiteral("Uyarı"));
    // One list built from both globals shows in a single comparison which window, if any, was
    // opened.
    const QStringList open = {Frm_Envanter ? "envanter" : "", Frm_Stok_Hareket ? "hareket" : ""};
    QCOMPARE(open, (QStringList{"", ""}));
}

QTEST_MAIN(TestEnvanter)
#include "tst_envanter.moc"
