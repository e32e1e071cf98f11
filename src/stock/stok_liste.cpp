/*
 * Shows the products in a read-only grid over Tbl_Stok_Liste in Tr_List, filtered by the values in
 * the parameter record Tbl_Sorgu. A query runs through FilterQueries::productList, which fills the
 * list; the statement it returns is kept in m_last. ProductCommands carries out new, copy, edit,
 * view, delete, export and import, and Yetki::check gates editing, deleting and stock movements.
 * Receipt and issue open TFrm_Islem with the selected product's price. A saved signal from
 * StokKartEvents reloads the list when it is open.
 */
#include "stok_liste.h"

#include "datagrid.h"
#include "datamodul.h"
#include "errordisplay.h"
#include "filterqueries.h"
#include "globals.h"
#include "guardedmodel.h"
#include "islem.h"
#include "lookupedit.h"
#include "optiongroup.h"
#include "paramrecord.h"
#include "productcommands.h"
#include "productfilterpanel.h"
#include "stok_kart.h"
#include "yetki.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Cleared by the destructor only while it still points at this window.
TFrm_Stok_Liste *Frm_Stok_Liste = nullptr;
// Empty unless set at program start. The import button's enabled state is read once, in the
// constructor, so setting it later does not enable a window that already exists.
std::function<void(QWidget *)> TFrm_Stok_Liste::importOpener;

namespace {

const QString kHelp = QStringLiteral(
    "Ürünlere ait alış ve nolvar harici ürün çıkışları için bu bölümü kullanabilirsiniz. "
    "Giriş/Çıkış yapılacak ürünü seçip \"Stok Giriş\" ve \"Stok Çıkış\" butonlarına "
    "tıklayınız.");

// Builds a grid column; the kind defaults to plain text.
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

TFrm_Stok_Liste::TFrm_Stok_Liste(QWidget *parent)
    : ListWindow(QStringLiteral("Ürünler"), parent)
{
    Frm_Stok_Liste = this;
    setObjectName(QStringLiteral("Frm_Stok_Liste"));

    Tbl_Sorgu = new ParamRecord(this);
    // The product filter fields are added before the record is opened.
    FilterQueries::addProductFields(*Tbl_Sorgu);
    // A read-only list of all categories, used by the filter panel.
    Tbl_Kategori = new DataSet(Frm_DataModule->Tr_List, this);
    Tbl_Kategori->setSelectSql(QStringLiteral("select * from kategori"));
    Tbl_Kategori->setReadOnly(true);
    // No statement is set here; productList describes and runs it.
    Tbl_Stok_Liste = new DataSet(Frm_DataModule->Tr_List, this);
    Tbl_Stok_Liste->setReadOnly(true);

    btnKapat = commandButton(QStringLiteral("KAPAT"), QStringLiteral("btnKapat"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleStrip(QStringLiteral("STOK KARTLARI"), {btnKapat}));
    // The filter panel is built only after Tbl_Sorgu and Tbl_Kategori exist, because it takes
    // both.
    layout->addWidget(buildFilterPanel());
    layout->addWidget(buildCommandBar());

    auto *main = new QHBoxLayout;
    main->setContentsMargins(4, 4, 4, 4);
    auto *side = new QVBoxLayout;
    btnStokGiris = tallButton(QStringLiteral("Stok Giriş"), QStyle::SP_ArrowDown,
                              QStringLiteral("btnStokGiris"));
    btnStokCikis = tallButton(QStringLiteral("Stok Çıkış"), QStyle::SP_ArrowUp,
                              QStringLiteral("btnStokCikis"));
    side->addWidget(btnStokGiris);
    side->addWidget(btnStokCikis);
    side->addStretch();
    main->addLayout(side);

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumns({column(QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı"), 260),
                      column(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), 120),
                      column(QStringLiteral("KATEGORI"), QStringLiteral("Kategori"), 150),
                      column(QStringLiteral("ALIS_FIYAT"), QStringLiteral("Alış Fiyatı"), 100,
                             ColumnKind::Money),
                      column(QStringLiteral("SATIS_FIYAT"), QStringLiteral("Satış Fiyatı"), 100,
                             ColumnKind::Money)});
    Grid->setModel(new GuardedModel(Tbl_Stok_Liste, this));
    Grid->setReadOnly(true);
    Grid->setRowSelect(true);
    Grid->setFitColumnsToWidth(true);
    Grid->setHeaderHeight(23);
    main->addWidget(Grid, 1);
    layout->addLayout(main, 1);
    // Created after the grid, because it works on the grid and the list dataset.
    m_commands = new ProductCommands(this, Grid, Tbl_Stok_Liste);

    connect(btnKapat, &QPushButton::clicked, this, &QWidget::close);
    connect(btnSorgula, &QToolButton::clicked, this, &TFrm_Stok_Liste::sorgula);
    connect(btnYeni, &QPushButton::clicked, this, &TFrm_Stok_Liste::yeni);
    connect(btnKopyala, &QPushButton::clicked, this, &TFrm_Stok_Liste::kopyala);
    connect(btnDuzenle, &QPushButton::clicked, this, &TFrm_Stok_Liste::duzenle);
    connect(btnIncele, &QPushButton::clicked, this, &TFrm_Stok_Liste::incele);
    connect(btnSil, &QPushButton::clicked, this, &TFrm_Stok_Liste::sil);
    connect(btnStokGiris, &QToolButton::clicked, this, &TFrm_Stok_Liste::stokGiris);
    connect(btnStokCikis, &QToolButton::clicked, this, &TFrm_Stok_Liste::stokCikis);
    connect(btnExceleAktar, &QPushButton::clicked, this, &TFrm_Stok_Liste::exceleAktar);
    connect(btnExceldenAktar, &QPushButton::clicked, this, &TFrm_Stok_Liste::exceldenAktar);
    btnExceldenAktar->setEnabled(bool(importOpener));
    // A card saved from anywhere (the product picker too) shows here.
    connect(StokKartEvents::instance(), &StokKartEvents::saved, this, [this] {
        // A window whose list is not open runs no query.
        if (Tbl_Stok_Liste->isOpen())
            ErrorDisplay::guard([this] { reload(); });
    });

    // Opening: the parameter record with the barcode order, and the categories.
    Tbl_Sorgu->open();
    Tbl_Sorgu->edit();
    // SIRALA 1 preselects the barcode order.
    Tbl_Sorgu->setValue(QStringLiteral("SIRALA"), 1);
    ErrorDisplay::guard([this] {
        Tbl_Kategori->open();
        // Both steps share one guard, so a failure while opening the categories also skips
        // describe.
        FilterQueries::productList().describe(*Tbl_Stok_Liste);
    });
    edBarkod->setFocus();
}

TFrm_Stok_Liste::~TFrm_Stok_Liste()
{
    if (Frm_Stok_Liste == this)
        Frm_Stok_Liste = nullptr;
}

QWidget *TFrm_Stok_Liste::buildFilterPanel()
{
    btnSorgula = queryButton();
    auto *panel = new ProductFilterPanel(*Tbl_Sorgu, Tbl_Kategori, btnSorgula, this);
    // Fills the four editor members; the constructor later gives edBarkod the focus.
    panel->editors(edBarkod, edStokAdi, edKategori, rgSirala);
    QGridLayout *grid = panel->grid();

    auto *info = new QWidget(panel);
    auto *v = new QVBoxLayout(info);
    v->setContentsMargins(12, 0, 0, 0);
    auto *heading = new QLabel(QStringLiteral("Bilgi :"), info);
    auto *help = new QLabel(kHelp, info);
    help->setObjectName(QStringLiteral("lbBilgi"));
    help->setWordWrap(true);
    for (QLabel *l : {heading, help}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    v->addWidget(heading);
    v->addWidget(help);
    v->addStretch();
    // The help text fills column 3 across the four filter rows; columns 1 and 3 share the extra
    // width 2:3.
    grid->addWidget(info, 0, 3, 4, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 3);
    return panel;
}

// The buttons are created here so that the constructor can connect them afterwards.
QWidget *TFrm_Stok_Liste::buildCommandBar()
{
    btnYeni = commandButton(QStringLiteral("Yeni"), QStringLiteral("btnYeni"));
    btnKopyala = commandButton(QStringLiteral("Kopyala"), QStringLiteral("btnKopyala"));
    btnDuzenle = commandButton(QStringLiteral("Düzenle"), QStringLiteral("btnDuzenle"));
    btnIncele = commandButton(QStringLiteral("İncele"), QStringLiteral("btnIncele"));
    btnSil = commandButton(QStringLiteral("Sil"), QStringLiteral("btnSil"));
    btnExceldenAktar =
        commandButton(QStringLiteral("<< Excel'den Aktar"), QStringLiteral("btnExceldenAktar"));
    btnExceleAktar =
        commandButton(QStringLiteral("Excel'e Aktar >>"), QStringLiteral("btnExceleAktar"));
    return commandBar({btnYeni, btnKopyala, btnDuzenle, btnIncele, btnSil},
                      {btnExceldenAktar, btnExceleAktar});
}

void TFrm_Stok_Liste::reload()
{
    m_commands->reload();
}

void TFrm_Stok_Liste::sorgula()
{
    ErrorDisplay::guard([this] {
        // m_last changes only when the query succeeds; on failure the previous statement stays.
        m_last = FilterQueries::productList().run(*Tbl_Sorgu, *Tbl_Stok_Liste);
    });
}

void TFrm_Stok_Liste::yeni()
{
    m_commands->newProduct();
}

void TFrm_Stok_Liste::kopyala()
{
    m_commands->copyProduct();
}

void TFrm_Stok_Liste::duzenle()
{
    // Editing and deleting need Yetki::check; new, copy and view do not.
    if (Yetki::check())
        m_commands->editProduct();
}

void TFrm_Stok_Liste::incele()
{
    m_commands->viewProduct();
}

void TFrm_Stok_Liste::sil()
{
    if (Yetki::check())
        m_commands->deleteProduct();
}

void TFrm_Stok_Liste::movement(int direction)
{
    if (!Yetki::check())
        return;
    const QVariant id = m_commands->selectedId();
    // One movement dialog at a time: another one is still open on Tbl_Islem.
    if (id.isNull() || Frm_Islem)
        return;
    const int row = Grid->currentRow();
    // Example: direction 1 (receipt) takes ALIS_FIYAT from the current grid row, and direction 2
    // (issue) takes SATIS_FIYAT.
    const QVariant price = Tbl_Stok_Liste->value(
        row, direction == 1 ? QStringLiteral("ALIS_FIYAT") : QStringLiteral("SATIS_FIYAT"));
    ErrorDisplay::guard([&] {
        // The movement is prepared before the dialog is constructed, the same protocol the stock
        // card uses.
        TFrm_Islem::prepareReceipt(id, direction, price);
        TFrm_Islem dialog(this);
        dialog.exec();
    });
}

void TFrm_Stok_Liste::stokGiris()
{
    movement(1);
}

void TFrm_Stok_Liste::stokCikis()
{
    movement(2);
}

void TFrm_Stok_Liste::exceleAktar()
{
    m_commands->exportGrid();
}

void TFrm_Stok_Liste::exceldenAktar()
{
    m_commands->importSheet();
}

void TFrm_Stok_Liste::closeEvent(QCloseEvent *event)
{
    // m_closed makes sure the datasets are closed only once, even if closeEvent comes again; the
    // base handler runs every time.
    if (!m_closed) {
        m_closed = true;
        Tbl_Sorgu->close();
        Tbl_Kategori->close();
        Tbl_Stok_Liste->close();
    }
    ListWindow::closeEvent(event);
}
