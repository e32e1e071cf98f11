#pragma once

#include "filterquery.h"
#include "listwindow.h"

class DataGrid;
class DataSet;
class DateEdit;
class KeyButton;
class LookupEdit;
class OptionGroup;
class ParamRecord;
class QLineEdit;
class QPushButton;
class QToolButton;

// Stock on hand "Ürün Mevcut Listesi": per product the quantity received,
// issued and on hand, summed by the database from the movements on every
// query, narrowed by the filters and a level choice; from a product the user
// jumps to its movements.
class TFrm_Envanter : public ListWindow
{
    Q_OBJECT
public:
    explicit TFrm_Envanter(QWidget *parent = nullptr);
    ~TFrm_Envanter() override;

    ParamRecord *Tbl_Sorgu;
    DataSet *Tbl_Urun_Grup;
    DataSet *Tbl_Stok_Liste;
    QLineEdit *edUrunKodu;
    QLineEdit *edUrunAdi;
    DateEdit *edFTarih;
    DateEdit *edETarih;
    LookupEdit *edUrunGrup;
    OptionGroup *rgDiger;
    QToolButton *btnSorgula;
    KeyButton *btnUrunHareket;
    QPushButton *btnExceleAktar;
    QPushButton *btnKapat;
    DataGrid *Grid;

    BuiltStatement lastStatement() const { return m_last; }

public slots:
    void sorgula();
    // "Ürün" / "Hareket": the movement list of the selected product.
    void urunHareket();
    void exceleAktar();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildFilterPanel();

    BuiltStatement m_last;
    bool m_closed = false;
};

extern TFrm_Envanter *Frm_Envanter;
