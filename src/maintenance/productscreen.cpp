/*
 * Holds the state the product maintenance screens share: a parameter record for the filter, plus a
 * category list and a product list, both in the list transaction. sorgula runs the product
 * statement with the filter and remembers what ran, so a later bulk action can cover the same
 * products. editableListModel makes that list writable cell by cell, and closeEvent closes all
 * three datasets.
 */
#include "productscreen.h"

#include "datamodul.h"
#include "errordisplay.h"
#include "filterqueries.h"
#include "gridcolumn.h"
#include "lookupedit.h"
#include "optiongroup.h"
#include "paramrecord.h"
#include "productcheck.h"
#include "productfilterpanel.h"
#include "storingmodel.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QToolButton>

ProductScreen::ProductScreen(const QString &caption, QWidget *parent)
    : ListWindow(caption, parent)
{
    Tbl_Sorgu = new ParamRecord(this);
    FilterQueries::addProductFields(*Tbl_Sorgu);
    Tbl_Kategori = new DataSet(Frm_DataModule->Tr_List, this);
    Tbl_Kategori->setSelectSql(QStringLiteral("select * from kategori"));
    Tbl_Kategori->setReadOnly(true);
    Tbl_Stok_Liste = new DataSet(Frm_DataModule->Tr_List, this);
    Tbl_Stok_Liste->setReadOnly(true);

    Tbl_Sorgu->open();
    Tbl_Sorgu->edit();
    Tbl_Sorgu->setValue(QStringLiteral("SIRALA"), 1);
    ErrorDisplay::guard([this] {
        // The list transaction is started here only if it is not already active, before the
        // categories are opened in it.
        if (!Frm_DataModule->Tr_List->isActive())
            Frm_DataModule->Tr_List->start();
        Tbl_Kategori->open();
        FilterQueries::productList().describe(*Tbl_Stok_Liste);
    });
}

QWidget *ProductScreen::buildFilterPanel()
{
    btnSorgula = queryButton();
    auto *panel = new ProductFilterPanel(*Tbl_Sorgu, Tbl_Kategori, btnSorgula, this);
    panel->editors(edBarkod, edStokAdi, edKategori, rgSirala);
    connect(btnSorgula, &QToolButton::clicked, this, &ProductScreen::sorgula);
    return panel;
}

void ProductScreen::sorgula()
{
    // The flag is cleared first and set only after a successful run. After a failed query,
    // lastStatement and lastValues still hold the previous run, but queried() reports false.
    m_queried = false;
    ErrorDisplay::guard([this] {
        m_last = FilterQueries::productList().run(*Tbl_Sorgu, *Tbl_Stok_Liste);
        m_lastValues = Tbl_Sorgu->values();
        m_queried = true;
    });
}

GridColumn ProductScreen::column(const QString &field, const QString &caption, int width)
{
    GridColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    return c;
}

QList<GridColumn> ProductScreen::productColumns()
{
    GridColumn buy = column(QStringLiteral("ALIS_FIYAT"), QStringLiteral("Alış Fiyatı"), 132);
    buy.kind = ColumnKind::Money;
    GridColumn sell = column(QStringLiteral("SATIS_FIYAT"), QStringLiteral("Satış Fiyatı"), 107);
    sell.kind = ColumnKind::Money;
    return {column(QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı"), 261),
            column(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), 123),
            column(QStringLiteral("KATEGORI"), QStringLiteral("Kategori"), 159), buy, sell};
}

QAbstractItemModel *ProductScreen::editableListModel()
{
    // The list is created read-only in the constructor; it becomes writable only for a screen that
    // asks for this model.
    Tbl_Stok_Liste->setReadOnly(false);
    Tbl_Stok_Liste->setUpdateSql(QStringLiteral(
        "update stok set STOK_ADI = :STOK_ADI, BARKOD = :BARKOD, BIRIM = :BIRIM, "
        "ALIS_FIYAT = :ALIS_FIYAT, SATIS_FIYAT = :SATIS_FIYAT, KDV = :KDV, "
        "KATEGORI_ID = :KATEGORI_ID where ID = :OLD_ID"));
    // A stored row is read again alone, with its category's name.
    Tbl_Stok_Liste->setRefreshSql(QStringLiteral(
        "SELECT stok.*,kategori.kategori from stok "
        "left outer join kategori on (stok.kategori_id = kategori.id) where stok.id = :ID"));
    DataSet *list = Tbl_Stok_Liste;
    return new StoringModel(
        list,
        [list](int row, const QString &field, const QVariant &value) {
            // The row's ID is read at the moment of the edit, and barcode lookups run in the
            // list's own transaction.
            return ProductCheck::refusal(list->transaction(),
                                         list->value(row, QStringLiteral("ID")), field, value);
        },
        this);
}

void ProductScreen::closeEvent(QCloseEvent *event)
{
    // m_closed keeps the three datasets from being closed again if the window gets more than one
    // close event.
    if (!m_closed) {
        m_closed = true;
        Tbl_Sorgu->close();
        Tbl_Kategori->close();
        Tbl_Stok_Liste->close();
    }
    ListWindow::closeEvent(event);
}
