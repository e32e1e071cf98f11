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
    // The selected product's ID; null when the list is not open or empty.
    QVariant selectedId() const;
    // The selected product's key; on an empty list the message is shown.
    QVariant selectedIdOrTell(const QString &message) const;
    bool listOpen() const;
    // Shows the stock card prepared by prepare; reloads the list unless the
    // card already had it reloaded by saving.
    void runCard(const std::function<void()> &prepare, bool reloadAfter);
    void movement(int direction);

    BuiltStatement m_last;
    bool m_closed = false;
};

extern TFrm_Stok_Liste *Frm_Stok_Liste;
