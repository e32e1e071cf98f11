/*
 * Runs the payment screen for the sales window it is given. Totals come from SaleWindow at first
 * show, the received amount drives the change field, and the amount to pay is shown in USD and
 * EURO using Tbl_Kur. Completing commits the basket transaction and books the till through
 * SaleBooking, printing the receipt inside the booking when the box is checked. It then refreshes
 * the sales screen and emits saleCompleted. An application-wide event filter maps F2 to F5 onto
 * the actions, and the print choice is read at first show and saved in done.
 */
#include "satis_onay.h"

#include "Kur.h"
#include "datamodul.h"
#include "datamodul_firma.h"
#include "datamodul_rapor.h"
#include "dataset.h"
#include "errordisplay.h"
#include "formats.h"
#include "globals.h"
#include "indirim.h"
#include "keybutton.h"
#include "numberedit.h"
#include "paymentmath.h"
#include "quickcash.h"
#include "query.h"
#include "receiptoption.h"
#include "receiptprinter.h"
#include "reportengine.h"
#include "salebooking.h"
#include "saleevents.h"
#include "salewindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

// Points at the open payment screen. The constructor sets it, and the destructor clears it only if
// it still points at that instance.
TFrm_Satis_Onay *Frm_Satis_Onay = nullptr;

namespace {

// For 12.5 and "$" this is formatNumber(12.5, 2), a space and "$"; without a suffix the text ends
// in the space.
QString amountText(double v, const QString &suffix = QString())
{
    return NumberFormat::formatNumber(v, 2) + QLatin1Char(' ') + suffix;
}

QFont largeFont(const QWidget *w, int points)
{
    QFont f = w->font();
    f.setPointSize(points);
    f.setBold(true);
    return f;
}

QLineEdit *amountField(const QString &name, QWidget *parent, int points = 18)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    // Display fields never take focus, so keyboard input stays with Ed_Alinan.
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFont(largeFont(e, points));
    return e;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(10);
    l->setFont(f);
    return l;
}

// Gives 0 for a closed or empty dataset or for no current row, so GKur passes a rate of 0 instead
// of reading a row that is not there.
double readNumber(const DataSet *ds, const QString &field)
{
    if (!ds->isOpen() || ds->isEmpty() || ds->currentRow() < 0)
        return 0;
    return ds->value(field).toDouble();
}

} // namespace

TFrm_Satis_Onay::TFrm_Satis_Onay(SaleWindow *sale, QWidget *parent)
    : QDialog(parent), m_sale(sale)
{
    Frm_Satis_Onay = this;
    setObjectName(QStringLiteral("Frm_Satis_Onay"));
    setWindowTitle(QStringLiteral("Ödeme Al"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Modal to the sales screen only: the rate dialog opened from here is a
    // window of its own and takes input alongside.
    setWindowModality(Qt::WindowModal);

    auto *left = new QVBoxLayout;
    left->addWidget(buildAmounts());
    left->addWidget(buildKeypad());
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addWidget(buildCurrencies(), 2, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(buildButtons());
    setFixedSize(595, 532);

    // Opening inside guard reports a failure and lets construction go on; GKur tries to open the
    // table again at first show.
    ErrorDisplay::guard([] {
        if (!Frm_DataModule->Tbl_Kur->isOpen())
            Frm_DataModule->Tbl_Kur->open();
    });
    // Installed on the application so that key presses reach eventFilter whatever widget holds
    // focus; the destructor removes it before the object goes away.
    qApp->installEventFilter(this);
}

TFrm_Satis_Onay::~TFrm_Satis_Onay()
{
    qApp->removeEventFilter(this);
    if (Frm_Satis_Onay == this)
        Frm_Satis_Onay = nullptr;
}

QWidget *TFrm_Satis_Onay::buildAmounts()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    ed_aratoplam = amountField(QStringLiteral("ed_aratoplam"), w);
    ed_indirim = amountField(QStringLiteral("ed_indirim"), w);
    Ed_Toplam = amountField(QStringLiteral("Ed_Toplam"), w, 24);
    Ed_Toplam->setStyleSheet(QStringLiteral("background:#d00000; color:white;"));
    Ed_Alinan = new NumberEdit(twoDecimalFormat(), w);
    Ed_Alinan->setObjectName(QStringLiteral("Ed_Alinan"));
    Ed_Alinan->setFont(largeFont(Ed_Alinan, 18));
    Ed_ParaUstu = amountField(QStringLiteral("Ed_ParaUstu"), w);
    v->addWidget(caption(QStringLiteral("TOPLAM"), w));
    v->addWidget(ed_aratoplam);
    v->addWidget(caption(QStringLiteral("İNDİRİM"), w));
    v->addWidget(ed_indirim);
    v->addSpacing(4);
    v->addWidget(Ed_Toplam);
    v->addWidget(caption(QStringLiteral("ALINAN PARA"), w));
    v->addWidget(Ed_Alinan);
    v->addWidget(caption(QStringLiteral("PARA ÜSTÜ"), w));
    v->addWidget(Ed_ParaUstu);
    connect(Ed_Alinan, &NumberEdit::valueChanged, this, &TFrm_Satis_Onay::updateChange);
    return w;
}

QWidget *TFrm_Satis_Onay::buildKeypad()
{
    auto *w = new QWidget(this);
    auto *g = new QGridLayout(w);
    g->setContentsMargins(0, 6, 0, 0);
    g->setSpacing(3);
    // Keys come row by row. A new row number restarts the column at 0, and each key advances it by
    // its span, so spans 1, 1 and 2 put keys at columns 0, 1 and 2.
    int column = 0;
    int row = -1;
    for (const QuickAmountKey &key : PaymentMath::keypad(QuickCash::read())) {
        if (key.row != row) {
            row = key.row;
            column = 0;
        }
        auto *b = new QPushButton(key.caption, w);
        b->setObjectName(QStringLiteral("btn_") + key.caption);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumHeight(34);
        b->setFont(largeFont(b, 10));
        g->addWidget(b, key.row, column, 1, key.span);
        column += key.span;
        keypadButtons << b;
        // key is copied into the lambda, so each button keeps its own copy. A Focus key only moves
        // focus; any other key replaces the received amount with PaymentMath::press of the key and
        // the current value.
        connect(b, &QPushButton::clicked, this, [this, key] {
            if (key.kind != QuickAmountKey::Focus)
                Ed_Alinan->setValue(PaymentMath::press(key, Ed_Alinan->value()));
            Ed_Alinan->setFocus();
        });
    }
    return w;
}

QWidget *TFrm_Satis_Onay::buildCurrencies()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    ed_usd = amountField(QStringLiteral("ed_usd"), w, 16);
    ed_euro = amountField(QStringLiteral("ed_euro"), w, 16);
    v->addWidget(caption(QStringLiteral("USD TOPLAM ($)"), w));
    v->addWidget(ed_usd);
    v->addWidget(caption(QStringLiteral("EURO TOPLAM (€)"), w));
    v->addWidget(ed_euro);
    v->addSpacing(8);
    btnKur = new QPushButton(QStringLiteral("Günlük Kur Girişi"), w);
    btnKur->setObjectName(QStringLiteral("btnKur"));
    btnKur->setFocusPolicy(Qt::NoFocus);
    btnKur->setAutoDefault(false);
    btnKur->setMinimumHeight(40);
    v->addWidget(btnKur);
    connect(btnKur, &QPushButton::clicked, this, &TFrm_Satis_Onay::openRates);
    return w;
}

QWidget *TFrm_Satis_Onay::buildButtons()
{
    auto *w = new QWidget(this);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 6, 0, 0);
    btnYazdir = new KeyButton(QStringLiteral("Yazdır"), QStringLiteral("(F5)"), w);
    btnIndirim = new KeyButton(QStringLiteral("İndirim"), QStringLiteral("(F4)"), w);
    btnTamam = new KeyButton(QStringLiteral("Tamam"), QStringLiteral("(F2)"), w);
    btnIptal = new KeyButton(QStringLiteral("İptal"), QStringLiteral("(F3)"), w);
    cb1 = new QCheckBox(QStringLiteral("Tamam tıklayınca yazdır."), w);
    cb1->setObjectName(QStringLiteral("cb1"));
    cb1->setFocusPolicy(Qt::ClickFocus);
    // No button takes focus or acts as default, so Enter in Ed_Alinan presses none of them; the
    // function keys call the same slots through eventFilter.
    for (KeyButton *b : {btnYazdir, btnIndirim, btnTamam, btnIptal}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(90);
    }
    btnYazdir->setObjectName(QStringLiteral("btnYazdir"));
    btnIndirim->setObjectName(QStringLiteral("btnIndirim"));
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    h->addWidget(btnYazdir);
    h->addWidget(btnIndirim);
    h->addWidget(cb1);
    h->addStretch();
    h->addWidget(btnTamam);
    h->addWidget(btnIptal);
    connect(btnYazdir, &QPushButton::clicked, this, &TFrm_Satis_Onay::previewReceipt);
    connect(btnIndirim, &QPushButton::clicked, this, &TFrm_Satis_Onay::discount);
    connect(btnTamam, &QPushButton::clicked, this, &TFrm_Satis_Onay::complete);
    // reject goes through done, so cancelling also saves the print choice.
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);
    return w;
}

// The base showEvent runs first, then the one-time setup. Later show events neither reread the ini
// file nor reset the totals, and m_storedPrint keeps what was read so that done can compare
// against it.
void TFrm_Satis_Onay::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_storedPrint = ReceiptOption::read();
    if (m_storedPrint)
        cb1->setChecked(*m_storedPrint);
    setTotals(m_sale->totalGross(), m_sale->totalDiscount(), m_sale->totalToPay());
    Ed_Alinan->setFocus();
    ErrorDisplay::guard([this] { GKur(); });
}

// The m_toPay kept here is the figure that the change, the currency fields and saleCompleted all
// use.
void TFrm_Satis_Onay::setTotals(double gross, double discount, double toPay)
{
    m_gross = gross;
    m_discount = discount;
    m_toPay = toPay;
    ed_aratoplam->setText(amountText(gross));
    ed_indirim->setText(amountText(discount));
    Ed_Toplam->setText(amountText(toPay));
}

// Each currency field is written only when PaymentMath::inCurrency returns a value for the amount
// to pay and that rate.
void TFrm_Satis_Onay::GKur()
{
    DataSet *kur = Frm_DataModule->Tbl_Kur;
    if (!kur->isOpen())
        kur->open();
    if (const auto usd = PaymentMath::inCurrency(m_toPay, readNumber(kur, QStringLiteral("USD"))))
        ed_usd->setText(amountText(*usd, QStringLiteral("$")));
    const double euroRate = readNumber(kur, QStringLiteral("EURO"));
    if (const auto euro = PaymentMath::inCurrency(m_toPay, euroRate))
        ed_euro->setText(amountText(*euro, QStringLiteral("€")));
}

// Ed_ParaUstu is written only when PaymentMath::change returns a value; discount() is where it
// gets cleared.
void TFrm_Satis_Onay::updateChange()
{
    if (const auto change = PaymentMath::change(m_toPay, Ed_Alinan->value()))
        Ed_ParaUstu->setText(amountText(*change));
}

// Runs inside the booking's callback while the number is held. Only this till's lines whose
// evrak_no differs from the number are updated, and "is distinct from" also treats a NULL evrak_no
// as different. The basket is re-read only when a row changed, so the receipt, printed from the
// basket dataset, carries the number.
void TFrm_Satis_Onay::stampNumber(const QString &receiptNo)
{
    // The receipt shows the lines' number: the one this sale is booked under.
    m_sale->showReceiptNumber(receiptNo);
    Query stamp(Frm_DataModule->Tr_Satis,
                QStringLiteral("update tmp_satis set evrak_no = :N "
                               "where kasa = :K and evrak_no is distinct from :N"));
    stamp.setParam(QStringLiteral("N"), receiptNo);
    stamp.setParam(QStringLiteral("K"), Kasa_Adi);
    stamp.exec();
    const bool changed = stamp.rowsAffected() > 0;
    stamp.close();
    Frm_DataModule->Tr_Satis->commitRetaining();
    if (changed)
        m_sale->basket()->fullRefresh();
}

// Failures are thrown so that they leave the booking's callback: SaleBooking then rolls back, the
// number stays unused, and the error reaches book's guard with the engine's reason attached.
void TFrm_Satis_Onay::printReceipt()
{
    if (!Frm_DataModule_Rapor)
        throw std::runtime_error("Rapor modülü yüklenmemiş: fiş yazdırılamadı.");
    ReportEngine &engine = *Frm_DataModule_Rapor->engine();
    ReceiptPrinter::prepare(engine, m_sale->basket(), Frm_DataModule_Firma->Tbl_Firmalar);
    QString error;
    if (!ReceiptPrinter::print(engine, &error))
        throw std::runtime_error(
            QStringLiteral("Fiş yazdırılamadı, satış tamamlanmadı.\n%1").arg(error).toStdString());
}

// Returns false when anything in the lambda throws. With the box unchecked, print stays empty and
// run books without a callback. With it checked, run does not retry a lock conflict once printing
// has started, so a receipt is not printed twice.
bool TFrm_Satis_Onay::book()
{
    return ErrorDisplay::guard([this] {
        // Lines the basket has posted are all committed, so the booking sees them.
        Frm_DataModule->Tr_Satis->commitRetaining();
        SaleBooking::BeforeBooking print;
        if (cb1->isChecked()) {
            // The receipt is printed from the basket before any line is
            // booked, with the number taken and held for this sale.
            print = [this](const QString &receiptNo) {
                stampNumber(receiptNo);
                printReceipt();
            };
        }
        SaleBooking::forDatabase(Frm_DataModule->IBDatabase)
            ->run(Kasa_Adi, SaleBooking::kLockWaitSeconds, print);
    });
}

void TFrm_Satis_Onay::showNextSale()
{
    ErrorDisplay::guard([this] {
        // The booking emptied the basket in the database: no need to read it back.
        m_sale->basketBooked();
        // The number this sale took, or a later one another till took meanwhile.
        Frm_DataModule->Tbl_Tanimlar->fullRefresh();
        // Read after the Tbl_Tanimlar refresh, so the number shown is the one stored now rather
        // than a cached one.
        m_sale->showReceiptNumber(Frm_DataModule->Fis_No());
    });
}

// m_completing stops a second F2 or click that arrives while book() is still running from booking
// again. It is cleared before the result is checked, so a failed attempt can be retried.
void TFrm_Satis_Onay::complete()
{
    if (m_completing)
        return;
    m_completing = true;
    const bool booked = book();
    m_completing = false;
    if (!booked)
        return; // nothing was written: the cashier can simply try again
    // The sale is booked: the screen closes even if re-reading the sales
    // screen fails, so the same sale cannot be completed twice.
    showNextSale();
    m_sale->focusBarcode();
    accept();
    // Emitted after accept; when change returns nothing, 0 is sent.
    emit SaleEvents::instance()->saleCompleted(
        m_toPay, Ed_Alinan->value(), PaymentMath::change(m_toPay, Ed_Alinan->value()).value_or(0));
}

// The preview is prepared the same way as the printed receipt, from the basket as it stands, and
// takes no number; failures are only shown.
void TFrm_Satis_Onay::previewReceipt()
{
    ErrorDisplay::guard([this] {
        if (!Frm_DataModule_Rapor)
            throw std::runtime_error("Rapor modülü yüklenmemiş: fiş gösterilemiyor.");
        ReportEngine &engine = *Frm_DataModule_Rapor->engine();
        ReceiptPrinter::prepare(engine, m_sale->basket(), Frm_DataModule_Firma->Tbl_Firmalar);
        ReceiptPrinter::preview(engine, this);
    });
}

void TFrm_Satis_Onay::discount()
{
    // hasRights shows its own refusal, so nothing more is done here.
    if (!m_sale->hasRights())
        return;
    ErrorDisplay::guard([this] {
        TFrm_Indirim dialog(this);
        dialog.exec();
    });
    // The amount to pay may have changed: the change follows it, and no
    // stale figure stays when nothing is left to pay.
    if (!Ed_Alinan->isEmpty()) {
        if (const auto change = PaymentMath::change(m_toPay, Ed_Alinan->value()))
            Ed_ParaUstu->setText(amountText(*change));
        else
            Ed_ParaUstu->clear();
    }
    Ed_Alinan->setFocus();
    ErrorDisplay::guard([this] { GKur(); });
}

void TFrm_Satis_Onay::openRates()
{
    Kur_Cagiran = 2;
    // The rate window gets the sales screen's widget as its parent, not this dialog.
    ErrorDisplay::guard([this] { TFrm_Kur::open(m_sale->widget()); });
}

// Only key presses in widgets whose top-level window is this dialog are taken, so the rate window,
// the discount dialog and the sales screen keep their own keys. Only plain presses, or presses
// with just the keypad modifier, count, so Shift+F2 and the like pass on. Returning true consumes
// the key, so the focused widget never sees it.
bool TFrm_Satis_Onay::eventFilter(QObject *watched, QEvent *event)
{
    // Keyboard preview: the function keys work whichever control has the focus.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->modifiers() == Qt::NoModifier || ke->modifiers() == Qt::KeypadModifier) {
            switch (ke->key()) {
            case Qt::Key_F2:
                complete();
                return true;
            case Qt::Key_F3:
                reject();
                return true;
            case Qt::Key_F4:
                discount();
                return true;
            case Qt::Key_F5:
                previewReceipt();
                return true;
            default:
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Every way out passes through done: Tamam, İptal and the close box. For a missing file
// m_storedPrint is empty, so any state of the box differs from it and is written. A failed write
// is shown, but the dialog still closes.
void TFrm_Satis_Onay::done(int result)
{
    // The file is rewritten only when it does not hold the choice already.
    if (m_storedPrint != std::optional<bool>(cb1->isChecked())
        && !ReceiptOption::write(cb1->isChecked()))
        ErrorDisplay::show(QStringLiteral("Yazdırma seçimi kaydedilemedi: %1")
                               .arg(ReceiptOption::iniPath()));
    QDialog::done(result);
}
