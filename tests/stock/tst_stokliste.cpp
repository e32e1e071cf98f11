// The stock list on a logged-in till: the command that opens it once, the
// product filter, new / copy / edit / view / delete through the stock card,
// receipts and issues through the movement dialog, the rights check of a
// cashier and the spreadsheet export.
#include "datagrid.h"
#include "datamodul.h"
#include "dateedit.h"
#include "dialoganswerer.h"
#include "envanter.h"
#include "globals.h"
#include "gridexport.h"
#include "islem.h"
#include "lookupedit.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "numberedit.h"
#include "optiongroup.h"
#include "shareket_liste.h"
#include "stockscreens.h"
#include "stok_kart.h"
#include "stok_liste.h"
#include "typing.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace StockScreens;

// Exercises the stock list TFrm_Stok_Liste as the main form's command opens it on a TillFixture,
// along with the stock card, the movement dialog TFrm_Islem and the spreadsheet export. init logs
// in with full rights, rolls back Tr_Edit1, clears the shop and adds three products, putting ÇAY
// in a new İÇECEK category; cleanup deletes the global list and movement forms and clears the
// import hook. The list reads nothing until Sorgula is pressed, so most tests query, select a
// product row and press a button. withCard and withIslem run a handler on the dialog that button
// opens, and the checks then read the database through m_till.
class TestStokListe : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandOpensOneList();
    void listsShowTheirColumnsBeforeAQuery_data();
    void listsShowTheirColumnsBeforeAQuery();
    void filters_data();
    void filters();
    void newProductShowsInTheList();
    void copyNeedsANewBarcode();
    void editReloadsTheFilteredList();
    void viewChangesNothing();
    void emptyListMessages_data();
    void emptyListMessages();
    void deleteGuard_data();
    void deleteGuard();
    void receiptAndIssue_data();
    void receiptAndIssue();
    void cancelLeavesNoMovement();
    void refusedValues_data();
    void refusedValues();
    void labelQueue_data();
    void labelQueue();
    void cashierRights_data();
    void cashierRights();
    void exportWritesEveryRow();
    void importOpensThroughTheHook();

private:
    TFrm_Stok_Liste *openList();
    void query(TFrm_Stok_Liste *list);
    void select(TFrm_Stok_Liste *list, int productId);

    TillFixture m_till;
    int m_elma = 0;   // 8690000000017, buy 4.50, sell 6
    int m_armut = 0;  // 8690000000024, buy 3, sell 5.25
    int m_cay = 0;    // 1234, category İÇECEK
    // Key of İÇECEK, taken from the category generator in init.
    int m_drinks = 0;
};

void TestStokListe::initTestCase()
{
    QVERIFY(m_till.start());
}

void TestStokListe::init()
{
    // Full rights; cashierRights switches to a cashier login midway.
    m_till.loginAs(true);
    Frm_DataModule->Tr_Edit1->rollbackRetaining();
    clearShop(m_till);
    m_elma = addProduct(m_till, QStringLiteral("8690000000017"), QStringLiteral("ELMA"), 4.5, 6,
                        QStringLiteral("KG"));
    m_armut = addProduct(m_till, QStringLiteral("8690000000024"), QStringLiteral("ARMUT"), 3,
                         5.25);
    m_cay = addProduct(m_till, QStringLiteral("1234"), QStringLiteral("ÇAY"), 80, 100);
    // Takes the next value of GEN_KATEGORI_ID so the explicit insert below uses a key the
    // generator will not hand out again.
    m_drinks = m_till.scalar(QStringLiteral("SELECT GEN_ID(GEN_KATEGORI_ID, 1) FROM "
                                            "RDB$DATABASE"))
                   .toInt();
    m_till.execute(QStringLiteral("INSERT INTO KATEGORI (ID, KATEGORI) VALUES (%1, 'İÇECEK')")
                       .arg(m_drinks));
    m_till.execute(
        QStringLiteral("UPDATE STOK SET KATEGORI_ID = %1 WHERE ID = %2").arg(m_drinks).arg(m_cay));
}

void TestStokListe::cleanup()
{
    // The list's global pointer turns null when the list is destroyed, as the check below shows,
    // so the next openList builds a new list.
    delete Frm_Islem;
    delete Frm_Stok_Liste;
    QVERIFY(!Frm_Stok_Liste);
    // exportWritesEveryRow expects the import button disabled, which needs the hook unset.
    TFrm_Stok_Liste::importOpener = nullptr;
}

void TestStokListe::listsShowTheirColumnsBeforeAQuery_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("stock list") << "Ürün Tanımları";
    QTest::newRow("stock on hand") << "Ürün Mevcut Listesi";
    QTest::newRow("movements") << "Ürün Hareketler";
}

void TestStokListe::listsShowTheirColumnsBeforeAQuery()
{
    QFETCH(QString, command);
    m_till.main()->runCommand(command);
    // Each command sets one of the three global form pointers; the first one set is the window to
    // check.
    QWidget *window = Frm_Stok_Liste ? static_cast<QWidget *>(Frm_Stok_Liste)
                      : Frm_Envanter ? static_cast<QWidget *>(Frm_Envanter)
                                     : static_cast<QWidget *>(Frm_Stok_Hareket);
    QVERIFY(window);
    activate(window);
    auto *grid = window->findChild<DataGrid *>(QStringLiteral("Grid"));
    QVERIFY(grid);
    // An empty result means the grid has every column it should, even before a query fills it.
    const QString missing = missingColumn(grid);
    const int rows = grid->rowCount();
    // The results are taken before the forms are deleted and compared after, so a failing compare
    // does not leave the windows open; the list itself goes in cleanup.
    delete Frm_Envanter;
    delete Frm_Stok_Hareket;
    QCOMPARE(missing, QString());
    QCOMPARE(rows, 0);
}

TFrm_Stok_Liste *TestStokListe::openList()
{
    m_till.main()->runCommand(QStringLiteral("Ürün Tanımları"));
    // The pointer stays null if the command opened no list, and callers then fail on it.
    if (Frm_Stok_Liste)
        activate(Frm_Stok_Liste);
    return Frm_Stok_Liste;
}

void TestStokListe::query(TFrm_Stok_Liste *list)
{
    QTest::mouseClick(list->btnSorgula, Qt::LeftButton);
}

void TestStokListe::select(TFrm_Stok_Liste *list, int productId)
{
    // rowOf finds the grid row whose ID column holds the product; a missing product ends this
    // helper at the QVERIFY.
    const int row = rowOf(list->Grid, QStringLiteral("ID"), productId);
    QVERIFY(row >= 0);
    list->Grid->setCurrentRow(row);
}

void TestStokListe::commandOpensOneList()
{
    TFrm_Stok_Liste *list = openList();
    QVERIFY(list);
    QCOMPARE(list->windowTitle(), QStringLiteral("Ürünler"));
    QCOMPARE(list->size(), QSize(784, 564));
    QVERIFY(list->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(list->findChild<QLabel *>(QStringLiteral("lbBilgi"))->text().contains(
        QStringLiteral("\"Stok Giriş\" ve \"Stok Çıkış\"")));
    // Barcode order is the default and the grid is empty until the first query.
    QVERIFY(list->rgSirala->button(1)->isChecked());
    QCOMPARE(list->Grid->rowCount(), 0);
    // A second command while it is open does nothing.
    m_till.main()->runCommand(QStringLiteral("Ürün Tanımları"));
    QCOMPARE(Frm_Stok_Liste, list);
    QCOMPARE(m_till.main()->findChildren<TFrm_Stok_Liste *>().size(), 1);
    // Esc closes it; the command opens it again.
    QPointer<TFrm_Stok_Liste> closed = list;
    // Esc in a filter editor closes the whole list, which deletes itself and clears the global
    // pointer.
    QTest::keyClick(list->edStokAdi, Qt::Key_Escape);
    QTRY_VERIFY(!closed);
    QVERIFY(!Frm_Stok_Liste);
    QVERIFY(openList());
}

void TestStokListe::filters_data()
{
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("drinksOnly");
    QTest::addColumn<int>("order"); // 0: cleared with Delete
    QTest::addColumn<QStringList>("names");

    // By barcode 1234 sorts before the two 869 codes, so ÇAY comes first; by name the order is
    // ARMUT, ÇAY, ELMA.
    QTest::newRow("everything, by barcode") << "" << "" << false << 1
                                            << QStringList{"ÇAY", "ELMA", "ARMUT"};
    QTest::newRow("everything, by name") << "" << "" << false << 2
                                         << QStringList{"ARMUT", "ÇAY", "ELMA"};
    // The name filter ignores case: rm finds ARMUT.
    QTest::newRow("lower-case name part") << "" << "rm" << false << 1 << QStringList{"ARMUT"};
    // Only the two 869 barcodes contain six zeros in a row.
    QTest::newRow("barcode part") << "000000" << "" << false << 2
                                  << QStringList{"ARMUT", "ELMA"};
    QTest::newRow("category alone") << "" << "" << true << 1 << QStringList{"ÇAY"};
    // A quote is matched as an ordinary character; no product has it, so the list is empty while
    // the statement still runs.
    QTest::newRow("a quote is a character") << "" << "O'" << false << 1 << QStringList{};
}

void TestStokListe::filters()
{
    QFETCH(QString, barcode);
    QFETCH(QString, name);
    QFETCH(bool, drinksOnly);
    QFETCH(int, order);
    QFETCH(QStringList, names);
    TFrm_Stok_Liste *list = openList();
    QTest::keyClicks(list->edBarkod, barcode);
    typeText(list->edStokAdi, name);
    if (drinksOnly)
        QTest::keyClick(list->edKategori, Qt::Key_Down);
    if (order == 2)
        QTest::mouseClick(list->rgSirala->button(2), Qt::LeftButton);
    query(list);
    QCOMPARE(column(list->Grid, QStringLiteral("STOK_ADI")), names);
    // The typed values stay bound, never part of the statement: the only
    // literals left are the case fold's own.
    QString sql = list->lastStatement().sql;
    // Removes the case fold's literal pair; any quote left would mean typed text reached the SQL.
    sql.remove(QStringLiteral("'İ', 'I'"));
    QVERIFY2(!sql.contains(QLatin1Char('\'')), qPrintable(sql));
}

void TestStokListe::newProductShowsInTheList()
{
    TFrm_Stok_Liste *list = openList();
    // Before any query "Yeni" opens the list on every product by ID.
    const bool answered = withCard(
        [&] { QTest::mouseClick(list->btnYeni, Qt::LeftButton); },
        [](TFrm_Stok_Kart *card) {
            QTest::keyClicks(card->edBarkod(), QStringLiteral("8691111111116"));
            // Return moves the focus to the name editor, which then takes the typed name.
            QTest::keyClick(card->edBarkod(), Qt::Key_Return);
            typeText(QApplication::focusWidget(), QStringLiteral("KİRAZ"));
            QTest::mouseClick(card->btnKaydet(), Qt::LeftButton);
        });
    QVERIFY(answered);
    QCOMPARE(m_till.scalar(QStringLiteral("SELECT STOK_ADI FROM STOK WHERE BARKOD = "
                                          "'8691111111116'"))
                 .toString(),
             QStringLiteral("KİRAZ"));
    QCOMPARE(column(list->Grid, QStringLiteral("STOK_ADI")),
             (QStringList{"ELMA", "ARMUT", "ÇAY", "KİRAZ"}));
}

void TestStokListe::copyNeedsANewBarcode()
{
    MessageAnswerer answers;
    TFrm_Stok_Liste *list = openList();
    query(list);
    select(list, m_elma);
    const bool answered = withCard(
        [&] { QTest::mouseClick(list->btnKopyala, Qt::LeftButton); },
        [&](TFrm_Stok_Kart *card) {
            QCOMPARE(card->edStokAdi()->text(), QStringLiteral("ELMA"));
            QCOMPARE(card->edAlisFiyat()->value(), 4.5);
            // Unchanged, the barcode check refuses it.
            QVERIFY(!card->kaydet());
            QCOMPARE(answers.texts(), QStringList{QStringLiteral("Ürün Barkod Kodu Mevcut !")});
            // Selecting all makes the typed barcode replace the copied one.
            card->edBarkod()->selectAll();
            QTest::keyClicks(card->edBarkod(), QStringLiteral("8692222222225"));
            QTest::mouseClick(card->btnKaydet(), Qt::LeftButton);
        });
    QVERIFY(answered);
    // The copy keeps ELMA's buy price and unit, so two rows match.
    QCOMPARE(m_till.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE STOK_ADI = 'ELMA' "
                                          "AND ALIS_FIYAT = 4.5 AND BIRIM = 'KG'"))
                 .toInt(),
             2);
    // After the card closes the list reloads with the new row: 3 plus 1.
    QCOMPARE(list->Grid->rowCount(), 4);
}

void TestStokListe::editReloadsTheFilteredList()
{
    TFrm_Stok_Liste *list = openList();
    // Every product name contains an a, so all three are listed, in barcode order.
    QTest::keyClicks(list->edStokAdi, QStringLiteral("a"));
    query(list);
    QCOMPARE(column(list->Grid, QStringLiteral("STOK_ADI")),
             (QStringList{"ÇAY", "ELMA", "ARMUT"}));
    select(list, m_armut);
    const bool answered = withCard(
        [&] { QTest::mouseClick(list->btnDuzenle, Qt::LeftButton); },
        [](TFrm_Stok_Kart *card) {
            card->edStokAdi()->setFocus();
            card->edStokAdi()->selectAll();
            QTest::keyClicks(card->edStokAdi(), QStringLiteral("ARMUT DEVECI"));
            QTest::mouseClick(card->btnKaydet(), Qt::LeftButton);
        });
    QVERIFY(answered);
    // The list reruns the same filter after the edit; ARMUT DEVECI still matches and keeps its
    // place.
    QCOMPARE(column(list->Grid, QStringLiteral("STOK_ADI")),
             (QStringList{"ÇAY", "ELMA", "ARMUT DEVECI"}));
    QCOMPARE(m_till.scalar(QStringLiteral("SELECT STOK_ADI FROM STOK WHERE ID = %1")
                               .arg(m_armut))
                 .toString(),
             QStringLiteral("ARMUT DEVECI"));
}

void TestStokListe::viewChangesNothing()
{
    TFrm_Stok_Liste *list = openList();
    query(list);
    select(list, m_elma);
    const bool answered = withCard(
        [&] { QTest::mouseClick(list->btnIncele, Qt::LeftButton); },
        [](TFrm_Stok_Kart *card) {
            // The mode is 2 while the view card is open, and typing leaves the name unchanged.
            QCOMPARE(Stok_Kart_Modu, 2);
            QVERIFY(!card->btnKaydet()->isEnabled());
            QVERIFY(!card->btnYeni()->isEnabled());
            card->edStokAdi()->setFocus();
            QTest::keyClicks(card->edStokAdi(), QStringLiteral("X"));
            QCOMPARE(card->edStokAdi()->text(), QStringLiteral("ELMA"));
            QTest::mouseClick(card->btnIptal(), Qt::LeftButton);
        });
    QVERIFY(answered);
    // Closing the card sets the mode back to 0 and makes the dataset writable again.
    QCOMPARE(Stok_Kart_Modu, 0);
    QVERIFY(!Frm_DataModule->Tbl_Stok_Kart->isReadOnly());
    QCOMPARE(m_till.scalar(QStringLiteral("SELECT STOK_ADI FROM STOK WHERE ID = %1").arg(m_elma))
                 .toString(),
             QStringLiteral("ELMA"));
}

void TestStokListe::emptyListMessages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message"); // empty: nothing at all

    QTest::newRow("Kopyala") << "btnKopyala" << "Kayıt bulunamadı !";
    QTest::newRow("Düzenle") << "btnDuzenle" << "Kayıt bulunumadı !";
    QTest::newRow("İncele") << "btnIncele" << "Kayıt bulunumadı !";
    QTest::newRow("Sil") << "btnSil" << "Kayıt bulunumadı !";
    // The movement buttons show nothing at all on an empty list, unlike the card buttons.
    QTest::newRow("Stok Giriş") << "btnStokGiris" << "";
    QTest::newRow("Stok Çıkış") << "btnStokCikis" << "";
}

void TestStokListe::emptyListMessages()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    MessageAnswerer answers;
    TFrm_Stok_Liste *list = openList();
    auto *b = list->findChild<QAbstractButton *>(button);
    QVERIFY(b);
    // Before any query: nothing, without a message.
    b->click();
    QCOMPARE(answers.count(), 0);
    // A barcode filter that no product matches gives an empty result, on which the card buttons
    // show their message.
    QTest::keyClicks(list->edBarkod, QStringLiteral("YOK"));
    query(list);
    QCOMPARE(list->Grid->rowCount(), 0);
    b->click();
    QCOMPARE(answers.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(answers.last().caption, QStringLiteral("Bilgi"));
    // Neither path may create a movement.
    QCOMPARE(m_till.movements(), 0);
}

void TestStokListe::deleteGuard_data()
{
    QTest::addColumn<QString>("history"); // "moved", "sold", "basket" or "none"
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("deleted");

    const QStringList ask{QStringLiteral("Seçili kaydı silmek istiyor musunuz ?")};
    // Any movement, receipt or sale, blocks the delete before the question is asked.
    QTest::newRow("received once") << "moved" << true
                                   << QStringList{"Hareket gören kayıt silinemez !"} << false;
    QTest::newRow("sold once") << "sold" << true
                               << QStringList{"Hareket gören kayıt silinemez !"} << false;
    // A product scanned into the till's basket but not yet sold is refused with its own message.
    QTest::newRow("waiting in the basket")
        << "basket" << true << QStringList{"Satış ekranında bekleyen ürün silinemez !"} << false;
    QTest::newRow("never moved, Yes") << "none" << true << ask << true;
    QTest::newRow("never moved, No") << "none" << false << ask << false;
}

void TestStokListe::deleteGuard()
{
    QFETCH(QString, history);
    QFETCH(bool, answerYes);
    QFETCH(QStringList, messages);
    QFETCH(bool, deleted);
    if (history == QLatin1String("moved"))
        addMovement(m_till, m_armut, 1, 5, 3);
    else if (history == QLatin1String("sold"))
        addMovement(m_till, m_armut, 2, 1, 5.25, QDate::currentDate(), 2, QStringLiteral("Ayşe"));
    else if (history == QLatin1String("basket"))
        m_till.scan(QStringLiteral("8690000000024"));
    TFrm_Stok_Liste *list = openList();
    query(list);
    select(list, m_armut);
    MessageAnswerer answers;
    // Only the question uses this answer; refusal cases show just their message.
    answers.queue(answerYes ? QMessageBox::Yes : QMessageBox::No);
    QTest::mouseClick(list->btnSil, Qt::LeftButton);
    QCOMPARE(answers.texts(), messages);
    if (messages.size() == 1 && messages.first().startsWith(QStringLiteral("Seçili"))) {
        QCOMPARE(answers.last().caption, QStringLiteral("Dikkat"));
        QCOMPARE(answers.last().icon, Msg::Icon::Warning);
    }
    QCOMPARE(m_till.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE ID = %1")
                               .arg(m_armut))
                 .toInt(),
             deleted ? 0 : 1);
    QCOMPARE(rowOf(list->Grid, QStringLiteral("ID"), m_armut) < 0, deleted);
    // Three products minus the deleted one gives 2, or 3 when it is kept.
    QCOMPARE(list->Grid->rowCount(), deleted ? 2 : 3);
    m_till.main()->emptyBasket();
}

void TestStokListe::receiptAndIssue_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<double>("price");    // shown when the dialog opens
    QTest::addColumn<QString>("amount");  // "Tutar :" after the quantity
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");

    // A receipt uses ELMA's purchase price, 10 × 4,50 = 45,00; an issue the sale price, 3 × 6 =
    // 18,00; and 2,5 × 4,50 = 11,25 shows a fractional quantity.
    QTest::newRow("receipt of 10 at the purchase price")
        << true << "10" << 4.5 << "45,00 " << 10.0 << 0.0;
    QTest::newRow("issue of 3 at the sale price") << false << "3" << 6.0 << "18,00 " << 0.0 << 3.0;
    QTest::newRow("receipt of 2,5 kg") << true << "2,5" << 4.5 << "11,25 " << 2.5 << 0.0;
}

void TestStokListe::receiptAndIssue()
{
    QFETCH(bool, receipt);
    QFETCH(QString, quantity);
    QFETCH(double, price);
    QFETCH(QString, amount);
    QFETCH(double, in);
    QFETCH(double, out);
    TFrm_Stok_Liste *list = openList();
    query(list);
    select(list, m_elma);
    // withIslem runs the handler on the movement dialog the button opens and returns whether it
    // appeared.
    const bool answered = withIslem(
        [&] { QTest::mouseClick(receipt ? list->btnStokGiris : list->btnStokCikis,
                                Qt::LeftButton); },
        [&](TFrm_Islem *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Ürün Giriş/Çıkış"));
            QCOMPARE(QApplication::focusWidget(), d->edTarih());
            QCOMPARE(d->lbBarkod()->text(), QStringLiteral("8690000000017"));
            QCOMPARE(d->lbStokAdi()->text(), QStringLiteral("ELMA"));
            QCOMPARE(d->edBirim()->text(), QStringLiteral("KG"));
            QCOMPARE(d->edFiyat()->value(), price);
            QCOMPARE(d->edTarih()->date(), QDate::currentDate());
            // Enter moves on like Tab: date, document number, quantity.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClicks(d->edEvrakNo(), QStringLiteral("FT-77"));
            QTest::keyClick(d->edEvrakNo(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), d->edMiktar());
            QTest::keyClicks(d->edMiktar(), quantity);
            QTest::keyClick(d->edMiktar(), Qt::Key_Return);
            // Tutar is quantity times price, shown with a decimal comma and a trailing space.
            QCOMPARE(d->edTutar()->text(), amount);
            QTest::mouseClick(d->btnKaydet(), Qt::LeftButton);
        });
    QVERIFY(answered);
    // Saving closes the dialog and clears its global pointer.
    QVERIFY(!Frm_Islem);
    QCOMPARE(Frm_DataModule->Tr_Edit1->isActive(), true);
    QCOMPARE(m_till.movements(), 1);
    const QString row = QStringLiteral("SELECT %1 FROM STOK_HAREKET");
    QCOMPARE(m_till.scalar(row.arg(QStringLiteral("STOK_ID"))).toInt(), m_elma);
    // GIRIS_CIKIS is 1 for a receipt and 2 for an issue, and the quantity goes to GIRIS or CIKIS
    // to match.
    QCOMPARE(m_till.scalar(row.arg(QStringLiteral("GIRIS_CIKIS"))).toInt(), receipt ? 1 : 2);
    QCOMPARE(m_till.scalar(row.arg(QStringLiteral("GIRIS"))).toDouble(), in);
    QCOMPARE(m_till.scalar(row.arg(QStringLiteral("CIKIS"))).toDouble(), out);
    QCOMPARE(m_till.scalar(row.arg(QStringLiteral("FIYAT"))).toDouble(), price);
    QCOMPARE(m_till.scalar(row.arg(QStringLiteral("EVRAK_NO"))).toString(),
             QStringLiteral("FT-77"));
    QCOMPARE(m_till.scalar(row.arg(QStringLiteral("ISLEM_YERI"))).toInt(), 1);
    QVERIFY(m_till.scalar(row.arg(QStringLiteral("KULLANICI"))).isNull());
    QCOMPARE(m_till.scalar(row.arg(QStringLiteral("TARIH"))).toDate(), QDate::currentDate());
}

void TestStokListe::cancelLeavesNoMovement()
{
    TFrm_Stok_Liste *list = openList();
    query(list);
    select(list, m_armut);
    const bool answered = withIslem(
        [&] { QTest::mouseClick(list->btnStokGiris, Qt::LeftButton); },
        [&](TFrm_Islem *d) {
            typeNumber(d->edMiktar(), QStringLiteral("7"));
            // 7 × ARMUT's purchase price 3 = 21,00.
            QCOMPARE(d->edTutar()->text(), QStringLiteral("21,00 "));
            // Esc and the close box do not leave the dialog.
            QTest::keyClick(d->edFiyat(), Qt::Key_Escape);
            d->close();
            QVERIFY(d->isVisible());
            QTest::mouseClick(d->btnIptal(), Qt::LeftButton);
        });
    QVERIFY(answered);
    // Committing Tr_Edit1 would make any pending movement permanent, so a count of 0 shows the
    // dialog posted none.
    Frm_DataModule->Tr_Edit1->commitRetaining();
    QCOMPARE(m_till.movements(), 0);
}

void TestStokListe::refusedValues_data()
{
    QTest::addColumn<QString>("field"); // "quantity" or "price"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    QTest::newRow("zero quantity") << "quantity" << "0" << "Miktar sıfırdan büyük olmalıdır !";
    QTest::newRow("negative quantity") << "quantity" << "-5"
                                       << "Miktar sıfırdan büyük olmalıdır !";
    QTest::newRow("negative price") << "price" << "-1" << "Birim fiyat eksi olamaz !";
    // The dots are thousands separators; times the quantity 2 the amount is too large for a row.
    QTest::newRow("overflowing amount") << "price" << "900.000.000.000"
                                        << "Tutar çok büyük, satır kaydedilemez !";
    QTest::newRow("overflowing quantity") << "quantity" << "5.000.000.000"
                                          << "Miktar çok büyük !";
}

void TestStokListe::refusedValues()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TFrm_Stok_Liste *list = openList();
    query(list);
    select(list, m_elma);
    MessageAnswerer answers;
    const bool answered = withIslem(
        [&] { QTest::mouseClick(list->btnStokGiris, Qt::LeftButton); },
        [&](TFrm_Islem *d) {
            // Quantity 2 goes in first so every case has a valid row to fall back to and the price
            // case has something to multiply.
            typeNumber(d->edMiktar(), QStringLiteral("2"));
            NumberEdit *editor = field == QLatin1String("quantity") ? d->edMiktar() : d->edFiyat();
            typeNumber(editor, typed);
            QCOMPARE(answers.texts(), QStringList{message});
            QCOMPARE(answers.last().caption, QStringLiteral("Uyarı"));
            // The field is back to what the row holds, and has the focus.
            QCOMPARE(d->edMiktar()->value(), 2.0);
            QCOMPARE(d->edFiyat()->value(), 4.5);
            QCOMPARE(QApplication::focusWidget(), editor);
            // 2 × 4,50 = 9,00, the amount of the restored row.
            QCOMPARE(d->edTutar()->text(), QStringLiteral("9,00 "));
            QTest::mouseClick(d->btnKaydet(), Qt::LeftButton);
        });
    QVERIFY(answered);
    // Packs both fields into one number: 2 × 1000 + 4,5 = 2004,5 shows quantity and price were
    // saved as they stood before the refused input.
    QCOMPARE(m_till.scalar(QStringLiteral("SELECT MIKTAR * 1000 + FIYAT FROM STOK_HAREKET"))
                 .toDouble(),
             2004.5);
}

void TestStokListe::labelQueue_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<int>("labels");

    QTest::newRow("3 pieces") << "3" << 3;
    // Label counts round the quantity half to even, 2,5 to 2 and 3,5 to 4, with at least one label
    // for a small quantity such as 0,3.
    QTest::newRow("2,5 goes to the even 2") << "2,5" << 2;
    QTest::newRow("3,5 goes to the even 4") << "3,5" << 4;
    QTest::newRow("0,3 kg still gets a label") << "0,3" << 1;
}

void TestStokListe::labelQueue()
{
    QFETCH(QString, quantity);
    QFETCH(int, labels);
    TFrm_Stok_Liste *list = openList();
    query(list);
    select(list, m_cay);
    const bool answered = withIslem(
        [&] { QTest::mouseClick(list->btnStokGiris, Qt::LeftButton); },
        [&](TFrm_Islem *d) {
            d->edMiktar()->setFocus();
            QTest::keyClicks(d->edMiktar(), quantity);
            // Straight to the button, without leaving the field.
            QTest::mouseClick(d->btnBarkodAktar(), Qt::LeftButton);
            // Sending labels leaves the dialog open; İptal closes it afterwards.
            QVERIFY(d->isVisible());
            QTest::mouseClick(d->btnIptal(), Qt::LeftButton);
        });
    QVERIFY(answered);
    // The label's commit made the movement permanent: İptal keeps both.
    QCOMPARE(m_till.scalar(QStringLiteral("SELECT BASIM_ADEDI FROM BARKOD WHERE STOK_KART_ID = "
                                          "%1")
                               .arg(m_cay))
                 .toInt(),
             labels);
    QCOMPARE(m_till.movements(), 1);
    // GIRIS holds the typed quantity; the comma becomes a dot so the text reads as a number.
    QCOMPARE(m_till.scalar(QStringLiteral("SELECT GIRIS FROM STOK_HAREKET")).toString(),
             QString::number(quantity.replace(QLatin1Char(','), QLatin1Char('.')).toDouble()));
}

void TestStokListe::cashierRights_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("refused");

    // A cashier may open the card to add, copy or view, but not edit, delete or move stock.
    QTest::newRow("Yeni") << "btnYeni" << false;
    QTest::newRow("Kopyala") << "btnKopyala" << false;
    QTest::newRow("İncele") << "btnIncele" << false;
    QTest::newRow("Düzenle") << "btnDuzenle" << true;
    QTest::newRow("Sil") << "btnSil" << true;
    QTest::newRow("Stok Giriş") << "btnStokGiris" << true;
    QTest::newRow("Stok Çıkış") << "btnStokCikis" << true;
}

void TestStokListe::cashierRights()
{
    QFETCH(QString, button);
    QFETCH(bool, refused);
    TFrm_Stok_Liste *list = openList();
    query(list);
    select(list, m_elma);
    // The cashier login comes after the query and selection, so only the button's own rights check
    // is exercised.
    m_till.loginAs(false);
    MessageAnswerer answers;
    bool opened = false;
    // Every dialog that opens is cancelled at once, so even allowed buttons change nothing.
    DialogAnswerer closer([&](QDialog *d) {
        opened = true;
        if (auto *card = qobject_cast<TFrm_Stok_Kart *>(d))
            card->iptal();
        else if (auto *movement = qobject_cast<TFrm_Islem *>(d))
            movement->iptal();
    });
    list->findChild<QAbstractButton *>(button)->click();
    QCOMPARE(answers.texts().contains(QStringLiteral("Yetkiniz Yok !")), refused);
    QCOMPARE(opened, !refused);
    QCOMPARE(m_till.movements(), 0);
    // Still the three products from init.
    QCOMPARE(m_till.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt(), 3);
}

void TestStokListe::exportWritesEveryRow()
{
    // More products than the list reads at once.
    m_till.execute(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 400) DO BEGIN "
        "INSERT INTO STOK (STOK_ADI, BARKOD, SATIS_FIYAT) VALUES ('ÜRÜN ' || :I, "
        "'99' || LPAD(:I, 6, '0'), :I); I = I + 1; END END"));
    TFrm_Stok_Liste *list = openList();
    query(list);
    // The grid reads rows in batches, so after one query it holds fewer than all 403 products.
    QVERIFY(list->Grid->rowCount() < 403);
    // With no import hook set the import button is disabled.
    QVERIFY(!list->btnExceldenAktar->isEnabled());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("urunler.xlsx"));
    // What "Excel'e Aktar >>" writes after its save dialog: every row of the
    // list, not only those read so far.
    QString error;
    // exportTable gathers every row from the database, not only those the grid has read.
    QVERIFY2(GridExport::writeWorkbook(list->Grid->exportTable(), path, &error),
             qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // An xlsx workbook is a zip archive, so the file starts with the zip signature PK.
    QCOMPARE(file.read(2), QByteArray("PK"));
    // The 400 generated rows plus the three from init.
    QCOMPARE(list->Grid->exportTable().rows.size(), 403);
}

void TestStokListe::importOpensThroughTheHook()
{
    QWidget *opener = nullptr;
    // The hook receives the widget the import is started from.
    TFrm_Stok_Liste::importOpener = [&opener](QWidget *w) { opener = w; };
    TFrm_Stok_Liste *list = openList();
    QVERIFY(list->btnExceldenAktar->isEnabled());
    QTest::mouseClick(list->btnExceldenAktar, Qt::LeftButton);
    // The click hands the list itself to the hook.
    QCOMPARE(opener, list);
}

QTEST_MAIN(TestStokListe)
#include "tst_stokliste.moc"
