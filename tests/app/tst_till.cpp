// The sales screen driven as a cashier would: scanning, the quantity field,
// return mode, button states, cancelling, rights, keys and the two ways of
// closing, over a real shop database.
#include "datagrid.h"
#include "gridtableview.h"
#include "datamodul.h"
#include "dataset.h"
#include "dialoganswerer.h"
#include "globals.h"
#include "keybutton.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "numberedit.h"
#include "reportglobals.h"
#include "satir_giris.h"
#include "satis_onay.h"
#include "indirim.h"
#include "query.h"
#include "transaction.h"
#include "stok_sec.h"
#include "tanimlirapor.h"
#include "appfixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QScreen>
#include <QtTest>

// Every test starts from a fresh fixture and a logged-in till. The helpers scan, typeScan and
// restart drive it the same way in every test.
class TestTill : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsWithReceiptNumberAndClock();
    void scanning_data();
    void scanning();
    void quantityFieldAppliesToOneLine();
    void sameCodeTwiceMakesTwoLines();
    void emptyEnterDoesNothing();
    void totalsAndButtonStates();
    void cancelLineAsksFirst();
    void cancelSaleKeepsReceiptNumber();
    void returnMode();
    void rightsCheck();
    void quantityAndPriceDialogs();
    void exitKeepsBasketOtherCloseEmptiesIt();
    void commandMap();
    void leftoverLinesShowInTotalAtStart();
    void leftoverSaleLinesKeepReturnModeOff();
    void leftoverReturnLinesGoOnInReturnMode();
    void directionsNeverMix();
    void emptyBasketF2DoesNothing();
    void refusedValues_data();
    void refusedValues();
    void refusedCodeIsReplacedByTheNextScan_data();
    void refusedCodeIsReplacedByTheNextScan();
    void upAndDownReachEveryLine();
    void trailingBlanksAreTrimmed_data();
    void trailingBlanksAreTrimmed();
    void closeBoxAsksWhileBasketHoldsLines();
    void basketShowsWhatTheDatabaseHolds_data();
    void basketShowsWhatTheDatabaseHolds();
    void basketPixelsMatchAFullRepaint();

private:
    void scan(const QString &code);
    // Types a code into the barcode field and presses Enter, as a scanner does.
    void typeScan(const QString &code);
    // Leaves through the exit command (the lines stay) and logs in again.
    void restart();
    QVariant lineValue(int row, const QString &field);

    std::unique_ptr<AppFixture> m_fx;
    // This holds the window from the latest login. Tests that log in again delete the old window
    // first and store the new one here, so cleanup deletes exactly one.
    TFrm_Ana_Form *m_main = nullptr;
};

void TestTill::init()
{
    // init logs in with the fixture's default user, so each test begins at an empty till on
    // receipt 000001.
    m_fx = std::make_unique<AppFixture>();
    m_main = m_fx->login();
    QVERIFY(m_main);
}

void TestTill::cleanup()
{
    delete m_main;
    // Reset after the delete, so nothing is left pointing at a deleted window.
    m_main = nullptr;
    m_fx.reset();
}

void TestTill::scan(const QString &code)
{
    // The whole code is set in one step before Enter, so the field's handling of single key
    // presses takes no part; typeScan covers that.
    m_main->Ed_Barkod->setFocus();
    m_main->Ed_Barkod->setText(code);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_Return);
}

void TestTill::typeScan(const QString &code)
{
    // F5 comes first, then the code is typed key by key. Tests use this path where selection or
    // typed keys matter, as in refusedCodeIsReplacedByTheNextScan.
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F5);
    QTest::keyClicks(m_main->Ed_Barkod, code);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_Return);
}

void TestTill::restart()
{
    // The answerer's default Yes lets exitProgram leave. Leaving this way keeps the basket lines
    // in the database for the next login.
    MessageAnswerer answers;
    m_main->exitProgram();
    delete m_main;
    m_main = m_fx->login();
    QVERIFY(m_main);
}

QVariant TestTill::lineValue(int row, const QString &field)
{
    // Reads a row's field straight from the basket dataset, not from the grid.
    return m_main->Tbl_TmpSatis->value(row, field);
}

void TestTill::startsWithReceiptNumberAndClock()
{
    QCOMPARE(m_main->lb_fisno->text(), QStringLiteral("000001"));
    // The receipt number shows on the label and is held in the Aktif_Fis_No global, both as
    // 000001.
    QCOMPARE(Aktif_Fis_No, QStringLiteral("000001"));
    QCOMPARE(m_main->lb_tarih->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    QVERIFY(m_main->lb_saat->text().contains(QLatin1Char(':')));
    // 2 is the sale direction: returnMode shows F7 setting 1, and sale lines carry the same 2 in
    // GIRIS_CIKIS.
    QCOMPARE(Satis_Yonu, 2);
    // The basket dataset is not open yet, but the grid already shows its columns and no rows.
    QVERIFY(!m_main->Tbl_TmpSatis->isOpen());
    // The empty basket shows its columns, before any line is scanned.
    for (const char *field : {"STOK_ADI", "MIKTAR", "BIRIM", "FIYAT", "TUTAR"})
        QVERIFY2(m_main->Grid->modelColumn(QLatin1String(field)) >= 0, field);
    QCOMPARE(m_main->Grid->rowCount(), 0);
    // Totals use a decimal comma and end in a space; every later total check uses the same form.
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("0,00 "));
    QVERIFY(m_main->Ed_Barkod->hasFocus());
    QVERIFY(!m_main->btnSatisiBitir->isEnabled());
    QVERIFY(m_main->btnUrunSec->isEnabled());
    // Screens not built yet are shown disabled; the exit and the rights are there.
    QVERIFY(m_main->menuAction(QStringLiteral("Ürün Tanımları")));
}

void TestTill::scanning_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("stokId");     // 0: no line expected
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("shownBarcode");
    QTest::addColumn<QString>("message");
    // Rows with stokId 0 expect exactly the given message and no line. The others expect one line
    // with these values and no message, and the weight and price rows store a shortened barcode
    // instead of the scanned one.
    QTest::newRow("plain") << "8690000000017" << 1 << 1.0 << 5.0 << "8690000000017" << "";
    QTest::newRow("weight") << "2712345012344" << 3 << 1.234 << 10.0 << "12345" << "";
    QTest::newRow("price") << "2200123004509" << 4 << 1.0 << 4.5 << "00123" << "";
    QTest::newRow("short special, though a product has it")
        << "271234501234" << 0 << 0.0 << 0.0 << ""
        << "Barkod bilgisi özel barkod tanımına uygun değil.";
    QTest::newRow("special, unknown product") << "2799999012344" << 0 << 0.0 << 0.0 << ""
                                               << "Ürün Bulunamadı !";
    QTest::newRow("plain, unknown") << "8690000000099" << 0 << 0.0 << 0.0 << "" << "Ürün Bulunamadı !";
    // This row expects product 3, as in the weight row, with a quantity of 0.045.
    QTest::newRow("all decimals reads as zero and one") << "28123450451" << 3 << 0.045 << 10.0
                                                        << "12345" << "";
    QTest::newRow("letters first") << "AB123" << 0 << 0.0 << 0.0 << ""
                                   << "Barkod okunamadı: AB123";
    QTest::newRow("a blank first") << " 8690000000017" << 0 << 0.0 << 0.0 << ""
                                   << "Barkod okunamadı:  8690000000017";
    QTest::newRow("letters in the weight") << "27123450A2344" << 0 << 0.0 << 0.0 << ""
                                           << "'0A' geçerli bir tam sayı değil.";
}

void TestTill::scanning()
{
    QFETCH(QString, code);
    QFETCH(int, stokId);
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(QString, shownBarcode);
    QFETCH(QString, message);
    MessageAnswerer answers;
    scan(code);
    if (stokId == 0) {
        QCOMPARE(answers.texts(), QStringList{message});
        // A refused code stays in the field for correction, and the fixture's own connection finds
        // nothing in tmp_satis.
        QCOMPARE(m_main->Ed_Barkod->text(), code); // left for the cashier to correct
        QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis")).toInt(), 0);
        return;
    }
    QCOMPARE(answers.count(), 0);
    DataSet *b = m_main->Tbl_TmpSatis;
    QCOMPARE(b->recordCount(), 1);
    QCOMPARE(lineValue(0, QStringLiteral("STOK_ID")).toInt(), stokId);
    QCOMPARE(lineValue(0, QStringLiteral("MIKTAR")).toDouble(), quantity);
    QCOMPARE(lineValue(0, QStringLiteral("FIYAT")).toDouble(), price);
    QCOMPARE(lineValue(0, QStringLiteral("BARKOD")).toString(), shownBarcode);
    // Besides the product values, each line carries the receipt number, direction 2, the user's
    // full name, today's date and an ISLEM_YERI of 2.
    QCOMPARE(lineValue(0, QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("000001"));
    QCOMPARE(lineValue(0, QStringLiteral("GIRIS_CIKIS")).toInt(), 2);
    QCOMPARE(lineValue(0, QStringLiteral("KULLANICI")).toString(), QStringLiteral("Ayşe Yılmaz"));
    QCOMPARE(lineValue(0, QStringLiteral("TARIH")).toDate(), QDate::currentDate());
    QCOMPARE(lineValue(0, QStringLiteral("ISLEM_YERI")).toInt(), 2);
    // Committed at once: another connection sees it.
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis")).toInt(), 1);
    QVERIFY(m_main->Ed_Barkod->text().isEmpty());
    QCOMPARE(m_main->Ed_Miktar->value(), 1.0);
}

void TestTill::quantityFieldAppliesToOneLine()
{
    MessageAnswerer answers;
    // F6 moves focus from the barcode field to the quantity field.
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F6);
    QVERIFY(m_main->Ed_Miktar->hasFocus());
    m_main->Ed_Miktar->setValue(3);
    // A refused scan leaves the quantity alone; only a scan that adds a line resets it to 1.
    scan(QStringLiteral("8690000000099")); // refused: the quantity stays
    QCOMPARE(m_main->Ed_Miktar->value(), 3.0);
    scan(QStringLiteral("8690000000017"));
    QCOMPARE(lineValue(0, QStringLiteral("MIKTAR")).toDouble(), 3.0);
    QCOMPARE(m_main->Ed_Miktar->value(), 1.0);
    // A price barcode takes its quantity from the field too.
    m_main->Ed_Miktar->setValue(2);
    scan(QStringLiteral("2200123004509"));
    // The price barcode takes its price of 4.5 from the code and its quantity of 2 from the field:
    // 2 x 4.5 = 9.
    QCOMPARE(lineValue(1, QStringLiteral("MIKTAR")).toDouble(), 2.0);
    QCOMPARE(lineValue(1, QStringLiteral("TUTAR")).toDouble(), 9.0);
    // An emptied field counts as 1.
    m_main->Ed_Miktar->clear();
    scan(QStringLiteral("8690000000024"));
    QCOMPARE(lineValue(2, QStringLiteral("MIKTAR")).toDouble(), 1.0);
}

void TestTill::sameCodeTwiceMakesTwoLines()
{
    scan(QStringLiteral("8690000000017"));
    // The second scan adds a second line of quantity 1 rather than raising the first line to 2.
    scan(QStringLiteral("8690000000017"));
    QCOMPARE(m_main->Tbl_TmpSatis->recordCount(), 2);
    QCOMPARE(lineValue(1, QStringLiteral("MIKTAR")).toDouble(), 1.0);
}

void TestTill::emptyEnterDoesNothing()
{
    MessageAnswerer answers;
    // Enter on an empty field raises no box and does not even open the basket dataset.
    scan(QString());
    QCOMPARE(answers.count(), 0);
    QVERIFY(!m_main->Tbl_TmpSatis->isOpen());
}

void TestTill::totalsAndButtonStates()
{
    m_main->Ed_Miktar->setValue(2);
    scan(QStringLiteral("8690000000017")); // 2 x 5
    scan(QStringLiteral("8690000000024")); // 1 x 3
    // 2 x 5 + 1 x 3 = 13 shows as "13,00 ". The footer counts the lines under STOK_ADI and repeats
    // the total under TUTAR.
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("13,00 "));
    QCOMPARE(m_main->Grid->footerText(QStringLiteral("STOK_ADI")), QStringLiteral("Satır : 2"));
    QCOMPARE(m_main->Grid->footerText(QStringLiteral("TUTAR")).trimmed(), QStringLiteral("13,00"));
    QCOMPARE(m_main->totalGross(), 13.0);
    for (KeyButton *b : {m_main->btnMiktar, m_main->btnFiyat, m_main->btnUrunIptal,
                         m_main->btnSatisiBitir, m_main->btnSatisIptal})
        QVERIFY(b->isEnabled());
    // While the basket holds lines, the return button is the only one of these disabled.
    QVERIFY(!m_main->btnUrunIade->isEnabled());
    // F7 with lines in the basket does nothing.
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F7);
    QVERIFY(m_main->lb_iade->isHidden());

    MessageAnswerer answers;
    // Row 0 is made current. The first F9 removes one line and the second removes the other; the
    // default Yes answers both questions, hence a count of 2.
    m_main->Tbl_TmpSatis->setCurrentRow(0);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F9);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F9);
    QCOMPARE(answers.count(), 2);
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("0,00 "));
    for (KeyButton *b : {m_main->btnMiktar, m_main->btnFiyat, m_main->btnUrunIptal,
                         m_main->btnSatisiBitir, m_main->btnSatisIptal})
        QVERIFY(!b->isEnabled());
    // With the basket empty the states flip: the line commands are off and return is on.
    QVERIFY(m_main->btnUrunIade->isEnabled());
}

void TestTill::cancelLineAsksFirst()
{
    scan(QStringLiteral("8690000000017"));
    scan(QStringLiteral("8690000000024"));
    MessageAnswerer answers;
    // queueNo answers the next question No, so F9 must ask before cancelling, and both lines
    // remain.
    answers.queueNo();
    m_main->Tbl_TmpSatis->setCurrentRow(1);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F9);
    QCOMPARE(answers.last().text, QStringLiteral("Seçili Ürünü İptal Etmek İstiyor musunuz ?"));
    QCOMPARE(answers.last().caption, QStringLiteral("Uyarı"));
    QCOMPARE(m_main->Tbl_TmpSatis->recordCount(), 2);
    answers.queueYes();
    // The button reaches the same command. Answered Yes, it removes row 1, product 2, and leaves
    // product 1 with a total of 5.
    m_main->btnUrunIptal->click();
    QCOMPARE(m_main->Tbl_TmpSatis->recordCount(), 1);
    QCOMPARE(lineValue(0, QStringLiteral("STOK_ID")).toInt(), 1);
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis")).toInt(), 1);
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("5,00 "));
}

void TestTill::cancelSaleKeepsReceiptNumber()
{
    MessageAnswerer answers;
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F3); // empty basket: no question
    QCOMPARE(answers.count(), 0);
    scan(QStringLiteral("8690000000017"));
    answers.queueNo();
    // Answered No, the F3 question keeps the line.
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F3);
    QCOMPARE(answers.last().text, QStringLiteral("Satışı İptal Etmek İstiyor musunuz ?"));
    QCOMPARE(m_main->Tbl_TmpSatis->recordCount(), 1);
    // The click gets the default Yes and empties the basket in the dataset and in the database.
    m_main->btnSatisIptal->click();
    QCOMPARE(m_main->Tbl_TmpSatis->recordCount(), 0);
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis")).toInt(), 0);
    // Cancelling does not use up the receipt number: the next line is also 000001.
    QCOMPARE(m_main->lb_fisno->text(), QStringLiteral("000001"));
    scan(QStringLiteral("8690000000024"));
    QCOMPARE(lineValue(0, QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("000001"));
}

void TestTill::returnMode()
{
    // F7 on an empty basket turns on return mode: the label appears, the button caption changes
    // and Satis_Yonu becomes 1.
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F7);
    QVERIFY(!m_main->lb_iade->isHidden());
    QCOMPARE(m_main->btnUrunIade->caption(), QStringLiteral("ÜRÜN SATIŞ"));
    QCOMPARE(Satis_Yonu, 1);
    scan(QStringLiteral("8690000000017"));
    scan(QStringLiteral("2712345012344"));
    QCOMPARE(lineValue(0, QStringLiteral("GIRIS_CIKIS")).toInt(), 1);
    QCOMPARE(lineValue(1, QStringLiteral("GIRIS_CIKIS")).toInt(), 1);
    QVERIFY(lineValue(0, QStringLiteral("MIKTAR")).toDouble() > 0);
    // Return lines still add up positively: 5 for product 1 plus 1.234 x 10 = 12.34 for the weight
    // code gives 17,34.
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("17,34 "));
    // Cancelling the sale keeps return mode on.
    MessageAnswerer answers;
    // The cancel question gets the default Yes.
    m_main->cancelSale();
    QCOMPARE(Satis_Yonu, 1);
    // A second click on the same button turns return mode off again.
    m_main->btnUrunIade->click();
    QVERIFY(m_main->lb_iade->isHidden());
    QCOMPARE(m_main->btnUrunIade->caption(), QStringLiteral("ÜRÜN İADE"));
    QCOMPARE(Satis_Yonu, 2);
}

void TestTill::rightsCheck()
{
    delete m_main;
    // KASIYER replaces the default user here; the old window was deleted first.
    m_main = m_fx->login(QStringLiteral("KASIYER"), QStringLiteral("1111"));
    QVERIFY(m_main);
    scan(QStringLiteral("8690000000017"));
    MessageAnswerer answers;
    // For this user F8 stops with Yetkiniz Yok before any price dialog opens.
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F8);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Yetkiniz Yok !")});
    QCOMPARE(answers.last().caption, QStringLiteral("Uyarı"));
    // Each of these commands, run by name, gives the same single refusal.
    for (const char *cmd : {"Ürün Tanımları", "Kullanıcı Tanımları", "Şirketim", "Ayarlar",
                            "Gün Sonu Özet Rapor", "Hızlı Fiyat Değişiklik"}) {
        answers.clear();
        m_main->runCommand(QString::fromUtf8(cmd));
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Yetkiniz Yok !")});
    }
    // The quantity dialog is every cashier's.
    answers.clear();
    bool opened = false;
    // The handler cancels the dialog as soon as it opens. opened proves F12 got that far without a
    // refusal.
    DialogAnswerer::onNext<TFrm_MiktarGiris>([&](TFrm_MiktarGiris *d) {
        opened = true;
        d->cancelEdit();
    });
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F12);
    QVERIFY(opened);
    QCOMPARE(answers.count(), 0);
}

void TestTill::quantityAndPriceDialogs()
{
    scan(QStringLiteral("8690000000017"));
    scan(QStringLiteral("8690000000024"));
    scan(QStringLiteral("2712345012344"));
    // Row 1 is product 2 at a price of 3.
    m_main->Tbl_TmpSatis->setCurrentRow(1);
    DialogAnswerer::onNext<TFrm_MiktarGiris>([](TFrm_MiktarGiris *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Miktar Giriş"));
        QVERIFY(d->numberField()->hasFocus());
        d->numberField()->selectAll();
        QTest::keyClicks(d->numberField(), QStringLiteral("4"));
        // The number field must have focus. The typed 4 replaces the selected value, and Enter
        // confirms it.
        QTest::keyClick(d->numberField(), Qt::Key_Return);
    });
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F12);
    QCOMPARE(lineValue(1, QStringLiteral("MIKTAR")).toDouble(), 4.0);
    QCOMPARE(lineValue(1, QStringLiteral("TUTAR")).toDouble(), 12.0);
    // 5 + 4 x 3 + 12.34 = 29,34, and the database already holds the new quantity.
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("29,34 "));
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select miktar from tmp_satis where stok_id = 2")).toDouble(), 4.0);

    // A typed price dropped with F3 leaves the line as it was.
    DialogAnswerer::onNext<TFrm_FiyatGiris>([](TFrm_FiyatGiris *d) {
        QTest::keyClicks(d->numberField(), QStringLiteral("99"));
        // F3 drops the typed 99. The price stays 3 and the dataset is back in Browse, so no edit
        // is left open.
        QTest::keyClick(d->numberField(), Qt::Key_F3);
    });
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F8);
    QCOMPARE(lineValue(1, QStringLiteral("FIYAT")).toDouble(), 3.0);
    QCOMPARE(m_main->Tbl_TmpSatis->state(), DataSet::Browse);

    // Confirming untouched posts the line unchanged; a new price then sticks.
    DialogAnswerer::onNext<TFrm_FiyatGiris>([](TFrm_FiyatGiris *d) { d->confirm(); });
    // Confirming without typing posts the line unchanged, so the total stays 29,34.
    m_main->btnFiyat->click();
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("29,34 "));
    DialogAnswerer::onNext<TFrm_FiyatGiris>([](TFrm_FiyatGiris *d) {
        d->numberField()->selectAll();
        QTest::keyClicks(d->numberField(), QStringLiteral("2,5"));
        // F2 confirms 2,5: 4 x 2.5 = 10 replaces 12, giving 27,34.
        QTest::keyClick(d->numberField(), Qt::Key_F2);
    });
    m_main->btnFiyat->click();
    QCOMPARE(lineValue(1, QStringLiteral("FIYAT")).toDouble(), 2.5);
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("27,34 "));
}

void TestTill::exitKeepsBasketOtherCloseEmptiesIt()
{
    scan(QStringLiteral("8690000000017"));
    MessageAnswerer answers;
    answers.queueNo();
    // With No queued, the exit question keeps the window shown.
    m_main->exitProgram();
    QVERIFY(m_main->isVisible());
    QCOMPARE(answers.last().text, QStringLiteral("Programdan çıkmak istiyor musunuz?"));
    QCOMPARE(answers.last().caption, QStringLiteral("Bilgi"));
    answers.queueYes();
    // Yes hides the window, keeps the line in tmp_satis and sets Satis_Yonu to 0.
    m_main->exitProgram();
    QVERIFY(!m_main->isVisible());
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis")).toInt(), 1);
    QCOMPARE(Satis_Yonu, 0);

    delete m_main;
    m_main = m_fx->login();
    QVERIFY(m_main);
    scan(QStringLiteral("8690000000024"));
    // The answerer still in scope gives its default answer, and closing this way deletes the
    // basket lines.
    m_main->close();
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis")).toInt(), 0);
}

void TestTill::leftoverLinesShowInTotalAtStart()
{
    scan(QStringLiteral("8690000000017"));
    // One line of 5 plus 2 x 3 gives 11, which must show right after the new login.
    m_main->Ed_Miktar->setValue(2);
    scan(QStringLiteral("8690000000024"));
    MessageAnswerer answers;
    // The default Yes lets exitProgram leave with both lines kept.
    m_main->exitProgram();
    delete m_main;
    m_main = m_fx->login();
    QVERIFY(m_main);
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("11,00 "));
    // The list shows the waiting lines beside their total, before any scan.
    QVERIFY(m_main->Tbl_TmpSatis->isOpen());
    QCOMPARE(m_main->Tbl_TmpSatis->recordCount(), 2);
    // The grid's model shows both rows, not only the dataset.
    QCOMPARE(m_main->Grid->model()->rowCount(), 2);
    scan(QStringLiteral("8690000000017"));
    QCOMPARE(m_main->Tbl_TmpSatis->recordCount(), 3);
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("16,00 "));
}

void TestTill::commandMap()
{
    // Screens that exist are enabled; the others wait for their turn.
    for (const char *cmd : {"Özel Barkod Tanımları", "Günlük Kur Girişi", "Çıktı Tasarla",
                            "Ürün Tanımları", "Ürün Hareketler", "Ürün Mevcut Listesi",
                            "Barkod Yazdır", "Ürün Hızlı Güncelleme", "Hızlı Fiyat Değişiklik"})
        QVERIFY2(m_main->menuAction(QString::fromUtf8(cmd))->isEnabled(), cmd);

    // F2 opens the payment screen once the basket has lines.
    QVERIFY(!m_main->btnSatisiBitir->isEnabled());
    // The first scan is what enables F2.
    scan(QStringLiteral("8690000000017"));
    bool paid = false;
    // The handler rejects the payment screen. paid proves it opened, and focus must come back to
    // the barcode field.
    DialogAnswerer::onNext<TFrm_Satis_Onay>([&](TFrm_Satis_Onay *d) {
        paid = true;
        d->reject();
    });
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F2);
    QVERIFY(paid);
    QCOMPARE(m_main->focusWidget(), static_cast<QWidget *>(m_main->Ed_Barkod));

    // The template browser starts in report mode and resets the mode on closing.
    int modeSeen = -1;
    // Tasarim_Modu is read while the template browser is open: 2 then, and 0 once it has closed.
    DialogAnswerer::onNext<TFRMTANIMLIRAPOR>([&](TFRMTANIMLIRAPOR *d) {
        modeSeen = Tasarim_Modu;
        d->close();
    });
    m_main->menuAction(QStringLiteral("Çıktı Tasarla"))->trigger();
    QCOMPARE(modeSeen, 2);
    QCOMPARE(Tasarim_Modu, 0);
}

void TestTill::leftoverSaleLinesKeepReturnModeOff()
{
    scan(QStringLiteral("8690000000017"));
    scan(QStringLiteral("8690000000024"));
    // The two sale lines survive the exit, and the new window starts with them.
    restart();
    QCOMPARE(m_main->Tbl_TmpSatis->recordCount(), 2);
    // The buttons know the basket holds lines.
    QVERIFY(!m_main->btnUrunIade->isEnabled());
    for (KeyButton *b : {m_main->btnMiktar, m_main->btnFiyat, m_main->btnUrunIptal,
                         m_main->btnSatisiBitir, m_main->btnSatisIptal})
        QVERIFY(b->isEnabled());
    // F7 cannot turn the sale into a return.
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F7);
    // Both F7 and a direct toggleReturnMode call must be ignored while sale lines wait.
    m_main->toggleReturnMode();
    QVERIFY(m_main->lb_iade->isHidden());
    QCOMPARE(Satis_Yonu, 2);
    // The new scan joins as a sale, making three lines with giris_cikis 2.
    scan(QStringLiteral("8690000000024"));
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis "
                                             "where giris_cikis = 2")).toInt(), 3);
    // The line commands reach the leftover lines as well.
    MessageAnswerer answers;
    // F3 reaches the leftover lines too. The default Yes empties all three, after which the return
    // button is enabled again.
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F3);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Satışı İptal Etmek İstiyor musunuz ?")});
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis")).toInt(), 0);
    QVERIFY(m_main->btnUrunIade->isEnabled());
}

void TestTill::leftoverReturnLinesGoOnInReturnMode()
{
    // F7 on the empty basket switches to returns before the scan.
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F7);
    scan(QStringLiteral("8690000000017"));
    restart();
    // A basket of returns goes on as returns: the refund is not paid out as a sale.
    QVERIFY(!m_main->lb_iade->isHidden());
    // After the restart return mode is back on, and the return button is disabled, so the
    // direction cannot be switched while lines wait.
    QCOMPARE(Satis_Yonu, 1);
    QVERIFY(!m_main->btnUrunIade->isEnabled());
    scan(QStringLiteral("8690000000024"));
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis "
                                             "where giris_cikis = 1")).toInt(), 2);
    // Emptied, the basket can change direction again.
    MessageAnswerer answers;
    // F3 empties the basket with the default Yes; only then does F7 turn returns off, setting
    // Satis_Yonu to 2.
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F3);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F7);
    QCOMPARE(Satis_Yonu, 2);
}

void TestTill::directionsNeverMix()
{
    // A return line that reached TMP_SATIS some other way: no sale joins it.
    m_fx->shopExec(QStringLiteral("insert into tmp_satis (stok_id, miktar, fiyat, giris_cikis, "
                                  "kasa) values (1, 1, 5, 1, '%1')")
                       .arg(Kasa_Adi));
    // The line was inserted through the fixture's connection for this till's Kasa_Adi, so the
    // window never scanned it. The sale scan must still be refused, leaving one line.
    MessageAnswerer answers;
    typeScan(QStringLiteral("8690000000024"));
    QCOMPARE(answers.texts(),
             QStringList{QStringLiteral("Sepette iade satırları var: satış satırı eklenemez. Önce "
                                        "iadeyi bitirin ya da iptal edin.")});
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis")).toInt(), 1);
}

void TestTill::emptyBasketF2DoesNothing()
{
    bool paid = false;
    // This answerer catches any dialog at all. paid staying false proves F2 on an empty basket
    // opens none.
    DialogAnswerer answerer([&](QDialog *d) {
        paid = true;
        d->reject();
    });
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F2);
    QVERIFY(!paid);
    QCOMPARE(m_main->lb_fisno->text(), QStringLiteral("000001"));
    QVERIFY(m_main->Ed_Barkod->hasFocus());
}

void TestTill::refusedValues_data()
{
    // Where the value is typed: the quantity field before a scan, a scale
    // code, the quantity and price dialogs over a line of 2 x 5, the picker.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // These message texts are shared by several rows.
    const QString notPositive = QStringLiteral("Miktar sıfırdan büyük olmalıdır.");
    const QString negativePrice = QStringLiteral("Fiyat eksi olamaz.");
    QTest::newRow("quantity field 0") << "field" << "0" << notPositive;
    QTest::newRow("quantity field negative") << "field" << "-2" << notPositive;
    QTest::newRow("quantity field too large")
        << "field" << "2000000" << "Miktar çok büyük: en fazla 1.000.000 girilebilir.";
    // The test expects this scale code to come out at zero quantity and be refused like a typed 0.
    QTest::newRow("scale code weighing 0") << "scale" << "2712345000004" << notPositive;
    QTest::newRow("quantity dialog 0") << "quantityDialog" << "0" << notPositive;
    QTest::newRow("quantity dialog negative") << "quantityDialog" << "-1" << notPositive;
    QTest::newRow("quantity dialog too large")
        << "quantityDialog" << "5000000" << "Miktar çok büyük: en fazla 1.000.000 girilebilir.";
    QTest::newRow("price dialog negative") << "priceDialog" << "-1" << negativePrice;
    QTest::newRow("price dialog too large")
        << "priceDialog" << "2000000000" << "Fiyat çok büyük: en fazla 1.000.000.000 girilebilir.";
    // 999999999 stays under the price limit, but times the line's quantity of 2 it makes
    // 1,999,999,998, over 1,000,000,000, so the line-amount message comes instead.
    QTest::newRow("line amount overflows")
        << "priceDialog" << "999999999"
        << "Satır tutarı çok büyük: en fazla 1.000.000.000 olabilir. Miktarı ve fiyatı kontrol "
           "edin.";
    QTest::newRow("picker quantity negative") << "picker" << "-3" << notPositive;
    QTest::newRow("picker quantity 0") << "picker" << "0" << notPositive;
}

void TestTill::refusedValues()
{
    QFETCH(QString, where);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // One line of 2 x 5, typed as a cashier does.
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F6);
    // F6, 2 and Enter set the quantity before the scan, so the single line is 2 x 5 = 10.
    QTest::keyClicks(m_main->Ed_Miktar, QStringLiteral("2"));
    QTest::keyClick(m_main->Ed_Miktar, Qt::Key_Return);
    typeScan(QStringLiteral("8690000000017"));
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select tutar from tmp_satis")).toDouble(), 10.0);

    MessageAnswerer answers;
    bool stayedOpen = false;
    // Types the value and presses Enter. The dialog must still be visible with the value selected;
    // stayedOpen keeps that fact for checking after the dialog returns, then Cancel closes it.
    auto inDialog = [&](QDialog *d, NumberEdit *field, QAbstractButton *cancel) {
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        stayedOpen = d->isVisible();
        // The typed value is selected for correction; the cashier drops it.
        QCOMPARE(field->selectedText(), field->text());
        cancel->click();
    };
    if (where == QLatin1String("field")) {
        QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F6);
        QTest::keyClicks(m_main->Ed_Miktar, typed);
        QTest::keyClick(m_main->Ed_Miktar, Qt::Key_Return);
        typeScan(QStringLiteral("8690000000024"));
        // A scan after the refused quantity is refused as well, with its code left selected.
        QCOMPARE(m_main->Ed_Barkod->selectedText(), QStringLiteral("8690000000024"));
    } else if (where == QLatin1String("scale")) {
        typeScan(typed);
    } else if (where == QLatin1String("quantityDialog")) {
        DialogAnswerer::onNext<TFrm_MiktarGiris>([&](TFrm_MiktarGiris *d) {
            inDialog(d, d->numberField(), d->cancelButton());
        });
        QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F12);
        QVERIFY(stayedOpen);
    } else if (where == QLatin1String("priceDialog")) {
        DialogAnswerer::onNext<TFrm_FiyatGiris>([&](TFrm_FiyatGiris *d) {
            inDialog(d, d->numberField(), d->cancelButton());
        });
        QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F8);
        QVERIFY(stayedOpen);
    } else {
        DialogAnswerer::onNext<TFrm_Stok_Sec>([&](TFrm_Stok_Sec *d) {
            // The quantity is typed over the selection. btnUrunSec must refuse it and keep the
            // picker open, and reject closes it.
            QTest::keyClick(d->ed1, Qt::Key_F5);
            d->edmiktar->setFocus();
            d->edmiktar->selectAll();
            QTest::keyClicks(d->edmiktar, typed);
            d->btnUrunSec->click();
            stayedOpen = d->isVisible();
            d->reject();
        });
        QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F10);
        QVERIFY(stayedOpen);
    }
    // Every row expects exactly one message, captioned Uyarı.
    QCOMPARE(answers.texts(), QStringList{message});
    QCOMPARE(answers.last().caption, QStringLiteral("Uyarı"));
    // Nothing changed: the one line as it was.
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis")).toInt(), 1);
    // One number checks both values: 2 x 1000 + 5 = 2005. A changed quantity or a changed price
    // would alter it.
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select miktar * 1000 + fiyat from tmp_satis"))
                 .toDouble(),
             2005.0);
    // Browse confirms that no edit was left pending after the refusal.
    QCOMPARE(m_main->Tbl_TmpSatis->state(), DataSet::Browse);
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("10,00 "));
}

void TestTill::refusedCodeIsReplacedByTheNextScan_data()
{
    QTest::addColumn<QString>("refused");
    QTest::newRow("not found") << "8690000000099";
    QTest::newRow("scale code of no product") << "2799999012344";
    QTest::newRow("scale code too short") << "271234501234";
    QTest::newRow("letters") << "ABC123";
}

void TestTill::refusedCodeIsReplacedByTheNextScan()
{
    QFETCH(QString, refused);
    MessageAnswerer answers;
    typeScan(refused);
    // One box per refused code. The field keeps focus with the code selected, so the keys typed
    // next replace it.
    QCOMPARE(answers.count(), 1);
    QVERIFY(m_main->Ed_Barkod->hasFocus());
    QCOMPARE(m_main->Ed_Barkod->selectedText(), refused);
    // The next scan replaces the refused code instead of joining it.
    QTest::keyClicks(m_main->Ed_Barkod, QStringLiteral("8690000000017"));
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_Return);
    // No second box, and product 1 is the only line.
    QCOMPARE(answers.count(), 1);
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select stok_id from tmp_satis")).toInt(), 1);
}

void TestTill::upAndDownReachEveryLine()
{
    typeScan(QStringLiteral("8690000000017")); // Süt
    typeScan(QStringLiteral("8690000000024")); // Ekmek
    typeScan(QStringLiteral("2712345012344")); // Domates
    // The current row follows the last scan, row 2.
    QCOMPARE(m_main->Tbl_TmpSatis->currentRow(), 2);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_Up);
    // Up in the barcode field moves the grid to row 1 (Ekmek), so F12 changes product 2 to 4.
    QCOMPARE(m_main->Grid->currentRow(), 1);
    DialogAnswerer::onNext<TFrm_MiktarGiris>([](TFrm_MiktarGiris *d) {
        QTest::keyClicks(d->numberField(), QStringLiteral("4"));
        QTest::keyClick(d->numberField(), Qt::Key_Return);
    });
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F12);
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select miktar from tmp_satis where stok_id = 2"))
                 .toDouble(),
             4.0);
    // After the dialog, focus is back in the barcode field.
    QCOMPARE(m_main->focusWidget(), static_cast<QWidget *>(m_main->Ed_Barkod));
    // Up past the first line stays there; Down walks back.
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_Up);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_Up);
    // Row 0 after two Ups from row 1: Up at the first line stays there.
    QCOMPARE(m_main->Grid->currentRow(), 0);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_Down);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_Down);
    MessageAnswerer answers;
    // Two Downs from row 0 reach row 2. F9 with the default Yes cancels Domates, product 3.
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F9);
    // list() joins the stok_id values. The inner query orders them by id, so they read in scan
    // order.
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select list(stok_id) from "
                                             "(select stok_id from tmp_satis order by id)"))
                 .toString(),
             QStringLiteral("1,2"));
}

void TestTill::trailingBlanksAreTrimmed_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("blank") << "8690000000017 ";
    QTest::newRow("tab") << "8690000000017\t";
    QTest::newRow("line break") << "8690000000017\r\n";
}

void TestTill::trailingBlanksAreTrimmed()
{
    QFETCH(QString, text);
    MessageAnswerer answers;
    // As a paste puts it into the field.
    m_main->Ed_Barkod->setFocus();
    // insert puts the text at the cursor as a paste does, including a tab or line break. The
    // stored barcode must be trimmed.
    m_main->Ed_Barkod->insert(text);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_Return);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select stok_id from tmp_satis")).toInt(), 1);
    QCOMPARE(lineValue(0, QStringLiteral("BARKOD")).toString(), QStringLiteral("8690000000017"));
}

void TestTill::closeBoxAsksWhileBasketHoldsLines()
{
    scan(QStringLiteral("8690000000017"));
    MessageAnswerer answers;
    answers.queueNo();
    // With No, close() returns false, and both the window and the line stay.
    QVERIFY(!m_main->close());
    QVERIFY(m_main->isVisible());
    QCOMPARE(answers.last().text, QStringLiteral("Programdan çıkmak istiyor musunuz?"));
    QCOMPARE(answers.last().caption, QStringLiteral("Bilgi"));
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis")).toInt(), 1);
    // Yes closes the window; closing this way empties the basket.
    answers.queueYes();
    // With Yes, close() returns true and the basket is emptied.
    QVERIFY(m_main->close());
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis")).toInt(), 0);
    // With an empty basket the window closes without a question.
    delete m_main;
    m_main = m_fx->login();
    QVERIFY(m_main);
    answers.clear();
    // With an empty basket, close() succeeds and no box is shown.
    QVERIFY(m_main->close());
    QCOMPARE(answers.count(), 0);
}

void TestTill::basketShowsWhatTheDatabaseHolds_data()
{
    // Steps, each a key press or a code typed at the till: a code is scanned,
    // "q<n>" sets the current line's quantity (F12), "p<n>" its price (F8),
    // "u" moves up a line, "x" cancels the current line (F9, Yes), "d<n>"
    // gives n percent discount in the payment screen (F2, F4) and leaves it,
    // "restart" leaves through the exit command and logs in again.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("scans of each kind")
        << QStringList{"8690000000017", "2712345012344", "2200123004509", "8690000000017"};
    QTest::newRow("quantity, price and a cancel between scans")
        << QStringList{"8690000000017", "8690000000024", "q3", "u", "p2,35", "2712345012344",
                       "u", "x", "8690000000024"};
    QTest::newRow("a discount, then more lines")
        << QStringList{"8690000000017", "2712345012344", "d10", "8690000000024", "u", "x", "d7"};
    QTest::newRow("lines left from before, then scans")
        << QStringList{"8690000000017", "2712345012344", "restart", "8690000000024", "x"};
}

void TestTill::basketShowsWhatTheDatabaseHolds()
{
    // The basket is kept without re-reading it after each line: after every
    // step its rows, the total and the footer must be what the database holds.
    QFETCH(QStringList, steps);
    MessageAnswerer answers; // Yes to every question
    // Strips the step's letter: "p2,35" gives "2,35", typed with a comma as the cashier would.
    auto number = [](const QString &step) { return step.mid(1); };
    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("u")) {
            QTest::keyClick(m_main->Ed_Barkod, Qt::Key_Up);
        } else if (step == QLatin1String("x")) {
            QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F9);
        } else if (step == QLatin1String("restart")) {
            restart();
        } else if (step.startsWith(QLatin1Char('q')) || step.startsWith(QLatin1Char('p'))) {
            // A single handler type serves both the F12 and the F8 dialog, and F2 confirms the
            // typed value.
            DialogAnswerer::onNext<LineValueDialog>([typed = number(step)](LineValueDialog *d) {
                d->numberField()->selectAll();
                QTest::keyClicks(d->numberField(), typed);
                QTest::keyClick(d->numberField(), Qt::Key_F2);
            });
            QTest::keyClick(m_main->Ed_Barkod,
                            step.startsWith(QLatin1Char('q')) ? Qt::Key_F12 : Qt::Key_F8);
        } else if (step.startsWith(QLatin1Char('d'))) {
            // The discount handler is registered from inside the payment screen's handler, so it
            // waits only while that screen is open. F4 opens the discount dialog and F3 leaves
            // payment without paying.
            DialogAnswerer::onNext<TFrm_Satis_Onay>([rate = number(step)](TFrm_Satis_Onay *pay) {
                DialogAnswerer::onNext<TFrm_Indirim>([rate](TFrm_Indirim *d) {
                    QTest::keyClicks(d->ed1, rate);
                    QTest::keyClick(d->ed1, Qt::Key_F2);
                });
                QTest::keyClick(pay->Ed_Alinan, Qt::Key_F4);
                QTest::keyClick(pay->Ed_Alinan, Qt::Key_F3);
            });
            QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F2);
        } else {
            typeScan(step);
        }
        // Lets pending events finish before the comparisons.
        QCoreApplication::processEvents();

        // The same rows as a fresh read of this till's basket, value for value.
        DataSet *basket = m_main->Tbl_TmpSatis;
        // A second dataset on the same transaction and select SQL, with KASA set to this till,
        // fetches every row. The basket must match it in count and in every field.
        DataSet fresh(basket->transaction());
        fresh.setSelectSql(basket->selectSql());
        fresh.setParam(QStringLiteral("KASA"), Kasa_Adi);
        fresh.open();
        fresh.fetchAll();
        QCOMPARE(basket->recordCount(), fresh.recordCount());
        for (int r = 0; r < fresh.recordCount(); ++r)
            for (const QString &f : fresh.fieldNames())
                QCOMPARE(basket->value(r, f), fresh.value(r, f));

        // The totals as the database sums them.
        const QString sums = QStringLiteral("from tmp_satis where kasa = '%1'").arg(Kasa_Adi);
        // Sums cover this till only: gross from tutar, discount from iskonto and the amount to pay
        // from satir_tutar. coalesce gives 0 for an empty basket.
        const double gross = m_fx->shopScalar("select coalesce(sum(tutar), 0) " + sums).toDouble();
        QCOMPARE(m_main->totalGross(), gross);
        QCOMPARE(m_main->totalDiscount(),
                 m_fx->shopScalar("select coalesce(sum(iskonto), 0) " + sums).toDouble());
        QCOMPARE(m_main->totalToPay(),
                 m_fx->shopScalar("select coalesce(sum(satir_tutar), 0) " + sums).toDouble());
        // The total field uses NumberFormat with two decimals plus a space. The footer uses
        // moneyFormat and is compared trimmed.
        QCOMPARE(m_main->Ed_Toplam->text(), NumberFormat::formatNumber(gross, 2) + QLatin1Char(' '));
        QCOMPARE(m_main->Grid->footerText(QStringLiteral("TUTAR")).trimmed(),
                 moneyFormat().format(gross).trimmed());
        QCOMPARE(m_main->Grid->footerText(QStringLiteral("STOK_ADI")),
                 QStringLiteral("Satır : %1").arg(fresh.recordCount()));
        // A d step must leave a real discount, so the discount check is not merely 0 against 0.
        if (step.startsWith(QLatin1Char('d')))
            QVERIFY(m_main->totalDiscount() > 0);
    }
    // Every row ends with lines still in the basket.
    QVERIFY(m_fx->shopScalar("select count(*) from tmp_satis").toInt() > 0);
}

void TestTill::basketPixelsMatchAFullRepaint()
{
    // A scanned line repaints only what it changed, and the grid scrolls once
    // the basket outgrows it: what the screen shows after every scan must be
    // what painting the whole grid again shows.
    m_main->resize(1000, 717);
    // Grabs must come from a window that is actually on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    // Grabs the whole window from the screen and crops the grid's rectangle, mapped into window
    // coordinates, so it sees the pixels shown rather than a fresh rendering.
    const auto shown = [this] {
        QWidget *grid = m_main->Grid;
        const QRect area(grid->mapTo(grid->window(), QPoint(0, 0)), grid->size());
        return grid->screen()->grabWindow(grid->window()->winId()).toImage().copy(area);
    };
    MessageAnswerer answers; // the unknown code's message
    // Rows that do not divide the grid's height leave a part row on screen.
    for (int rowHeight : {31, 37}) {
        // 31 is tried first, then 37. The loop keeps the first height that leaves a remainder, and
        // the QVERIFY below fails if neither does.
        m_main->Grid->view()->verticalHeader()->setDefaultSectionSize(rowHeight);
        if (m_main->Grid->view()->viewport()->height() % rowHeight)
            break;
    }
    QVERIFY(m_main->Grid->view()->viewport()->height()
            % m_main->Grid->view()->verticalHeader()->defaultSectionSize());
    // 40 scans: product 024 when i divides by 3 (0, 3 … 39, 14 lines), 017 otherwise. The unknown
    // codes at 15 and 25 add no line.
    for (int i = 0; i < 40; ++i) {
        // An unknown code's message covers the grid for a moment, twice.
        if (i == 15 || i == 25)
            typeScan(QStringLiteral("8690000000099"));
        typeScan(i % 3 ? QStringLiteral("8690000000017") : QStringLiteral("8690000000024"));
        // Several passes give deferred repaints time to land before the grab.
        for (int k = 0; k < 5; ++k)
            QCoreApplication::processEvents();
        const QImage before = shown();
        // repaint paints the whole grid at once, so any difference from the earlier grab means
        // stale pixels.
        m_main->Grid->repaint();
        const QImage after = shown();
        QVERIFY(!before.isNull());
        if (before != after) {
            // Both images are saved to the temporary folder before the failure.
            before.save(QDir::temp().filePath(QStringLiteral("basket-shown.png")));
            after.save(QDir::temp().filePath(QStringLiteral("basket-full.png")));
            QFAIL(qPrintable(QStringLiteral("scan %1 left stale pixels").arg(i + 1)));
        }
    }
    // The two unknown codes added no rows, leaving exactly 40.
    QCOMPARE(m_main->Tbl_TmpSatis->rowCount(), 40);
}

QTEST_MAIN(TestTill)
#include "tst_till.moc"
