// The category and unit dialogs over a real shop database: adding, renaming
// and deleting in Tr_Tanim, the category delete checks, "Kaydet" committing
// and the cancel buttons rolling everything back; the card's lookups follow.
#include "birim.h"
#include "datagrid.h"
#include "datamodul.h"
#include "dataset.h"
#include "dialoganswerer.h"
#include "gridtableview.h"
#include "lookupedit.h"
#include "messageanswerer.h"
#include "shopfixture.h"
#include "stok_grup.h"
#include "stok_kart.h"
#include "typing.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

// Drives the category dialog TFrm_Stok_Grup and the unit dialog TFrm_Birim against the database
// that ShopFixture starts once for the run. init rolls back both shared transactions, empties
// stok, kategori, stok_grup and birim, then closes the module's category and unit datasets, so
// each test starts on empty tables with datasets that reload when next opened. Tests drive a
// dialog through its actions and buttons while MessageAnswerer records and answers any message
// box. Results are then read back through committedCount and committed, which see only committed
// rows. The category dialog is deleted on close, so tests hold it in a QPointer and wait for that
// to turn null.
class TestStokGrup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void addCategory_data();
    void addCategory();
    void treeShowsNamesByKey();
    void deleteChecks_data();
    void deleteChecks();
    void deleteWithoutSelectionDoesNothing();
    void addUnitFromTheCard_data();
    void addUnitFromTheCard();
    void deleteUnitKeepsProductsUnitText();
    void deleteOnEmptyUnitList();

private:
    TFrm_Stok_Grup *openGroups();
    void selectCategory(TFrm_Stok_Grup *dlg, int id);
    bool listHasCategory(int id) const;

    ShopFixture m_shop;
};

void TestStokGrup::initTestCase()
{
    QVERIFY(m_shop.start());
}

void TestStokGrup::init()
{
    // Rolling back first drops any row a previous test left pending, such as the uncommitted
    // product of the "pending" delete case, before the deletes below run.
    m_shop.module()->Tr_Tanim->rollbackRetaining();
    m_shop.module()->Tr_Edit1->rollbackRetaining();
    // Products go before categories, as stok rows refer to categories through kategori_id.
    m_shop.execute(QStringLiteral("delete from stok"));
    m_shop.execute(QStringLiteral("delete from kategori"));
    m_shop.execute(QStringLiteral("delete from stok_grup"));
    m_shop.execute(QStringLiteral("delete from birim"));
    // Closing the shared datasets makes the next dialog or card reopen them from the emptied
    // tables instead of showing rows read by an earlier test.
    m_shop.module()->Tbl_Stok_Grup->close();
    m_shop.module()->Tbl_Birim->close();
}

TFrm_Stok_Grup *TestStokGrup::openGroups()
{
    auto *dlg = new TFrm_Stok_Grup;
    // With WA_DeleteOnClose, Kaydet or Vazgeç destroys the dialog; the QPointer each test keeps
    // then turns null, which QTRY_VERIFY(!dlg) waits for.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->show();
    dlg->activateWindow();
    // A failed activation only warns; the focus checks of the test then fail on their own.
    if (!QTest::qWaitForWindowActive(dlg))
        qWarning("the dialog did not become active");
    return dlg;
}

void TestStokGrup::selectCategory(TFrm_Stok_Grup *dlg, int id)
{
    // treeRowOf maps a category ID to its tree row; a negative row means the ID is not shown, and
    // the QVERIFY ends only this helper.
    const int row = dlg->treeRowOf(id);
    QVERIFY(row >= 0);
    QTreeView *tree = dlg->tree();
    // The tree's columns are the dataset's fields and only KATEGORI is visible, so that field's
    // index is used as the column.
    const int column = m_shop.module()->Tbl_Stok_Grup->fieldIndex(QStringLiteral("KATEGORI"));
    tree->setCurrentIndex(tree->model()->index(row, column));
}

bool TestStokGrup::listHasCategory(int id) const
{
    // Reads the module's shared category dataset, the one the card's lookup uses, rather than the
    // database.
    const DataSet *ds = m_shop.module()->Tbl_Stok_Grup;
    for (int r = 0; r < ds->rowCount(); ++r) {
        if (ds->value(r, QStringLiteral("ID")).toInt() == id)
            return true;
    }
    return false;
}

void TestStokGrup::addCategory_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("save");
    // An empty name still commits one row; the read-back coalesces null to '', so a null and an
    // empty name both equal the empty string of this case.
    QTest::newRow("typed and saved") << "ŞARKÜTERİ" << true;
    QTest::newRow("saved without typing: an empty name") << "" << true;
    QTest::newRow("Vazgeç leaves no trace") << "SEBZE" << false;
}

void TestStokGrup::addCategory()
{
    QFETCH(QString, name);
    QFETCH(bool, save);
    MessageAnswerer answers;
    QPointer<TFrm_Stok_Grup> dlg = openGroups();
    dlg->actionEkle()->trigger();
    // The new entry is ready for its name.
    QTreeView *tree = dlg->tree();
    // Ekle opens an inline editor on the new current row and gives it the focus, so typing goes
    // straight into it.
    QWidget *editor = tree->indexWidget(tree->currentIndex());
    QVERIFY(editor);
    QCOMPARE(QApplication::focusWidget(), editor);
    typeText(editor, name);
    QTest::mouseClick(save ? dlg->btnKaydet() : dlg->btnVazgec(), Qt::LeftButton);
    // Both buttons close and delete the dialog, so the QPointer turns null.
    QTRY_VERIFY(!dlg);
    QCOMPARE(answers.count(), 0);
    // Vazgeç rolls back the insert, so no row reaches the committed table and the shared list
    // stays empty too.
    QCOMPARE(m_shop.committedCount(QStringLiteral("kategori")), save ? 1 : 0);
    if (save) {
        QCOMPARE(m_shop.committed(QStringLiteral("select coalesce(kategori, '') from kategori"))
                     .toString(),
                 name);
    }
    // The shared list (the card's lookup) shows what the database holds.
    QCOMPARE(m_shop.module()->Tbl_Stok_Grup->rowCount(), save ? 1 : 0);
}

void TestStokGrup::treeShowsNamesByKey()
{
    // Keys grow with each insert, so B, added first, has the smaller ID; renaming it to İLK
    // separates key order from name order, since by name A would come before İLK.
    const int b = m_shop.addCategory(QStringLiteral("B"));
    const int a = m_shop.addCategory(QStringLiteral("A"));
    m_shop.execute(QStringLiteral("update kategori set kategori = 'İLK' where id = %1").arg(b));
    QPointer<TFrm_Stok_Grup> dlg = openGroups();
    QTreeView *tree = dlg->tree();
    QCOMPARE(tree->model()->rowCount(), 2);
    const int name = m_shop.module()->Tbl_Stok_Grup->fieldIndex(QStringLiteral("KATEGORI"));
    QCOMPARE(tree->model()->index(0, name).data().toString(), QStringLiteral("İLK"));
    QCOMPARE(tree->model()->index(1, name).data().toString(), QStringLiteral("A"));
    // Every column except the name one is hidden.
    for (int c = 0; c < tree->model()->columnCount(); ++c)
        QCOMPARE(tree->isColumnHidden(c), c != name);
    // A was added second, so in key order it sits in row 1.
    QVERIFY(dlg->treeRowOf(a) == 1);
    QTest::mouseClick(dlg->btnVazgec(), Qt::LeftButton);
    QTRY_VERIFY(!dlg);
}

void TestStokGrup::deleteChecks_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("kept");

    // Rows with this question are the ones that reach a Yes/No box; every other message is a
    // refusal shown instead of the question.
    const QString ask = QStringLiteral("Bu kaydı silmek istiyor musunuz?");
    QTest::newRow("unused, Yes, Kaydet") << "none" << true << true << ask << "Dikkat" << false;
    QTest::newRow("unused, Yes, Vazgeç: still there") << "none" << true << false << ask << "Dikkat"
                                                      << true;
    QTest::newRow("unused, No") << "none" << false << true << ask << "Dikkat" << true;
    QTest::newRow("used by a saved product")
        << "product" << true << true << "Bu grup silinemez !" << "Bilgi" << true;
    // The product exists only inside Tr_Edit1's open transaction, so it does not block the delete:
    // the question is asked and the category goes.
    QTest::newRow("used only by a product being entered")
        << "pending" << true << true << ask << "Dikkat" << false;
    // A stok_grup row sharing the category's ID counts as a sub-group and blocks the delete.
    QTest::newRow("a sub-group row with its key")
        << "subgroup" << true << true << "Önce Alt grup silinmeli !" << "Uyarı" << true;
}

void TestStokGrup::deleteChecks()
{
    QFETCH(QString, setup);
    QFETCH(bool, yes);
    QFETCH(bool, save);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    QFETCH(bool, kept);

    const int id = m_shop.addCategory(QStringLiteral("SİLİNECEK"));
    m_shop.addCategory(QStringLiteral("KALACAK"));
    if (setup == QLatin1String("product"))
        m_shop.addProduct(QStringLiteral("1"), QStringLiteral("ÜRÜN"), 1, id);
    if (setup == QLatin1String("subgroup"))
        m_shop.execute(QStringLiteral("insert into stok_grup (id, grup_adi) values (%1, 'ALT')")
                           .arg(id));
    if (setup == QLatin1String("pending")) {
        // Inserted through Tr_Edit1 and never committed; the next init rolls it back.
        Query q(m_shop.module()->Tr_Edit1,
                QStringLiteral("insert into stok (id, stok_adi, kategori_id) values (-5, 'X', %1)")
                    .arg(id));
        q.exec();
    }

    MessageAnswerer answers;
    // Queues the reply for the question; refusal cases show their single box instead.
    answers.queue(yes ? QMessageBox::Yes : QMessageBox::No);
    QPointer<TFrm_Stok_Grup> dlg = openGroups();
    selectCategory(dlg, id);
    dlg->actionSil()->trigger();
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.last().text, message);
    QCOMPARE(answers.last().caption, caption);
    // Questions carry the warning icon, refusals the information icon, including the sub-group one
    // captioned Uyarı.
    const bool asked = message.startsWith(QStringLiteral("Bu kaydı"));
    QCOMPARE(answers.last().icon, asked ? Msg::Icon::Warning : Msg::Icon::Information);
    QVERIFY(dlg->isVisible());
    // Kaydet commits whatever the delete did and Vazgeç rolls it back, so "Yes, Vazgeç" keeps the
    // row.
    QTest::mouseClick(save ? dlg->btnKaydet() : dlg->btnVazgec(), Qt::LeftButton);
    QTRY_VERIFY(!dlg);
    QCOMPARE(m_shop.committedCount(QStringLiteral("kategori"), QStringLiteral("id = %1").arg(id)),
             kept ? 1 : 0);
    QCOMPARE(listHasCategory(id), kept);
    // KALACAK is never touched, so the total is 2 when the target is kept and 1 when it is gone.
    QCOMPARE(m_shop.committedCount(QStringLiteral("kategori")), kept ? 2 : 1);
}

void TestStokGrup::deleteWithoutSelectionDoesNothing()
{
    m_shop.addCategory(QStringLiteral("TEK"));
    MessageAnswerer answers;
    QPointer<TFrm_Stok_Grup> dlg = openGroups();
    // An invalid current index means nothing is selected; Sil then shows no box and deletes
    // nothing.
    dlg->tree()->setCurrentIndex(QModelIndex());
    dlg->actionSil()->trigger();
    QCOMPARE(answers.count(), 0);
    QTest::mouseClick(dlg->btnKaydet(), Qt::LeftButton);
    QTRY_VERIFY(!dlg);
    QCOMPARE(m_shop.committedCount(QStringLiteral("kategori")), 1);
}

void TestStokGrup::addUnitFromTheCard_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("Kaydet: the card's lookup offers the unit at once") << true;
    QTest::newRow("İptal: no trace") << false;
}

void TestStokGrup::addUnitFromTheCard()
{
    QFETCH(bool, save);
    MessageAnswerer answers;
    // One unit exists beforehand, so the card's unit list starts at one entry and grows to two
    // only on Kaydet.
    m_shop.execute(QStringLiteral("insert into birim (birim) values ('ADET')"));
    TFrm_Stok_Kart::prepareNew();
    QPointer<TFrm_Stok_Kart> card = new TFrm_Stok_Kart;
    card->setAttribute(Qt::WA_DeleteOnClose);
    card->show();
    QCOMPARE(card->edBirim()->count(), 1);

    bool shown = false;
    // The handler runs on the next TFrm_Birim that opens and has finished by the time the click on
    // btnBirim returns, as the check on shown proves.
    DialogAnswerer::onNext<TFrm_Birim>([&](TFrm_Birim *dlg) {
        shown = true;
        QTest::mouseClick(dlg->btnKayitEkle(), Qt::LeftButton);
        GridTableView *view = dlg->grid()->view();
        // Kayıt Ekle appends a row after ADET and makes it current both in the grid and in the
        // module's Tbl_Birim, which the grid displays.
        QCOMPARE(dlg->grid()->rowCount(), 2);
        QCOMPARE(dlg->grid()->currentRow(), m_shop.module()->Tbl_Birim->currentRow());
        view->edit(view->currentIndex());
        QWidget *editor = view->indexWidget(view->currentIndex());
        QVERIFY(editor);
        typeText(editor, QStringLiteral("KOLİ"));
        QTest::mouseClick(save ? dlg->btnKaydet() : dlg->btnIptal(), Qt::LeftButton);
    });
    QTest::mouseClick(card->btnBirim(), Qt::LeftButton);
    QVERIFY(shown);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_shop.committedCount(QStringLiteral("birim"), QStringLiteral("birim = 'KOLİ'")),
             save ? 1 : 0);
    // After Kaydet the card's lookup lists KOLİ without the card being reopened.
    QCOMPARE(card->edBirim()->findText(QStringLiteral("KOLİ")) >= 0, save);
    QCOMPARE(card->edBirim()->count(), save ? 2 : 1);
    QTest::mouseClick(card->btnIptal(), Qt::LeftButton);
    QTRY_VERIFY(!card);
    // The card closes the unit list when it closes.
    QVERIFY(!m_shop.module()->Tbl_Birim->isOpen());
}

void TestStokGrup::deleteUnitKeepsProductsUnitText()
{
    m_shop.execute(QStringLiteral("insert into birim (birim) values ('PAKET')"));
    // The product's unit is stored on its stok row as the text PAKET.
    const int product =
        m_shop.addProduct(QStringLiteral("77"), QStringLiteral("MAKARNA"), 3, {}, "PAKET");
    MessageAnswerer answers;
    answers.queueYes();
    TFrm_Birim dlg;
    dlg.show();
    QCOMPARE(dlg.grid()->rowCount(), 1);
    QTest::mouseClick(dlg.btnKayitSil(), Qt::LeftButton);
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.last().text, QStringLiteral("Seçili kaydı silmek istiyor musunuz?"));
    QCOMPARE(answers.last().caption, QStringLiteral("Dikkat"));
    QCOMPARE(answers.last().icon, Msg::Icon::Warning);
    // Yes removes the row from the grid at once; Kaydet then commits the delete.
    QCOMPARE(dlg.grid()->rowCount(), 0);
    QTest::mouseClick(dlg.btnKaydet(), Qt::LeftButton);
    QCOMPARE(m_shop.committedCount(QStringLiteral("birim")), 0);
    // Deleting the unit leaves the product's unit text as it was.
    QCOMPARE(m_shop.committed(QStringLiteral("select birim from stok where id = %1").arg(product))
                 .toString(),
             QStringLiteral("PAKET"));
}

void TestStokGrup::deleteOnEmptyUnitList()
{
    MessageAnswerer answers;
    TFrm_Birim dlg;
    dlg.show();
    // With no rows the delete button warns instead of asking, and the dialog stays open.
    QTest::mouseClick(dlg.btnKayitSil(), Qt::LeftButton);
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.last().text, QStringLiteral("Silinecek kayıt bulunamadı !"));
    QCOMPARE(answers.last().caption, QStringLiteral("Uyarı"));
    QCOMPARE(answers.last().icon, Msg::Icon::Warning);
    QVERIFY(dlg.isVisible());
    QTest::mouseClick(dlg.btnIptal(), Qt::LeftButton);
}

QTEST_MAIN(TestStokGrup)
#include "tst_stokgrup.moc"
