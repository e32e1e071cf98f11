#pragma once

#include "filterquery.h"
#include "listwindow.h"

#include <QVariantMap>

class DataGrid;
class DataSet;
class QAbstractItemModel;
class LookupEdit;
class OptionGroup;
class ParamRecord;
class QLineEdit;
class QToolButton;
struct GridColumn;

// What the bulk maintenance screens share: the product filter ("Barkod",
// "Ürün Adı ", "Kategori", "Sıralama", "Sorgula") over a product list in the
// list transaction, the five product columns, and closing that drops the
// parameter record, the categories and the list.
class ProductScreen : public ListWindow
{
    Q_OBJECT
public:
    ProductScreen(const QString &caption, QWidget *parent);

    ParamRecord *Tbl_Sorgu;
    DataSet *Tbl_Kategori;
    DataSet *Tbl_Stok_Liste;
    QLineEdit *edBarkod;
    QLineEdit *edStokAdi;
    LookupEdit *edKategori;
    OptionGroup *rgSirala;
    QToolButton *btnSorgula;

    // The statement of the last "Sorgula" and the filter values it ran with:
    // what a run over "the listed products" means.
    BuiltStatement lastStatement() const { return m_last; }
    QVariantMap lastValues() const { return m_lastValues; }
    bool queried() const { return m_queried; }

public slots:
    virtual void sorgula();

protected:
    // The filter editors and "Sorgula" in a grid; the screen adds what stands
    // beside them.
    QWidget *buildFilterPanel();
    // The five product columns: name, barcode, category, purchase and sale price.
    static QList<GridColumn> productColumns();
    static GridColumn column(const QString &field, const QString &caption, int width);
    // Lets the list store its rows: name, barcode, unit, both prices, VAT and
    // category of the product with the row's ID. The model shown stores and
    // commits each accepted cell after the product checks.
    QAbstractItemModel *editableListModel();
    void closeEvent(QCloseEvent *event) override;

private:
    BuiltStatement m_last;
    QVariantMap m_lastValues;
    bool m_queried = false;
    bool m_closed = false;
};
