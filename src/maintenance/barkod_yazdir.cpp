/*
 * Builds the two-tab label screen. The first tab lists products through the inherited product
 * filter and sends the current product, or every listed product, into the label print list. The
 * second tab edits that list and prints or designs labels. Product buttons are forwarded to
 * ProductCommands over Tbl_Stok_Liste, while adding, removing and rereading labels go through
 * LabelPrintList, whose rows the print grid shows from Frm_DataModule->Tbl_Barkod. Before any list
 * change, export or print, a cell still being typed in the print grid is committed with
 * ViewEditing::commit, so that input is stored rather than lost. The print grid stays sorted by
 * entry ID until the user cancels the sorting.
 */
#include "barkod_yazdir.h"

#include "datagrid.h"
#include "datamodul.h"
#include "datamodul_rapor.h"
#include "errordisplay.h"
#include "gridheader.h"
#include "gridproxymodel.h"
#include "gridtableview.h"
#include "guardedmodel.h"
#include "labelprintlist.h"
#include "productcommands.h"
#include "reportengine.h"
#include "reportglobals.h"
#include "stok_kart.h"
#include "stok_liste.h"
#include "storingmodel.h"
#include "tanimlirapor.h"
#include "viewediting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFrm_Barkod_Yazdir *Frm_Barkod_Yazdir = nullptr;
// Replaceable static hook; by default it returns the report data module's engine, or null while
// Frm_DataModule_Rapor does not exist, in which case yazdir returns without printing.
std::function<ReportEngine *()> TFrm_Barkod_Yazdir::engine = [] {
    return Frm_DataModule_Rapor ? Frm_DataModule_Rapor->engine() : nullptr;
};

namespace {

// The print grid's model and the rowsInserted and modelReset connections all attach to this same
// dataset, so what LabelPrintList changes in it shows in the grid.
DataSet *printList()
{
    return Frm_DataModule->Tbl_Barkod;
}

// Copies are a count of labels: none or a few thousand at most.
QString copiesRefusal(const QString &field, const QVariant &value)
{
    // Other fields and null values, such as an emptied cell, get an empty string, which here means
    // nothing is refused.
    if (field != QLatin1String("BASIM_ADEDI") || isNullValue(value))
        return {};
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    // Both bounds are inclusive: 0 and 10000 pass, while -1, 10001 or "12a" (where toLongLong
    // fails and ok stays false) get the message.
    if (!ok || n < 0 || n > 10000)
        return QStringLiteral("Basım adedi 0 ile 10.000 arasında bir sayı olmalıdır !");
    return {};
}

// Works on a copy taken by value, so the column handed in is unchanged; maxLength stays 0 unless a
// length is given.
GridColumn editable(GridColumn c, int maxLength = 0)
{
    c.readOnly = false;
    c.maxLength = maxLength;
    return c;
}

} // namespace

TFrm_Barkod_Yazdir::TFrm_Barkod_Yazdir(QWidget *parent)
    : ProductScreen(QStringLiteral("Barkod Yazdır"), parent)
{
    // Points the global at this instance; the destructor clears it only if it still points here.
    Frm_Barkod_Yazdir = this;
    setObjectName(QStringLiteral("Frm_Barkod_Yazdir"));
    // The list is reread when the screen opens, so its rows match the products as they are now; an
    // error goes to ErrorDisplay::guard and construction goes on.
    ErrorDisplay::guard([] { LabelPrintList::reread(); });

    btnKapat = commandButton(QStringLiteral("KAPAT"), QStringLiteral("btnKapat"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleStrip(QStringLiteral("BARKOD YAZDIR"), {btnKapat}));
    // Tab 0 is the product page and tab 1 the print page; showEvent relies on this order when it
    // always returns to tab 0.
    Sayfalar = new QTabWidget(this);
    Sayfalar->setObjectName(QStringLiteral("Sayfalar"));
    Sayfalar->setStyleSheet(QStringLiteral("QTabBar::tab { height: 40px; }"));
    Sayfalar->addTab(buildProductPage(), QStringLiteral("Ürün Listesi"));
    Sayfalar->addTab(buildPrintPage(), QStringLiteral("Barkod Yazdır"));
    layout->addWidget(Sayfalar, 1);

    connect(btnKapat, &QPushButton::clicked, this, &QWidget::close);
    // A card saved from anywhere shows here, in the products and the labels.
    connect(StokKartEvents::instance(), &StokKartEvents::saved, this, [this] {
        ErrorDisplay::guard([this] {
            // Refreshed only while open; the print list is reread either way, because its rows
            // show product name and barcode.
            if (Tbl_Stok_Liste->isOpen())
                Tbl_Stok_Liste->fullRefresh();
            LabelPrintList::reread();
        });
    });
}

TFrm_Barkod_Yazdir::~TFrm_Barkod_Yazdir()
{
    if (Frm_Barkod_Yazdir == this)
        Frm_Barkod_Yazdir = nullptr;
}

QWidget *TFrm_Barkod_Yazdir::buildProductPage()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->addWidget(buildFilterPanel(), 1);
    // The two transfer buttons differ only in reach: the current product row, or every row the
    // filter lists.
    btnSeciliAktar = tallButton(QStringLiteral("Barkod Listesine\nSeçili Ürünü\nAktar >>"),
                                QStyle::SP_ArrowRight, QStringLiteral("btnSeciliAktar"));
    btnTumunuAktar = tallButton(QStringLiteral("Barkod Listesine\nTüm Ürünleri\nAktar >>"),
                                QStyle::SP_MediaSeekForward, QStringLiteral("btnTumunuAktar"));
    for (QToolButton *b : {btnSeciliAktar, btnTumunuAktar}) {
        b->setMinimumSize(120, 100);
        top->addWidget(b);
    }
    v->addLayout(top);

    btnYeni = commandButton(QStringLiteral("Yeni"), QStringLiteral("btnYeni"));
    btnKopyala = commandButton(QStringLiteral("Kopyala"), QStringLiteral("btnKopyala"));
    btnDuzenle = commandButton(QStringLiteral("Düzenle"), QStringLiteral("btnDuzenle"));
    btnIncele = commandButton(QStringLiteral("İncele"), QStringLiteral("btnIncele"));
    btnSil = commandButton(QStringLiteral("Sil"), QStringLiteral("btnSil"));
    btnExceldenAktar =
        commandButton(QStringLiteral("<< Excel'den Aktar"), QStringLiteral("btnExceldenAktar"));
    btnExceleAktar =
        commandButton(QStringLiteral("Excel'e Aktar >>"), QStringLiteral("btnExceleAktar"));
    v->addWidget(commandBar({btnYeni, btnKopyala, btnDuzenle, btnIncele, btnSil},
                            {btnExceldenAktar, btnExceleAktar}));

    Grid = new DataGrid(page);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumns(productColumns());
    // The product grid is read-only; products are changed only through the ProductCommands buttons
    // below.
    Grid->setModel(new GuardedModel(Tbl_Stok_Liste, this));
    Grid->setReadOnly(true);
    Grid->setRowSelect(true);
    Grid->setFitColumnsToWidth(true);
    Grid->setHeaderHeight(23);
    v->addWidget(Grid, 1);
    // ProductCommands works on Grid's current row of Tbl_Stok_Liste; the slots yeni to
    // exceldenAktar only forward to it.
    m_commands = new ProductCommands(this, Grid, Tbl_Stok_Liste);
    // A deleted product leaves the print list too.
    m_commands->afterRemove = [] { LabelPrintList::reread(); };

    connect(btnSeciliAktar, &QToolButton::clicked, this, &TFrm_Barkod_Yazdir::seciliAktar);
    connect(btnTumunuAktar, &QToolButton::clicked, this, &TFrm_Barkod_Yazdir::tumunuAktar);
    connect(btnYeni, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::yeni);
    connect(btnKopyala, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::kopyala);
    connect(btnDuzenle, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::duzenle);
    connect(btnIncele, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::incele);
    connect(btnSil, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::sil);
    connect(btnExceleAktar, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::exceleAktar);
    connect(btnExceldenAktar, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::exceldenAktar);
    // Checked once, when the page is built, so setting importOpener afterwards does not enable the
    // button.
    btnExceldenAktar->setEnabled(bool(TFrm_Stok_Liste::importOpener));
    return page;
}

QWidget *TFrm_Barkod_Yazdir::buildPrintPage()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    btnFiltreIptal = commandButton(QStringLiteral("Filtreleme İptal"),
                                   QStringLiteral("btnFiltreIptal"));
    btnSiralamaIptal = commandButton(QStringLiteral("Sıralama İptal"),
                                     QStringLiteral("btnSiralamaIptal"));
    btnListeExceleAktar = commandButton(QStringLiteral("Excel'e Aktar"),
                                        QStringLiteral("btnListeExceleAktar"));
    v->addWidget(titleStrip(QStringLiteral("BARKOD ETİKET LİSTESİ"),
                            {btnFiltreIptal, btnSiralamaIptal, btnListeExceleAktar}));

    btnSeciliSil =
        commandButton(QStringLiteral("Seçili Ürünü Sil"), QStringLiteral("btnSeciliSil"));
    btnTumunuSil =
        commandButton(QStringLiteral("Tüm Ürünleri Sil"), QStringLiteral("btnTumunuSil"));
    btnKayitAra = commandButton(QStringLiteral("Kayıt Ara"), QStringLiteral("btnKayitAra"));
    btnTasarla = commandButton(QStringLiteral("Barkod Etiket Çıktı Tasarla"),
                               QStringLiteral("btnTasarla"));
    btnYazdir = new QToolButton(page);
    btnYazdir->setObjectName(QStringLiteral("btnYazdir"));
    btnYazdir->setText(QStringLiteral("Barkod Etiket Yazdır"));
    // With InstantPopup a click opens the template menu at once; labels are printed only by
    // picking a template.
    btnYazdir->setPopupMode(QToolButton::InstantPopup);
    btnYazdir->setFocusPolicy(Qt::NoFocus);
    mnSablon = new QMenu(btnYazdir);
    mnSablon->setObjectName(QStringLiteral("mnSablon"));
    // Each action captures its own n, so menu entry k calls yazdir(k) for k from 1 to 37.
    for (int n = 1; n <= 37; ++n) {
        QAction *a = mnSablon->addAction(QStringLiteral("Etiket Şablon - %1").arg(n));
        connect(a, &QAction::triggered, this, [this, n] { yazdir(n); });
    }
    btnYazdir->setMenu(mnSablon);
    auto *strip = new QHBoxLayout;
    strip->setContentsMargins(4, 3, 4, 3);
    for (QWidget *w : std::initializer_list<QWidget *>{btnSeciliSil, btnTumunuSil, btnKayitAra,
                                                       btnYazdir, btnTasarla})
        strip->addWidget(w);
    strip->addStretch();
    v->addLayout(strip);

    GridBarkod = new DataGrid(page);
    GridBarkod->setObjectName(QStringLiteral("GridBarkod"));
    // The name column's footer counts the rows of the print list.
    GridColumn name = column(QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı"), 175);
    name.focusable = false;
    name.footer = FooterKind::Count;
    name.footerPattern = QStringLiteral("Satır :, 0");
    // Wide enough for the thirteen digits of an EAN-13.
    GridColumn barcode = column(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), 100);
    barcode.focusable = false;
    // Copies are an editable integer column whose footer sums them, giving the total number of
    // labels.
    GridColumn copies = editable(
        column(QStringLiteral("BASIM_ADEDI"), QStringLiteral("Basım Adedi"), 65));
    copies.kind = ColumnKind::Integer;
    copies.alignment = Qt::AlignCenter;
    copies.footer = FooterKind::Sum;
    copies.footerPattern = QStringLiteral(",0");
    // Each of the three free fields takes at most 250 characters.
    GridBarkod->setColumns(
        {name, barcode,
         editable(column(QStringLiteral("OZELALAN1"), QStringLiteral("Özel Alan 1"), 75), 250),
         editable(column(QStringLiteral("OZELALAN2"), QStringLiteral("Özel Alan 2"), 75), 250),
         editable(column(QStringLiteral("OZELALAN3"), QStringLiteral("Özel Alan 3"), 75), 250),
         copies});
    // StoringModel passes each edit's row, field and value to this callback; the row is ignored
    // and only the copies value is checked.
    auto *model = new StoringModel(
        printList(),
        [](int, const QString &field, const QVariant &value) {
            return copiesRefusal(field, value);
        },
        this);
    GridBarkod->setModel(model);
    GridBarkod->setReadOnly(false);
    GridBarkod->setRowSelect(false);
    GridBarkod->setEditorAlwaysShown(true);
    GridBarkod->setEnterMovesToNextCell(true);
    GridBarkod->setShowGrid(false);
    GridBarkod->setFooterVisible(true);
    GridBarkod->setFilterRowVisible(true);
    GridBarkod->setFitColumnsToWidth(true);
    GridBarkod->setHeaderHeight(23);
    // Columns without a filter editor are skipped; every column that has one gets the placeholder.
    GridHeader *header = GridBarkod->view()->gridHeader();
    for (int c = 0; c < header->count(); ++c)
        if (QLineEdit *e = header->filterEditor(c))
            e->setPlaceholderText(QStringLiteral("Ürün arama için tıklayınız ..."));
    // Sorted once per reading, not as cells change: a stored cell keeps its
    // row under the cursor while Enter walks along it.
    GridBarkod->proxy()->setDynamicSortFilter(false);
    // Because dynamic sorting is off, newly added rows would stay where they were inserted, so the
    // list is sorted again while entry order is still in force.
    connect(printList(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_sortedByEntry)
            sortByEntry();
    });
    // A reset, such as a reread, also reloads every row and needs the same re-sort; after
    // siralamaIptal clears m_sortedByEntry, nothing in this class sets it back.
    connect(printList(), &QAbstractItemModel::modelReset, this, [this] {
        if (m_sortedByEntry)
            sortByEntry();
    });
    // Sorts the rows that are already in the list when the page is built.
    sortByEntry();
    v->addWidget(GridBarkod, 1);

    connect(btnSeciliSil, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::seciliSil);
    connect(btnTumunuSil, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::tumunuSil);
    connect(btnKayitAra, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::kayitAra);
    connect(btnFiltreIptal, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::filtreIptal);
    connect(btnSiralamaIptal, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::siralamaIptal);
    connect(btnListeExceleAktar, &QPushButton::clicked, this,
            &TFrm_Barkod_Yazdir::listeExceleAktar);
    connect(btnTasarla, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::tasarla);
    return page;
}

void TFrm_Barkod_Yazdir::showEvent(QShowEvent *event)
{
    ProductScreen::showEvent(event);
    // Every showing starts on the product tab with the barcode filter field focused.
    Sayfalar->setCurrentIndex(0);
    edBarkod->setFocus();
}

// The sort column is looked up by field name, so changing the column order keeps the sort on ID.
void TFrm_Barkod_Yazdir::sortByEntry()
{
    // The entry's own ID (the first of the two), the order of adding.
    GridBarkod->proxy()->sort(GridBarkod->modelColumn(QStringLiteral("ID")), Qt::AscendingOrder);
}

void TFrm_Barkod_Yazdir::seciliAktar()
{
    // With the product list closed or empty there is nothing to send.
    if (!Tbl_Stok_Liste->isOpen() || Tbl_Stok_Liste->isEmpty())
        return;
    const QVariant id = Grid->currentValue(QStringLiteral("ID"));
    // A null ID means the product grid has no current row.
    if (id.isNull())
        return;
    // The pending print-grid cell is stored before the list changes under it.
    ViewEditing::commit(GridBarkod->view());
    ErrorDisplay::guard([id] { LabelPrintList::add({id}); });
}

void TFrm_Barkod_Yazdir::tumunuAktar()
{
    if (!Tbl_Stok_Liste->isOpen() || Tbl_Stok_Liste->isEmpty())
        return;
    ViewEditing::commit(GridBarkod->view());
    ErrorDisplay::guard([this] {
        // fetchAll loads rows not yet fetched, so recordCount covers every listed product rather
        // than only the loaded part.
        Tbl_Stok_Liste->fetchAll();
        QList<QVariant> ids;
        ids.reserve(Tbl_Stok_Liste->recordCount());
        // The IDs are collected first and sent in a single add call; three listed products give
        // one call with three IDs.
        for (int r = 0; r < Tbl_Stok_Liste->recordCount(); ++r)
            ids << Tbl_Stok_Liste->value(r, QStringLiteral("ID"));
        LabelPrintList::add(ids);
    });
}

void TFrm_Barkod_Yazdir::yeni()
{
    // Like the other product slots, this only forwards to ProductCommands, which works on Grid's
    // current row.
    m_commands->newProduct();
}

void TFrm_Barkod_Yazdir::kopyala()
{
    m_commands->copyProduct();
}

void TFrm_Barkod_Yazdir::duzenle()
{
    // The screen itself is admitted only for administrators.
    m_commands->editProduct();
}

void TFrm_Barkod_Yazdir::incele()
{
    m_commands->viewProduct();
}

void TFrm_Barkod_Yazdir::sil()
{
    m_commands->deleteProduct();
}

void TFrm_Barkod_Yazdir::exceleAktar()
{
    m_commands->exportGrid();
}

void TFrm_Barkod_Yazdir::exceldenAktar()
{
    m_commands->importSheet();
}

void TFrm_Barkod_Yazdir::seciliSil()
{
    // The commit comes before the empty check, so a typed cell is stored even when nothing is
    // removed.
    ViewEditing::commit(GridBarkod->view());
    if (printList()->isEmpty())
        return;
    // This is the ID of the current print-list row; a null value means no row is current, and then
    // nothing is removed.
    const QVariant id = GridBarkod->currentValue(QStringLiteral("ID"));
    if (!id.isNull())
        ErrorDisplay::guard([id] { LabelPrintList::remove(id); });
}

void TFrm_Barkod_Yazdir::tumunuSil()
{
    ViewEditing::commit(GridBarkod->view());
    if (printList()->isEmpty())
        return;
    // removeAll receives no filter, so it is not told which rows the grid's filter row hides.
    ErrorDisplay::guard([] { LabelPrintList::removeAll(); });
}

void TFrm_Barkod_Yazdir::kayitAra()
{
    // Clearing the filters first makes the search start over the whole list; if the barcode column
    // has no filter editor, nothing takes focus.
    filtreIptal();
    const int column = GridBarkod->modelColumn(QStringLiteral("BARKOD"));
    if (QLineEdit *e = GridBarkod->view()->gridHeader()->filterEditor(column))
        e->setFocus();
}

void TFrm_Barkod_Yazdir::filtreIptal()
{
    // Clearing both is needed: the header holds the typed filter texts, and the proxy holds the
    // filtering that hides rows.
    GridBarkod->view()->gridHeader()->clearFilters();
    GridBarkod->proxy()->clearFilters();
}

void TFrm_Barkod_Yazdir::siralamaIptal()
{
    m_sortedByEntry = false;
    // Sorting a proxy on column -1 returns it to the source order, and clearing m_sortedByEntry
    // stops the re-sorts that would undo this.
    GridBarkod->proxy()->sort(-1);
}

void TFrm_Barkod_Yazdir::listeExceleAktar()
{
    ViewEditing::commit(GridBarkod->view());
    // The commit makes the export include the cell being typed.
    GridBarkod->exportWithDialog();
}

void TFrm_Barkod_Yazdir::yazdir(int n)
{
    // A row still being typed is stored first, so its copies count.
    ViewEditing::commit(GridBarkod->view());
    // Both the hook and its result are null-checked; without an engine the method returns with no
    // message.
    ReportEngine *report = engine ? engine() : nullptr;
    if (!report)
        return;
    // prepare fills the report for template n before show; if prepare throws, show is skipped and
    // guard handles the error.
    ErrorDisplay::guard([&] {
        LabelPrintList::prepare(*report, n);
        report->show(this);
    });
}

void TFrm_Barkod_Yazdir::tasarla()
{
    ViewEditing::commit(GridBarkod->view());
    // While FRMTANIMLIRAPOR is set, no second designer is started.
    if (FRMTANIMLIRAPOR)
        return;
    Tasarim_Modu = 1;
    TFRMTANIMLIRAPOR::execute(this);
}
