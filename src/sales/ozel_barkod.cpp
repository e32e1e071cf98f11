/*
 * Lists the scale barcode definitions of the data module's Tbl_Ozel_Barkod in an editable grid and
 * manages them. The grid and the dataset share a current row: moving in the grid moves the
 * dataset's row. Adding and editing put the dataset into append or edit state and then open
 * TFrm_OzelBarkod_Kart modally on that record. Deleting removes the current record and commits in
 * Tr_Edit1. Every action first commits an open cell editor, and done() posts or cancels what is
 * pending however the dialog is closed.
 */
#include "ozel_barkod.h"

#include "datagrid.h"
#include "datamodul.h"
#include "enterastab.h"
#include "errordisplay.h"
#include "gridtableview.h"
#include "guardedmodel.h"
#include "msg.h"
#include "ozelbarkod_kart.h"
#include "viewediting.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_Ozel_Barkod *Frm_Ozel_Barkod = nullptr;

// Every action goes through this one dataset, which is also the one the card's fields are linked
// to.
static DataSet *definitions()
{
    return Frm_DataModule->Tbl_Ozel_Barkod;
}

TFrm_Ozel_Barkod::TFrm_Ozel_Barkod(QWidget *parent) : QDialog(parent)
{
    Frm_Ozel_Barkod = this;
    setObjectName(QStringLiteral("Frm_Ozel_Barkod"));
    setWindowTitle(QStringLiteral("Özel Barkod Tanımları"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    auto column = [](const QString &field, const QString &caption, int width, ColumnKind kind) {
        GridColumn c;
        c.field = field;
        c.caption = caption;
        c.width = width;
        c.kind = kind;
        c.readOnly = false;
        return c;
    };
    // Stored as 1 or 2 and shown by name: 1 as "Miktar", 2 as "Fiyat". These are the same codes
    // the card's combo box writes.
    GridColumn kind = column(QStringLiteral("FIYAT_MIKTAR"), QStringLiteral("Fiyat/Miktar"), 73,
                             ColumnKind::Integer);
    kind.valueLabels = {{1, QStringLiteral("Miktar")}, {2, QStringLiteral("Fiyat")}};
    kind.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    GridColumn flag = column(QStringLiteral("ISARET_KODU"), QStringLiteral("İşaret Kodu"), 79,
                             ColumnKind::Integer);
    flag.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Grid->setColumns(
        {flag, kind,
         column(QStringLiteral("PLU_UZUNLUK"), QStringLiteral("PLU Uzunluk"), 66,
                ColumnKind::Integer),
         column(QStringLiteral("FM_UZUNLUK"), QStringLiteral("Fiyat Miktar Uzunluk"), 102,
                ColumnKind::Integer),
         column(QStringLiteral("ONDALIK_UZUNLUK"), QStringLiteral("Ondalık Uzunluk"), 87,
                ColumnKind::Integer)});
    Grid->setModel(new GuardedModel(definitions(), this));
    Grid->setReadOnly(false);
    Grid->setRowSelect(false);
    Grid->setFitColumnsToWidth(true);
    // At the program's font the captions are wider than their columns: they
    // wrap onto two lines, and the header is tall enough for both.
    QHeaderView *header = Grid->view()->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    // Never lower than 23 pixels; e.g. a line spacing of 16 gives 2 * 16 + 8 = 40.
    Grid->setHeaderHeight(qMax(23, 2 * header->fontMetrics().lineSpacing() + 8));

    btnKayitEkle = new QPushButton(QStringLiteral("Kayıt Ekle"), this);
    btnKayitEkle->setObjectName(QStringLiteral("btnKayitEkle"));
    btnDuzenle = new QPushButton(QStringLiteral("Düzenle"), this);
    btnDuzenle->setObjectName(QStringLiteral("btnDuzenle"));
    btnKayitSil = new QPushButton(QStringLiteral("Kayıt Sil"), this);
    btnKayitSil->setObjectName(QStringLiteral("btnKayitSil"));
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(btnKayitEkle);
    bar->addWidget(btnDuzenle);
    bar->addWidget(btnKayitSil);
    bar->addStretch();
    bar->addWidget(btnKapat);
    for (QPushButton *b : {btnKayitEkle, btnDuzenle, btnKayitSil, btnKapat})
        b->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Grid, 1);
    layout->addLayout(bar);
    setFixedSize(453, 431);
    EnterAsTab::install(this);

    connect(btnKayitEkle, &QPushButton::clicked, this, &TFrm_Ozel_Barkod::kayitEkle);
    connect(btnDuzenle, &QPushButton::clicked, this, &TFrm_Ozel_Barkod::duzenle);
    connect(btnKayitSil, &QPushButton::clicked, this, &TFrm_Ozel_Barkod::kayitSil);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    // A value typed into a cell is posted when its row is left.
    connect(Grid, &DataGrid::currentRowChanged, this, [](int row) {
        // A negative row (no current cell) and the row the dataset is already on are skipped, so
        // the dataset moves only when needed.
        if (row >= 0 && row != definitions()->currentRow())
            ErrorDisplay::guard([row] { definitions()->setCurrentRow(row); });
    });
}

TFrm_Ozel_Barkod::~TFrm_Ozel_Barkod()
{
    if (Frm_Ozel_Barkod == this)
        Frm_Ozel_Barkod = nullptr;
}

void TFrm_Ozel_Barkod::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Opened on first show; a dataset that is already open is left as it is.
    ErrorDisplay::guard([] {
        if (!definitions()->isOpen())
            definitions()->open();
    });
}

void TFrm_Ozel_Barkod::openCard()
{
    // Modal and on the stack: the card works on the dataset's current record and is destroyed when
    // exec() returns.
    TFrm_OzelBarkod_Kart card(this);
    card.exec();
}

void TFrm_Ozel_Barkod::kayitEkle()
{
    // The open cell editor is committed first, so its value is in the dataset before append()
    // moves to a new record.
    ViewEditing::commit(Grid->view());
    const bool ok = ErrorDisplay::guard([] {
        DataSet *ds = definitions();
        if (!ds->isOpen())
            ds->open();
        ds->append();
    });
    // A failed append opens no card.
    if (ok)
        openCard();
}

void TFrm_Ozel_Barkod::duzenle()
{
    ViewEditing::commit(Grid->view());
    const bool ok = ErrorDisplay::guard([] {
        DataSet *ds = definitions();
        if (!ds->isOpen())
            ds->open();
        // With an empty list this starts a new definition instead.
        if (ds->isEmpty())
            ds->append();
        else
            ds->edit();
    });
    if (ok)
        openCard();
}

void TFrm_Ozel_Barkod::kayitSil()
{
    ViewEditing::commit(Grid->view());
    DataSet *ds = definitions();
    // A closed dataset means nothing to delete; no message is shown.
    if (!ds->isOpen())
        return;
    if (ds->isEmpty()) {
        Msg::info(QStringLiteral("Kayıt bulunumadı !"));
        return;
    }
    if (!Msg::ask(QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                  QStringLiteral("Dikkat"), Msg::Icon::Warning))
        return;
    // Remove, commit and refresh run in one guard. commitRetaining makes the deletion permanent,
    // and fullRefresh reloads the list.
    ErrorDisplay::guard([ds] {
        ds->remove();
        Frm_DataModule->Tr_Edit1->commitRetaining();
        ds->fullRefresh();
    });
}

void TFrm_Ozel_Barkod::done(int result)
{
    // Leaving the list leaves the row: a value typed in the grid is posted.
    ViewEditing::commit(Grid->view());
    // Every way out passes through done(): Kapat's reject, the close button and Escape alike.
    if (!ErrorDisplay::guard([] { definitions()->post(); }))
        definitions()->cancel(); // what the database refused is dropped, not left pending
    QDialog::done(result);
}
