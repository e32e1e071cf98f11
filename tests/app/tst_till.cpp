// The sales screen driven as a cashier would: scanning, the quantity field,
// return mode, button states, cancelling, rights, keys and the two ways of
// closing, over a real shop database.
#include "datagrid.h"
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
#include "tanimlirapor.h"
#include "appfixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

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

private:
    void scan(const QString &code);
    QVariant lineValue(int row, const QString &field);

    std::unique_ptr<AppFixture> m_fx;
    TFrm_Ana_Form *m_main = nullptr;
};

void TestTill::init()
{
    m_fx = std::make_unique<AppFixture>();
    m_main = m_fx->login();
    QVERIFY(m_main);
}

void TestTill::cleanup()
{
    delete m_main;
    m_main = nullptr;
    m_fx.reset();
}

void TestTill::scan(const QString &code)
{
    m_main->Ed_Barkod->setFocus();
    m_main->Ed_Barkod->setText(code);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_Return);
}

QVariant TestTill::lineValue(int row, const QString &field)
{
    return m_main->Tbl_TmpSatis->value(row, field);
}

void TestTill::startsWithReceiptNumberAndClock()
{
    QCOMPARE(m_main->lb_fisno->text(), QStringLiteral("000001"));
    QCOMPARE(Aktif_Fis_No, QStringLiteral("000001"));
    QCOMPARE(m_main->lb_tarih->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    QVERIFY(m_main->lb_saat->text().contains(QLatin1Char(':')));
    QCOMPARE(Satis_Yonu, 2);
    QVERIFY(!m_main->Tbl_TmpSatis->isOpen());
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
    QTest::newRow("plain") << "8690000000017" << 1 << 1.0 << 5.0 << "8690000000017" << "";
    QTest::newRow("weight") << "2712345012344" << 3 << 1.234 << 10.0 << "12345" << "";
    QTest::newRow("price") << "2200123004509" << 4 << 1.0 << 4.5 << "00123" << "";
    QTest::newRow("short special, though a product has it")
        << "271234501234" << 0 << 0.0 << 0.0 << ""
        << "Barkod bilgisi özel barkod tanımına uygun değil.";
    QTest::newRow("special, unknown product") << "2799999012344" << 0 << 0.0 << 0.0 << ""
                                               << "Ürün Bulunamadı !";
    QTest::newRow("plain, unknown") << "8690000000099" << 0 << 0.0 << 0.0 << "" << "Ürün Bulunamadı !";
    QTest::newRow("all decimals reads as zero and one") << "28123450451" << 3 << 0.045 << 10.0
                                                        << "12345" << "";
    QTest::newRow("letters first") << "AB123" << 0 << 0.0 << 0.0 << "" << "'AB' geçerli bir tam sayı değil.";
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
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F6);
    QVERIFY(m_main->Ed_Miktar->hasFocus());
    m_main->Ed_Miktar->setValue(3);
    scan(QStringLiteral("8690000000099")); // refused: the quantity stays
    QCOMPARE(m_main->Ed_Miktar->value(), 3.0);
    scan(QStringLiteral("8690000000017"));
    QCOMPARE(lineValue(0, QStringLiteral("MIKTAR")).toDouble(), 3.0);
    QCOMPARE(m_main->Ed_Miktar->value(), 1.0);
    // A price barcode takes its quantity from the field too.
    m_main->Ed_Miktar->setValue(2);
    scan(QStringLiteral("2200123004509"));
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
    scan(QStringLiteral("8690000000017"));
    QCOMPARE(m_main->Tbl_TmpSatis->recordCount(), 2);
    QCOMPARE(lineValue(1, QStringLiteral("MIKTAR")).toDouble(), 1.0);
}

void TestTill::emptyEnterDoesNothing()
{
    MessageAnswerer answers;
    scan(QString());
    QCOMPARE(answers.count(), 0);
    QVERIFY(!m_main->Tbl_TmpSatis->isOpen());
}

void TestTill::totalsAndButtonStates()
{
    m_main->Ed_Miktar->setValue(2);
    scan(QStringLiteral("8690000000017")); // 2 x 5
    scan(QStringLiteral("8690000000024")); // 1 x 3
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("13,00 "));
    QCOMPARE(m_main->Grid->footerText(QStringLiteral("STOK_ADI")), QStringLiteral("Satır : 2"));
    QCOMPARE(m_main->Grid->footerText(QStringLiteral("TUTAR")).trimmed(), QStringLiteral("13,00"));
    QCOMPARE(m_main->totalGross(), 13.0);
    for (KeyButton *b : {m_main->btnMiktar, m_main->btnFiyat, m_main->btnUrunIptal,
                         m_main->btnSatisiBitir, m_main->btnSatisIptal})
        QVERIFY(b->isEnabled());
    QVERIFY(!m_main->btnUrunIade->isEnabled());
    // F7 with lines in the basket does nothing.
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F7);
    QVERIFY(m_main->lb_iade->isHidden());

    MessageAnswerer answers;
    m_main->Tbl_TmpSatis->setCurrentRow(0);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F9);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F9);
    QCOMPARE(answers.count(), 2);
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("0,00 "));
    for (KeyButton *b : {m_main->btnMiktar, m_main->btnFiyat, m_main->btnUrunIptal,
                         m_main->btnSatisiBitir, m_main->btnSatisIptal})
        QVERIFY(!b->isEnabled());
    QVERIFY(m_main->btnUrunIade->isEnabled());
}

void TestTill::cancelLineAsksFirst()
{
    scan(QStringLiteral("8690000000017"));
    scan(QStringLiteral("8690000000024"));
    MessageAnswerer answers;
    answers.queueNo();
    m_main->Tbl_TmpSatis->setCurrentRow(1);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F9);
    QCOMPARE(answers.last().text, QStringLiteral("Seçili Ürünü İptal Etmek İstiyor musunuz ?"));
    QCOMPARE(answers.last().caption, QStringLiteral("Uyarı"));
    QCOMPARE(m_main->Tbl_TmpSatis->recordCount(), 2);
    answers.queueYes();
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
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F3);
    QCOMPARE(answers.last().text, QStringLiteral("Satışı İptal Etmek İstiyor musunuz ?"));
    QCOMPARE(m_main->Tbl_TmpSatis->recordCount(), 1);
    m_main->btnSatisIptal->click();
    QCOMPARE(m_main->Tbl_TmpSatis->recordCount(), 0);
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis")).toInt(), 0);
    QCOMPARE(m_main->lb_fisno->text(), QStringLiteral("000001"));
    scan(QStringLiteral("8690000000024"));
    QCOMPARE(lineValue(0, QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("000001"));
}

void TestTill::returnMode()
{
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F7);
    QVERIFY(!m_main->lb_iade->isHidden());
    QCOMPARE(m_main->btnUrunIade->caption(), QStringLiteral("ÜRÜN SATIŞ"));
    QCOMPARE(Satis_Yonu, 1);
    scan(QStringLiteral("8690000000017"));
    scan(QStringLiteral("2712345012344"));
    QCOMPARE(lineValue(0, QStringLiteral("GIRIS_CIKIS")).toInt(), 1);
    QCOMPARE(lineValue(1, QStringLiteral("GIRIS_CIKIS")).toInt(), 1);
    QVERIFY(lineValue(0, QStringLiteral("MIKTAR")).toDouble() > 0);
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("17,34 "));
    // Cancelling the sale keeps return mode on.
    MessageAnswerer answers;
    m_main->cancelSale();
    QCOMPARE(Satis_Yonu, 1);
    m_main->btnUrunIade->click();
    QVERIFY(m_main->lb_iade->isHidden());
    QCOMPARE(m_main->btnUrunIade->caption(), QStringLiteral("ÜRÜN İADE"));
    QCOMPARE(Satis_Yonu, 2);
}

void TestTill::rightsCheck()
{
    delete m_main;
    m_main = m_fx->login(QStringLiteral("KASIYER"), QStringLiteral("1111"));
    QVERIFY(m_main);
    scan(QStringLiteral("8690000000017"));
    MessageAnswerer answers;
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F8);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Yetkiniz Yok !")});
    QCOMPARE(answers.last().caption, QStringLiteral("Uyarı"));
    for (const char *cmd : {"Ürün Tanımları", "Kullanıcı Tanımları", "Şirketim", "Ayarlar",
                            "Gün Sonu Özet Rapor", "Hızlı Fiyat Değişiklik"}) {
        answers.clear();
        m_main->runCommand(QString::fromUtf8(cmd));
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Yetkiniz Yok !")});
    }
    // The quantity dialog is every cashier's.
    answers.clear();
    bool opened = false;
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
    m_main->Tbl_TmpSatis->setCurrentRow(1);
    DialogAnswerer::onNext<TFrm_MiktarGiris>([](TFrm_MiktarGiris *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Miktar Giriş"));
        QVERIFY(d->numberField()->hasFocus());
        d->numberField()->selectAll();
        QTest::keyClicks(d->numberField(), QStringLiteral("4"));
        QTest::keyClick(d->numberField(), Qt::Key_Return);
    });
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F12);
    QCOMPARE(lineValue(1, QStringLiteral("MIKTAR")).toDouble(), 4.0);
    QCOMPARE(lineValue(1, QStringLiteral("TUTAR")).toDouble(), 12.0);
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("29,34 "));
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select miktar from tmp_satis where stok_id = 2")).toDouble(), 4.0);

    // A typed price dropped with F3 leaves the line as it was.
    DialogAnswerer::onNext<TFrm_FiyatGiris>([](TFrm_FiyatGiris *d) {
        QTest::keyClicks(d->numberField(), QStringLiteral("99"));
        QTest::keyClick(d->numberField(), Qt::Key_F3);
    });
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F8);
    QCOMPARE(lineValue(1, QStringLiteral("FIYAT")).toDouble(), 3.0);
    QCOMPARE(m_main->Tbl_TmpSatis->state(), DataSet::Browse);

    // Confirming untouched posts the line unchanged; a new price then sticks.
    DialogAnswerer::onNext<TFrm_FiyatGiris>([](TFrm_FiyatGiris *d) { d->confirm(); });
    m_main->btnFiyat->click();
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("29,34 "));
    DialogAnswerer::onNext<TFrm_FiyatGiris>([](TFrm_FiyatGiris *d) {
        d->numberField()->selectAll();
        QTest::keyClicks(d->numberField(), QStringLiteral("2,5"));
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
    m_main->exitProgram();
    QVERIFY(m_main->isVisible());
    QCOMPARE(answers.last().text, QStringLiteral("Programdan çıkmak istiyor musunuz?"));
    QCOMPARE(answers.last().caption, QStringLiteral("Bilgi"));
    answers.queueYes();
    m_main->exitProgram();
    QVERIFY(!m_main->isVisible());
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis")).toInt(), 1);
    QCOMPARE(Satis_Yonu, 0);

    delete m_main;
    m_main = m_fx->login();
    QVERIFY(m_main);
    scan(QStringLiteral("8690000000024"));
    m_main->close();
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis")).toInt(), 0);
}

void TestTill::leftoverLinesShowInTotalAtStart()
{
    scan(QStringLiteral("8690000000017"));
    m_main->Ed_Miktar->setValue(2);
    scan(QStringLiteral("8690000000024"));
    MessageAnswerer answers;
    m_main->exitProgram();
    delete m_main;
    m_main = m_fx->login();
    QVERIFY(m_main);
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("11,00 "));
    QVERIFY(!m_main->Tbl_TmpSatis->isOpen());
    scan(QStringLiteral("8690000000017"));
    QCOMPARE(m_main->Tbl_TmpSatis->recordCount(), 3);
    QCOMPARE(m_main->Ed_Toplam->text(), QStringLiteral("16,00 "));
}

void TestTill::commandMap()
{
    // Screens that exist are enabled; the others wait for their turn.
    for (const char *cmd : {"Özel Barkod Tanımları", "Günlük Kur Girişi", "Çıktı Tasarla",
                            "Ürün Tanımları", "Ürün Hareketler", "Ürün Mevcut Listesi"})
        QVERIFY2(m_main->menuAction(QString::fromUtf8(cmd))->isEnabled(), cmd);
    QVERIFY(!m_main->menuAction(QStringLiteral("Barkod Yazdır"))->isEnabled());

    // F2 opens the payment screen even with an empty basket.
    QVERIFY(!m_main->btnSatisiBitir->isEnabled());
    bool paid = false;
    DialogAnswerer::onNext<TFrm_Satis_Onay>([&](TFrm_Satis_Onay *d) {
        paid = true;
        d->reject();
    });
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F2);
    QVERIFY(paid);
    QCOMPARE(m_main->focusWidget(), static_cast<QWidget *>(m_main->Ed_Barkod));

    // The template browser starts in report mode and resets the mode on closing.
    int modeSeen = -1;
    DialogAnswerer::onNext<TFRMTANIMLIRAPOR>([&](TFRMTANIMLIRAPOR *d) {
        modeSeen = Tasarim_Modu;
        d->close();
    });
    m_main->menuAction(QStringLiteral("Çıktı Tasarla"))->trigger();
    QCOMPARE(modeSeen, 2);
    QCOMPARE(Tasarim_Modu, 0);
}

QTEST_MAIN(TestTill)
#include "tst_till.moc"
