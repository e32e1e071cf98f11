// The movement list and the movement dialog opened from it on a logged-in
// till: the filters, change / copy / view / delete of movements, one dialog
// at a time, the rights of a cashier and the fixed bands of its grid.
#include "datagrid.h"
#include "datamodul.h"
#include "dateedit.h"
#include "gridbands.h"
#include "gridtableview.h"
#include "globals.h"
#include "islem.h"
#include "lookupedit.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "numberedit.h"
#include "paramrecord.h"
#include "shareket_liste.h"
#include "stockscreens.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace StockScreens;

// Every test starts from the four movements that init creates, and cleanup deletes the list form
// and any movement dialog, so no window carries over into the next test.
class TestHareketListe : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandOpensOneList();
    void filters_data();
    void filters();
    void grid();
    void editThroughTheDialog();
    void oneDialogAtATime();
    void closingTheListUndoesItsDialog();
    void viewRefusesEdits();
    void copyAddsAMovement();
    void deleteRaisesStock_data();
    void deleteRaisesStock();
    void cashierRights_data();
    void cashierRights();

private:
    TFrm_Stok_Hareket *openList();
    void query(TFrm_Stok_Hareket *list);
    void select(TFrm_Stok_Hareket *list, int movementId);
    double stockOf(int productId) const;

    TillFixture m_till;
    // Product ids are recreated by every init after clearShop, so they can differ from test to
    // test.
    int m_elma = 0;
    int m_cay = 0;
    int m_receipt = 0;    // ELMA in 10 at 4, 3 days ago, manual, document A-1
    int m_sale = 0;       // ELMA out 2 at 6, today, till, Ayşe Yılmaz
    int m_oldSale = 0;    // ÇAY out 1 at 100, 10 days ago, till, Mehmet Çelik
    int m_issue = 0;      // ÇAY out 4 at 90, yesterday, manual, document B-7
};

void TestHareketListe::initTestCase()
{
    QVERIFY(m_till.start());
}

void TestHareketListe::init()
{
    // Each test logs back in as the first user, because cashierRights switches to the other user
    // partway through its run.
    m_till.loginAs(true);
    // Discards any edits left uncommitted in the shared edit transaction by an earlier test before
    // the shop is cleared.
    Frm_DataModule->Tr_Edit1->rollbackRetaining();
    clearShop(m_till);
    const QDate today = QDate::currentDate();
    m_elma = addProduct(m_till, QStringLiteral("8690000000017"), QStringLiteral("ELMA"), 4, 6,
                        QStringLiteral("KG"));
    m_cay = addProduct(m_till, QStringLiteral("1234"), QStringLiteral("ÇAY"), 90, 100);
    // After the product, the arguments are direction (1 in, 2 out), quantity, price, date, place
    // (1 manual, 2 till), user and document, matching the field comments.
    m_receipt = addMovement(m_till, m_elma, 1, 10, 4, today.addDays(-3), 1, QString(),
                            QStringLiteral("A-1"));
    m_sale = addMovement(m_till, m_elma, 2, 2, 6, today, 2, TillFixture::cashierName(true),
                         QStringLiteral("000041"));
    m_oldSale = addMovement(m_till, m_cay, 2, 1, 100, today.addDays(-10), 2,
                            TillFixture::cashierName(false), QStringLiteral("000007"));
    m_issue = addMovement(m_till, m_cay, 2, 4, 90, today.addDays(-1), 1, QString(),
                          QStringLiteral("B-7"));
}

void TestHareketListe::cleanup()
{
    // A dialog that is still open is cancelled first so its pending edit is undone. Only then are
    // both global forms deleted, which leaves the globals cleared for the next openList.
    if (Frm_Islem && Frm_Islem->isVisible())
        Frm_Islem->iptal();
    delete Frm_Islem;
    delete Frm_Stok_Hareket;
}

TFrm_Stok_Hareket *TestHareketListe::openList()
{
    // Opens the list through the main form's command, the way a user does. The form is activated
    // so that keystrokes reach it, and null comes back if no form was made.
    m_till.main()->runCommand(QStringLiteral("Ürün Hareketler"));
    if (Frm_Stok_Hareket)
        activate(Frm_Stok_Hareket);
    return Frm_Stok_Hareket;
}

void TestHareketListe::query(TFrm_Stok_Hareket *list)
{
    QTest::mouseClick(list->btnSorgula, Qt::LeftButton);
}

void TestHareketListe::select(TFrm_Stok_Hareket *list, int movementId)
{
    // Finds the row by movement ID rather than by position, because the filters and reloads change
    // which row a movement sits in.
    const int row = rowOf(list->Grid, QStringLiteral("ID"), movementId);
    QVERIFY(row >= 0);
    list->Grid->setCurrentRow(row);
}

double TestHareketListe::stockOf(int productId) const
{
    // Stock is the sum of GIRIS - CIKIS over all of a product's movements, or 0 when it has none.
    // For ELMA after init that is 10 in minus 2 out = 8, which deleteRaisesStock checks first.
    return m_till.scalar(QStringLiteral("SELECT COALESCE(SUM(GIRIS - CIKIS), 0) FROM "
                                        "STOK_HAREKET WHERE STOK_ID = %1")
                             .arg(productId))
        .toDouble();
}

void TestHareketListe::commandOpensOneList()
{
    TFrm_Stok_Hareket *list = openList();
    QVERIFY(list);
    QCOMPARE(list->windowTitle(), QStringLiteral("Ürün Hareket Listesi"));
    // The direction combo opens with nothing chosen and the grid stays empty until Sorgula is
    // pressed.
    QCOMPARE(list->edGirisCikis->currentIndex(), -1);
    QCOMPARE(list->Grid->rowCount(), 0);
    // Running the command a second time brings back the same form rather than a second list.
    m_till.main()->runCommand(QStringLiteral("Ürün Hareketler"));
    QCOMPARE(Frm_Stok_Hareket, list);
    // A QPointer becomes null once the form is destroyed, so QTRY_VERIFY waits until Esc has
    // closed and deleted the list.
    QPointer<TFrm_Stok_Hareket> closed = list;
    QTest::keyClick(list->edEvrakNo, Qt::Key_Escape);
    QTRY_VERIFY(!closed);
    // Once the old list is gone, the command can open a new one.
    QVERIFY(openList());
}

void TestHareketListe::filters_data()
{
    QTest::addColumn<int>("direction"); // combo rows: 0 in, 1 out, 2 all; -1 untouched
    QTest::addColumn<int>("place");     // 0 manual, 1 till, 2 all
    QTest::addColumn<QString>("user");  // chosen in the user lookup
    QTest::addColumn<int>("daysBack");  // range from today - daysBack to today; -1 none
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("documents"); // EVRAK_NO in list order

    // Init inserts the receipt, the sale, the old sale and the issue in this order, which is the
    // list's order when no filter is set.
    QTest::newRow("everything, in the order recorded")
        << -1 << -1 << "" << -1 << "" << "" << QStringList{"A-1", "000041", "000007", "B-7"};
    // The range runs from five days ago to today. The old sale (10 days ago) falls outside it, and
    // the receipt and the issue are manual, which leaves only the till sale.
    QTest::newRow("till movements of the last five days")
        << -1 << 1 << "" << 5 << "" << "" << QStringList{"000041"};
    QTest::newRow("all places and directions is no filter")
        << 2 << 2 << "" << -1 << "" << "" << QStringList{"A-1", "000041", "000007", "B-7"};
    // Only the old sale was recorded under cashierName(false). Manual movements have no user, so
    // they never match a user filter.
    QTest::newRow("one cashier's sales; manual movements have no user")
        << -1 << -1 << TillFixture::cashierName(false) << -1 << "" << "" << QStringList{"000007"};
    QTest::newRow("issues") << 1 << -1 << "" << -1 << "" << ""
                            << QStringList{"000041", "000007", "B-7"};
    // The lower-case text still finds B-7, so the document match ignores case here.
    QTest::newRow("document part, lower case")
        << -1 << -1 << "" << -1 << "b-" << "" << QStringList{"B-7"};
    // Incoming, manual and a name containing elm: only ELMA's receipt qualifies.
    QTest::newRow("product name") << 0 << 0 << "" << -1 << "" << "elm" << QStringList{"A-1"};
}

void TestHareketListe::filters()
{
    QFETCH(int, direction);
    QFETCH(int, place);
    QFETCH(QString, user);
    QFETCH(int, daysBack);
    QFETCH(QString, document);
    QFETCH(QString, name);
    QFETCH(QStringList, documents);
    TFrm_Stok_Hareket *list = openList();
    // Presses Down row + 1 times from the empty selection, on the assumption that the first press
    // selects row 0; row 2 therefore takes three presses. For the user combo, findText gives the
    // row of the chosen name.
    auto choose = [](QComboBox *box, int row) {
        box->setFocus();
        for (int i = -1; i < row; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    };
    if (direction >= 0)
        choose(list->edGirisCikis, direction);
    if (place >= 0)
        choose(list->edIslemYeri, place);
    if (!user.isEmpty()) {
        list->edKullanici->setFocus();
        choose(list->edKullanici, list->edKullanici->findText(user));
    }
    if (daysBack >= 0) {
        const QDate today = QDate::currentDate();
        // Each date is typed as digits in ddMMyyyy form, and dateOrNull confirms that the editor
        // accepted the whole day.
        for (auto [edit, day] : {std::pair{list->edFTarih, today.addDays(-daysBack)},
                                 std::pair{list->edETarih, today}}) {
            edit->setFocus();
            QTest::keyClicks(edit, day.toString(QStringLiteral("ddMMyyyy")));
            QCOMPARE(edit->dateOrNull(), day);
        }
    }
    // An empty filter string types nothing, so these rows leave those editors blank.
    QTest::keyClicks(list->edEvrakNo, document);
    QTest::keyClicks(list->edUrunAdi, name);
    query(list);
    QCOMPARE(column(list->Grid, QStringLiteral("EVRAK_NO")), documents);
}

void TestHareketListe::grid()
{
    TFrm_Stok_Hareket *list = openList();
    query(list);
    DataGrid *g = list->Grid;
    const int row = rowOf(g, QStringLiteral("ID"), m_sale);
    // Returns the text the grid column itself shows for the value, trimmed, so the checks below
    // see labels rather than stored codes.
    auto shown = [&](const char *field) {
        const QString f = QString::fromLatin1(field);
        return g->columns().at(g->columnIndex(f)).displayText(g->value(row, f)).trimmed();
    };
    // The sale's place 2 and direction 2 appear as their labels, and its user as the cashier's
    // name.
    QCOMPARE(shown("ISLEM_YERI"), QStringLiteral("Nolvar"));
    QCOMPARE(shown("GIRIS_CIKIS"), QStringLiteral("Ürün Çıkış"));
    QCOMPARE(shown("KULLANICI"), TillFixture::cashierName(true));
    const int receiptRow = rowOf(g, QStringLiteral("ID"), m_receipt);
    const GridColumn place = g->columns().at(g->columnIndex(QStringLiteral("ISLEM_YERI")));
    // The receipt's manual place (1) has its own label.
    QCOMPARE(place.displayText(g->value(receiptRow, QStringLiteral("ISLEM_YERI"))),
             QStringLiteral("Giris/Çıkış"));

    // Left band: place and direction; right band: quantity, price, amount.
    QTableView *left = g->bands()->leftView();
    QTableView *right = g->bands()->rightView();
    // Walks the header in visual order, maps each position to its logical column and keeps only
    // visible ones, giving the captions a user sees from left to right in that band.
    auto shownColumns = [](QTableView *v) {
        QStringList out;
        QHeaderView *h = v->horizontalHeader();
        for (int visual = 0; visual < h->count(); ++visual) {
            const int logical = h->logicalIndex(visual);
            if (!v->isColumnHidden(logical))
                out << v->model()->headerData(logical, Qt::Horizontal).toString();
        }
        return out;
    };
    QCOMPARE(shownColumns(left), (QStringList{"İşlem Yeri", "Giriş/Çıkış"}));
    QCOMPARE(shownColumns(right), (QStringList{"Miktar", "Birim Fiyat", "Tutar"}));
    // Scrolled to the far right, the bands stay at the edges.
    QScrollBar *h = g->view()->horizontalScrollBar();
    // The middle has to be wider than the viewport, otherwise the scrolling below would move
    // nothing.
    QVERIFY(h->maximum() > 0);
    const QRect leftBefore = left->geometry();
    const QRect rightBefore = right->geometry();
    // Scrolling the middle to its far right end must move neither band, and the right band must
    // sit flush with the viewport's right edge.
    h->setValue(h->maximum());
    QCOMPARE(left->geometry(), leftBefore);
    QCOMPARE(right->geometry(), rightBefore);
    QCOMPARE(right->geometry().right(), g->view()->viewport()->geometry().right());
    // Moving down a row keeps the middle where it was; the row is one for all.
    g->setCurrentRow(0);
    g->view()->setFocus();
    h->setValue(h->maximum() / 2);
    QTest::keyClick(g->view(), Qt::Key_Down);
    QCOMPARE(h->value(), h->maximum() / 2);
    QCOMPARE(g->currentRow(), 1);
    // The left band's current index and selection follow the same row as the main view.
    QCOMPARE(left->currentIndex().row(), 1);
    QVERIFY(left->selectionModel()->isRowSelected(1, QModelIndex()));
}

void TestHareketListe::editThroughTheDialog()
{
    TFrm_Stok_Hareket *list = openList();
    query(list);
    select(list, m_receipt);
    // Düzenle opens the movement dialog for the selected receipt, filled from that movement.
    QTest::mouseClick(list->btnDuzenle, Qt::LeftButton);
    TFrm_Islem *d = Frm_Islem;
    QVERIFY(d);
    // The dialog is not modal, so the list's buttons stay usable while it is open, which
    // oneDialogAtATime relies on.
    QVERIFY(!d->isModal());
    activate(d);
    QCOMPARE(d->edEvrakNo()->text(), QStringLiteral("A-1"));
    QCOMPARE(d->edMiktar()->value(), 10.0);
    typeNumber(d->edMiktar(), QStringLiteral("12"));
    // The amount follows the quantity right away: 12 times the price of 4 is 48, shown with a
    // decimal comma and a trailing space.
    QCOMPARE(d->edTutar()->text(), QStringLiteral("48,00 "));
    QTest::mouseClick(d->btnKaydet(), Qt::LeftButton);
    // Saving closes and deletes the dialog, which clears the global pointer.
    QTRY_VERIFY(!Frm_Islem);
    // The receipt is incoming, so its quantity is stored in GIRIS.
    QCOMPARE(m_till.scalar(QStringLiteral("SELECT GIRIS FROM STOK_HAREKET WHERE ID = %1")
                               .arg(m_receipt))
                 .toDouble(),
             12.0);
    // The list was reloaded by the dialog.
    QCOMPARE(list->Grid->value(rowOf(list->Grid, QStringLiteral("ID"), m_receipt),
                               QStringLiteral("MIKTAR"))
                 .toDouble(),
             12.0);
    // The stock is now 12 in minus 2 out = 10.
    QCOMPARE(stockOf(m_elma), 10.0);
}

void TestHareketListe::oneDialogAtATime()
{
    TFrm_Stok_Hareket *list = openList();
    query(list);
    select(list, m_receipt);
    QTest::mouseClick(list->btnDuzenle, Qt::LeftButton);
    QPointer<TFrm_Islem> first = Frm_Islem;
    QVERIFY(first);
    activate(first);
    // The quantity 11 stays pending in the open dialog while another movement is selected in the
    // list.
    typeNumber(first->edMiktar(), QStringLiteral("11"));
    select(list, m_issue);
    MessageAnswerer answers;
    // With a dialog already open, pressing edit, view and copy opens nothing new and shows no
    // message.
    for (QPushButton *b : {list->btnDuzenle, list->btnIncele, list->btnKopyala})
        QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(Frm_Islem, first.data());
    QCOMPARE(answers.count(), 0);
    // The save still belongs to the receipt's dialog, so 11 lands on the receipt, the issue is
    // untouched, and the count stays at 4 because copy added nothing.
    QTest::mouseClick(first->btnKaydet(), Qt::LeftButton);
    QTRY_VERIFY(!first);
    QCOMPARE(m_till.scalar(QStringLiteral("SELECT MIKTAR FROM STOK_HAREKET WHERE ID = %1")
                               .arg(m_receipt))
                 .toDouble(),
             11.0);
    QCOMPARE(m_till.movements(), 4);
}

void TestHareketListe::closingTheListUndoesItsDialog()
{
    TFrm_Stok_Hareket *list = openList();
    query(list);
    select(list, m_receipt);
    QTest::mouseClick(list->btnDuzenle, Qt::LeftButton);
    QPointer<TFrm_Islem> d = Frm_Islem;
    QVERIFY(d);
    activate(d);
    typeNumber(d->edMiktar(), QStringLiteral("99"));
    // 99 times the receipt's price of 4 gives 396.
    QCOMPARE(d->edTutar()->text(), QStringLiteral("396,00 "));
    QPointer<TFrm_Stok_Hareket> closed = list;
    // Closing the list also destroys the dialog it opened, as the null QPointer checks.
    list->close();
    QTRY_VERIFY(!closed);
    QVERIFY(!d);
    // A later commit of the shared transaction books nothing of it.
    Frm_DataModule->Tr_Edit1->commitRetaining();
    QCOMPARE(m_till.scalar(QStringLiteral("SELECT MIKTAR FROM STOK_HAREKET WHERE ID = %1")
                               .arg(m_receipt))
                 .toDouble(),
             10.0);
}

void TestHareketListe::viewRefusesEdits()
{
    TFrm_Stok_Hareket *list = openList();
    query(list);
    select(list, m_issue);
    QTest::mouseClick(list->btnIncele, Qt::LeftButton);
    QPointer<TFrm_Islem> d = Frm_Islem;
    QVERIFY(d);
    activate(d);
    // The global mode is 2 while a movement is being viewed and goes back to 0 once the dialog is
    // cancelled.
    QCOMPARE(Islem_Modu, 2);
    QVERIFY(!d->btnKaydet()->isEnabled());
    // Typing into the quantity does not change its value, and kaydet refuses even when called
    // directly rather than through the disabled button.
    typeNumber(d->edMiktar(), QStringLiteral("99"));
    QCOMPARE(d->edMiktar()->value(), 4.0);
    QVERIFY(!d->kaydet());
    QTest::mouseClick(d->btnIptal(), Qt::LeftButton);
    QTRY_VERIFY(!d);
    QCOMPARE(Islem_Modu, 0);
    QCOMPARE(m_till.scalar(QStringLiteral("SELECT MIKTAR FROM STOK_HAREKET WHERE ID = %1")
                               .arg(m_issue))
                 .toDouble(),
             4.0);
    // Afterwards another movement can be changed again.
    select(list, m_oldSale);
    QTest::mouseClick(list->btnDuzenle, Qt::LeftButton);
    QVERIFY(Frm_Islem);
    activate(Frm_Islem);
    typeNumber(Frm_Islem->edMiktar(), QStringLiteral("2"));
    QTest::mouseClick(Frm_Islem->btnKaydet(), Qt::LeftButton);
    QTRY_VERIFY(!Frm_Islem);
    QCOMPARE(m_till.scalar(QStringLiteral("SELECT CIKIS FROM STOK_HAREKET WHERE ID = %1")
                               .arg(m_oldSale))
                 .toDouble(),
             2.0);
}

void TestHareketListe::copyAddsAMovement()
{
    TFrm_Stok_Hareket *list = openList();
    query(list);
    select(list, m_issue);
    // The first lambda presses Kopyala, the second works on the dialog that opens, and the test
    // needs true back from withIslem.
    const bool answered = withIslem(
        [&] { QTest::mouseClick(list->btnKopyala, Qt::LeftButton); },
        [](TFrm_Islem *d) {
            // The copy opens prefilled with the selected issue's document and quantity. The
            // document is replaced with B-8 before saving.
            QCOMPARE(d->edEvrakNo()->text(), QStringLiteral("B-7"));
            QCOMPARE(d->edMiktar()->value(), 4.0);
            d->edEvrakNo()->setFocus();
            d->edEvrakNo()->selectAll();
            QTest::keyClicks(d->edEvrakNo(), QStringLiteral("B-8"));
            QTest::mouseClick(d->btnKaydet(), Qt::LeftButton);
        });
    QVERIFY(answered);
    // Five movements means the copy inserted a new row instead of changing B-7.
    QCOMPARE(m_till.movements(), 5);
    QCOMPARE(m_till.scalar(QStringLiteral("SELECT CIKIS FROM STOK_HAREKET WHERE EVRAK_NO = "
                                          "'B-8' AND STOK_ID = %1")
                               .arg(m_cay))
                 .toDouble(),
             4.0);
    // The list was reloaded, and the new movement comes last in record order.
    QCOMPARE(column(list->Grid, QStringLiteral("EVRAK_NO")).last(), QStringLiteral("B-8"));
}

void TestHareketListe::deleteRaisesStock_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestHareketListe::deleteRaisesStock()
{
    QFETCH(bool, answerYes);
    QCOMPARE(stockOf(m_elma), 8.0);
    TFrm_Stok_Hareket *list = openList();
    query(list);
    select(list, m_sale);
    MessageAnswerer answers;
    // The queued button answers the confirmation that Sil raises, and the texts check below shows
    // it is the only message.
    answers.queue(answerYes ? QMessageBox::Yes : QMessageBox::No);
    QTest::mouseClick(list->btnSil, Qt::LeftButton);
    QCOMPARE(answers.texts(),
             QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz ?")});
    QCOMPARE(answers.last().caption, QStringLiteral("Dikkat"));
    // Deleting the outgoing sale of 2 raises ELMA from 8 to 10; answering No leaves it at 8 and
    // all four rows in place.
    QCOMPARE(stockOf(m_elma), answerYes ? 10.0 : 8.0);
    QCOMPARE(list->Grid->rowCount(), answerYes ? 3 : 4);
    // An empty list has its own message.
    QTest::keyClicks(list->edEvrakNo, QStringLiteral("YOK"));
    query(list);
    answers.clear();
    QTest::mouseClick(list->btnSil, Qt::LeftButton);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Silinecek kayıt bulunumadı !")});
}

void TestHareketListe::cashierRights_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("refused");
    QTest::newRow("İncele") << "btnIncele" << false;
    QTest::newRow("Düzenle") << "btnDuzenle" << true;
    QTest::newRow("Kopyala") << "btnKopyala" << true;
    QTest::newRow("Sil") << "btnSil" << true;
}

void TestHareketListe::cashierRights()
{
    QFETCH(QString, button);
    QFETCH(bool, refused);
    TFrm_Stok_Hareket *list = openList();
    query(list);
    select(list, m_receipt);
    // The user is switched after the list is open and a row is selected, so the rights are checked
    // when a button is pressed, not when the list is opened.
    m_till.loginAs(false);
    MessageAnswerer answers;
    // The button is found by the object name given in the data row.
    list->findChild<QPushButton *>(button)->click();
    QCOMPARE(answers.texts(), refused ? QStringList{QStringLiteral("Yetkiniz Yok !")}
                                      : QStringList());
    // A dialog exists only when the action is allowed, which here is İncele alone.
    QCOMPARE(bool(Frm_Islem), !refused);
    // The movement count stays at 4 in every case.
    QCOMPARE(m_till.movements(), 4);
}

QTEST_MAIN(TestHareketListe)
#include "tst_hareketliste.moc"
