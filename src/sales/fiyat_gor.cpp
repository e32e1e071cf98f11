/*
 * A price-check dialog. The cashier scans a barcode into the edit, Enter runs the priceCheck
 * filter query with that text on Tbl_Stok_Liste, and the first row's name, unit and sale price are
 * shown. The global Frm_Barkod_Okut points at the dialog constructed last and is cleared only by
 * that dialog's destructor. The lookup runs inside ErrorDisplay::guard, whose result decides
 * whether the scanned text is cleared, and the query is closed after every lookup.
 */
#include "fiyat_gor.h"

#include "datamodul.h"
#include "errordisplay.h"
#include "filterqueries.h"
#include "formats.h"
#include "numberedit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_Barkod_Okut *Frm_Barkod_Okut = nullptr;

TFrm_Barkod_Okut::TFrm_Barkod_Okut(QWidget *parent)
    : QDialog(parent), Tbl_Stok_Liste(Frm_DataModule->Tr_List)
{
    Frm_Barkod_Okut = this;
    setObjectName(QStringLiteral("Frm_Barkod_Okut"));
    setWindowTitle(QStringLiteral("Fiyat Gör"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    auto *title = new QLabel(QStringLiteral("BARKODU OKUTUN"), this);
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPointSize(20);
    big.setBold(true);
    title->setFont(big);

    ed_barkod = new QLineEdit(this);
    ed_barkod->setObjectName(QStringLiteral("ed_barkod"));
    ed_barkod->setMaxLength(50);
    QFont bold = ed_barkod->font();
    bold.setPointSize(18);
    bold.setBold(true);
    ed_barkod->setFont(bold);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(bold);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignCenter);
    // Reserves three text lines of height for a product name that wraps.
    Label2->setMinimumHeight(3 * Label2->fontMetrics().height());

    cxCurrencyEdit1 = new NumberEdit(moneyFormat(), this);
    cxCurrencyEdit1->setObjectName(QStringLiteral("cxCurrencyEdit1"));
    cxCurrencyEdit1->setReadOnly(true);
    // Neither the price display nor btnKapat takes focus, so the focus, and with it the scanner's
    // input, stays in ed_barkod.
    cxCurrencyEdit1->setFocusPolicy(Qt::NoFocus);
    cxCurrencyEdit1->setAlignment(Qt::AlignCenter);
    cxCurrencyEdit1->setStyleSheet(QStringLiteral(
        "background:#d00000; color:white; font-size:32px; font-weight:bold; padding:4px;"));

    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    btnKapat->setAutoDefault(false);
    btnKapat->setFocusPolicy(Qt::NoFocus);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(btnKapat);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(ed_barkod);
    layout->addWidget(Label2, 1);
    layout->addWidget(cxCurrencyEdit1);
    layout->addLayout(bar);
    setFixedSize(455, 360);

    connect(ed_barkod, &QLineEdit::returnPressed, this, &TFrm_Barkod_Okut::fiyatBul);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    ed_barkod->setFocus();
}

TFrm_Barkod_Okut::~TFrm_Barkod_Okut()
{
    // Clears the global only if it still points here, since a newer dialog may have replaced it.
    if (Frm_Barkod_Okut == this)
        Frm_Barkod_Okut = nullptr;
}

void TFrm_Barkod_Okut::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each showing starts without the previous product's text; the price edit keeps its last
    // value.
    Label2->clear();
}

void TFrm_Barkod_Okut::fiyatBul()
{
    const bool ok = ErrorDisplay::guard([this] {
        // Closed before its SQL and parameters are changed for this lookup.
        Tbl_Stok_Liste.close();
        const BuiltStatement st = FilterQueries::priceCheck().build(
            {{FilterQueries::priceCheckField(), ed_barkod->text()}});
        Tbl_Stok_Liste.setSql(st.sql);
        // Each parameter of the built statement is set on the query by name before it runs.
        for (const auto &p : st.params)
            Tbl_Stok_Liste.setParam(p.first, p.second);
        Tbl_Stok_Liste.exec();
        // Only the first matching row is shown. With no row, the price shows 0.
        if (!Tbl_Stok_Liste.next()) {
            Label2->setText(QStringLiteral("Ürün Bulunamadı !"));
            cxCurrencyEdit1->setValue(0);
        } else {
            Label2->setText(Tbl_Stok_Liste.value(QStringLiteral("STOK_ADI")).toString()
                            + QStringLiteral(" (")
                            + Tbl_Stok_Liste.value(QStringLiteral("BIRIM")).toString()
                            + QLatin1Char(')'));
            cxCurrencyEdit1->setValue(
                Tbl_Stok_Liste.value(QStringLiteral("SATIS_FIYAT")).toDouble());
        }
    });
    // Closed after the guard whether or not the lookup succeeded, so no result stays open between
    // scans.
    Tbl_Stok_Liste.close();
    // A failed lookup keeps the typed text so it can be checked or tried again; either way focus
    // returns to the edit.
    if (ok)
        ed_barkod->clear(); // ready for the next scan
    ed_barkod->setFocus();
}
