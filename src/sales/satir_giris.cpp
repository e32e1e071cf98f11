/*
 * Builds a number dialog over one column of the basket's current line, reading the line's barcode,
 * name and value from the dataset. The first edit marks the value as typed and puts the line into
 * editing. confirm checks the typed value with refusal, then sets and posts it; cancelEdit cancels
 * the edit. F2, F3 and Enter reach these slots from the field or the dialog, and m_done holds
 * closeEvent shut until one of them has finished.
 */
#include "satir_giris.h"

#include "basketlimits.h"
#include "dataset.h"
#include "errordisplay.h"
#include "formats.h"
#include "keybutton.h"
#include "msg.h"
#include "numberedit.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

LineValueDialog::LineValueDialog(DataSet *basket, const QString &field, NumberFormat &format,
                                 const QString &caption, const QString &band, QWidget *parent)
    : QDialog(parent), m_basket(basket), m_field(field)
{
    setWindowTitle(caption);
    // No close-button hint is given, so the title bar offers no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto *barcode = new QLabel(basket->value(QStringLiteral("BARKOD")).toString(), panel);
    barcode->setObjectName(QStringLiteral("lb_barkod"));
    barcode->setAlignment(Qt::AlignCenter);
    QFont f11 = barcode->font();
    f11.setPointSize(11);
    barcode->setFont(f11);
    auto *name = new QLabel(basket->value(QStringLiteral("STOK_ADI")).toString(), panel);
    name->setObjectName(QStringLiteral("lb_stokadi"));
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    name->setFont(f11);
    // Leaves room for two wrapped lines of the name, so a long stock name fits the fixed-size
    // layout.
    name->setMinimumHeight(2 * name->fontMetrics().height() + 4);
    auto *bandLabel = new QLabel(band, panel);
    bandLabel->setStyleSheet(QStringLiteral(
        "background:#008080; color:white; font-size:12pt; padding:4px;"));
    m_edit = new NumberEdit(format, panel);
    m_edit->setObjectName(QStringLiteral("Ed_Deger"));
    m_edit->setStyleSheet(QStringLiteral(
        "background:#d00000; color:white; font-size:27px; font-weight:bold; padding:2px;"));
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The line's current value is preloaded and selected, so the first key typed replaces it
    // rather than appending to it.
    m_edit->setValue(basket->value(field).toDouble());
    m_edit->selectAll();

    auto *pl = new QVBoxLayout(panel);
    pl->addWidget(barcode);
    pl->addWidget(name);
    pl->addWidget(bandLabel);
    pl->addWidget(m_edit);

    m_ok = new KeyButton(QStringLiteral("Tamam "), QStringLiteral("(F2)"), this);
    m_cancel = new KeyButton(QStringLiteral("İptal "), QStringLiteral("(F3)"), this);
    // Neither button becomes the default, so Enter is left to the field's event filter instead of
    // clicking a button.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(340);

    // Typing into the field starts editing the line itself.
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        m_typed = true;
        // guard reports a failing edit() instead of letting the exception leave the signal
        // handler.
        ErrorDisplay::guard([this] { m_basket->edit(); });
    });
    connect(m_ok, &QPushButton::clicked, this, &LineValueDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &LineValueDialog::cancelEdit);
    m_edit->installEventFilter(this);
    m_edit->setFocus();
}

// The other factor of the line comes from the dataset. For the quantity dialog, a typed 3 with
// FIYAT 2.5 gives q 3 and p 2.5; for the price dialog the roles swap. Every other row's TUTAR is
// summed, so with rows of 10 and 4 besides the current one, BasketLimits::lineError gets (3, 2.5,
// 14).
QString LineValueDialog::refusal(double typed) const
{
    const bool quantity = m_field == QStringLiteral("MIKTAR");
    const double q = quantity ? typed : m_basket->value(QStringLiteral("MIKTAR")).toDouble();
    const double p = quantity ? m_basket->value(QStringLiteral("FIYAT")).toDouble() : typed;
    double otherLines = 0;
    // The current row is skipped because its TUTAR is the value being replaced.
    for (int row = 0; row < m_basket->recordCount(); ++row)
        if (row != m_basket->currentRow())
            otherLines += m_basket->value(row, QStringLiteral("TUTAR")).toDouble();
    return BasketLimits::lineError(q, p, otherLines);
}

void LineValueDialog::confirm()
{
    // An untyped or emptied field skips the check, since the line's stored values are then posted
    // unchanged.
    if (m_typed && !m_edit->isEmpty()) {
        const QString refused = refusal(m_edit->value());
        if (!refused.isEmpty()) {
            // The line keeps its values; the typed one stays, selected, to be
            // corrected or dropped with "İptal".
            Msg::warning(refused);
            m_edit->setFocus();
            m_edit->selectAll();
            return;
        }
    }
    // guard returns false when edit, setValue or post throws, and the dialog then stays open.
    const bool ok = ErrorDisplay::guard([this] {
        m_basket->edit();
        // Untouched, the line is posted as it is (no rounding to the shown decimals).
        if (m_typed && !m_edit->isEmpty())
            m_basket->setValue(m_field, m_edit->value());
        m_basket->post();
    });
    if (!ok)
        return; // the line stays in editing; the cashier can correct or cancel
    // Marks the dialog as finished, which closeEvent requires before it lets a close go through.
    m_done = true;
    accept();
}

void LineValueDialog::cancelEdit()
{
    // The dialog closes even when cancel fails; the failure is only reported.
    ErrorDisplay::guard([this] { m_basket->cancel(); });
    m_done = true;
    reject();
}

void LineValueDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        confirm();
        return;
    case Qt::Key_F3:
        cancelEdit();
        return;
    case Qt::Key_Escape:
        return; // only the buttons close the dialog
    default:
        QDialog::keyPressEvent(event);
    }
}

bool LineValueDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter are caught on the field itself, so they confirm the typed value before the
    // field or the dialog handles them. F2 and F3 are passed to keyPressEvent so they act the same
    // wherever the focus is.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            confirm();
            return true;
        }
        if (ke->key() == Qt::Key_F2 || ke->key() == Qt::Key_F3) {
            keyPressEvent(ke);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LineValueDialog::closeEvent(QCloseEvent *event)
{
    // A close request from the window system is ignored until confirm or cancelEdit has finished,
    // so the dialog does not vanish with the line's edit undecided.
    if (!m_done)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// The two dialogs differ only in the column, the number format and the captions passed to
// LineValueDialog.
TFrm_MiktarGiris::TFrm_MiktarGiris(DataSet *basket, QWidget *parent)
    : LineValueDialog(basket, QStringLiteral("MIKTAR"), quantityFormat(),
                      QStringLiteral("Miktar Giriş"), QStringLiteral(" YENİ MİKTAR GİRİŞ"), parent)
{
}

TFrm_FiyatGiris::TFrm_FiyatGiris(DataSet *basket, QWidget *parent)
    : LineValueDialog(basket, QStringLiteral("FIYAT"), moneyFormat(),
                      QStringLiteral("Fiyat Giriş"), QStringLiteral(" YENİ FİYAT GİRİŞ"), parent)
{
}
