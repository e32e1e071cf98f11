#pragma once

#include "filterquery.h"

#include <QDialog>
#include <QVariant>
#include <functional>

class DataGrid;
class DataSet;
class KeyButton;
class LookupEdit;
class NumberEdit;
class OptionGroup;
class ParamRecord;
class QLineEdit;
class QPushButton;

// One product picked for the basket.
struct PickedProduct
{
    QVariant id;
    QString barcode;
    double quantity = 1;
    double price = 0;
};

// The product picker "Ürünler": the cashier filters the products by barcode,
// name and group, and every pick adds a basket line through the handler the
// opener gives (the main window's basket). It stays open for further picks.
class TFrm_Stok_Sec : public QDialog
{
    Q_OBJECT
public:
    using PickHandler = std::function<void(const PickedProduct &)>;

    explicit TFrm_Stok_Sec(QWidget *parent = nullptr, PickHandler onPick = {});
    ~TFrm_Stok_Sec() override;

    ParamRecord *Tbl_Sorgu;
    DataSet *Tbl_Stok_Grup;
    DataSet *Tbl_Stok_Liste;
    QLineEdit *ed1;
    QLineEdit *ed2;
    LookupEdit *ed3;
    OptionGroup *rgSirala;
    NumberEdit *edmiktar;
    DataGrid *Grid;
    KeyButton *btnSorgula;
    QPushButton *btnYeni;
    QPushButton *btnUrunSec;
    QPushButton *btnKapat;

    // The statement of the last query.
    BuiltStatement lastStatement() const { return m_last; }

public slots:
    void sorgula();
    void urunSec();
    void yeni();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    QWidget *buildFilterPanel();
    QWidget *buildBottomBar();

    PickHandler m_onPick;
    BuiltStatement m_last;
    bool m_closed = false;
};

extern TFrm_Stok_Sec *Frm_Stok_Sec;
