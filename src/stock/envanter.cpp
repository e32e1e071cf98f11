/*
 * Builds the stock-on-hand list window. It has a filter panel whose editors are bound to a
 * parameter record, a read-only grid over the result set, and title-strip buttons for Excel export
 * and closing. sorgula runs the stockOnHand filter query from the record into the list and keeps
 * the built statement. The movement button opens the movement list, or reuses the one already
 * open, for the current row's product. The three data sets are closed only once, on the first
 * closeEvent.
 */
#include "envanter.h"

#include "datagrid.h"
#include "datamodul.h"
#include "dateedit.h"
#include "errordisplay.h"
#include "filterqueries.h"
#include "guardedmodel.h"
#include "keybutton.h"
#include "lookupedit.h"
#include "optiongroup.h"
#include "parambinding.h"
#include "paramrecord.h"
#include "shareket_liste.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Points at the living window. The destructor clears it only while it still points at that
// instance.
TFrm_Envanter *Frm_Envanter = nullptr;

namespace {

// A shorthand for one grid column. The kind selects money or quantity display, with text as the
// default.
GridColumn column(const QString &field, const QString &caption, int width,
                  ColumnKind kind = ColumnKind::Text)
{
    GridColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.kind = kind;
    return c;
}

} // namespace

TFrm_Envanter::TFrm_Envanter(QWidget *parent)
    : ListWindow(QStringLiteral("Ürün Mevcut Listesi"), parent)
{
    Frm_Envanter = this;
    setObjectName(QStringLiteral("Frm_Envanter"));

    // Tbl_Sorgu holds the values the bound editors write. The category set feeds the Kategori
    // lookup, and both result sets read through Tr_List.
    Tbl_Sorgu = new ParamRecord(this);
    FilterQueries::addStockOnHandFields(*Tbl_Sorgu);
    Tbl_Urun_Grup = new DataSet(Frm_DataModule->Tr_List, this);
    Tbl_Urun_Grup->setSelectSql(QStringLiteral("select * from kategori"));
    Tbl_Urun_Grup->setReadOnly(true);
    Tbl_Stok_Liste = new DataSet(Frm_DataModule->Tr_List, this);
    Tbl_Stok_Liste->setReadOnly(true);

    btnExceleAktar =
        commandButton(QStringLiteral("Excel'e Aktar >>"), QStringLiteral("btnExceleAktar"));
    btnKapat = commandButton(QStringLiteral("KAPAT"), QStringLiteral("btnKapat"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(
        titleStrip(QStringLiteral("ÜRÜN MEVCUT LİSTESİ"), {btnExceleAktar, btnKapat}));
    layout->addWidget(buildFilterPanel());

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumns(
        {column(QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı"), 220),
         column(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), 110),
         column(QStringLiteral("ALIS_FIYAT"), QStringLiteral("Alış Fiyatı"), 90,
                ColumnKind::Money),
         column(QStringLiteral("SATIS_FIYAT"), QStringLiteral("Satış Fiyatı"), 90,
                ColumnKind::Money),
         column(QStringLiteral("TGIRIS"), QStringLiteral("Giriş"), 80, ColumnKind::Quantity),
         column(QStringLiteral("TCIKIS"), QStringLiteral("Çıkış"), 80, ColumnKind::Quantity),
         column(QStringLiteral("KATEGORI"), QStringLiteral("Kategori"), 130),
         column(QStringLiteral("MEVCUT"), QStringLiteral("Mevcut"), 85, ColumnKind::Quantity),
         column(QStringLiteral("BIRIM"), QStringLiteral("Birim"), 60)});
    Grid->setModel(new GuardedModel(Tbl_Stok_Liste, this));
    Grid->setReadOnly(true);
    Grid->setRowSelect(true);
    Grid->setHeaderHeight(23);
    Grid->setFixedBands(2, 2);
    auto *gridBox = new QVBoxLayout;
    gridBox->setContentsMargins(4, 4, 4, 4);
    gridBox->addWidget(Grid);
    layout->addLayout(gridBox, 1);

    // The names here are the record's field names, so each editor and the query read the same
    // value.
    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("urun_kodu"), edUrunKodu);
    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("urun_adi"), edUrunAdi);
    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("ftarih"), edFTarih);
    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("etarih"), edETarih);
    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("urun_grup"), edUrunGrup);
    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("diger"), rgDiger);

    // Closing goes through closeEvent, which closes the data sets.
    connect(btnKapat, &QPushButton::clicked, this, &QWidget::close);
    connect(btnSorgula, &QToolButton::clicked, this, &TFrm_Envanter::sorgula);
    connect(btnUrunHareket, &QPushButton::clicked, this, &TFrm_Envanter::urunHareket);
    connect(btnExceleAktar, &QPushButton::clicked, this, &TFrm_Envanter::exceleAktar);

    // Opening: the parameter record with every product, and the categories.
    Tbl_Sorgu->open();
    // A failure while opening the categories or describing the list is reported by guard, and the
    // window is still built.
    ErrorDisplay::guard([this] {
        Tbl_Urun_Grup->open();
        FilterQueries::stockOnHand().describe(*Tbl_Stok_Liste);
    });
    Tbl_Sorgu->edit();
    // 0 is the value of the Tüm Ürünler option.
    Tbl_Sorgu->setValue(QStringLiteral("diger"), 0);
    edUrunKodu->setFocus();
}

TFrm_Envanter::~TFrm_Envanter()
{
    if (Frm_Envanter == this)
        Frm_Envanter = nullptr;
}

QWidget *TFrm_Envanter::buildFilterPanel()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 6, 8, 6);
    edUrunKodu = new QLineEdit(panel);
    edUrunKodu->setObjectName(QStringLiteral("edUrunKodu"));
    edUrunAdi = new QLineEdit(panel);
    edUrunAdi->setObjectName(QStringLiteral("edUrunAdi"));
    edFTarih = new DateEdit(panel);
    edFTarih->setObjectName(QStringLiteral("edFTarih"));
    edETarih = new DateEdit(panel);
    edETarih->setObjectName(QStringLiteral("edETarih"));
    edUrunGrup = new LookupEdit(panel);
    edUrunGrup->setObjectName(QStringLiteral("edUrunGrup"));
    edUrunGrup->setLookupModel(Tbl_Urun_Grup, QStringLiteral("ID"), QStringLiteral("KATEGORI"));
    rgDiger = new OptionGroup(panel);
    rgDiger->setObjectName(QStringLiteral("rgDiger"));
    // The values skip 4, so an item's position is not its value. For example, the fifth item,
    // Ekside, stands for 5.
    rgDiger->setItems({{QStringLiteral("Tüm Ürünler"), 0},
                       {QStringLiteral("Stokta Bulunanlar Ürünler"), 1},
                       {QStringLiteral("Minumum Seviyede Olan Ürünler"), 2},
                       {QStringLiteral("Maksimum Seviyede Olan Ürünler"), 3},
                       {QStringLiteral("Ekside Olan Ürünler"), 5},
                       {QStringLiteral("Mevcut Sıfır Olan Ürünler"), 6}},
                      1);

    auto *dates = new QHBoxLayout;
    dates->addWidget(edFTarih);
    dates->addWidget(new QLabel(QStringLiteral("/"), panel));
    dates->addWidget(edETarih);
    grid->addWidget(new QLabel(QStringLiteral("Barkod"), panel), 0, 0);
    grid->addWidget(edUrunKodu, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ürün Adı"), panel), 1, 0);
    grid->addWidget(edUrunAdi, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tarih"), panel), 2, 0);
    grid->addLayout(dates, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Kategori"), panel), 3, 0);
    grid->addWidget(edUrunGrup, 3, 1);
    // The option group spans all four rows. Sorgula and Ürün Hareket do the same in columns 3 and
    // 5, with the empty column 4 stretching between them.
    grid->addWidget(rgDiger, 0, 2, 4, 1);
    btnSorgula = tallButton(QStringLiteral("Sorgula"), QStyle::SP_FileDialogContentsView,
                            QStringLiteral("btnSorgula"));
    grid->addWidget(btnSorgula, 0, 3, 4, 1);
    btnUrunHareket = new KeyButton(QStringLiteral("Ürün"), QStringLiteral("Hareket"), panel);
    btnUrunHareket->setObjectName(QStringLiteral("btnUrunHareket"));
    btnUrunHareket->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    btnUrunHareket->setFocusPolicy(Qt::NoFocus);
    btnUrunHareket->setAutoDefault(false);
    btnUrunHareket->setMinimumSize(90, 70);
    grid->setColumnStretch(4, 1);
    grid->addWidget(btnUrunHareket, 0, 5, 4, 1);
    // The editor column stretches too, so the extra width is shared between columns 1 and 4.
    grid->setColumnStretch(1, 1);
    return panel;
}

void TFrm_Envanter::sorgula()
{
    ErrorDisplay::guard([this] {
        // run opens the list from the record and returns the statement kept in m_last. If it
        // throws, guard reports the error and m_last keeps the previous statement.
        m_last = FilterQueries::stockOnHand().run(*Tbl_Sorgu, *Tbl_Stok_Liste);
    });
}

void TFrm_Envanter::urunHareket()
{
    // Nothing opens without an open, non-empty list and a current row.
    if (!Tbl_Stok_Liste->isOpen() || Tbl_Stok_Liste->isEmpty())
        return;
    const int row = Grid->currentRow();
    if (row < 0)
        return;
    // The barcode and name are read before the lambda, which captures them by reference.
    const QString barcode = Tbl_Stok_Liste->value(row, QStringLiteral("BARKOD")).toString();
    const QString name = Tbl_Stok_Liste->value(row, QStringLiteral("STOK_ADI")).toString();
    ErrorDisplay::guard([&] {
        // The code goes on through Frm_Stok_Hareket, not list, so it relies on a new list setting
        // that pointer. An open list is reused.
        if (!Frm_Stok_Hareket) {
            // The movement list outlives this screen: it belongs to the main window.
            auto *list = new TFrm_Stok_Hareket(parentWidget());
            // It is deleted when the user closes it.
            list->setAttribute(Qt::WA_DeleteOnClose);
        }
        // show and raise bring the list forward whether it is new or already open, and showProduct
        // then switches it to this product.
        Frm_Stok_Hareket->show();
        Frm_Stok_Hareket->raise();
        Frm_Stok_Hareket->showProduct(barcode, name);
    });
}

void TFrm_Envanter::exceleAktar()
{
    Grid->exportWithDialog();
}

void TFrm_Envanter::closeEvent(QCloseEvent *event)
{
    // m_closed lets the data sets be closed only once, even if closeEvent comes again.
    if (!m_closed) {
        m_closed = true;
        Tbl_Sorgu->close();
        Tbl_Stok_Liste->close();
        Tbl_Urun_Grup->close();
    }
    ListWindow::closeEvent(event);
}
