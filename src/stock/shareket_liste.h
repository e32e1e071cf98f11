#pragma once

#include "filterquery.h"
#include "listwindow.h"

#include <QVariant>

class DataGrid;
class DataSet;
class DateEdit;
class LookupEdit;
class ParamRecord;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// The movement list "Ürün Hareket Listesi": stock receipts and issues, manual
// and from the till, filtered by the shared filter design, in a grid whose
// left and right bands stay fixed. Movements are changed, copied and viewed
// through the movement dialog and deleted here.
class TFrm_Stok_Hareket : public ListWindow
{
    Q_OBJECT
public:
    explicit TFrm_Stok_Hareket(QWidget *parent = nullptr);
    ~TFrm_Stok_Hareket() override;

    ParamRecord *Tbl_Sorgu;
    DataSet *Tbl_Kullanicilar;
    DataSet *Tbl_Kategori;
    DataSet *Tbl_Stok_Liste;
    QComboBox *edGirisCikis;
    QComboBox *edIslemYeri;
    QLineEdit *edEvrakNo;
    LookupEdit *edKullanici;
    DateEdit *edFTarih;
    DateEdit *edETarih;
    QLineEdit *edUrunKodu;
    QLineEdit *edUrunAdi;
    LookupEdit *edKategori;
    QToolButton *btnSorgula;
    QPushButton *btnKapat;
    QPushButton *btnDuzenle;
    QPushButton *btnKopyala;
    QPushButton *btnIncele;
    QPushButton *btnSil;
    QPushButton *btnExceleAktar;
    DataGrid *Grid;

    BuiltStatement lastStatement() const { return m_last; }
    // The list filtered to a product's barcode and name, queried at once
    // (the inventory's jump to a product's movements).
    void showProduct(const QString &barcode, const QString &name);
    void reload();

public slots:
    void sorgula();
    void duzenle();
    void kopyala();
    void incele();
    void sil();
    void exceleAktar();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildFilterPanel();
    QWidget *buildCommandBar();
    QVariant selectedId() const;

    BuiltStatement m_last;
    bool m_closed = false;
};

extern TFrm_Stok_Hareket *Frm_Stok_Hareket;
