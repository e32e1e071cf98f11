/*
 * Daily USD and EURO rate entry over the rates table of the data module. Typing writes straight
 * into the table's row and opens it for editing on the first change. Kur Al fetches rates, checks
 * them and posts them. Tamam rejects bad values, asks about large moves, saves and refreshes, and
 * when Kur_Cagiran is 2 calls GKur on Frm_Satis_Onay. İptal cancels pending changes. F2 and F3
 * reach Tamam and İptal through an application-wide key filter.
 */
#include "Kur.h"

#include "datamodul.h"
#include "dataset.h"
#include "enterastab.h"
#include "errordisplay.h"
#include "formats.h"
#include "globals.h"
#include "keybutton.h"
#include "msg.h"
#include "numberedit.h"
#include "ratepage.h"
#include "raterules.h"
#include "ratesource.h"
#include "satis_onay.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Set by the constructor, and cleared by the destructor only while it still points at that
// instance.
TFrm_Kur *Frm_Kur = nullptr;

namespace {

// One format is created on first use and kept for the program's life. It is shared by both edits
// and by the rate texts in messages.
NumberFormat &sixDecimals()
{
    static NumberFormat *format = [] {
        auto *f = new NumberFormat(6, true);
        f->applySetting(6);
        return f;
    }();
    return *format;
}

DataSet *rates() { return Frm_DataModule->Tbl_Kur; }

} // namespace

TFrm_Kur::TFrm_Kur(QWidget *parent) : QDialog(parent)
{
    Frm_Kur = this;
    setObjectName(QStringLiteral("Frm_Kur"));
    setWindowTitle(QString());
    // The dialog is its own top-level window, kept on top. WA_DeleteOnClose frees it on close, and
    // WA_QuitOnClose false stops its closing from ending the application.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);

    auto *box = new QGroupBox(QStringLiteral(" Günlük Kur Girişi "), this);
    edusd = new NumberEdit(sixDecimals(), box);
    edusd->setObjectName(QStringLiteral("edusd"));
    edeuro = new NumberEdit(sixDecimals(), box);
    edeuro->setObjectName(QStringLiteral("edeuro"));
    auto *g = new QGridLayout(box);
    g->addWidget(new QLabel(QStringLiteral("USD Kur :"), box), 0, 0);
    g->addWidget(edusd, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("EURO Kur :"), box), 1, 0);
    g->addWidget(edeuro, 1, 1);

    btnKurAl = new QPushButton(QStringLiteral("Kur Al"), this);
    btnKurAl->setObjectName(QStringLiteral("btnKurAl"));
    btnIptal = new KeyButton(QStringLiteral("İptal"), QStringLiteral("(F3)"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    btnTamam = new KeyButton(QStringLiteral("Tamam"), QStringLiteral("(F2)"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    // Buttons are not auto-default, so Enter in an edit never presses one. They take click focus
    // only, so tabbing stays between the two edits.
    for (QPushButton *b : {btnKurAl, static_cast<QPushButton *>(btnIptal),
                           static_cast<QPushButton *>(btnTamam)}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::ClickFocus);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnKurAl);
    buttons->addStretch();
    buttons->addWidget(btnIptal);
    buttons->addWidget(btnTamam);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(285, 185);
    setTabOrder(edusd, edeuro);

    connect(btnKurAl, &QPushButton::clicked, this, &TFrm_Kur::fetchRates);
    connect(btnTamam, &QPushButton::clicked, this, &TFrm_Kur::store);
    connect(btnIptal, &QPushButton::clicked, this, &TFrm_Kur::discard);
    connect(edusd, &NumberEdit::valueChanged, this,
            [this](double v) { typed(QStringLiteral("USD"), v); });
    connect(edeuro, &NumberEdit::valueChanged, this,
            [this](double v) { typed(QStringLiteral("EURO"), v); });

    // The table must be open before showRates and rememberStoredRates read it.
    ErrorDisplay::guard([] {
        if (!rates()->isOpen())
            rates()->open();
    });
    showRates();
    // The values read here are the baseline that confirmRates compares new rates against.
    rememberStoredRates();
    EnterAsTab::install(this);
    // Application-wide, so F2 and F3 work whichever child has focus. The destructor removes it
    // again.
    qApp->installEventFilter(this);
    edusd->setFocus();
}

TFrm_Kur::~TFrm_Kur()
{
    qApp->removeEventFilter(this);
    if (Frm_Kur == this)
        Frm_Kur = nullptr;
}

// The dialog has no parent and frees itself on close. If lifetimeOwner is destroyed first, the
// dialog is deleted with it. The QPointer turns that delete into a no-op when the dialog was
// already freed.
TFrm_Kur *TFrm_Kur::open(QWidget *lifetimeOwner)
{
    // A window of its own, so that it takes input beside the modal payment screen.
    auto *dialog = new TFrm_Kur(nullptr);
    if (lifetimeOwner) {
        QPointer<TFrm_Kur> guard(dialog);
        connect(lifetimeOwner, &QObject::destroyed, dialog, [guard] { delete guard.data(); });
    }
    dialog->show();
    dialog->activateWindow();
    return dialog;
}

void TFrm_Kur::showRates()
{
    // m_loading stops the valueChanged signals caused by setting the edits from being written back
    // to the table through typed.
    m_loading = true;
    DataSet *kur = rates();
    // With no open, non-empty table or no current row, both edits are cleared.
    const bool row = kur->isOpen() && !kur->isEmpty() && kur->currentRow() >= 0;
    for (auto [edit, field] : {std::pair{edusd, QStringLiteral("USD")},
                               std::pair{edeuro, QStringLiteral("EURO")}}) {
        const QVariant v = row ? kur->value(field) : QVariant();
        if (v.isNull())
            edit->setNull();
        else
            edit->setValue(v.toDouble());
    }
    m_loading = false;
}

// An optional stays unset when there is no row or the value is null, and confirmRates then skips
// the large-move check for it.
void TFrm_Kur::rememberStoredRates()
{
    DataSet *kur = rates();
    if (!kur->isOpen() || kur->isEmpty() || kur->currentRow() < 0)
        return;
    for (auto [field, target] : {std::pair{QStringLiteral("USD"), &m_storedUsd},
                                 std::pair{QStringLiteral("EURO"), &m_storedEuro}}) {
        const QVariant v = kur->value(field);
        if (!v.isNull())
            *target = v.toDouble();
    }
}

void TFrm_Kur::startEditing()
{
    DataSet *kur = rates();
    if (!kur->isOpen())
        kur->open();
    // If the row is already being edited, a second keystroke must not restart the edit and lose
    // the first change.
    if (kur->isEditing())
        return;
    // On an empty table the first edit creates the row.
    if (kur->isEmpty())
        kur->append();
    else
        kur->edit();
}

// Changes stay pending in the row until store saves them or discard cancels them.
void TFrm_Kur::typed(const QString &field, double value)
{
    if (m_loading)
        return;
    ErrorDisplay::guard([&] {
        startEditing();
        rates()->setValue(field, value);
    });
}

void TFrm_Kur::fetchRates()
{
    QString error;
    std::optional<RatePage::Rates> fetched;
    // A false result from guard means the failure was already reported. An empty result without a
    // failure carries its reason in error.
    if (!ErrorDisplay::guard([&] { fetched = RateSource::fetchRates(&error); }))
        return;
    if (!fetched) {
        Msg::warning(error);
        return;
    }
    // Both rates must pass, or neither is written.
    if (!RateRules::acceptable(fetched->usd) || !RateRules::acceptable(fetched->euro)) {
        Msg::warning(QStringLiteral("Alınan kurlar geçerli değil (USD %1, EURO %2); kurlar "
                                    "değiştirilmedi.")
                         .arg(sixDecimals().formatEdit(fetched->usd),
                              sixDecimals().formatEdit(fetched->euro)));
        return;
    }
    ErrorDisplay::guard([&] {
        startEditing();
        rates()->setValue(QStringLiteral("USD"), fetched->usd);
        rates()->setValue(QStringLiteral("EURO"), fetched->euro);
        // The row is posted here but not saved; store does the saving.
        rates()->post();
    });
    // The edits are refreshed under m_loading, so showing the new values does not start another
    // edit.
    showRates();
}

// Checks the values in the table row, not in the edits, and returns true when there is no row. A
// non-null value that fails acceptable stops with a warning and focuses its edit. Values that
// largeMove flags against the stored baseline are listed, and Msg::ask then decides.
bool TFrm_Kur::confirmRates()
{
    DataSet *kur = rates();
    const bool row = kur->isOpen() && !kur->isEmpty() && kur->currentRow() >= 0;
    if (!row)
        return true;
    QStringList moves;
    const struct
    {
        QString field;
        QString name;
        NumberEdit *edit;
        std::optional<double> stored;
    } fields[] = {{QStringLiteral("USD"), QStringLiteral("USD"), edusd, m_storedUsd},
                  {QStringLiteral("EURO"), QStringLiteral("EURO"), edeuro, m_storedEuro}};
    for (const auto &f : fields) {
        const QVariant v = kur->value(f.field);
        if (v.isNull())
            continue;
        if (!RateRules::acceptable(v.toDouble())) {
            Msg::warning(QStringLiteral("%1 kuru sıfırdan büyük olmalıdır; kurlar kaydedilmedi.")
                             .arg(f.name));
            f.edit->setFocus();
            f.edit->selectAll();
            return false;
        }
        if (f.stored && RateRules::largeMove(*f.stored, v.toDouble()))
            moves << QStringLiteral("%1 kuru: %2 → %3")
                         .arg(f.name, sixDecimals().formatEdit(*f.stored),
                              sixDecimals().formatEdit(v.toDouble()));
    }
    if (moves.isEmpty())
        return true;
    return Msg::ask(QStringLiteral("Kur kayıtlı kurdan yarısından fazla farklı:\n%1\n"
                                   "Kurlar yine de kaydedilsin mi?")
                        .arg(moves.join(QLatin1Char('\n'))),
                    QStringLiteral("Dikkat"), Msg::Icon::Warning, false);
}

// If saving fails the dialog stays open and the changes stay pending.
void TFrm_Kur::store()
{
    if (!confirmRates())
        return;
    const bool ok = ErrorDisplay::guard([] {
        rates()->save();
        rates()->fullRefresh();
    });
    if (!ok)
        return;
    // GKur is called only after a successful save.
    if (Kur_Cagiran == 2 && Frm_Satis_Onay)
        ErrorDisplay::guard([] { Frm_Satis_Onay->GKur(); });
    close();
}

void TFrm_Kur::discard()
{
    // A failed cancel is reported by guard, and the dialog closes anyway.
    ErrorDisplay::guard([] {
        rates()->cancelChanges();
    });
    close();
}

bool TFrm_Kur::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in widgets of this window are handled; keys for other windows pass on.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->modifiers() == Qt::NoModifier && ke->key() == Qt::Key_F2) {
            store();
            return true;
        }
        if (ke->modifiers() == Qt::NoModifier && ke->key() == Qt::Key_F3) {
            discard();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_Kur::done(int result)
{
    // However it closes; the close box neither stores nor discards, so
    // changes made then stay pending in the rate row.
    Kur_Cagiran = 0;
    QDialog::done(result);
}
