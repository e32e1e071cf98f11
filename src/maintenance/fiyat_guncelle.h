#pragma once

#include "productscreen.h"

class DataGrid;
class NumberEdit;
class NumberFormat;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

// "Hızlı Fiyat Değişiklik": the product filter over a grid whose prices are
// corrected one by one, and one rule that changes the sale or purchase price
// of every product of the last query in one run.
class TFrm_Fiyat_Guncelle : public ProductScreen
{
    Q_OBJECT
public:
    explicit TFrm_Fiyat_Guncelle(QWidget *parent = nullptr);
    ~TFrm_Fiyat_Guncelle() override;

    QLabel *lbDurum;     // the status line under the filter
    QComboBox *cbFiyat;  // price kind: 1 sale, 2 purchase
    QComboBox *cbIslem;  // operation
    NumberEdit *edDeger; // value, four decimals
    QPushButton *btnFiyatDegistir;
    QLabel *lbIpucu;     // the chosen operation's formula
    QProgressBar *pbIlerleme;
    QPushButton *btnExceleAktar;
    QPushButton *btnKapat;
    DataGrid *Grid;

    int priceKind() const;
    int operation() const;

public slots:
    void fiyatDegistir();
    void exceleAktar();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildPriceGroup();
    void setStatus(const QString &text);

    NumberFormat *m_valueFormat;
};

extern TFrm_Fiyat_Guncelle *Frm_Fiyat_Guncelle;
