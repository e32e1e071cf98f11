// The stock card over a real shop database: the opening modes, the
// duplicate-barcode check counted by the server, save and cancel on Tr_Edit1,
// "Yeni" inside the card, view mode and the generated EAN-13 barcodes.
#include "autobarcode.h"
#include "datamodul.h"
#include "dataset.h"
#include "ean13.h"
#include "globals.h"
#include "lookupedit.h"
#include "messageanswerer.h"
#include "namepairs.h"
#include "numberedit.h"
#include "shopfixture.h"
#include "dialoganswerer.h"
#include "stok_grup.h"
#include "stok_kart.h"
#include "typing.h"

#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

// Drives the stock card TFrm_Stok_Kart over a ShopFixture database that holds two products: ELMA
// in category MEYVE with unit KG and preset kdv, buy price and limits, and ARMUT with no category.
// A static prepareNew, prepareCopy, prepareEdit or prepareView call sets the mode before each card
// is built, and the global Stok_Kart_Modu together with the read-only flag of Tbl_Stok_Kart
// carries that mode. init resets both, restores the two products' names and barcodes and rolls
// back Tr_Edit1. Most tests type into the editors, press a button and check committed rows,
// recorded messages and the card's close; the barcode generator and EAN-13 check are also tested
// directly.
class TestStokKart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void duplicateBarcode_data();
    void duplicateBarcode();
    void correctedBarcodeSaves();
    void copyKeepsTheSourceColumns();
    void cancelLeavesNoRow_data();
    void cancelLeavesNoRow();
    void newInsideTheCard_data();
    void newInsideTheCard();
    void viewModeRefusesEdits();
    void generatedBarcodes();
    void generateButtonFillsTheBarcode();
    void keys();
    void newCategoryInNameOrder();

private:
    // Opens the card in a mode on a product; the card is shown, not modal.
    TFrm_Stok_Kart *openCard(const QString &mode, int productId);
    void type(QLineEdit *editor, const QString &text);
    int countBarcode(const QString &barcode) const;

    ShopFixture m_shop;
    int m_existing = 0;  // barcode 8690000000017
    int m_other = 0;     // barcode 8690000000024
    // ID of MEYVE, made once in initTestCase; init never deletes categories.
    int m_category = 0;
};

void TestStokKart::initTestCase()
{
    QVERIFY(m_shop.start());
    // These rows are made once for the whole run; init only restores them, so their IDs stay
    // fixed.
    m_category = m_shop.addCategory(QStringLiteral("MEYVE"));
    m_existing = m_shop.addProduct(QStringLiteral("8690000000017"), QStringLiteral("ELMA"), 12.5,
                                   m_category, QStringLiteral("KG"));
    m_other = m_shop.addProduct(QStringLiteral("8690000000024"), QStringLiteral("ARMUT"), 9);
    m_shop.execute(QStringLiteral("update stok set kdv = 8, alis_fiyat = 10, minimum = 2, "
                                  "maksimum = 50 where id = %1")
                       .arg(m_existing));
    m_shop.execute(QStringLiteral("insert into birim (birim) values ('KG')"));
}

void TestStokKart::init()
{
    // Whatever a test left uncommitted is dropped.
    m_shop.module()->Tr_Edit1->rollbackRetaining();
    // Drops every product a test added, keeping the two fixtures, then restores the fields tests
    // change.
    m_shop.execute(QStringLiteral("delete from stok where id not in (%1, %2)")
                       .arg(m_existing)
                       .arg(m_other));
    m_shop.execute(QStringLiteral("update stok set stok_adi = 'ELMA', barkod = '8690000000017' "
                                  "where id = %1")
                       .arg(m_existing));
    m_shop.execute(QStringLiteral("update stok set stok_adi = 'ARMUT', barkod = '8690000000024' "
                                  "where id = %1")
                       .arg(m_other));
    // A view-mode card sets Stok_Kart_Modu to 2 and makes Tbl_Stok_Kart read-only; both are reset
    // here in case a test stopped before the card undid them.
    m_shop.module()->Tbl_Stok_Kart->setReadOnly(false);
    Stok_Kart_Modu = 0;
}

TFrm_Stok_Kart *TestStokKart::openCard(const QString &mode, int productId)
{
    // The mode is set by a static call before construction, as the card reads it when built; any
    // mode other than new, copy or edit opens the card for viewing.
    if (mode == QLatin1String("new"))
        TFrm_Stok_Kart::prepareNew();
    else if (mode == QLatin1String("copy"))
        TFrm_Stok_Kart::prepareCopy(productId);
    else if (mode == QLatin1String("edit"))
        TFrm_Stok_Kart::prepareEdit(productId);
    else
        TFrm_Stok_Kart::prepareView(productId);
    auto *card = new TFrm_Stok_Kart;
    card->setAttribute(Qt::WA_DeleteOnClose);
    card->show();
    card->activateWindow();
    if (!QTest::qWaitForWindowActive(card))
        qWarning("the card did not become active");
    return card;
}

void TestStokKart::type(QLineEdit *editor, const QString &text)
{
    // Selecting all and deleting empties the editor first, so the typed text replaces the old
    // value instead of joining it.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    typeText(editor, text);
}

int TestStokKart::countBarcode(const QString &barcode) const
{
    // Counts committed rows only, not what the card's open transaction holds.
    return m_shop.committedCount(QStringLiteral("stok"),
                                 QStringLiteral("barkod = '%1'").arg(barcode));
}

void TestStokKart::duplicateBarcode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("barcode"); // typed; empty: left as it is
    QTest::addColumn<bool>("refused");

    QTest::newRow("new with another product's barcode") << "new" << "8690000000017" << true;
    QTest::newRow("new with a unique barcode") << "new" << "8691234567895" << false;
    QTest::newRow("new with an empty barcode is not checked") << "new" << "" << false;
    // A copy starts with the source's barcode 8690000000017, so leaving it unchanged meets the
    // existing product.
    QTest::newRow("copy keeping the barcode") << "copy" << "" << true;
    QTest::newRow("copy with a new barcode") << "copy" << "8697777777770" << false;
    // Editing ELMA without a new barcode finds exactly one row with it, its own, which the check
    // accepts instead of treating as a duplicate.
    QTest::newRow("edit unchanged: the count is exactly one") << "edit" << "" << false;
    QTest::newRow("edit to another product's barcode") << "edit" << "8690000000024" << true;
}

void TestStokKart::duplicateBarcode()
{
    QFETCH(QString, mode);
    QFETCH(QString, barcode);
    QFETCH(bool, refused);
    MessageAnswerer answers;
    const int before = m_shop.committedCount(QStringLiteral("stok"));
    QPointer<TFrm_Stok_Kart> card = openCard(mode, m_existing);
    if (!barcode.isEmpty())
        type(card->edBarkod(), barcode);
    type(card->edStokAdi(), QStringLiteral("YENİ ÜRÜN"));
    QTest::mouseClick(card->btnKaydet(), Qt::LeftButton);

    if (refused) {
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, QStringLiteral("Ürün Barkod Kodu Mevcut !"));
        QCOMPARE(answers.last().caption, QStringLiteral("Bilgi"));
        QCOMPARE(answers.last().icon, Msg::Icon::Information);
        QVERIFY(card && card->isVisible());
        // After the refusal the focus goes back to the barcode so it can be corrected.
        QCOMPARE(QApplication::focusWidget(), card->edBarkod());
        // Nothing committed: the product table is as before.
        QCOMPARE(m_shop.committedCount(QStringLiteral("stok")), before);
        QCOMPARE(m_shop.committedCount(QStringLiteral("stok"), "stok_adi = 'YENİ ÜRÜN'"), 0);
        // İptal closes the card; the QTRY_VERIFY at the end waits for that in both branches.
        QTest::mouseClick(card->btnIptal(), Qt::LeftButton);
    } else {
        QCOMPARE(answers.count(), 0);
        QTRY_VERIFY(!card);
        // An edit rewrites ELMA in place, so only new and copy add a row.
        const int added = mode == QLatin1String("edit") ? 0 : 1;
        QCOMPARE(m_shop.committedCount(QStringLiteral("stok")), before + added);
        QCOMPARE(m_shop.committedCount(QStringLiteral("stok"), "stok_adi = 'YENİ ÜRÜN'"), 1);
    }
    QTRY_VERIFY(!card);
}

void TestStokKart::correctedBarcodeSaves()
{
    MessageAnswerer answers;
    QPointer<TFrm_Stok_Kart> card = openCard(QStringLiteral("new"), 0);
    type(card->edBarkod(), QStringLiteral("8690000000024"));
    QTest::mouseClick(card->btnKaydet(), Qt::LeftButton);
    QCOMPARE(answers.count(), 1);
    QVERIFY(card);
    // The card stays open after a refusal, and a second Kaydet with a free barcode goes through
    // without another message.
    type(card->edBarkod(), QStringLiteral("8690000000031"));
    QTest::mouseClick(card->btnKaydet(), Qt::LeftButton);
    QTRY_VERIFY(!card);
    QCOMPARE(answers.count(), 1);
    QCOMPARE(countBarcode(QStringLiteral("8690000000031")), 1);
    // ARMUT's barcode was never written a second time.
    QCOMPARE(countBarcode(QStringLiteral("8690000000024")), 1);
}

void TestStokKart::copyKeepsTheSourceColumns()
{
    MessageAnswerer answers;
    QPointer<TFrm_Stok_Kart> card = openCard(QStringLiteral("copy"), m_existing);
    // The editors show the source's values.
    QCOMPARE(card->edStokAdi()->text(), QStringLiteral("ELMA"));
    QCOMPARE(card->edKategori()->keyValue().toInt(), m_category);
    QCOMPARE(card->edBirim()->currentText(), QStringLiteral("KG"));
    // Kdv and the limits have no editor checked here, yet they are copied too, as the committed
    // row below shows.
    QCOMPARE(card->edSatisFiyat()->value(), 12.5);
    type(card->edBarkod(), QStringLiteral("8695555555553"));
    QTest::mouseClick(card->btnKaydet(), Qt::LeftButton);
    QTRY_VERIFY(!card);
    const QVariant kdv = m_shop.committed(
        QStringLiteral("select kdv from stok where barkod = '8695555555553'"));
    QCOMPARE(kdv.toDouble(), 8.0);
    const QVariant id = m_shop.committed(
        QStringLiteral("select id from stok where barkod = '8695555555553'"));
    // The copy gets a new key after the fixtures instead of reusing the source's.
    QVERIFY(id.toInt() > m_other);
    QCOMPARE(m_shop.committed(QStringLiteral("select maksimum from stok where id = %1")
                                  .arg(id.toInt()))
                 .toDouble(),
             50.0);
    // The copy is found by its name's letter pairs as the source is.
    QCOMPARE(m_shop.committedCount("stok_parca", QStringLiteral("stok_id = %1").arg(id.toInt())),
             3);
    // ELMA gives the three pairs EL, LM and MA, hence the count of 3 above; namePairFaults then
    // reports any inconsistency in the stored pairs, joined as the failure text.
    const QStringList faults = namePairFaults(m_shop.module()->IBDatabase);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestStokKart::cancelLeavesNoRow_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("new") << "new";
    QTest::newRow("copy") << "copy";
    QTest::newRow("edit") << "edit";
}

void TestStokKart::cancelLeavesNoRow()
{
    QFETCH(QString, mode);
    MessageAnswerer answers;
    QPointer<TFrm_Stok_Kart> card = openCard(mode, m_existing);
    // Typing in every mode gives the cancel something to discard, the edit of ELMA included.
    type(card->edStokAdi(), QStringLiteral("VAZGEÇİLEN"));
    type(card->edBarkod(), QStringLiteral("8691111111119"));
    QTest::mouseClick(card->btnIptal(), Qt::LeftButton);
    QTRY_VERIFY(!card);
    QCOMPARE(answers.count(), 0);
    // Not even in the card's own transaction.
    Query q(m_shop.module()->Tr_Edit1, QStringLiteral("select count(*) from stok"));
    // Tr_Edit1 sees its own uncommitted rows, so 2 here shows the cancel rolled them back there
    // too, not only kept them from being committed.
    QCOMPARE(q.scalar().toInt(), 2);
    QCOMPARE(m_shop.committedCount(QStringLiteral("stok"), "stok_adi = 'ELMA'"), 1);
    // Closing the card resets the mode to 0 and closes Tbl_Stok_Kart.
    QCOMPARE(Stok_Kart_Modu, 0);
    QVERIFY(!m_shop.module()->Tbl_Stok_Kart->isOpen());
}

void TestStokKart::newInsideTheCard_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("Kaydet commits both") << true;
    QTest::newRow("İptal removes both") << false;
}

void TestStokKart::newInsideTheCard()
{
    QFETCH(bool, save);
    MessageAnswerer answers;
    QPointer<TFrm_Stok_Kart> card = openCard(QStringLiteral("new"), 0);
    type(card->edBarkod(), QStringLiteral("8692222222226"));
    type(card->edStokAdi(), QStringLiteral("BİRİNCİ"));
    // Yeni keeps the first product pending and starts a second; both wait in the same transaction
    // for the final button.
    QTest::mouseClick(card->btnYeni(), Qt::LeftButton);
    // A fresh, empty row with the focus on the barcode.
    QVERIFY(card->edBarkod()->text().isEmpty());
    QVERIFY(card->edStokAdi()->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), card->edBarkod());
    type(card->edBarkod(), QStringLiteral("8693333333333"));
    type(card->edStokAdi(), QStringLiteral("İKİNCİ"));
    QTest::mouseClick(save ? card->btnKaydet() : card->btnIptal(), Qt::LeftButton);
    QTRY_VERIFY(!card);
    QCOMPARE(answers.count(), 0);
    const int expected = save ? 1 : 0;
    QCOMPARE(m_shop.committedCount(QStringLiteral("stok"), "stok_adi = 'BİRİNCİ'"), expected);
    QCOMPARE(m_shop.committedCount(QStringLiteral("stok"), "stok_adi = 'İKİNCİ'"), expected);
    // The two fixtures plus both new products after Kaydet, or still 2 after İptal.
    QCOMPARE(m_shop.committedCount(QStringLiteral("stok")), 2 + 2 * expected);
}

void TestStokKart::viewModeRefusesEdits()
{
    MessageAnswerer answers;
    QPointer<TFrm_Stok_Kart> card = openCard(QStringLiteral("view"), m_existing);
    QCOMPARE(Stok_Kart_Modu, 2);
    QVERIFY(!card->btnYeni()->isEnabled());
    QVERIFY(!card->btnKaydet()->isEnabled());
    QVERIFY(card->btnIptal()->isEnabled());
    // In view mode typing leaves the name unchanged and the generate button writes no barcode.
    QTest::keyClicks(card->edStokAdi(), QStringLiteral("X"));
    QCOMPARE(card->edStokAdi()->text(), QStringLiteral("ELMA"));
    QTest::mouseClick(card->btnOtomatikBarkod(), Qt::LeftButton);
    QCOMPARE(card->edBarkod()->text(), QStringLiteral("8690000000017"));
    QVERIFY(!m_shop.module()->Tbl_Stok_Kart->isEditing());
    QTest::mouseClick(card->btnIptal(), Qt::LeftButton);
    QTRY_VERIFY(!card);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(Stok_Kart_Modu, 0);
    // Closing the view card makes Tbl_Stok_Kart writable again, which the edit below relies on.
    QVERIFY(!m_shop.module()->Tbl_Stok_Kart->isReadOnly());

    // A card opened for editing afterwards takes changes again.
    card = openCard(QStringLiteral("edit"), m_existing);
    QVERIFY(card->btnKaydet()->isEnabled());
    type(card->edStokAdi(), QStringLiteral("YEŞİL ELMA"));
    QCOMPARE(card->edStokAdi()->text(), QStringLiteral("YEŞİL ELMA"));
    QTest::mouseClick(card->btnKaydet(), Qt::LeftButton);
    QTRY_VERIFY(!card);
    QCOMPARE(m_shop.committed(QStringLiteral("select stok_adi from stok where id = %1")
                                  .arg(m_existing))
                 .toString(),
             QStringLiteral("YEŞİL ELMA"));
}

void TestStokKart::generatedBarcodes()
{
    // A fixed seed makes the 2000 codes the same on every run.
    QRandomGenerator random(20240601);
    QSet<QString> seen;
    for (int i = 0; i < 2000; ++i) {
        const QString code = AutoBarcode::make(random);
        QCOMPARE(code.size(), 13);
        QVERIFY2(code.startsWith(QStringLiteral("869")), qPrintable(code));
        // Characters 4 to 12 are the nine drawn digits; none of them is ever 9.
        QVERIFY2(!code.mid(3, 9).contains(QLatin1Char('9')), qPrintable(code));
        // isValid recomputes the last digit: weights 1 and 3 alternate from the left, so
        // 869123456780 sums to 103 and its check digit is 7, as complete returns below.
        QVERIFY2(Ean13::isValid(code), qPrintable(code));
        seen.insert(code);
    }
    // The nine drawn digits really vary.
    QVERIFY(seen.size() > 1990);
    // The check digit follows the EAN-13 rule for a worked code.
    QCOMPARE(Ean13::complete(QStringLiteral("869123456780")), QStringLiteral("8691234567807"));
}

void TestStokKart::generateButtonFillsTheBarcode()
{
    MessageAnswerer answers;
    QPointer<TFrm_Stok_Kart> card = openCard(QStringLiteral("new"), 0);
    type(card->edStokAdi(), QStringLiteral("BARKODLU"));
    QTest::mouseClick(card->btnOtomatikBarkod(), Qt::LeftButton);
    const QString code = card->edBarkod()->text();
    QVERIFY2(Ean13::isValid(code) && code.startsWith(QStringLiteral("869")), qPrintable(code));
    // The name typed before survives the posts of the button.
    QCOMPARE(card->edStokAdi()->text(), QStringLiteral("BARKODLU"));
    // Kaydet stores the generated barcode with the name, and the query by that code reads the name
    // back.
    QTest::mouseClick(card->btnKaydet(), Qt::LeftButton);
    QTRY_VERIFY(!card);
    QCOMPARE(m_shop.committed(QStringLiteral("select stok_adi from stok where barkod = '%1'")
                                  .arg(code))
                 .toString(),
             QStringLiteral("BARKODLU"));
}

void TestStokKart::keys()
{
    MessageAnswerer answers;
    QPointer<TFrm_Stok_Kart> card = openCard(QStringLiteral("new"), 0);
    QCOMPARE(QApplication::focusWidget(), card->edBarkod());
    // Enter moves on like Tab; Esc does nothing.
    QTest::keyClick(card->edBarkod(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), card->edStokAdi());
    QTest::keyClick(card->edStokAdi(), Qt::Key_Escape);
    QVERIFY(card && card->isVisible());
    // close() is refused as Esc is, so İptal is the only way out.
    card->close();
    QVERIFY(card && card->isVisible());
    QTest::mouseClick(card->btnIptal(), Qt::LeftButton);
    QTRY_VERIFY(!card);
}

// A category added from the card's button is offered in name order at once,
// not at the end of the list.
void TestStokKart::newCategoryInNameOrder()
{
    MessageAnswerer answers;
    const int zeytin = m_shop.addCategory(QStringLiteral("ZEYTİN"));
    // Closing the category dataset makes the card reload it, so ZEYTİN is in the lookup.
    m_shop.module()->Tbl_Stok_Grup->close();
    QPointer<TFrm_Stok_Kart> card = openCard(QStringLiteral("new"), 0);
    LookupEdit *lookup = card->edKategori();
    // Collects the lookup's entries, skipping any blank one.
    auto names = [lookup] {
        QStringList out;
        for (int i = 0; i < lookup->count(); ++i) {
            if (!lookup->itemText(i).isEmpty())
                out << lookup->itemText(i);
        }
        return out;
    };
    QCOMPARE(names(), (QStringList{"MEYVE", "ZEYTİN"}));
    // The handler runs in the category dialog the card's button opens, adds NANE and saves it.
    DialogAnswerer::onNext<TFrm_Stok_Grup>([](TFrm_Stok_Grup *dlg) {
        dlg->actionEkle()->trigger();
        QTreeView *tree = dlg->tree();
        typeText(tree->indexWidget(tree->currentIndex()), QStringLiteral("NANE"));
        QTest::mouseClick(dlg->btnKaydet(), Qt::LeftButton);
    });
    QTest::mouseClick(card->btnKategori(), Qt::LeftButton);
    // NANE appears between MEYVE and ZEYTİN at once, not after them.
    QCOMPARE(names(), (QStringList{"MEYVE", "NANE", "ZEYTİN"}));
    QCOMPARE(answers.count(), 0);
    QTest::mouseClick(card->btnIptal(), Qt::LeftButton);
    QTRY_VERIFY(!card);
    // Categories survive init, so those added here are removed, leaving only MEYVE for later
    // tests.
    m_shop.execute(QStringLiteral("delete from kategori where id <> %1").arg(m_category));
    Q_UNUSED(zeytin);
}

QTEST_MAIN(TestStokKart)
#include "tst_stokkart.moc"
