#pragma once

#include "query.h"

#include <QDialog>

class NumberEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The price check "Fiyat Gör": the cashier scans or types a barcode and sees
// the first product whose barcode contains it, with its unit and sale price.
// It changes nothing.
class TFrm_Barkod_Okut : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Barkod_Okut(QWidget *parent = nullptr);
    ~TFrm_Barkod_Okut() override;

    QLineEdit *ed_barkod;
    QLabel *Label2;
    NumberEdit *cxCurrencyEdit1;
    QPushButton *btnKapat;
    // The look-up, run once per scanned barcode and closed again.
    Query Tbl_Stok_Liste;

public slots:
    void fiyatBul();

protected:
    void showEvent(QShowEvent *event) override;
};

extern TFrm_Barkod_Okut *Frm_Barkod_Okut;
