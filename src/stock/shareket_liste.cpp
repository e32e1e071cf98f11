/*
 * Builds the stock movement list window: a filter panel whose editors are bound to fields of the
 * parameter record Tbl_Sorgu, a command bar, and a read-only grid over Tbl_Stok_Liste. The query
 * button runs the shared movement filter with Tbl_Sorgu's values and fills Tbl_Stok_Liste, keeping
 * the built statement in m_last; showProduct sets the product fields and queries in one step.
 * Edit, copy and view open the movement dialog on the selected row's ID, but only while Frm_Islem
 * is null; delete removes the row and commits Tr_List retaining. The global Frm_Stok_Hareket
 * points at the live window.
 */
#include "shareket_liste.h"

#include "datagrid.h"
#include "datamodul.h"
#include "datamodul_firma.h"
#include "dateedit.h"
#include "errordisplay.h"
#include "filterqueries.h"
#include "globals.h"
#include "guardedmodel.h"
#include "islem.h"
#include "lookupedit.h"
#include "msg.h"
#include "parambinding.h"
#include "paramrecord.h"
#include "yetki.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only while it still points at that window,
// so an older window being destroyed never wipes a newer window's pointer.
TFrm_Stok_Hareket *Frm_Stok_Hareket = nullptr;

namespace {

// Fills in field, caption, width in pixels and kind; every other GridColumn member keeps its
// default, so callers set valueLabels or sortable on the result afterwards.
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

// Fourteen columns in display order; ISLEM_YERI and GIRIS_CIKIS show labels for their stored codes
// 1 and 2 instead of the numbers, and SAAT is the one column marked sortable here.
QList<GridColumn> movementColumns()
{
    GridColumn place = column(QStringLiteral("ISLEM_YERI"), QStringLiteral("İşlem Yeri"), 85);
    place.valueLabels = {{1, QStringLiteral("Giris/Çıkış")}, {2, QStringLiteral("Nolvar")}};
    GridColumn direction =
        column(QStringLiteral("GIRIS_CIKIS"), QStringLiteral("Giriş/Çıkış"), 85);
    direction.valueLabels = {{1, QStringLiteral("Ürün Giriş")}, {2, QStringLiteral("Ürün Çıkış")}};
    GridColumn time = column(QStringLiteral("SAAT"), QStringLiteral("Saat"), 65, ColumnKind::Time);
    time.sortable = true;
    return {place,
            direction,
            column(QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No"), 80),
            column(QStringLiteral("TARIH"), QStringLiteral("Evrak Tarihi"), 80, ColumnKind::Date),
            time,
            column(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), 110),
            column(QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı"), 200),
            column(QStringLiteral("GIRIS"), QStringLiteral("Giriş Miktarı"), 85,
                   ColumnKind::Quantity),
            column(QStringLiteral("CIKIS"), QStringLiteral("Çıkış Miktarı"), 85,
                   ColumnKind::Quantity),
            column(QStringLiteral("BIRIM"), QStringLiteral("Birim"), 55),
            column(QStringLiteral("KULLANICI"), QStringLiteral("Kullanıcı Adı"), 120),
            column(QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), 75, ColumnKind::Quantity),
            column(QStringLiteral("FIYAT"), QStringLiteral("Birim Fiyat"), 85, ColumnKind::Money),
            column(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 85, ColumnKind::Number)};
}

} // namespace

TFrm_Stok_Hareket::TFrm_Stok_Hareket(QWidget *parent)
    : ListWindow(QStringLiteral("Ürün Hareket Listesi"), parent)
{
    Frm_Stok_Hareket = this;
    setObjectName(QStringLiteral("Frm_Stok_Hareket"));

    // The record gets its movement fields before any editor is bound to it by field name further
    // down.
    Tbl_Sorgu = new ParamRecord(this);
    FilterQueries::addMovementFields(*Tbl_Sorgu);
    // The user table uses the company data module's transaction; when that module is absent the
    // set gets a null transaction and the opening step below skips opening it.
    Tbl_Kullanicilar = new DataSet(
        Frm_DataModule_Firma ? Frm_DataModule_Firma->IBTransaction : nullptr, this);
    Tbl_Kullanicilar->setSelectSql(QStringLiteral("select * from kullanici"));
    Tbl_Kullanicilar->setReadOnly(true);
    Tbl_Kategori = new DataSet(Frm_DataModule->Tr_List, this);
    Tbl_Kategori->setSelectSql(QStringLiteral("select * from kategori"));
    Tbl_Kategori->setReadOnly(true);
    // Read-only for the grid; its one write is the delete of a movement.
    Tbl_Stok_Liste = new DataSet(Frm_DataModule->Tr_List, this);
    Tbl_Stok_Liste->setDeleteSql(QStringLiteral("delete from stok_hareket where id = :OLD_ID"));

    btnKapat = commandButton(QStringLiteral("KAPAT"), QStringLiteral("btnKapat"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleStrip(QStringLiteral("ÜRÜN HAREKET LİSTESİ"), {btnKapat}));
    // buildFilterPanel creates the editors and btnSorgula, and buildCommandBar the command
    // buttons; both must run before the bindings and connects below, which dereference those
    // members.
    layout->addWidget(buildFilterPanel());
    layout->addWidget(buildCommandBar());

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumns(movementColumns());
    Grid->setModel(new GuardedModel(Tbl_Stok_Liste, this));
    Grid->setReadOnly(true);
    Grid->setRowSelect(true);
    Grid->setHeaderHeight(23);
    Grid->setFixedBands(2, 3);
    auto *gridBox = new QVBoxLayout;
    gridBox->setContentsMargins(4, 4, 4, 4);
    gridBox->addWidget(Grid);
    // Stretch 1 gives the grid all height the title strip, filter panel and command bar leave
    // over.
    layout->addLayout(gridBox, 1);

    // The combo boxes map item index to field value: index 0 stores 1, index 1 stores 2, and the
    // third item (Tümü) stores a null value.
    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("giris_cikis"), edGirisCikis,
                       {1, 2, QVariant()});
    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("islem_yeri"), edIslemYeri, {1, 2, QVariant()});
    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("evrak_no"), edEvrakNo);
    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("KULLANICI"), edKullanici);
    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("ftarih"), edFTarih);
    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("etarih"), edETarih);
    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("urun_kodu"), edUrunKodu);
    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("urun_adi"), edUrunAdi);
    ParamBinding::bind(*Tbl_Sorgu, QStringLiteral("GRUP_ID"), edKategori);

    connect(btnKapat, &QPushButton::clicked, this, &QWidget::close);
    connect(btnSorgula, &QToolButton::clicked, this, &TFrm_Stok_Hareket::sorgula);
    connect(btnDuzenle, &QPushButton::clicked, this, &TFrm_Stok_Hareket::duzenle);
    connect(btnKopyala, &QPushButton::clicked, this, &TFrm_Stok_Hareket::kopyala);
    connect(btnIncele, &QPushButton::clicked, this, &TFrm_Stok_Hareket::incele);
    connect(btnSil, &QPushButton::clicked, this, &TFrm_Stok_Hareket::sil);
    connect(btnExceleAktar, &QPushButton::clicked, this, &TFrm_Stok_Hareket::exceleAktar);
    // A movement dialog that saved reloads this list.
    connect(IslemEvents::instance(), &IslemEvents::saved, this, [this] {
        // Only a list that has been queried is reloaded; before the first query there is nothing
        // to refresh.
        if (Tbl_Stok_Liste->isOpen())
            ErrorDisplay::guard([this] { reload(); });
    });

    // Opening: every filter starts empty.
    Tbl_Sorgu->open();
    // The opens run in this order inside one guard, so when one fails the steps after it in the
    // lambda are skipped.
    ErrorDisplay::guard([this] {
        // Opened only when the company module supplied a transaction (see where the set is
        // created).
        if (Tbl_Kullanicilar->transaction())
            Tbl_Kullanicilar->open();
        Tbl_Kategori->open();
        FilterQueries::movementList().describe(*Tbl_Stok_Liste);
    });
    // Focus starts on the first editor of the tab chain set up in buildFilterPanel.
    edGirisCikis->setFocus();
}

TFrm_Stok_Hareket::~TFrm_Stok_Hareket()
{
    if (Frm_Stok_Hareket == this)
        Frm_Stok_Hareket = nullptr;
}

// Lays out five filter rows: caption in column 0, main editor in column 1, an optional second
// editor in column 2, and btnSorgula spanning rows 0 to 2 in column 3.
QWidget *TFrm_Stok_Hareket::buildFilterPanel()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 6, 8, 6);
    // Each combo box starts with no item chosen (index -1), so no value is preselected for its
    // field.
    auto picker = [panel](const QString &name, const QStringList &items) {
        auto *c = new QComboBox(panel);
        c->setObjectName(name);
        c->addItems(items);
        c->setCurrentIndex(-1);
        return c;
    };
    edGirisCikis = picker(QStringLiteral("edGirisCikis"),
                          {QStringLiteral("Ürün Giriş"), QStringLiteral("Ürün Çıkış"),
                           QStringLiteral("Tümü")});
    edIslemYeri = picker(QStringLiteral("edIslemYeri"),
                         {QStringLiteral("Giriş/Çıkış"), QStringLiteral("Nolvar"),
                          QStringLiteral("Tümü")});
    edEvrakNo = new QLineEdit(panel);
    edEvrakNo->setObjectName(QStringLiteral("edEvrakNo"));
    edKullanici = new LookupEdit(panel);
    edKullanici->setObjectName(QStringLiteral("edKullanici"));
    // The user lookup keys and shows the same ADI_SOYADI column, so the stored filter value is the
    // displayed text rather than a separate key.
    edKullanici->setLookupModel(Tbl_Kullanicilar, QStringLiteral("ADI_SOYADI"),
                                QStringLiteral("ADI_SOYADI"));
    edFTarih = new DateEdit(panel);
    edFTarih->setObjectName(QStringLiteral("edFTarih"));
    edETarih = new DateEdit(panel);
    edETarih->setObjectName(QStringLiteral("edETarih"));
    edUrunKodu = new QLineEdit(panel);
    edUrunKodu->setObjectName(QStringLiteral("edUrunKodu"));
    edUrunAdi = new QLineEdit(panel);
    edUrunAdi->setObjectName(QStringLiteral("edUrunAdi"));
    edKategori = new LookupEdit(panel);
    edKategori->setObjectName(QStringLiteral("edKategori"));
    // The category lookup stores id and shows kategori, so GRUP_ID receives the chosen category's
    // id.
    edKategori->setLookupModel(Tbl_Kategori, QStringLiteral("id"), QStringLiteral("kategori"));

    // A null right editor leaves column 2 empty, as for the Kategori row.
    auto row = [&](int r, const QString &label, QWidget *left, QWidget *right) {
        grid->addWidget(new QLabel(label, panel), r, 0);
        grid->addWidget(left, r, 1);
        if (right)
            grid->addWidget(right, r, 2);
    };
    row(0, QStringLiteral("Giriş/Çıkış"), edGirisCikis, edIslemYeri);
    row(1, QStringLiteral("Evrak No /Kullanıcı"), edEvrakNo, edKullanici);
    row(2, QStringLiteral("Evrak Tarihi"), edFTarih, edETarih);
    row(3, QStringLiteral("Barkod / Ürün Adı "), edUrunKodu, edUrunAdi);
    row(4, QStringLiteral("Kategori"), edKategori, nullptr);
    btnSorgula = tallButton(QStringLiteral("Sorgula"), QStyle::SP_FileDialogContentsView,
                            QStringLiteral("btnSorgula"));
    grid->addWidget(btnSorgula, 0, 3, 3, 1, Qt::AlignTop);
    // Column 2 grows twice as fast as column 1 and the otherwise empty column 4 takes the rest, so
    // the button column 3 keeps its natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(4, 1);

    // Tab goes down the left editors first (Giriş/Çıkış, Evrak No, both dates, barcode, product
    // name), then edIslemYeri, edKullanici and finally edKategori.
    setTabOrder(edGirisCikis, edEvrakNo);
    setTabOrder(edEvrakNo, edFTarih);
    setTabOrder(edFTarih, edETarih);
    setTabOrder(edETarih, edUrunKodu);
    setTabOrder(edUrunKodu, edUrunAdi);
    setTabOrder(edUrunAdi, edIslemYeri);
    setTabOrder(edIslemYeri, edKullanici);
    setTabOrder(edKullanici, edKategori);
    return panel;
}

// Creates the five command buttons; the first four go into the bar's first group and the Excel
// export into the second.
QWidget *TFrm_Stok_Hareket::buildCommandBar()
{
    btnDuzenle = commandButton(QStringLiteral("Düzenle"), QStringLiteral("btnDuzenle"));
    btnKopyala = commandButton(QStringLiteral("Kopyala"), QStringLiteral("btnKopyala"));
    btnIncele = commandButton(QStringLiteral("İncele"), QStringLiteral("btnIncele"));
    btnSil = commandButton(QStringLiteral("Sil"), QStringLiteral("btnSil"));
    btnExceleAktar =
        commandButton(QStringLiteral("Excel'e Aktar >>"), QStringLiteral("btnExceleAktar"));
    return commandBar({btnDuzenle, btnKopyala, btnIncele, btnSil}, {btnExceleAktar});
}

// Null when the list is closed or empty or the grid has no current row (-1); every caller treats a
// null result as nothing selected.
QVariant TFrm_Stok_Hareket::selectedId() const
{
    if (!Tbl_Stok_Liste->isOpen() || Tbl_Stok_Liste->isEmpty())
        return {};
    const int row = Grid->currentRow();
    return row < 0 ? QVariant() : Tbl_Stok_Liste->value(row, QStringLiteral("ID"));
}

// A closed list is left closed, so this never runs a first query.
void TFrm_Stok_Hareket::reload()
{
    if (Tbl_Stok_Liste->isOpen())
        Tbl_Stok_Liste->fullRefresh();
}

// Runs the shared movement filter with Tbl_Sorgu's current values into Tbl_Stok_Liste; if run
// throws, m_last keeps the statement of the previous query.
void TFrm_Stok_Hareket::sorgula()
{
    ErrorDisplay::guard([this] {
        m_last = FilterQueries::movementList().run(*Tbl_Sorgu, *Tbl_Stok_Liste);
    });
}

void TFrm_Stok_Hareket::showProduct(const QString &barcode, const QString &name)
{
    Tbl_Sorgu->edit();
    // An empty argument is stored as null rather than empty text; other filter fields keep
    // whatever they held.
    Tbl_Sorgu->setValue(QStringLiteral("urun_kodu"), barcode.isEmpty() ? QVariant() : barcode);
    Tbl_Sorgu->setValue(QStringLiteral("urun_adi"), name.isEmpty() ? QVariant() : name);
    sorgula();
}

// Opens the movement dialog without blocking for the selected row; nothing happens without
// permission, without a selection or while a movement dialog exists (Frm_Islem set).
void TFrm_Stok_Hareket::duzenle()
{
    if (!Yetki::check())
        return;
    const QVariant id = selectedId();
    if (id.isNull() || Frm_Islem)
        return;
    ErrorDisplay::guard([this, id] {
        // prepareEdit receives the id before the dialog object is constructed.
        TFrm_Islem::prepareEdit(id);
        auto *dialog = new TFrm_Islem(this);
        // The dialog frees itself when closed; the list reloads through IslemEvents::saved, not
        // here.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
}

// Unlike edit and view, the copy dialog runs modally on the stack, and the list is reloaded after
// exec returns however the dialog ended.
void TFrm_Stok_Hareket::kopyala()
{
    if (!Yetki::check() || !Tbl_Stok_Liste->isOpen())
        return;
    const QVariant id = selectedId();
    if (id.isNull()) {
        Msg::info(QStringLiteral("Kayıt bulunamadı !"));
        return;
    }
    // The open dialog's movement would be lost under the copy.
    if (Frm_Islem)
        return;
    ErrorDisplay::guard([this, id] {
        TFrm_Islem::prepareCopy(id);
        TFrm_Islem dialog(this);
        dialog.exec();
    });
    // Its own guard, so the reload still runs when preparing or showing the copy failed.
    ErrorDisplay::guard([this] { reload(); });
}

// Viewing asks no permission, unlike edit, copy and delete.
void TFrm_Stok_Hareket::incele()
{
    const QVariant id = selectedId();
    if (id.isNull() || Frm_Islem)
        return;
    ErrorDisplay::guard([this, id] {
        TFrm_Islem::prepareView(id);
        auto *dialog = new TFrm_Islem(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
}

// Needs permission, an open list and a selection, then a confirmation before deleting through the
// delete SQL keyed on :OLD_ID.
void TFrm_Stok_Hareket::sil()
{
    if (!Yetki::check() || !Tbl_Stok_Liste->isOpen())
        return;
    const QVariant id = selectedId();
    if (id.isNull()) {
        Msg::info(QStringLiteral("Silinecek kayıt bulunumadı !"));
        return;
    }
    if (!Msg::ask(QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                  QStringLiteral("Dikkat"), Msg::Icon::Warning))
        return;
    ErrorDisplay::guard([this] {
        // The dataset's current row is moved to the grid's row first, so remove acts on the
        // movement the user selected.
        Tbl_Stok_Liste->setCurrentRow(Grid->currentRow());
        Tbl_Stok_Liste->remove();
        // Commits the list transaction shared with Tbl_Kategori and Tbl_Stok_Liste, keeping it
        // open.
        Frm_DataModule->Tr_List->commitRetaining();
    });
}

void TFrm_Stok_Hareket::exceleAktar()
{
    Grid->exportWithDialog();
}

void TFrm_Stok_Hareket::closeEvent(QCloseEvent *event)
{
    // m_closed makes the four sets close once even if further close events arrive; the base class
    // still handles every event.
    if (!m_closed) {
        m_closed = true;
        Tbl_Kullanicilar->close();
        Tbl_Sorgu->close();
        Tbl_Stok_Liste->close();
        Tbl_Kategori->close();
    }
    ListWindow::closeEvent(event);
}
