#pragma once

#include <QDialog>
#include <QObject>
#include <QVariant>

class LookupEdit;
class NumberEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// Tells the product lists that the stock card committed a product.
class StokKartEvents : public QObject
{
    Q_OBJECT
public:
    static StokKartEvents *instance();

signals:
    void saved();
};

// The stock card "Ürün Kartı": one product of STOK entered, copied, changed
// or only looked at, through the data module's Tbl_Stok_Kart in Tr_Edit1.
// The opener prepares the dataset (prepareNew / prepareCopy / prepareEdit /
// prepareView) and shows the card modally; the card is left only through
// "Kaydet" (duplicate-barcode check, commit) or "İptal" (rollback).
class TFrm_Stok_Kart : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Stok_Kart(QWidget *parent = nullptr);
    ~TFrm_Stok_Kart() override;

    // Opening protocol on Tbl_Stok_Kart, run by the opener before showing.
    // New: a blank product row with its new ID, posted in Tr_Edit1.
    static void prepareNew();
    // Copy: a new row with every column of product id except ID, posted and
    // in editing again.
    static void prepareCopy(const QVariant &id);
    // Edit: the product alone. View: the same, read only (Stok_Kart_Modu 2).
    static void prepareEdit(const QVariant &id);
    static void prepareView(const QVariant &id);
    // Creates the card, shows it modally and frees it; the dialog's result.
    static int showCard(QWidget *parent);

    QLineEdit *edBarkod() const { return m_barkod; }
    QLineEdit *edStokAdi() const { return m_stokAdi; }
    LookupEdit *edKategori() const { return m_kategori; }
    LookupEdit *edBirim() const { return m_birim; }
    NumberEdit *edAlisFiyat() const { return m_alis; }
    NumberEdit *edSatisFiyat() const { return m_satis; }
    NumberEdit *edMinimum() const { return m_minimum; }
    NumberEdit *edMaksimum() const { return m_maksimum; }
    QPushButton *btnOtomatikBarkod() const { return m_autoBarcode; }
    QToolButton *btnKategori() const { return m_kategoriButton; }
    QToolButton *btnBirim() const { return m_birimButton; }
    QPushButton *btnYeni() const { return m_yeni; }
    QPushButton *btnKaydet() const { return m_kaydet; }
    QPushButton *btnIptal() const { return m_iptal; }

public slots:
    // "Kaydet": false when the barcode check refused it (the card stays open).
    bool kaydet();
    void iptal();
    void yeni();
    void otomatikBarkod();
    void kategoriDuzenle();
    void birimDuzenle();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    bool barcodeIsDuplicate();
    void finish();

    QTabWidget *m_pages;
    QLineEdit *m_barkod;
    QLineEdit *m_stokAdi;
    LookupEdit *m_kategori;
    LookupEdit *m_birim;
    NumberEdit *m_alis;
    NumberEdit *m_satis;
    NumberEdit *m_minimum;
    NumberEdit *m_maksimum;
    QPushButton *m_autoBarcode;
    QToolButton *m_kategoriButton;
    QToolButton *m_birimButton;
    QPushButton *m_yeni;
    QPushButton *m_kaydet;
    QPushButton *m_iptal;
    bool m_leaving = false;
    bool m_finished = false;
};

extern TFrm_Stok_Kart *Frm_Stok_Kart;
