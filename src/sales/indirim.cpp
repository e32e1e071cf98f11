/*
 * Applies one basket-wide discount from the payment screen, given as a percentage in ed1, an
 * amount in ed2, or both. apply() checks every filled field against BasketLimits and the payment
 * screen's gross total before touching the basket. It then writes the discount through
 * BasketDiscount, runs the sale's Toplam() and copies the new totals back to the payment screen.
 * The dialog is left only through confirm() or cancelDiscount(), which set m_done; closeEvent and
 * keyPressEvent refuse every other way out. An application-wide event filter maps F2/F3 to those
 * two and empties one field when the other is overwritten.
 */
#include "indirim.h"

#include "basketdiscount.h"
#include "basketlimits.h"
#include "dataset.h"
#include "enterastab.h"
#include "errordisplay.h"
#include "formats.h"
#include "keybutton.h"
#include "msg.h"
#include "numberedit.h"
#include "salewindow.h"
#include "satis_onay.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <stdexcept>

// Set by the constructor and cleared by the destructor only while it still points at this dialog,
// so a newer dialog's pointer is kept.
TFrm_Indirim *Frm_Indirim = nullptr;

namespace {

// Keys that change a field's text count for the one-kind-at-a-time rule.
bool changesText(const QKeyEvent *ke)
{
    // Arrow and function keys give no text, and Tab's text is not printable, so none of them
    // count.
    if (ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Delete)
        return true;
    const QString t = ke->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

} // namespace

TFrm_Indirim::TFrm_Indirim(QWidget *parent) : QDialog(parent)
{
    Frm_Indirim = this;
    setObjectName(QStringLiteral("Frm_Indirim"));
    setWindowTitle(QStringLiteral("İndirim Giriş"));
    // No title-bar buttons: the dialog is left by its two buttons only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *l1 = new QLabel(QStringLiteral("İndirim Oranı % :"), this);
    ed1 = new NumberEdit(twoDecimalFormat(), this);
    ed1->setObjectName(QStringLiteral("ed1"));
    auto *l2 = new QLabel(QStringLiteral("İndirim Tutarı :"), this);
    ed2 = new NumberEdit(twoDecimalFormat(), this);
    ed2->setObjectName(QStringLiteral("ed2"));
    for (QWidget *w : {static_cast<QWidget *>(l1), static_cast<QWidget *>(l2)}) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    }
    for (NumberEdit *e : {ed1, ed2}) {
        QFont f = e->font();
        f.setPointSize(14);
        f.setBold(true);
        e->setFont(f);
    }

    btnTamam = new KeyButton(QStringLiteral("Tamam"), QStringLiteral("(F2)"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnIptal = new KeyButton(QStringLiteral("İptal"), QStringLiteral("(F3)"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    for (KeyButton *b : {btnTamam, btnIptal}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnTamam);
    buttons->addStretch();
    buttons->addWidget(btnIptal);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(l1);
    layout->addWidget(ed1);
    layout->addWidget(l2);
    layout->addWidget(ed2);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(234, 203);
    setTabOrder(ed1, ed2);

    connect(btnTamam, &QPushButton::clicked, this, &TFrm_Indirim::confirm);
    connect(btnIptal, &QPushButton::clicked, this, &TFrm_Indirim::cancelDiscount);
    EnterAsTab::install(this);
    // Application-wide so F2/F3 and typed keys are seen before the focused NumberEdit handles
    // them; the destructor removes it.
    qApp->installEventFilter(this);
    ed1->setFocus();
}

TFrm_Indirim::~TFrm_Indirim()
{
    qApp->removeEventFilter(this);
    if (Frm_Indirim == this)
        Frm_Indirim = nullptr;
}

bool TFrm_Indirim::apply()
{
    TFrm_Satis_Onay *payment = Frm_Satis_Onay;
    // Without the payment screen there is no basket or total to work on, so nothing is checked or
    // written.
    if (!payment) {
        ErrorDisplay::show(QStringLiteral("Ödeme ekranı açık değil; indirim uygulanamaz."));
        return false;
    }
    SaleWindow *sale = payment->saleWindow();
    // Refused before anything is written: the field stays, selected, to be
    // corrected.
    auto refuse = [](NumberEdit *field, const QString &text) {
        Msg::warning(text);
        field->setFocus();
        field->selectAll();
        return false;
    };
    // An empty field is skipped. With both empty, no discount is applied, but the current record
    // is still touched and the totals are refreshed.
    if (!ed1->isEmpty()) {
        const QString refused = BasketLimits::discountRateError(ed1->value());
        if (!refused.isEmpty())
            return refuse(ed1, refused);
    }
    // The amount as a rate over the gross total, worked out once here and reused when writing, so
    // the write uses the same total the checks saw.
    std::optional<double> amountRate;
    if (!ed2->isEmpty()) {
        // An amount cannot be spread over nothing.
        amountRate = BasketDiscount::amountRate(ed2->value(), payment->grossTotal());
        if (!amountRate)
            return refuse(ed2, QStringLiteral("Satış toplamı 0 olduğu için tutar olarak indirim "
                                              "yapılamaz."));
        // The amount is checked against the same gross total its rate came from.
        const QString refused =
            BasketLimits::discountAmountError(ed2->value(), payment->grossTotal());
        if (!refused.isEmpty())
            return refuse(ed2, refused);
    }
    // Every write runs inside the guard, and apply() returns the guard's result, so confirm()
    // keeps the dialog open when writing fails.
    return ErrorDisplay::guard([&] {
        DataSet *basket = sale->basket();
        // With both fields filled, the rate is applied first and the amount's rate after it.
        if (!ed1->isEmpty())
            BasketDiscount::applyRate(basket, ed1->value());
        if (amountRate)
            BasketDiscount::applyAmount(basket, ed2->value(), *amountRate);
        BasketDiscount::touchCurrent(basket);
        // Toplam() runs before the totals are read, so the payment screen gets the figures after
        // the discount.
        sale->Toplam();
        payment->setTotals(sale->totalGross(), sale->totalDiscount(), sale->totalToPay());
    });
}

void TFrm_Indirim::confirm()
{
    if (!apply())
        return; // the dialog stays open
    // Marks the dialog as left through a button, so closeEvent no longer refuses a close.
    m_done = true;
    accept();
}

void TFrm_Indirim::cancelDiscount()
{
    // Runs only while the payment screen exists. The guard's result is not checked, so the dialog
    // closes even when cancelling fails.
    if (Frm_Satis_Onay)
        ErrorDisplay::guard([] { Frm_Satis_Onay->saleWindow()->basket()->cancel(); });
    m_done = true;
    reject();
}

bool TFrm_Indirim::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
        || static_cast<QWidget *>(watched)->window() != this)
        return QDialog::eventFilter(watched, event);
    auto *ke = static_cast<QKeyEvent *>(event);
    // Exactly no modifiers; returning true keeps the key from the focused field.
    if (ke->key() == Qt::Key_F2 && ke->modifiers() == Qt::NoModifier) {
        confirm();
        return true;
    }
    if (ke->key() == Qt::Key_F3 && ke->modifiers() == Qt::NoModifier) {
        cancelDiscount();
        return true;
    }
    // One kind at a time: typing into a field that already has text empties
    // the other one; the first key into an empty field leaves it alone.
    if ((watched == ed1 || watched == ed2) && changesText(ke)) {
        // The filter runs before the field gets the key, so isEmpty() sees the old text. Typing
        // "5" into ed1 holding "10" empties ed2. Typing "5" into an empty ed1 keeps ed2's value,
        // and confirming then applies both.
        auto *field = static_cast<NumberEdit *>(watched);
        NumberEdit *other = field == ed1 ? ed2 : ed1;
        if (!field->isEmpty())
            other->setNull();
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_Indirim::keyPressEvent(QKeyEvent *event)
{
    // Escape would otherwise reach QDialog and reject without going through cancelDiscount.
    if (event->key() == Qt::Key_Escape)
        return; // only the buttons close the dialog
    QDialog::keyPressEvent(event);
}

void TFrm_Indirim::closeEvent(QCloseEvent *event)
{
    // The title bar, Alt+F4 or a system close are ignored until a button has set m_done.
    if (!m_done)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
