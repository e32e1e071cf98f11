/*
 * Fills the main window's command map: each caption is bound to a lambda that gets the main window
 * when the command runs and opens one screen. Most lambdas first check a global instance pointer
 * and do nothing while that screen is already open. Modeless screens are heap-allocated with
 * WA_DeleteOnClose and shown; modal ones either run exec on a stack object or go through a static
 * execute. Several commands set a global mode variable just before opening. The payment screen
 * reaches the main window only through the MainSaleWindow adapter, and createReportModule builds
 * the report data module with its label binder.
 */
#include "screens.h"

#include "Kur.h"
#include "barkod_yazdir.h"
#include "coklu_gunceleme.h"
#include "fiyat_guncelle.h"
#include "datamodul.h"
#include "envanter.h"
#include "datamodul_rapor.h"
#include "reportengine.h"
#include "reportglobals.h"
#include "tanimlirapor.h"
#include "dataset.h"
#include "globals.h"
#include "mainform.h"
#include "fiyat_gor.h"
#include "ozel_barkod.h"
#include "shareket_liste.h"
#include "stok_liste.h"
#include "stokexcel.h"
#include "stok_sec.h"
#include "satis_onay.h"
#include "salewindow.h"
#include "cashdrawer.h"
#include "counter.h"
#include "hizli_para.h"
#include "gunsonu.h"
#include "nolvar_rapor1.h"
#include "rtarih.h"
#include "firma_tanimlari.h"
#include "kullanici.h"
#include "tanimlar.h"
#include "yedekle.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The main window as the payment, discount and rate screens see it.
class MainSaleWindow : public SaleWindow
{
public:
    // Holds a non-owning pointer to the main window; it is only created on the stack for the
    // length of one payment dialog, so it never outlives the window.
    explicit MainSaleWindow(TFrm_Ana_Form *main) : m_main(main) {}

    QWidget *widget() override { return m_main; }
    DataSet *basket() override
    {
        // Opening first means the payment screen always gets an open dataset, even when no line
        // was added since the program started.
        m_main->openBasket();
        return m_main->Tbl_TmpSatis;
    }
    void Toplam() override { m_main->Toplam(); }
    double totalGross() const override { return m_main->totalGross(); }
    double totalDiscount() const override { return m_main->totalDiscount(); }
    double totalToPay() const override { return m_main->totalToPay(); }
    void showReceiptNumber(const QString &number) override { m_main->lb_fisno->setText(number); }
    void basketBooked() override { m_main->basketBooked(); }
    void focusBarcode() override { m_main->Ed_Barkod->setFocus(); }
    bool hasRights() override { return TFrm_Ana_Form::hasRights(); }

private:
    TFrm_Ana_Form *m_main;
};

} // namespace

void registerScreens()
{
    TFrm_Ana_Form::registerScreen(QStringLiteral("Çıktı Tasarla"), [](TFrm_Ana_Form *main) {
        // A non-null FRMTANIMLIRAPOR means the designer is already open, and the command then does
        // nothing.
        if (FRMTANIMLIRAPOR)
            return;
        Tasarim_Modu = 2;
        TFRMTANIMLIRAPOR::execute(main);
    });
    // Product picker: every pick becomes a basket line of the main window.
    TFrm_Ana_Form::registerScreen(QStringLiteral("ÜRÜN SEÇ"), [](TFrm_Ana_Form *main) {
        if (Frm_Stok_Sec)
            return;
        // Each pick goes through addBasketLine. The grid is fully refreshed only when the line was
        // accepted; a refused line has already shown its message and changed nothing.
        auto *picker = new TFrm_Stok_Sec(main, [main](const PickedProduct &p) {
            if (main->addBasketLine(p.id, p.barcode, p.quantity, p.price))
                main->Tbl_TmpSatis->fullRefresh();
        });
        // Combined with exec, the picker deletes itself when it closes, so nothing here frees it.
        picker->setAttribute(Qt::WA_DeleteOnClose);
        Stok_Sec_Modu = 5;
        picker->exec();
    });
    TFrm_Ana_Form::registerScreen(QStringLiteral("FİYAT GÖR"), [](TFrm_Ana_Form *main) {
        // This command has no instance guard: each run opens a fresh dialog.
        auto *check = new TFrm_Barkod_Okut(main);
        check->setAttribute(Qt::WA_DeleteOnClose);
        check->exec();
    });
    auto openSpecialBarcodes = [](TFrm_Ana_Form *main) {
        auto *list = new TFrm_Ozel_Barkod(main);
        list->setAttribute(Qt::WA_DeleteOnClose);
        list->exec();
    };
    TFrm_Ana_Form::registerScreen(QStringLiteral("Özel Barkod Tanımları"), openSpecialBarcodes);
    TFrm_Ana_Form::registerScreen(QStringLiteral("SATIŞI BİTİR"), [](TFrm_Ana_Form *main) {
        if (Frm_Satis_Onay)
            return;
        // The adapter is declared before the dialog, so it is destroyed after it; both end when
        // exec returns.
        MainSaleWindow sale(main);
        TFrm_Satis_Onay payment(&sale, main);
        payment.exec();
    });
    TFrm_Ana_Form::registerScreen(QStringLiteral("Günlük Kur Girişi"), [](TFrm_Ana_Form *main) {
        // Kur_Cagiran is set before the rate screen opens.
        Kur_Cagiran = 1;
        TFrm_Kur::open(main);
    });
    // The stock back office: modeless, one instance each.
    TFrm_Stok_Liste::importOpener = &TFrm_Stok_Excel::open;
    TFrm_Ana_Form::registerScreen(QStringLiteral("Ürün Tanımları"), [](TFrm_Ana_Form *main) {
        if (Frm_Stok_Liste)
            return;
        auto *list = new TFrm_Stok_Liste(main);
        list->setAttribute(Qt::WA_DeleteOnClose);
        list->show();
    });
    TFrm_Ana_Form::registerScreen(QStringLiteral("Ürün Hareketler"), [](TFrm_Ana_Form *main) {
        if (Frm_Stok_Hareket)
            return;
        auto *list = new TFrm_Stok_Hareket(main);
        list->setAttribute(Qt::WA_DeleteOnClose);
        list->show();
    });
    TFrm_Ana_Form::registerScreen(QStringLiteral("Ürün Mevcut Listesi"), [](TFrm_Ana_Form *main) {
        if (Frm_Envanter)
            return;
        auto *list = new TFrm_Envanter(main);
        list->setAttribute(Qt::WA_DeleteOnClose);
        list->show();
    });
    // The counter: the drawer's key, the quick-cash keys, and the pieces that
    // follow every main window (drawer after a sale, customer display).
    TFrm_Ana_Form::registerScreen(QStringLiteral("Çekmece Aç"),
                                  [](TFrm_Ana_Form *) { CashDrawer::openByCommand(); });
    TFrm_Ana_Form::registerScreen(QStringLiteral("Hızlı Para Tuşları"), [](TFrm_Ana_Form *main) {
        TFrm_Hizli_Para dialog(main);
        dialog.exec();
    });
    // The counter is registered as an extension rather than a command, so it joins main windows by
    // name instead of appearing in the menus.
    TFrm_Ana_Form::registerExtension(QStringLiteral("counter"), &attachCounter);
    // Bulk maintenance and labels: modeless, one instance each.
    TFrm_Ana_Form::registerScreen(QStringLiteral("Hızlı Fiyat Değişiklik"),
                                  [](TFrm_Ana_Form *main) {
        if (Frm_Fiyat_Guncelle)
            return;
        auto *screen = new TFrm_Fiyat_Guncelle(main);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
    });
    TFrm_Ana_Form::registerScreen(QStringLiteral("Ürün Hızlı Güncelleme"),
                                  [](TFrm_Ana_Form *main) {
        if (Frm_Coklu_Gunceleme)
            return;
        auto *screen = new TFrm_Coklu_Gunceleme(main);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
    });
    TFrm_Ana_Form::registerScreen(QStringLiteral("Barkod Yazdır"), [](TFrm_Ana_Form *main) {
        if (Frm_Barkod_Yazdir)
            return;
        auto *screen = new TFrm_Barkod_Yazdir(main);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
    });
    // The reports: modal, one instance each.
    TFrm_Ana_Form::registerScreen(QStringLiteral("Günlük Satış Raporu Detaylı"),
                                  [](TFrm_Ana_Form *main) {
        if (Frm_Nolvar_Rapor1)
            return;
        // Detay_Rapor_Secim is set only when no report screen is open, just before it opens.
        Detay_Rapor_Secim = 2;
        TFrm_Nolvar_Rapor1::execute(main);
    });
    TFrm_Ana_Form::registerScreen(QStringLiteral("Gün Sonu Özet Rapor"), [](TFrm_Ana_Form *main) {
        if (Frm_GunSonu)
            return;
        TFrm_GunSonu::execute(main);
    });
    // A factory that captures choice by value: "Günlük Satış Raporu" gets 1 and "Satış Raporu
    // (Kategori)" gets 2, and Rapor_Secim takes that value only if no date screen is open.
    auto openDateRange = [](int choice) {
        return [choice](TFrm_Ana_Form *main) {
            if (Frm_Tarih)
                return;
            Rapor_Secim = choice;
            TFrm_Tarih::execute(main);
        };
    };
    TFrm_Ana_Form::registerScreen(QStringLiteral("Günlük Satış Raporu"), openDateRange(1));
    TFrm_Ana_Form::registerScreen(QStringLiteral("Satış Raporu (Kategori)"), openDateRange(2));
    // Administration: modal screens, each created on opening.
    TFrm_Ana_Form::registerScreen(QStringLiteral("Kullanıcı Tanımları"), [](TFrm_Ana_Form *main) {
        // These administration screens live on the stack for one exec; being modal, they need no
        // instance guard.
        TFrm_Kullanici users(main);
        users.exec();
    });
    TFrm_Ana_Form::registerScreen(QStringLiteral("Şirketim"), [](TFrm_Ana_Form *main) {
        TFrm_Firma_Tanimlari companies(main);
        companies.exec();
    });
    TFrm_Ana_Form::registerScreen(QStringLiteral("Ayarlar"), [](TFrm_Ana_Form *main) {
        TFrm_Tanimlar settings(main);
        settings.exec();
    });
    TFrm_Ana_Form::registerScreen(QStringLiteral("Yedekle"), [](TFrm_Ana_Form *main) {
        TFrm_Yedekle backup(main);
        backup.exec();
    });
    TFrm_Ana_Form::registerScreen(QStringLiteral("Geri Yükle"), [](TFrm_Ana_Form *main) {
        TFrm_Geri_Yukle restore(main);
        restore.exec();
    });
}

void createReportModule(QObject *owner)
{
    auto *module = new TFrm_DataModule_Rapor(owner);
    // Label templates read the label print list as stored right now, and the
    // program settings.
    module->labelBinder = [](ReportEngine &engine) {
        // A label list that is already open is fully refreshed, so labels queued since it was
        // opened are printed; a closed one is simply opened.
        DataSet *labels = Frm_DataModule->Tbl_Barkod;
        if (labels->isOpen())
            labels->fullRefresh();
        else
            labels->open();
        // The settings table is opened only when it is closed, and it is never refreshed here.
        if (!Frm_DataModule->Tbl_Tanimlar->isOpen())
            Frm_DataModule->Tbl_Tanimlar->open();
        // The templates refer to the two datasets by these names.
        engine.bind(QStringLiteral("Fr_FU"), labels);
        engine.bind(QStringLiteral("Fr_FT"), Frm_DataModule->Tbl_Tanimlar);
    };
}
