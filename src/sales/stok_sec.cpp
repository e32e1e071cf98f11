/*
 * Builds and drives the product picker. It has a filter panel over a parameter record, a read-only
 * grid over the result list, and a bottom bar with a quantity field. sorgula posts the typed
 * filter, lets PickSearch choose a statement and reopens the list with it. urunSec reads the
 * current row into a PickedProduct and passes it to the opener's handler, and the dialog stays
 * open. An application-wide event filter maps F5, F10 and Escape for every widget of this window.
 * done resets Stok_Sec_Modu and closes the three data sets once.
 */
#include "stok_sec.h"

#include "datagrid.h"
#include "datamodul.h"
#include "errordisplay.h"
#include "filterqueries.h"
#include "formats.h"
#include "globals.h"
#include "gridtableview.h"
#include "guardedmodel.h"
#include "keybutton.h"
#include "lookupedit.h"
#include "numberedit.h"
#include "optiongroup.h"
#include "paramrecord.h"
#include "picksearch.h"
#include "productfilterpanel.h"
#include "stok_kart.h"
#include "yetki.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Points at the living picker. The destructor clears it only while it still points at that
// instance.
TFrm_Stok_Sec *Frm_Stok_Sec = nullptr;

TFrm_Stok_Sec::TFrm_Stok_Sec(QWidget *parent, PickHandler onPick)
    : QDialog(parent), m_onPick(std::move(onPick))
{
    Frm_Stok_Sec = this;
    setObjectName(QStringLiteral("Frm_Stok_Sec"));
    setWindowTitle(QStringLiteral("Ürünler"));
    // WindowStaysOnTopHint keeps the picker above its opener while picks go on.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

    // Tbl_Sorgu holds the filter values. The group set feeds the group editor and the list set
    // feeds the grid, and both read through Tr_List.
    Tbl_Sorgu = new ParamRecord(this);
    FilterQueries::addProductFields(*Tbl_Sorgu);
    Tbl_Stok_Grup = new DataSet(Frm_DataModule->Tr_List, this);
    Tbl_Stok_Grup->setSelectSql(QStringLiteral("select * from kategori"));
    Tbl_Stok_Grup->setReadOnly(true);
    Tbl_Stok_Liste = new DataSet(Frm_DataModule->Tr_List, this);
    Tbl_Stok_Liste->setReadOnly(true);
    // A screen and some more at a time: walked in order, that is all the
    // database reads before the list shows.
    Tbl_Stok_Liste->setFetchBlock(PickSearch::kFetchRows);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(buildFilterPanel());

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    auto column = [](const QString &field, const QString &caption, int width) {
        GridColumn c;
        c.field = field;
        c.caption = caption;
        c.width = width;
        return c;
    };
    Grid->setColumns({column(QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı"), 259),
                      column(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), 113),
                      column(QStringLiteral("KATEGORI"), QStringLiteral("Kategori"), 169)});
    Grid->setModel(new GuardedModel(Tbl_Stok_Liste, this));
    Grid->setReadOnly(true);
    Grid->setRowSelect(true);
    Grid->setFitColumnsToWidth(true);
    Grid->setHeaderHeight(23);
    // Horizontal lines between the rows only.
    Grid->setShowGrid(false);
    Grid->view()->setStyleSheet(
        QStringLiteral("QTableView::item { border-bottom: 1px solid #d4d4d4; }"));
    layout->addWidget(Grid, 1);
    layout->addWidget(buildBottomBar());
    setFixedSize(557, 424);

    connect(btnSorgula, &QPushButton::clicked, this, &TFrm_Stok_Sec::sorgula);
    connect(btnUrunSec, &QPushButton::clicked, this, &TFrm_Stok_Sec::urunSec);
    connect(btnYeni, &QPushButton::clicked, this, &TFrm_Stok_Sec::yeni);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grid, &DataGrid::rowActivated, this, &TFrm_Stok_Sec::urunSec);
    // The filter is installed on the application, so keys reach eventFilter before the focused
    // child sees them. The destructor removes it.
    qApp->installEventFilter(this);

    // On creation: the parameter record with the barcode order, and the groups.
    Tbl_Sorgu->open();
    // The record is left in edit state; sorgula calls edit and post on it before building a
    // statement.
    Tbl_Sorgu->edit();
    Tbl_Sorgu->setValue(QStringLiteral("SIRALA"), 1);
    // A failure while opening the groups or describing the list is reported by guard, and the
    // dialog is still built.
    ErrorDisplay::guard([this] {
        Tbl_Stok_Grup->open();
        // The list shows its columns before the first query.
        FilterQueries::productPick().describe(*Tbl_Stok_Liste);
    });
    // ed1 is the barcode editor (see buildFilterPanel), so typing starts in the barcode field.
    ed1->setFocus();
}

TFrm_Stok_Sec::~TFrm_Stok_Sec()
{
    qApp->removeEventFilter(this);
    if (Frm_Stok_Sec == this)
        Frm_Stok_Sec = nullptr;
}

QWidget *TFrm_Stok_Sec::buildFilterPanel()
{
    // "(F5)" is only a caption; the key itself is caught in eventFilter. NoFocus keeps the focus
    // in the filter fields when the button is clicked.
    btnSorgula = new KeyButton(QStringLiteral("Sorgula"), QStringLiteral("(F5)"), this);
    btnSorgula->setObjectName(QStringLiteral("btnSorgula"));
    btnSorgula->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnSorgula->setFocusPolicy(Qt::NoFocus);
    btnSorgula->setAutoDefault(false);
    btnSorgula->setMinimumSize(100, 90);
    // These are the captions and object names for the shared panel. panel->editors then hands its
    // barcode, name and group editors and its order option back into ed1, ed2, ed3 and rgSirala.
    ProductFilterTexts texts;
    texts.name = QStringLiteral("Ürün Adı");
    texts.group = QStringLiteral("Grup Adı");
    texts.byBarcode = QStringLiteral("Barkod Koduna Göre");
    texts.barcodeEditor = QStringLiteral("ed1");
    texts.nameEditor = QStringLiteral("ed2");
    texts.groupEditor = QStringLiteral("ed3");
    auto *panel = new ProductFilterPanel(*Tbl_Sorgu, Tbl_Stok_Grup, btnSorgula, this, texts);
    panel->grid()->setContentsMargins(0, 0, 0, 0);
    panel->editors(ed1, ed2, ed3, rgSirala);
    return panel;
}

QWidget *TFrm_Stok_Sec::buildBottomBar()
{
    auto *bar = new QWidget(this);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    btnYeni = new QPushButton(QStringLiteral("Yeni"), bar);
    btnYeni->setObjectName(QStringLiteral("btnYeni"));
    // The quantity for the next pick starts at 1, and urunSec does not reset it after a pick.
    edmiktar = new NumberEdit(quantityFormat(), bar);
    edmiktar->setObjectName(QStringLiteral("edmiktar"));
    edmiktar->setValue(1);
    edmiktar->setFixedWidth(100);
    btnUrunSec = new QPushButton(QStringLiteral("Ürün Seç (F10)"), bar);
    btnUrunSec->setObjectName(QStringLiteral("btnUrunSec"));
    btnKapat = new QPushButton(QStringLiteral("Kapat"), bar);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    h->addWidget(btnYeni);
    h->addStretch();
    h->addWidget(new QLabel(QStringLiteral("Miktar :"), bar));
    h->addWidget(edmiktar);
    h->addWidget(btnUrunSec);
    h->addWidget(btnKapat);
    // With no auto-default button and none focusable, Enter in a field or the grid presses no
    // button.
    for (QPushButton *b : {btnYeni, btnUrunSec, btnKapat}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    return bar;
}

void TFrm_Stok_Sec::sorgula()
{
    // guard returns false when a step fails, and then the focus is left where it was.
    const bool ok = ErrorDisplay::guard([this] {
        // As every product filter: store what was typed, drop the old list.
        Tbl_Sorgu->edit();
        Tbl_Sorgu->post();
        // The old list is closed and its select text cleared first, so if choosing or opening
        // fails the grid shows no stale result.
        Tbl_Stok_Liste->close();
        Tbl_Stok_Liste->setSelectSql(QString());
        // The statement is chosen from the posted values and kept in m_last for lastStatement.
        m_last = PickSearch::choose(Frm_DataModule->Tr_List, Tbl_Sorgu->values()).statement;
        FilterQuery::open(*Tbl_Stok_Liste, m_last);
    });
    if (ok)
        Grid->view()->setFocus();
}

void TFrm_Stok_Sec::urunSec()
{
    // Picks work only in mode 5 with a handler. done sets the mode to 0, so a closing picker stops
    // adding lines.
    if (Stok_Sec_Modu != 5 || !m_onPick)
        return;
    if (!Tbl_Stok_Liste->isOpen() || Tbl_Stok_Liste->isEmpty())
        return;
    // The row is -1 when the grid has no current row, and then nothing is picked.
    const int row = Grid->currentRow();
    if (row < 0)
        return;
    PickedProduct p;
    p.id = Tbl_Stok_Liste->value(row, QStringLiteral("ID"));
    p.barcode = Tbl_Stok_Liste->value(row, QStringLiteral("BARKOD")).toString();
    p.price = Tbl_Stok_Liste->value(row, QStringLiteral("SATIS_FIYAT")).toDouble();
    // An emptied quantity field counts as 1, as in barcode entry.
    p.quantity = edmiktar->isEmpty() ? 1.0 : edmiktar->value();
    // A failure in the handler is reported by guard, and the picker stays open for the next pick.
    ErrorDisplay::guard([this, &p] { m_onPick(p); });
}

void TFrm_Stok_Sec::yeni()
{
    // When the check fails, no product card opens.
    if (!Yetki::check())
        return;
    ErrorDisplay::guard([this] {
        TFrm_Stok_Kart::prepareNew();
        TFrm_Stok_Kart::showCard(this);
    });
}

bool TFrm_Stok_Sec::eventFilter(QObject *watched, QEvent *event)
{
    // Keyboard preview: the picker's keys work whichever field has the focus,
    // but not in a window opened over it.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Only plain or keypad keys count, so for example Ctrl+F5 falls through. A handled key
        // returns true and reaches no widget.
        if (ke->modifiers() == Qt::NoModifier || ke->modifiers() == Qt::KeypadModifier) {
            switch (ke->key()) {
            case Qt::Key_F5:
                sorgula();
                return true;
            case Qt::Key_F10:
                urunSec();
                return true;
            // Escape goes through reject and so through done, the same path as Kapat.
            case Qt::Key_Escape:
                reject();
                return true;
            default:
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_Stok_Sec::done(int result)
{
    // m_closed makes the cleanup run once even if done is called again. Resetting Stok_Sec_Modu
    // also makes any later urunSec return at once.
    if (!m_closed) {
        m_closed = true;
        Stok_Sec_Modu = 0;
        Tbl_Sorgu->close();
        Tbl_Stok_Grup->close();
        Tbl_Stok_Liste->close();
    }
    QDialog::done(result);
}
