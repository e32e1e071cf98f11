#pragma once

#include "filterquery.h"
#include "listwindow.h"

#include <QVariant>
#include <functional>

class DataGrid;
class DataSet;
class LookupEdit;
class OptionGroup;
class ParamRecord;
class ProductCommands;
class QLineEdit;
class QPushButton;
class QToolButton;

// The stock list "Ürünler": the product filter over a read-only grid, with
// the commands that add, copy, change, view and delete products through the
// stock card, receive and issue goods through the movement dialog, and move
// the grid to and from spreadsheets.
class TFrm_Stok_Liste : public ListWindow
{
    Q_OBJECT
public:
    explicit TFrm_Stok_Liste(QWidget *parent = nullptr);
    ~TFrm_Stok_Liste() override;

    // Opens the spreadsheet import; set by the program's start. Without it
    // "<< Excel'den Aktar" is disabled.
    static std::function<void(QWidget *)> importOpener;

    ParamRecord *Tbl_Sorgu;
    DataSet *Tbl_Kategori;
    DataSet *Tbl_Stok_Liste;
    QLineEdit *edBarkod;
    QLineEdit *edStokAdi;
    LookupEdit *edKategori;
    OptionGroup *rgSirala;
    QToolButton *btnSorgula;
    QPushButton *btnKapat;
    QPushButton *btnYeni;
    QPushButton *btnKopyala;
    QPushButton *btnDuzenle;
    QPushButton *btnIncele;
    QPushButton *btnSil;
    QPushButton *btnExceldenAktar;
    QPushButton *btnExceleAktar;
    QToolButton *btnStokGiris;
    QToolButton *btnStokCikis;
    DataGrid *Grid;

    BuiltStatement lastStatement() const { return m_last; }
    // Re-runs the list's current statement (the initial one before any query).
    void reload();

public slots:
    void sorgula();
    void yeni();
    void kopyala();
    void duzenle();
    void incele();
    void sil();
    void stokGiris();
    void stokCikis();
    void exceleAktar();
    void exceldenAktar();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildFilterPanel();
    QWidget *buildCommandBar();
    void movement(int direction);

    ProductCommands *m_commands;
    BuiltStatement m_last;
    bool m_closed = false;
};

extern TFrm_Stok_Liste *Frm_Stok_Liste;
