// The scale barcode list emptied by deleting its rows, then a new definition
// started and cancelled: the list and the card's field links only ever read
// rows that exist (a sanitized build stops at the first read past the end).
#include "datagrid.h"
#include "datamodul.h"
#include "dataset.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "ozel_barkod.h"
#include "ozelbarkod_kart.h"
#include "tillfixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Drives the scale barcode definition list through the running till; each data row deletes some of
// two freshly seeded definitions, then opens a new card and cancels it.
class TestOzelBarkodCancel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cancelOnAnEmptiedList_data();
    void cancelOnAnEmptiedList();

private:
    // Shared by both test functions, so every data row runs against the same started application;
    // initTestCase must have started it.
    TillFixture m_till;
};

void TestOzelBarkodCancel::initTestCase()
{
    QVERIFY(m_till.start());
}

void TestOzelBarkodCancel::cancelOnAnEmptiedList_data()
{
    QTest::addColumn<int>("deleted"); // of the two definitions
    QTest::newRow("both rows deleted") << 2;
    QTest::newRow("one row deleted") << 1;
}

void TestOzelBarkodCancel::cancelOnAnEmptiedList()
{
    QFETCH(int, deleted);
    m_till.loginAs(false);
    Frm_DataModule->Tr_Edit1->rollbackRetaining();
    // Each data row rebuilds the table with exactly two definitions, so the grid starts at two
    // rows whatever the previous row deleted.
    m_till.execute(QStringLiteral("delete from ozel_barkod"));
    for (int flag : {27, 28})
        m_till.execute(QStringLiteral("insert into ozel_barkod (id, isaret_kodu, fiyat_miktar, "
                                      "plu_uzunluk, fm_uzunluk, ondalik_uzunluk) values "
                                      "(gen_id(gen_ozel_barkod_id, 1), %1, 1, 5, 5, 3)")
                           .arg(flag));
    DataSet *definitions = Frm_DataModule->Tbl_Ozel_Barkod;
    definitions->close();

    // Every delete click needs one queued Yes, and the final count must equal deleted, so any
    // other message box during the run fails the test.
    MessageAnswerer answers;
    QAction *command = m_till.main()->menuAction(QStringLiteral("Özel Barkod Tanımları"));
    QVERIFY(command);
    // shown is checked after the lambdas return, so a list that never opens fails here rather than
    // hanging on its checks.
    const bool shown = TillFixture::onNextDialog<TFrm_Ozel_Barkod>(
        [command] { command->trigger(); },
        [&](TFrm_Ozel_Barkod *list) {
            QCOMPARE(list->Grid->rowCount(), 2);
            for (int i = 0; i < deleted; ++i) {
                answers.queueYes();
                QTest::mouseClick(list->btnKayitSil, Qt::LeftButton);
            }
            QCOMPARE(list->Grid->rowCount(), 2 - deleted);
            const bool carded = TillFixture::onNextDialog<TFrm_OzelBarkod_Kart>(
                [list] { QTest::mouseClick(list->btnKayitEkle, Qt::LeftButton); },
                [](TFrm_OzelBarkod_Kart *card) {
                    // Typing into the combo leaves the card with an edited value, so the cancel
                    // has to discard a changed, unsaved record.
                    QTest::keyClicks(card->cbIsaretKodu, QStringLiteral("29"));
                    QTest::mouseClick(card->btnIptal, Qt::LeftButton);
                });
            QVERIFY(carded);
            QCOMPARE(list->Grid->rowCount(), 2 - deleted);
            QCOMPARE(definitions->recordCount(), 2 - deleted);
            // With both rows deleted, recordCount is 0, so the current row must be below zero (for
            // example -1) to pass.
            QVERIFY(definitions->currentRow() < definitions->recordCount());
            QCOMPARE(list->Grid->currentRow(), definitions->currentRow());
            QTest::mouseClick(list->btnKapat, Qt::LeftButton);
        });
    QVERIFY(shown);
    QCOMPARE(answers.count(), deleted);
    // Read from the database after the list closes: the deletes were stored and the cancelled card
    // stored nothing.
    QCOMPARE(m_till.scalar(QStringLiteral("select count(*) from ozel_barkod")).toInt(),
             2 - deleted);
}

QTEST_MAIN(TestOzelBarkodCancel)
#include "tst_ozelbarkodcancel.moc"
