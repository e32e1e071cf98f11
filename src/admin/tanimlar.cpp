/*
 * A settings dialog that edits the single settings row of Tbl_Tanimlar: the decimals for
 * quantities and for prices, and a receipt number. The constructor builds the form and fills it
 * from the first row. kaydet checks both decimals, then writes them into that row, making the row
 * when the table is empty. It saves and refreshes the row and closes the dialog only when all of
 * that went through. reject cancels an edit left open.
 */
#include "tanimlar.h"

#include "datamodul.h"
#include "dataset.h"
#include "enterastab.h"
#include "errordisplay.h"
#include "msg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The constructor sets this and the destructor clears it only when it still names the dialog being
// destroyed, so a newer dialog is not lost.
TFrm_Tanimlar *Frm_Tanimlar = nullptr;

// An editable combo offering 0..last. NoInsert keeps typed text out of the list, so a typed value
// is checked in kaydet instead. Once items are added, the edit text starts at "0".
static QComboBox *decimalsBox(int last, const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 0; i <= last; ++i)
        box->addItem(QString::number(i));
    return box;
}

TFrm_Tanimlar::TFrm_Tanimlar(QWidget *parent) : QDialog(parent)
{
    Frm_Tanimlar = this;
    setObjectName(QStringLiteral("Frm_Tanimlar"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    cbMiktarOndalik = decimalsBox(4, QStringLiteral("cbMiktarOndalik"), this);
    cbParaOndalik = decimalsBox(6, QStringLiteral("cbParaOndalik"), this);
    edFisNo = new QLineEdit(this);
    edFisNo->setObjectName(QStringLiteral("edFisNo"));
    edFisNo->setMaxLength(20);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Miktar Ondalık Hane :"), cbMiktarOndalik);
    form->addRow(QStringLiteral("Fiyat Ondalık Hane :"), cbParaOndalik);
    form->addRow(QStringLiteral("Fiş No :"), edFisNo);

    btnKaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    btnKaydet->setObjectName(QStringLiteral("btnKaydet"));
    btnIptal = new QPushButton(QStringLiteral("İptal"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    for (QPushButton *b : {btnKaydet, btnIptal})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnKaydet);
    buttons->addWidget(btnIptal);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(271, 155);
    EnterAsTab::install(this);

    connect(btnKaydet, &QPushButton::clicked, this, &TFrm_Tanimlar::kaydet);
    connect(btnIptal, &QPushButton::clicked, this, &TFrm_Tanimlar::reject);

    // Reading runs under ErrorDisplay::guard so a database failure does not leave the constructor
    // by an exception. With no row, the boxes keep "0" and the receipt number stays blank.
    ErrorDisplay::guard([this] {
        DataSet *ds = Frm_DataModule->Tbl_Tanimlar;
        if (!ds->isOpen())
            ds->open();
        if (ds->isEmpty())
            return;
        cbMiktarOndalik->setEditText(ds->value(QStringLiteral("MIKTAR_ONDALIK")).toString());
        cbParaOndalik->setEditText(ds->value(QStringLiteral("PARA_ONDALIK")).toString());
        edFisNo->setText(ds->value(QStringLiteral("FIS_NO")).toString());
    });
    cbMiktarOndalik->setFocus();
}

TFrm_Tanimlar::~TFrm_Tanimlar()
{
    if (Frm_Tanimlar == this)
        Frm_Tanimlar = nullptr;
}

// Trims the text, then needs QString::toInt to succeed: " 3 " gives 3, while "2.5" or an empty
// text gives nothing.
std::optional<int> TFrm_Tanimlar::wholeNumber(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

void TFrm_Tanimlar::kaydet()
{
    const auto quantity = wholeNumber(cbMiktarOndalik->currentText());
    const auto money = wholeNumber(cbParaOndalik->currentText());
    if (!quantity || !money) {
        // When both values are wrong, the quantity box is the one named, since quantity is tested
        // first. The range in the message is 4 for quantities and 6 for prices, the combos' own
        // last items.
        QComboBox *wrong = quantity ? cbParaOndalik : cbMiktarOndalik;
        Msg::warning(QStringLiteral("Ondalık hane sayısı tam sayı olmalıdır: \"%1\" geçerli "
                                    "değil. Lütfen 0 ile %2 arasında bir sayı seçiniz.")
                         .arg(wrong->currentText())
                         .arg(wrong == cbParaOndalik ? 6 : 4));
        wrong->setFocus();
        return;
    }
    const bool saved = ErrorDisplay::guard([&] {
        DataSet *ds = Frm_DataModule->Tbl_Tanimlar;
        if (!ds->isOpen())
            ds->open();
        // An empty settings table gets its row with the first save.
        if (ds->isEmpty())
            ds->append();
        ds->setValue(QStringLiteral("MIKTAR_ONDALIK"), *quantity);
        ds->setValue(QStringLiteral("PARA_ONDALIK"), *money);
        // An empty receipt number is stored as NULL rather than as an empty text.
        ds->setValue(QStringLiteral("FIS_NO"),
                     edFisNo->text().isEmpty() ? QVariant() : QVariant(edFisNo->text()));
        ds->save();
        // The refresh and the data module's Para_Ondalik and Miktar_Ondalik calls come after the
        // save inside the same guard, so a failure in any of them keeps the dialog open.
        ds->fullRefresh();
        Frm_DataModule->Para_Ondalik();
        Frm_DataModule->Miktar_Ondalik();
    });
    if (saved)
        accept();
}

void TFrm_Tanimlar::reject()
{
    // Nothing was written before "Kaydet": leaving changes nothing, and no
    // other screen's pending work on the same transaction is rolled back.
    if (Frm_DataModule->Tbl_Tanimlar->isEditing())
        ErrorDisplay::guard([] { Frm_DataModule->Tbl_Tanimlar->cancel(); });
    QDialog::reject();
}
