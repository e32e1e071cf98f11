/*
 * Builds the quick price-change screen: the product filter and a status label on the left, and on
 * the right a group that picks price kind, operation and value. Below them is a grid in which only
 * money columns can be edited. fiyatDegistir checks the choices and hands them, with the filter
 * values of the last query, to BulkPriceChange, moving the progress bar as each step begins. It
 * then reports the outcome: a failed run, a refused run with the number of products involved, or a
 * finished run, after which the list is refreshed in place.
 */
#include "fiyat_guncelle.h"

#include "bulkpricechange.h"
#include "datagrid.h"
#include "datamodul.h"
#include "errordisplay.h"
#include "gridtableview.h"
#include "msg.h"
#include "numberedit.h"
#include "pricerule.h"
#include "viewediting.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_Fiyat_Guncelle *Frm_Fiyat_Guncelle = nullptr;

namespace {

// The idle status text, restored after a refused run.
const QString kChoose = QStringLiteral(" Güncelleme İşlemi Seçiniz :");

void fill(QComboBox *box, const QList<PriceRule::Choice> &choices)
{
    for (const PriceRule::Choice &c : choices)
        box->addItem(c.caption, c.value);
    // With index -1 nothing is chosen; priceKind and operation read that as 0, and fiyatDegistir
    // does not run until both are picked.
    box->setCurrentIndex(-1);
}

} // namespace

TFrm_Fiyat_Guncelle::TFrm_Fiyat_Guncelle(QWidget *parent)
    : ProductScreen(QStringLiteral("Hızlı Fiyat Değişiklik"), parent)
{
    Frm_Fiyat_Guncelle = this;
    setObjectName(QStringLiteral("Frm_Fiyat_Guncelle"));
    m_valueFormat = new NumberFormat(4, true, this);
    m_valueFormat->applySetting(4);

    btnExceleAktar = commandButton(QStringLiteral("Excel'e Aktar >>"),
                                   QStringLiteral("btnExceleAktar"));
    btnKapat = commandButton(QStringLiteral("KAPAT"), QStringLiteral("btnKapat"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleStrip(QStringLiteral("HIZLI FİYAT DEĞİŞİKLİK"),
                                 {btnExceleAktar, btnKapat}));

    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(buildFilterPanel());
    lbDurum = new QLabel(kChoose, this);
    lbDurum->setObjectName(QStringLiteral("lbDurum"));
    lbDurum->setAutoFillBackground(true);
    QPalette pale = lbDurum->palette();
    pale.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    lbDurum->setPalette(pale);
    left->addWidget(lbDurum);
    top->addLayout(left, 3);
    top->addWidget(buildPriceGroup(), 2);
    layout->addLayout(top);

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    QList<GridColumn> columns = productColumns();
    for (GridColumn &c : columns) {
        // Only money columns are editable and focusable, so Enter moves from price to price.
        const bool price = c.kind == ColumnKind::Money;
        c.readOnly = !price;
        c.focusable = price;
    }
    Grid->setColumns(columns);
    Grid->setModel(editableListModel());
    Grid->setReadOnly(false);
    Grid->setRowSelect(false);
    Grid->setEditorAlwaysShown(true);
    Grid->setEnterMovesToNextCell(true);
    Grid->setFitColumnsToWidth(true);
    Grid->setHeaderHeight(23);
    layout->addWidget(Grid, 1);

    connect(btnKapat, &QPushButton::clicked, this, &QWidget::close);
    connect(btnExceleAktar, &QPushButton::clicked, this, &TFrm_Fiyat_Guncelle::exceleAktar);
    connect(btnFiyatDegistir, &QPushButton::clicked, this, &TFrm_Fiyat_Guncelle::fiyatDegistir);
    // The hint follows the chosen operation; with nothing chosen, PriceRule::hint receives 0.
    connect(cbIslem, &QComboBox::currentIndexChanged, this,
            [this] { lbIpucu->setText(PriceRule::hint(operation())); });
    edBarkod->setFocus();
}

TFrm_Fiyat_Guncelle::~TFrm_Fiyat_Guncelle()
{
    if (Frm_Fiyat_Guncelle == this)
        Frm_Fiyat_Guncelle = nullptr;
}

QWidget *TFrm_Fiyat_Guncelle::buildPriceGroup()
{
    auto *group = new QGroupBox(QStringLiteral(" Fiyat Değiştir "), this);
    auto *form = new QFormLayout;
    cbFiyat = new QComboBox(group);
    cbFiyat->setObjectName(QStringLiteral("cbFiyat"));
    fill(cbFiyat, PriceRule::priceKinds());
    cbIslem = new QComboBox(group);
    cbIslem->setObjectName(QStringLiteral("cbIslem"));
    fill(cbIslem, PriceRule::operations());
    edDeger = new NumberEdit(*m_valueFormat, group);
    edDeger->setObjectName(QStringLiteral("edDeger"));
    edDeger->setValue(0);
    form->addRow(QStringLiteral("Fiyat Seçiniz :"), cbFiyat);
    form->addRow(QStringLiteral("İşlem Şekli :"), cbIslem);
    form->addRow(QStringLiteral("Değer/Oran :"), edDeger);

    btnFiyatDegistir = new QPushButton(QStringLiteral("Fiyat \nDeğiştir"), group);
    btnFiyatDegistir->setObjectName(QStringLiteral("btnFiyatDegistir"));
    btnFiyatDegistir->setAutoDefault(false);
    QFont bold = btnFiyatDegistir->font();
    bold.setBold(true);
    btnFiyatDegistir->setFont(bold);
    btnFiyatDegistir->setMinimumHeight(60);

    lbIpucu = new QLabel(group);
    lbIpucu->setObjectName(QStringLiteral("lbIpucu"));
    lbIpucu->setWordWrap(true);
    QPalette red = lbIpucu->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lbIpucu->setPalette(red);
    pbIlerleme = new QProgressBar(group);
    pbIlerleme->setObjectName(QStringLiteral("pbIlerleme"));
    // The range ends at Finished, so each Step value is a position on the bar: Checking (1) fills
    // a third and Storing (2) two thirds.
    pbIlerleme->setRange(0, BulkPriceChange::Finished);
    pbIlerleme->setValue(0);
    pbIlerleme->setTextVisible(false);
    pbIlerleme->setMaximumHeight(8);

    auto *row = new QHBoxLayout;
    row->addLayout(form, 1);
    row->addWidget(btnFiyatDegistir);
    auto *v = new QVBoxLayout(group);
    v->addLayout(row);
    v->addWidget(lbIpucu);
    v->addWidget(pbIlerleme);
    return group;
}

void TFrm_Fiyat_Guncelle::showEvent(QShowEvent *event)
{
    ProductScreen::showEvent(event);
    lbIpucu->clear();
}

int TFrm_Fiyat_Guncelle::priceKind() const
{
    // An unchosen box gives 0; otherwise the chosen item's data is returned.
    return cbFiyat->currentIndex() < 0 ? 0 : cbFiyat->currentData().toInt();
}

int TFrm_Fiyat_Guncelle::operation() const
{
    return cbIslem->currentIndex() < 0 ? 0 : cbIslem->currentData().toInt();
}

void TFrm_Fiyat_Guncelle::setStatus(const QString &text)
{
    lbDurum->setText(text);
    // repaint draws at once, because the price run blocks the event loop and a plain setText would
    // show only after it ends.
    lbDurum->repaint();
}

void TFrm_Fiyat_Guncelle::fiyatDegistir()
{
    // A price still being typed in the grid is stored first.
    ViewEditing::commit(Grid->view());
    // The run is skipped silently without a query, with an empty list, with either box unchosen,
    // or with a zero value.
    const double value = edDeger->value();
    if (!queried() || !Tbl_Stok_Liste->isOpen() || Tbl_Stok_Liste->isEmpty()
        || priceKind() == 0 || operation() == 0 || value == 0)
        return;

    setStatus(QStringLiteral("Fiyat güncelleniyor lütfen bekleyiniz..."));
    pbIlerleme->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BulkPriceChange::Outcome outcome;
    const bool ran = ErrorDisplay::guard([&] {
        BulkPriceChange change(Frm_DataModule->IBDatabase);
        // lastValues selects the rows of the last query, which the grid shows, rather than
        // whatever has been typed in the filter since.
        outcome = change.run(priceKind(), operation(), value, lastValues(),
                             [this](BulkPriceChange::Step step) {
                                 pbIlerleme->setValue(step);
                                 pbIlerleme->repaint();
                             });
    });
    // The cursor is restored before any message, whether the run failed, was refused or finished.
    QApplication::restoreOverrideCursor();
    // guard returns false after an error; BulkPriceChange rolls its transaction back before
    // throwing, so no price has changed.
    if (!ran) {
        pbIlerleme->setValue(0);
        setStatus(QStringLiteral(" Fiyat güncellemesi yapılamadı, hiçbir fiyat değişmedi."));
        return;
    }
    if (outcome.kind != BulkPriceChange::Outcome::Done) {
        pbIlerleme->setValue(0);
        setStatus(kChoose);
        // A Negative outcome with count 5, for example, warns that 5 products would get a price
        // below zero.
        const QString what = outcome.kind == BulkPriceChange::Outcome::Negative
            ? QStringLiteral("sıfırdan küçük")
            : QStringLiteral("izin verilenden büyük");
        Msg::warning(QStringLiteral("Bu işlem %1 ürünün fiyatını %2 yapar. "
                                    "Hiçbir fiyat değiştirilmedi.")
                         .arg(outcome.count)
                         .arg(what));
        return;
    }
    // The shown rows take their new prices in place, in the same order and
    // with the same row current.
    ErrorDisplay::guard([this] { Tbl_Stok_Liste->fullRefresh(); });
    // Reached only after a run that returned Done.
    setStatus(QStringLiteral(" Fiyat güncellemesi tamamlandı."));
}

void TFrm_Fiyat_Guncelle::exceleAktar()
{
    // The commit makes the export include the price being typed.
    ViewEditing::commit(Grid->view());
    Grid->exportWithDialog();
}
