#pragma once

#include "productscreen.h"

#include <functional>

class DataGrid;
class ProductCommands;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class ReportEngine;

// "Barkod Yazdır": the stock list's product page with the product filter,
// from which products are added to the label print list, and the print list
// itself, where copies and the three free fields are typed and labels are
// printed through one of the 37 label templates.
class TFrm_Barkod_Yazdir : public ProductScreen
{
    Q_OBJECT
public:
    explicit TFrm_Barkod_Yazdir(QWidget *parent = nullptr);
    ~TFrm_Barkod_Yazdir() override;

    // The report object labels are printed through; the report data module's
    // by default.
    static std::function<ReportEngine *()> engine;

    QTabWidget *Sayfalar;
    QPushButton *btnKapat;
    // Page "Ürün Listesi"
    QToolButton *btnSeciliAktar;
    QToolButton *btnTumunuAktar;
    QPushButton *btnYeni;
    QPushButton *btnKopyala;
    QPushButton *btnDuzenle;
    QPushButton *btnIncele;
    QPushButton *btnSil;
    QPushButton *btnExceldenAktar;
    QPushButton *btnExceleAktar;
    DataGrid *Grid;
    // Page "Barkod Yazdır"
    QPushButton *btnFiltreIptal;
    QPushButton *btnSiralamaIptal;
    QPushButton *btnListeExceleAktar;
    QPushButton *btnSeciliSil;
    QPushButton *btnTumunuSil;
    QPushButton *btnKayitAra;
    QToolButton *btnYazdir;
    QMenu *mnSablon;
    QPushButton *btnTasarla;
    DataGrid *GridBarkod;

public slots:
    void seciliAktar();
    void tumunuAktar();
    void yeni();
    void kopyala();
    void duzenle();
    void incele();
    void sil();
    void exceleAktar();
    void exceldenAktar();
    void seciliSil();
    void tumunuSil();
    void kayitAra();
    void filtreIptal();
    void siralamaIptal();
    void listeExceleAktar();
    // Prints the print list through label template number n (1 to 37).
    void yazdir(int n);
    void tasarla();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildProductPage();
    QWidget *buildPrintPage();
    void sortByEntry();

    ProductCommands *m_commands;
    bool m_sortedByEntry = true;
};

extern TFrm_Barkod_Yazdir *Frm_Barkod_Yazdir;
