#pragma once

#include "productscreen.h"

class DataGrid;
class QPushButton;

// "Ürün Hızlı Güncelleme": the product filter over a grid in which names,
// barcodes, categories and prices are corrected cell by cell, each accepted
// cell stored and committed at once.
class TFrm_Coklu_Gunceleme : public ProductScreen
{
    Q_OBJECT
public:
    explicit TFrm_Coklu_Gunceleme(QWidget *parent = nullptr);
    ~TFrm_Coklu_Gunceleme() override;

    QPushButton *btnExceleAktar;
    QPushButton *btnKapat;
    DataGrid *Grid;

public slots:
    void sorgula() override;
    void exceleAktar();

private:
    // The category column offers the categories as they are now.
    void applyColumns();
};

extern TFrm_Coklu_Gunceleme *Frm_Coklu_Gunceleme;
