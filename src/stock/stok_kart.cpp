/*
 * Keeps one product row of the data module's Tbl_Stok_Kart open for entry or viewing. Before the
 * dialog exists, the static prepare functions open the dataset: on the whole stok table for a new
 * row or a copy, and on one keyed row for edit and view. Stok_Kart_Modu is 2 in view mode and 0
 * otherwise. The constructor ties each editor to a column through FieldLink. Kaydet posts, checks
 * the barcode and commits Tr_Edit1, while İptal cancels and rolls back. The dialog can be left
 * only after m_leaving is set, and finish closes the datasets at most once, from done or the
 * destructor.
 */
#include "stok_kart.h"

#include "autobarcode.h"
#include "birim.h"
#include "datamodul.h"
#include "dberror.h"
#include "enterastab.h"
#include "errordisplay.h"
#include "fieldlink.h"
#include "formats.h"
#include "globals.h"
#include "lookupedit.h"
#include "msg.h"
#include "numberedit.h"
#include "stok_grup.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Points at the card constructed last; the destructor clears it only while it still points at that
// card.
TFrm_Stok_Kart *Frm_Stok_Kart = nullptr;

// A function-local static: one StokKartEvents object, created on first call, so every listener
// connects to the same saved signal.
StokKartEvents *StokKartEvents::instance()
{
    static StokKartEvents events;
    return &events;
}

namespace {

// Re-reads a single row by key; every opening mode uses it, and prepareCopy also uses it for its
// source query.
const QString kRefreshSql = QStringLiteral("select * from stok where ID = :ID");

DataSet *card()
{
    return Frm_DataModule->Tbl_Stok_Kart;
}

// The dataset is closed before its statements change and opened again afterwards; new and copy
// both start from the whole table.
void openWholeTable()
{
    DataSet *ds = card();
    ds->close();
    ds->setSelectSql(QStringLiteral("Select * from stok "));
    ds->setRefreshSql(kRefreshSql);
    ds->open();
}

} // namespace

// The blank row is inserted and posted at once, so it already exists in Tr_Edit1 when the card
// shows. İptal's rollback removes it again.
void TFrm_Stok_Kart::prepareNew()
{
    openWholeTable();
    card()->insert();
    card()->post();
    Stok_Kart_Modu = 0;
}

void TFrm_Stok_Kart::prepareCopy(const QVariant &id)
{
    // The source row is read by its key rather than searched for in the
    // whole table; the copy is the same.
    Query source(Frm_DataModule->Tr_Edit1, kRefreshSql);
    source.setParam(QStringLiteral("ID"), id);
    source.exec();
    // When no row has the key, the function throws before the card dataset is touched, because
    // openWholeTable runs only later.
    if (!source.next())
        throw DbError(QStringLiteral("Kopyalanacak ürün bulunamadı."));
    // Values and field names are copied out before source closes, because the loop below uses them
    // after the card dataset has been reopened.
    const QVector<QVariant> row = source.row();
    QStringList names;
    for (int i = 0; i < source.fieldCount(); ++i)
        names << source.fieldName(i);
    source.close();

    openWholeTable();
    DataSet *ds = card();
    ds->insert();
    // Every data column but the first (ID keeps its new generator value).
    for (int i = 1; i < names.size(); ++i) {
        // Columns are matched by name, so a source column that is the key field or that the card
        // dataset lacks is skipped.
        if (names.at(i) != ds->keyField() && ds->hasField(names.at(i)))
            ds->setValue(names.at(i), row.at(i));
    }
    ds->post();
    // After the post writes the copy, edit puts the row back into editing for the user.
    ds->edit();
    Stok_Kart_Modu = 0;
}

void TFrm_Stok_Kart::prepareEdit(const QVariant &id)
{
    DataSet *ds = card();
    ds->close();
    ds->setSelectSql(QStringLiteral("Select * from stok where  ID = :ID"));
    ds->setRefreshSql(kRefreshSql);
    // The key is bound before open, so the dataset holds this product alone.
    ds->setParam(QStringLiteral("ID"), id);
    ds->open();
    Stok_Kart_Modu = 0;
}

void TFrm_Stok_Kart::prepareView(const QVariant &id)
{
    // Read-only is set before opening. If prepareEdit throws, it is cleared again so the shared
    // dataset is not left locked, and the error goes on to the caller. Mode 2 is set only on
    // success.
    card()->setReadOnly(true);
    try {
        prepareEdit(id);
    } catch (...) {
        card()->setReadOnly(false);
        throw;
    }
    Stok_Kart_Modu = 2;
}

int TFrm_Stok_Kart::showCard(QWidget *parent)
{
    // The dialog lives on the stack, so its destructor (and finish) runs as soon as exec returns.
    TFrm_Stok_Kart dialog(parent);
    return dialog.exec();
}

static QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

static QToolButton *pictureButton(QWidget *parent, QStyle::StandardPixmap icon,
                                  const QString &name, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(hint);
    // NoFocus keeps the picture buttons out of the keyboard focus chain.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

TFrm_Stok_Kart::TFrm_Stok_Kart(QWidget *parent) : QDialog(parent)
{
    Frm_Stok_Kart = this;
    setObjectName(QStringLiteral("Frm_Stok_Kart"));
    setWindowTitle(QStringLiteral("Ürün Kartı"));
    // No close box: the card is left through "Kaydet" or "İptal" only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The lookups' lists stay as they are when already open.
    ErrorDisplay::guard([] {
        if (!Frm_DataModule->Tbl_Birim->isOpen())
            Frm_DataModule->Tbl_Birim->open();
        if (!Frm_DataModule->Tbl_Stok_Grup->isOpen())
            Frm_DataModule->Tbl_Stok_Grup->open();
    });

    m_pages = new QTabWidget(this);
    // A single page with its tab bar hidden shows as a plain page.
    m_pages->tabBar()->hide();
    auto *page = new QWidget(m_pages);
    m_pages->addTab(page, QStringLiteral("Genel Bilgiler"));
    auto *grid = new QGridLayout(page);

    m_barkod = new QLineEdit(page);
    m_barkod->setObjectName(QStringLiteral("ed_barkod"));
    m_autoBarcode = new QPushButton(QStringLiteral("Otomatik Barkod Oluştur"), page);
    m_autoBarcode->setObjectName(QStringLiteral("btnOtomatikBarkod"));
    m_autoBarcode->setFocusPolicy(Qt::NoFocus);
    m_autoBarcode->setAutoDefault(false);
    m_stokAdi = new QLineEdit(page);
    m_stokAdi->setObjectName(QStringLiteral("ed_stokadi"));
    m_kategori = new LookupEdit(page);
    m_kategori->setObjectName(QStringLiteral("ed_kategori"));
    // The category lookup stores ID and shows KATEGORI; the unit lookup stores and shows BIRIM
    // itself.
    m_kategori->setLookupModel(Frm_DataModule->Tbl_Stok_Grup, QStringLiteral("ID"),
                               QStringLiteral("KATEGORI"));
    m_kategoriButton = pictureButton(page, QStyle::SP_FileDialogNewFolder,
                                     QStringLiteral("btnKategori"), QStringLiteral("Kategori"));
    m_birim = new LookupEdit(page);
    m_birim->setObjectName(QStringLiteral("ed_birim"));
    m_birim->setLookupModel(Frm_DataModule->Tbl_Birim, QStringLiteral("BIRIM"),
                            QStringLiteral("BIRIM"));
    m_birimButton = pictureButton(page, QStyle::SP_FileDialogNewFolder,
                                  QStringLiteral("btnBirim"), QStringLiteral("Birim"));
    m_alis = new NumberEdit(moneyFormat(), page);
    m_alis->setObjectName(QStringLiteral("ed_alisfiyat"));
    m_satis = new NumberEdit(moneyFormat(), page);
    m_satis->setObjectName(QStringLiteral("ed_satisfiyat"));
    m_minimum = new NumberEdit(quantityFormat(), page);
    m_minimum->setObjectName(QStringLiteral("ed_minimum"));
    m_maksimum = new NumberEdit(quantityFormat(), page);
    m_maksimum->setObjectName(QStringLiteral("ed_maksimum"));

    // Every editor is 150 wide and the product name is 300 (2 * w).
    const int w = 150;
    for (QWidget *e : {static_cast<QWidget *>(m_barkod), static_cast<QWidget *>(m_kategori),
                       static_cast<QWidget *>(m_birim), static_cast<QWidget *>(m_alis),
                       static_cast<QWidget *>(m_satis), static_cast<QWidget *>(m_minimum),
                       static_cast<QWidget *>(m_maksimum)})
        e->setFixedWidth(w);
    m_stokAdi->setFixedWidth(2 * w);

    int row = 0;
    // Puts the caption in column 0 and the editor in column 1, spanning span columns, plus an
    // optional widget in column 2. The name row uses span 2 because nothing sits beside it.
    auto addRow = [&](const QString &label, QWidget *editor, QWidget *beside, int span) {
        grid->addWidget(caption(label, page), row, 0);
        grid->addWidget(editor, row, 1, 1, span, Qt::AlignLeft);
        if (beside)
            grid->addWidget(beside, row, 2, Qt::AlignLeft);
        ++row;
    };
    addRow(QStringLiteral("Barkod Kodu :"), m_barkod, m_autoBarcode, 1);
    addRow(QStringLiteral("Ürün Adı :"), m_stokAdi, nullptr, 2);
    addRow(QStringLiteral("Kategori"), m_kategori, m_kategoriButton, 1);
    addRow(QStringLiteral("Birim :"), m_birim, m_birimButton, 1);
    addRow(QStringLiteral("Alış Fiyatı :"), m_alis, nullptr, 1);
    addRow(QStringLiteral("Satış Fiyatı :"), m_satis, nullptr, 1);
    addRow(QStringLiteral("Minimum Miktar :"), m_minimum, nullptr, 1);
    addRow(QStringLiteral("Maksimum Miktar :"), m_maksimum, nullptr, 1);
    // The stretching column 3 keeps the fields packed to the left; the stretching row after the
    // last one keeps the rows at the top.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);

    setTabOrder(m_barkod, m_stokAdi);
    setTabOrder(m_stokAdi, m_kategori);
    setTabOrder(m_kategori, m_birim);
    setTabOrder(m_birim, m_alis);
    setTabOrder(m_alis, m_satis);
    setTabOrder(m_satis, m_minimum);
    setTabOrder(m_minimum, m_maksimum);

    m_yeni = new QPushButton(QStringLiteral("Yeni"), this);
    m_yeni->setObjectName(QStringLiteral("btnYeni"));
    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_kaydet->setObjectName(QStringLiteral("btnKaydet"));
    m_iptal = new QPushButton(QStringLiteral("İptal"), this);
    m_iptal->setObjectName(QStringLiteral("btnIptal"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(m_yeni);
    bar->addStretch();
    bar->addWidget(m_kaydet);
    bar->addWidget(m_iptal);
    // The buttons take no focus and never become the default button, so keyboard input stays with
    // the editors.
    for (QPushButton *b : {m_yeni, m_kaydet, m_iptal}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(bar);
    setFixedSize(471, 300);

    DataSet *ds = card();
    // Each editor is bound to a column of the card dataset, so edits land in the current row
    // rather than in a copy held by the dialog.
    FieldLink::text(ds, QStringLiteral("BARKOD"), m_barkod, 50);
    FieldLink::text(ds, QStringLiteral("STOK_ADI"), m_stokAdi, 250);
    FieldLink::lookup(ds, QStringLiteral("KATEGORI_ID"), m_kategori);
    FieldLink::lookup(ds, QStringLiteral("BIRIM"), m_birim);
    FieldLink::number(ds, QStringLiteral("ALIS_FIYAT"), m_alis);
    FieldLink::number(ds, QStringLiteral("SATIS_FIYAT"), m_satis);
    FieldLink::number(ds, QStringLiteral("MINIMUM"), m_minimum);
    FieldLink::number(ds, QStringLiteral("MAKSIMUM"), m_maksimum);

    EnterAsTab::install(this);
    connect(m_kaydet, &QPushButton::clicked, this, &TFrm_Stok_Kart::kaydet);
    connect(m_iptal, &QPushButton::clicked, this, &TFrm_Stok_Kart::iptal);
    connect(m_yeni, &QPushButton::clicked, this, &TFrm_Stok_Kart::yeni);
    connect(m_autoBarcode, &QPushButton::clicked, this, &TFrm_Stok_Kart::otomatikBarkod);
    connect(m_kategoriButton, &QToolButton::clicked, this, &TFrm_Stok_Kart::kategoriDuzenle);
    connect(m_birimButton, &QToolButton::clicked, this, &TFrm_Stok_Kart::birimDuzenle);
}

TFrm_Stok_Kart::~TFrm_Stok_Kart()
{
    finish();
    if (Frm_Stok_Kart == this)
        Frm_Stok_Kart = nullptr;
}

void TFrm_Stok_Kart::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_pages->setCurrentIndex(0);
    if (Stok_Kart_Modu == 2) {
        m_yeni->setEnabled(false);
        m_kaydet->setEnabled(false);
    } else {
        m_barkod->setFocus();
    }
}

bool TFrm_Stok_Kart::barcodeIsDuplicate()
{
    DataSet *check = Frm_DataModule->Tbl_StokKontrol;
    check->close();
    check->setSelectSql(QStringLiteral(" select BARKOD from stok where 1=1 and BARKOD=:p1 "));
    // The parameter is the barcode of the card's row, which kaydet has just posted.
    check->setParam(QStringLiteral("p1"), card()->value(QStringLiteral("BARKOD")).toString());
    // Counted by the server in Tr_Edit1: the card's own row counts as one.
    return check->serverRecordCount() > 1;
}

bool TFrm_Stok_Kart::kaydet()
{
    bool duplicate = false;
    const bool ok = ErrorDisplay::guard([&] {
        DataSet *ds = card();
        // Edit before post makes sure pending editor changes are written even when the row is not
        // already in editing.
        ds->edit();
        ds->post();
        // An empty barcode skips the check. A duplicate leaves before the commit, so the posted
        // row stays uncommitted in Tr_Edit1 and the card stays open.
        if (!ds->value(QStringLiteral("BARKOD")).toString().isEmpty() && barcodeIsDuplicate()) {
            duplicate = true;
            return;
        }
        Frm_DataModule->Tr_Edit1->commitRetaining();
    });
    // A failure inside the guard also keeps the card open and returns false.
    if (!ok)
        return false;
    if (duplicate) {
        Msg::info(QStringLiteral("Ürün Barkod Kodu Mevcut !"));
        m_barkod->setFocus();
        return false;
    }
    // The signal is emitted after the commit, so the lists reload data that has already been
    // committed.
    emit StokKartEvents::instance()->saved();
    // m_leaving must be set before accept, because done refuses to close without it.
    m_leaving = true;
    accept();
    return true;
}

void TFrm_Stok_Kart::iptal()
{
    const bool ok = ErrorDisplay::guard([] {
        // The rollback also undoes rows posted earlier in Tr_Edit1, such as the blank row from
        // prepareNew, the copy, or rows added by Yeni. If either step fails, the card stays open.
        card()->cancel();
        Frm_DataModule->Tr_Edit1->rollbackRetaining();
    });
    if (!ok)
        return;
    m_leaving = true;
    reject();
}

void TFrm_Stok_Kart::yeni()
{
    m_pages->setCurrentIndex(0);
    m_barkod->setFocus();
    ErrorDisplay::guard([] {
        DataSet *ds = card();
        // The product entered before is written as it stands, without the check.
        ds->post();
        // The written row is read again by key before a fresh blank row is inserted and posted.
        // Nothing is committed until Kaydet.
        ds->refreshCurrent();
        ds->insert();
        ds->post();
    });
}

void TFrm_Stok_Kart::otomatikBarkod()
{
    DataSet *ds = card();
    if (ds->isReadOnly())
        return; // view mode: nothing happens
    ErrorDisplay::guard([ds] {
        // Edit, post, edit writes any pending changes first. If the row then cannot enter editing,
        // the barcode is left alone.
        ds->edit();
        ds->post();
        ds->edit();
        if (!ds->isEditing())
            return;
        // The new barcode is posted at once, and the row goes back into editing for further input.
        ds->setValue(QStringLiteral("BARKOD"), AutoBarcode::make());
        ds->post();
        ds->edit();
    });
}

void TFrm_Stok_Kart::kategoriDuzenle()
{
    TFrm_Stok_Grup dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A saved category was added at the end of the list; read it again so
    // the lookup offers it in name order.
    ErrorDisplay::guard([] {
        DataSet *groups = Frm_DataModule->Tbl_Stok_Grup;
        // The categories are refreshed only when their table is open.
        if (groups->isOpen())
            groups->fullRefresh();
    });
}

void TFrm_Stok_Kart::birimDuzenle()
{
    TFrm_Birim dialog(this);
    // The unit dialog's result is not used.
    dialog.exec();
}

void TFrm_Stok_Kart::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // Esc does nothing on the card
    QDialog::keyPressEvent(event);
}

void TFrm_Stok_Kart::closeEvent(QCloseEvent *event)
{
    if (!m_leaving) {
        // Without m_leaving (set only by Kaydet or İptal) the close is refused, just as the
        // missing close box and the ignored Esc prevent it.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFrm_Stok_Kart::done(int result)
{
    // Every route that ends the dialog passes through done, so refusing here blocks any close
    // other than Kaydet and İptal.
    if (!m_leaving)
        return;
    // The datasets are closed before exec returns to the opener.
    finish();
    QDialog::done(result);
}

void TFrm_Stok_Kart::finish()
{
    // m_finished stops a second run from the destructor after done. Nothing happens when the data
    // module no longer exists.
    if (m_finished || !Frm_DataModule)
        return;
    m_finished = true;
    // Tbl_Birim and the card dataset are closed; Tbl_Stok_Grup stays open.
    Frm_DataModule->Tbl_Birim->close();
    card()->close();
    // Read-only is lifted only in view mode, the only mode that set it.
    if (Stok_Kart_Modu == 2)
        card()->setReadOnly(false);
    Stok_Kart_Modu = 0;
}
