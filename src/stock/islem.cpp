/*
 * Runs the single-movement dialog over the shared Tbl_Islem dataset and the Tr_Edit1 transaction.
 * A static prepare call first opens the dataset on one movement, or on a new posted row, and sets
 * Islem_Modu. The constructor then links the editors to fields and redraws on every dataset
 * change. Quantity and price are checked against MovementRules and posted as soon as editing
 * finishes, with m_posted holding the stored values. The dialog ends through kaydet or iptal;
 * finish, reached from done or the destructor, closes the dataset and undoes posted work when
 * neither ran.
 */
#include "islem.h"

#include "datamodul.h"
#include "dateedit.h"
#include "dberror.h"
#include "enterastab.h"
#include "errordisplay.h"
#include "fieldlink.h"
#include "formats.h"
#include "globals.h"
#include "gridcolumn.h"
#include "movementrules.h"
#include "msg.h"
#include "numberedit.h"

#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>
#include <functional>

// Set by the constructor, and cleared by the destructor only while it still points to that dialog.
TFrm_Islem *Frm_Islem = nullptr;

IslemEvents *IslemEvents::instance()
{
    static IslemEvents events;
    return &events;
}

namespace {

const QString kMiktar = QStringLiteral("MIKTAR");
const QString kFiyat = QStringLiteral("FIYAT");

// The movement with its product's barcode, unit and name, narrowed to one key:
// the dialog never needs the whole table.
const QString kOneMovement = QStringLiteral(
    "select stok_hareket.*, stok.barkod, stok.birim, stok.stok_adi from stok_hareket "
    "left join stok on (stok_hareket.stok_id = stok.id) where stok_hareket.id = :ID");

DataSet *movement()
{
    return Frm_DataModule->Tbl_Islem;
}

// Closes before changing the statement, then reopens with ID bound; a null id matches no row,
// which leaves an empty dataset to insert into.
void openOn(const QVariant &id)
{
    DataSet *ds = movement();
    ds->close();
    ds->setSelectSql(kOneMovement);
    ds->setParam(QStringLiteral("ID"), id);
    ds->open();
}

// A preparation that fails half-way leaves nothing posted behind, so no
// later commit of Tr_Edit1 books a movement nobody saw.
void undoOnFailure(const std::function<void()> &work)
{
    try {
        work();
    } catch (...) {
        DataSet *ds = movement();
        // cancel drops an unposted insert or edit, and the rollback undoes what was already posted
        // in the shared transaction; the original exception is then rethrown to the caller.
        ds->cancel();
        Frm_DataModule->Tr_Edit1->rollbackRetaining();
        ds->close();
        throw;
    }
}

std::optional<double> numberOf(const QVariant &v)
{
    // A database null becomes nullopt, which compares unequal to every number, including 0.
    if (isNullValue(v))
        return std::nullopt;
    return v.toDouble();
}

} // namespace

void TFrm_Islem::prepareReceipt(const QVariant &productId, int direction, const QVariant &price)
{
    DataSet *ds = movement();
    // Made writable first, because insert and edit need it and prepareView sets it read only.
    ds->setReadOnly(false);
    openOn(QVariant());
    undoOnFailure([&] {
        ds->insert();
        ds->setValue(QStringLiteral("GIRIS_CIKIS"), direction);
        ds->setValue(QStringLiteral("TARIH"), QDate::currentDate());
        const QTime now = QTime::currentTime();
        ds->setValue(QStringLiteral("SAAT"), QTime(now.hour(), now.minute(), now.second()));
        // The first post stores the direction and the current date and time, cut to whole seconds.
        // The product and price follow in a second edit and post. refreshCurrent then rereads the
        // row, including its joined product columns.
        ds->post();
        ds->edit();
        ds->setValue(QStringLiteral("STOK_ID"), productId);
        ds->setValue(kFiyat, price);
        ds->post();
        ds->refreshCurrent();
    });
    // 0 is the editable mode; showEvent locks the editors only for 2.
    Islem_Modu = 0;
}

void TFrm_Islem::prepareEdit(const QVariant &movementId)
{
    DataSet *ds = movement();
    ds->setReadOnly(false);
    openOn(movementId);
    // An empty result means the id matched no row. It is thrown before any insert or edit, so
    // nothing posted needs undoing.
    if (ds->isEmpty())
        throw DbError(QStringLiteral("Hareket kaydı bulunamadı; başka bir bilgisayarda "
                                     "silinmiş olabilir."));
    ds->edit();
    Islem_Modu = 0;
}

void TFrm_Islem::prepareCopy(const QVariant &movementId)
{
    DataSet *ds = movement();
    ds->setReadOnly(false);
    openOn(movementId);
    if (ds->isEmpty())
        throw DbError(QStringLiteral("Kopyalanacak hareket bulunamadı."));
    // Values are copied by position from fieldNames, because reopening on no row below discards
    // the source row.
    QVector<QVariant> source;
    const QStringList fields = ds->fieldNames();
    for (const QString &f : fields)
        source << ds->value(f);
    openOn(QVariant());
    undoOnFailure([&] {
        ds->insert();
        // Every column but the first (ID keeps its new generator value).
        for (int i = 1; i < fields.size(); ++i) {
            // Skipping the key field as well keeps the new row's own key, even when the key is not
            // the first column.
            if (fields.at(i) != ds->keyField())
                ds->setValue(fields.at(i), source.at(i));
        }
        ds->post();
        // Left in editing after the post, so the dialog's changes continue on the copied row.
        ds->edit();
    });
    Islem_Modu = 0;
}

void TFrm_Islem::prepareView(const QVariant &movementId)
{
    DataSet *ds = movement();
    ds->setReadOnly(true);
    // Restored to writable if opening fails, because finish clears the flag only when Islem_Modu
    // is 2, and that is set only after a successful open.
    try {
        openOn(movementId);
    } catch (...) {
        ds->setReadOnly(false);
        throw;
    }
    Islem_Modu = 2;
}

static QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

static QLineEdit *shownOnly(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setEnabled(false);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    return e;
}

TFrm_Islem::TFrm_Islem(QWidget *parent) : QDialog(parent)
{
    Frm_Islem = this;
    setObjectName(QStringLiteral("Frm_Islem"));
    setWindowTitle(QStringLiteral("Ürün Giriş/Çıkış"));
    // No close box: the dialog is left through "Kaydet" or "İptal" only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowStaysOnTopHint);

    m_barkod = new QLabel(this);
    m_barkod->setObjectName(QStringLiteral("lb_barkod"));
    QFont bold = m_barkod->font();
    bold.setBold(true);
    m_barkod->setFont(bold);
    m_stokAdi = new QLabel(this);
    m_stokAdi->setObjectName(QStringLiteral("lb_stokadi"));
    m_stokAdi->setWordWrap(true);

    m_tarih = new DateEdit(this);
    m_tarih->setObjectName(QStringLiteral("ed_tarih"));
    m_evrakNo = new QLineEdit(this);
    m_evrakNo->setObjectName(QStringLiteral("ed_evrakno"));
    m_miktar = new NumberEdit(quantityFormat(), this);
    m_miktar->setObjectName(QStringLiteral("ed_miktar"));
    m_birim = shownOnly(this, QStringLiteral("ed_birim"));
    m_fiyat = new NumberEdit(moneyFormat(), this);
    m_fiyat->setObjectName(QStringLiteral("ed_fiyat"));
    m_tutar = shownOnly(this, QStringLiteral("ed_tutar"));
    m_tutar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString &label, QWidget *editor) {
        editor->setFixedWidth(150);
        grid->addWidget(caption(label, this), row, 0);
        grid->addWidget(editor, row, 1, Qt::AlignLeft);
        ++row;
    };
    addRow(QStringLiteral("Tarih :"), m_tarih);
    addRow(QStringLiteral("Evrak no :"), m_evrakNo);
    addRow(QStringLiteral("Miktar :"), m_miktar);
    addRow(QStringLiteral("Birim:"), m_birim);
    addRow(QStringLiteral("Birim Fiyat :"), m_fiyat);
    addRow(QStringLiteral("Tutar :"), m_tutar);
    grid->setColumnStretch(2, 1);

    m_barkodAktar = new QPushButton(QStringLiteral("Barkod Yazdıra Aktar"), this);
    m_barkodAktar->setObjectName(QStringLiteral("btnBarkodAktar"));
    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_kaydet->setObjectName(QStringLiteral("btnKaydet"));
    m_iptal = new QPushButton(QStringLiteral("İptal"), this);
    m_iptal->setObjectName(QStringLiteral("btnIptal"));
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    for (QPushButton *b : {m_barkodAktar, m_kaydet, m_iptal}) {
        // No focus and no auto-default: Enter never presses a button, and clicking one does not
        // take focus from an editor.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        bar->addWidget(b);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_barkod);
    layout->addWidget(m_stokAdi);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(bar);
    setFixedSize(417, 297);

    setTabOrder(m_tarih, m_evrakNo);
    setTabOrder(m_evrakNo, m_miktar);
    setTabOrder(m_miktar, m_fiyat);

    DataSet *ds = movement();
    // Each link ties an editor to a field of the shared dataset; quantity and price are still
    // checked and posted by applyNumber.
    FieldLink::date(ds, QStringLiteral("TARIH"), m_tarih);
    FieldLink::text(ds, QStringLiteral("EVRAK_NO"), m_evrakNo, 50);
    FieldLink::number(ds, kMiktar, m_miktar);
    FieldLink::number(ds, kFiyat, m_fiyat);
    auto show = [this] { showRow(); };
    // Any change of row, state, reset or data redraws the labels and the amount, so Tutar follows
    // each post.
    connect(ds, &DataSet::currentRowChanged, this, show);
    connect(ds, &DataSet::stateChanged, this, show);
    connect(ds, &QAbstractItemModel::modelReset, this, show);
    connect(ds, &QAbstractItemModel::dataChanged, this, show);
    showRow();
    // The row's current quantity and price form the baseline that applyNumber compares typed
    // values with.
    if (ds->isOpen() && ds->currentRow() >= 0) {
        m_posted.insert(kMiktar, ds->value(kMiktar));
        m_posted.insert(kFiyat, ds->value(kFiyat));
    }

    connect(m_miktar, &QLineEdit::editingFinished, this,
            [this] { applyNumber(m_miktar, kMiktar); });
    connect(m_fiyat, &QLineEdit::editingFinished, this,
            [this] { applyNumber(m_fiyat, kFiyat); });
    EnterAsTab::install(this);
    connect(m_kaydet, &QPushButton::clicked, this, &TFrm_Islem::kaydet);
    connect(m_iptal, &QPushButton::clicked, this, &TFrm_Islem::iptal);
    connect(m_barkodAktar, &QPushButton::clicked, this, &TFrm_Islem::barkodYazdiraAktar);
}

TFrm_Islem::~TFrm_Islem()
{
    // The base class's destructor hides the window; the focus leaving an
    // editor then must not reach this dialog's own, already destroyed, parts.
    disconnect(m_miktar, nullptr, this, nullptr);
    disconnect(m_fiyat, nullptr, this, nullptr);
    // The data module may already be gone at shutdown; without it the dataset cannot be reached.
    if (Frm_DataModule)
        disconnect(movement(), nullptr, this, nullptr);
    // finish also runs here, so a dialog destroyed without Kaydet or İptal still undoes what it
    // posted.
    finish();
    if (Frm_Islem == this)
        Frm_Islem = nullptr;
}

void TFrm_Islem::showRow()
{
    DataSet *ds = movement();
    const bool row = ds->isOpen() && ds->currentRow() >= 0;
    auto text = [&](const char *field) {
        return row ? ds->value(QString::fromLatin1(field)).toString() : QString();
    };
    m_barkod->setText(text("BARKOD"));
    m_stokAdi->setText(text("STOK_ADI"));
    m_birim->setText(text("BIRIM"));
    const QVariant amount = row ? ds->value(QStringLiteral("TUTAR")) : QVariant();
    m_tutar->setText(isNullValue(amount) ? QString()
                                         : twoDecimalFormat().format(amount.toDouble()));
}

void TFrm_Islem::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (Islem_Modu == 2) {
        // View only: nothing typed can reach the row.
        m_kaydet->setEnabled(false);
        m_tarih->setReadOnly(true);
        m_evrakNo->setReadOnly(true);
        m_miktar->setReadOnly(true);
        m_fiyat->setReadOnly(true);
    } else {
        m_tarih->setFocus();
    }
}

bool TFrm_Islem::applyNumber(NumberEdit *editor, const QString &field)
{
    DataSet *ds = movement();
    // m_applying blocks re-entry, since the warning box and setFocus below can end editing again
    // and call back here.
    if (m_applying || !ds->isOpen() || ds->currentRow() < 0)
        return true;
    if (ds->isReadOnly())
        return true; // view mode: the link has already undone the typing
    const std::optional<double> typed = editor->valueOrNull();
    // What the row holds in the database; tabbing through changes nothing.
    const QVariant stored = m_posted.value(field);
    // Unchanged input returns at once. For example, a null field and an empty editor are equal, so
    // tabbing over an empty quantity raises no warning.
    if (typed == numberOf(stored))
        return true;
    const bool isQuantity = field == kMiktar;
    // The field's own rule comes first. Only if it passes is the amount checked, using the other
    // editor's typed value, which may not be posted yet.
    QString error = isQuantity ? MovementRules::quantityError(typed)
                               : MovementRules::priceError(typed);
    if (error.isEmpty()) {
        const std::optional<double> other = (isQuantity ? m_fiyat : m_miktar)->valueOrNull();
        error = isQuantity ? MovementRules::amountError(typed, other)
                           : MovementRules::amountError(other, typed);
    }
    m_applying = true;
    bool ok = false;
    if (!error.isEmpty()) {
        // Nothing of the refused value stays, neither shown nor in the row.
        Msg::warning(error);
        ErrorDisplay::guard([&] {
            // The row gets back its stored value. The editor is reset to match, then focused with
            // its text selected for retyping.
            if (ds->isEditing())
                ds->setValue(field, stored);
        });
        if (isNullValue(stored))
            editor->setNull();
        else
            editor->setValue(stored.toDouble());
        editor->setFocus();
        editor->selectAll();
    } else {
        // Edit, set, post, edit: the value is posted at once so the derived amount shows, and the
        // row stays in editing for the next change. m_posted changes only if the post succeeds.
        ok = ErrorDisplay::guard([&] {
            ds->edit();
            ds->setValue(field, typed ? QVariant(*typed) : QVariant());
            ds->post();
            ds->edit();
        });
        if (ok)
            m_posted.insert(field, typed ? QVariant(*typed) : QVariant());
    }
    m_applying = false;
    return ok;
}

bool TFrm_Islem::applyTypedNumbers()
{
    return applyNumber(m_miktar, kMiktar) && applyNumber(m_fiyat, kFiyat);
}

bool TFrm_Islem::kaydet()
{
    DataSet *ds = movement();
    // Nothing to save in view mode or without a row; returning false keeps the dialog open.
    if (ds->isReadOnly() || !ds->isOpen() || ds->currentRow() < 0)
        return false;
    if (isNullValue(ds->value(QStringLiteral("STOK_ID")))) {
        Msg::info(QStringLiteral("Ürün Seçiniz !"));
        return false;
    }
    // The buttons take no focus, so clicking one does not end editing in a number editor. Its
    // typed value is applied here first, and a refusal stops the save.
    if (!applyTypedNumbers())
        return false;
    // A movement is booked only with a quantity and a price a shop may book.
    const std::optional<double> quantity = numberOf(ds->value(kMiktar));
    const std::optional<double> price = numberOf(ds->value(kFiyat));
    QString error = MovementRules::quantityError(quantity);
    // wrong moves to the price editor only once the quantity passes, so focus goes to the first
    // failing rule; an amount error focuses the price editor.
    NumberEdit *wrong = m_miktar;
    if (error.isEmpty()) {
        error = MovementRules::priceError(price);
        wrong = m_fiyat;
    }
    if (error.isEmpty())
        error = MovementRules::amountError(quantity, price);
    if (!error.isEmpty()) {
        Msg::warning(error);
        wrong->setFocus();
        wrong->selectAll();
        return false;
    }
    // A failed save keeps the dialog open.
    if (!ErrorDisplay::guard([ds] { ds->save(); }))
        return false;
    emit IslemEvents::instance()->saved();
    // Must be set before accept, because done and closeEvent refuse to close without it.
    m_leaving = true;
    accept();
    return true;
}

void TFrm_Islem::iptal()
{
    // If cancel or the rollback throws, the dialog stays open.
    const bool ok = ErrorDisplay::guard([] {
        movement()->cancel();
        Frm_DataModule->Tr_Edit1->rollbackRetaining();
    });
    if (!ok)
        return;
    m_leaving = true;
    reject();
}

void TFrm_Islem::barkodYazdiraAktar()
{
    DataSet *ds = movement();
    if (!ds->isOpen() || ds->currentRow() < 0)
        return;
    if (!ds->isReadOnly() && !applyTypedNumbers())
        return;
    const QVariant product = ds->value(QStringLiteral("STOK_ID"));
    if (isNullValue(product)) {
        Msg::info(QStringLiteral("Ürün Seçiniz !"));
        return;
    }
    const std::optional<double> quantity = numberOf(ds->value(kMiktar));
    const QString error = MovementRules::quantityError(quantity);
    if (!error.isEmpty()) {
        Msg::warning(error);
        return;
    }
    ErrorDisplay::guard([&] {
        DataSet *labels = Frm_DataModule->Tbl_Barkod;
        if (!labels->isOpen())
            labels->open();
        labels->insert();
        labels->setValue(QStringLiteral("STOK_KART_ID"), product);
        labels->setValue(QStringLiteral("BASIM_ADEDI"), MovementRules::labelCount(*quantity));
        labels->post();
        // Tr_Edit1 is shared: this also makes the movement posted so far permanent.
        Frm_DataModule->Tr_Edit1->commitRetaining();
        labels->refreshCurrent();
    });
}

void TFrm_Islem::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // the dialog is left through its buttons only
    QDialog::keyPressEvent(event);
}

void TFrm_Islem::closeEvent(QCloseEvent *event)
{
    // A close from the window system is ignored unless kaydet or iptal has set m_leaving.
    if (!m_leaving) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFrm_Islem::done(int result)
{
    // Ignores every call to done until kaydet or iptal sets m_leaving.
    if (!m_leaving)
        return;
    finish();
    QDialog::done(result);
}

void TFrm_Islem::finish()
{
    // m_finished makes finish run once, whether reached from done or the destructor. Without the
    // data module there is nothing left to close.
    if (m_finished || !Frm_DataModule)
        return;
    m_finished = true;
    DataSet *ds = movement();
    if (!m_leaving) {
        // Gone without "Kaydet" or "İptal" (its list closed under it): what it
        // posted is undone, so no later commit of Tr_Edit1 books it unseen.
        try {
            ds->cancel();
            Frm_DataModule->Tr_Edit1->rollbackRetaining();
        } catch (...) {
        }
    }
    // The dataset is closed in every case. prepareView's read-only flag is cleared so the next
    // prepare starts writable, and the mode returns to 0.
    ds->close();
    if (Islem_Modu == 2)
        ds->setReadOnly(false);
    Islem_Modu = 0;
}
