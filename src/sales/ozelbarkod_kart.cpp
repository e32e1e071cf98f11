/*
 * Edits one scale barcode definition, the current record of the data module's Tbl_Ozel_Barkod,
 * through widgets bound to its fields by FieldLink. A test box reads any typed or scanned code
 * with the values the card shows, saved or not, and shows ScaleBarcodeTest's reading of it.
 * kaydet() posts the record and refuses it when it has no flag or when another definition has the
 * same flag. Otherwise it commits in Tr_Edit1 and refreshes the dataset. The card is left only
 * through kaydet() or iptal(), which set m_leaving; Escape and window closes are ignored until
 * then.
 */
#include "ozelbarkod_kart.h"

#include "datamodul.h"
#include "enterastab.h"
#include "errordisplay.h"
#include "fieldlink.h"
#include "formats.h"
#include "msg.h"
#include "query.h"
#include "scalebarcodetest.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Set in the constructor and cleared by the destructor only while it still points at this card.
TFrm_OzelBarkod_Kart *Frm_OzelBarkod_Kart = nullptr;

static DataSet *definitions()
{
    return Frm_DataModule->Tbl_Ozel_Barkod;
}

// Tbl_Sorgu runs in Tr_Edit1, the transaction that kaydet() posts into and commits.
TFrm_OzelBarkod_Kart::TFrm_OzelBarkod_Kart(QWidget *parent)
    : QDialog(parent), Tbl_Sorgu(Frm_DataModule->Tr_Edit1)
{
    Frm_OzelBarkod_Kart = this;
    setObjectName(QStringLiteral("Frm_OzelBarkod_Kart"));
    setWindowTitle(QStringLiteral("Özel Barkod"));
    // No title-bar buttons: the card is left through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    cbIsaretKodu = new QComboBox(this);
    cbIsaretKodu->setObjectName(QStringLiteral("cbIsaretKodu"));
    QList<QVariant> flags;
    // Ten flags, 20 to 29. flags holds each item's value at the same index, so item 0 stands for
    // 20 and item 9 for 29.
    for (int flag = 20; flag <= 29; ++flag) {
        cbIsaretKodu->addItem(QString::number(flag));
        flags << flag;
    }
    cbIsaretKodu->setMaxVisibleItems(15);
    cbFiyatMiktar = new QComboBox(this);
    cbFiyatMiktar->setObjectName(QStringLiteral("cbFiyatMiktar"));
    // Index 0 is "Miktar" and 1 is "Fiyat", matching the stored codes 1 and 2 given to FieldLink
    // below and the index + 1 used in testCode.
    cbFiyatMiktar->addItems({QStringLiteral("Miktar"), QStringLiteral("Fiyat")});
    edPluUzunluk = new QLineEdit(this);
    edPluUzunluk->setObjectName(QStringLiteral("edPluUzunluk"));
    edFmUzunluk = new QLineEdit(this);
    edFmUzunluk->setObjectName(QStringLiteral("edFmUzunluk"));
    edOndalikUzunluk = new QLineEdit(this);
    edOndalikUzunluk->setObjectName(QStringLiteral("edOndalikUzunluk"));

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("İşaret Kodu :"), cbIsaretKodu);
    form->addRow(QStringLiteral("Fiyat/Miktar :"), cbFiyatMiktar);
    form->addRow(QStringLiteral("PLU Uzunluğu (1-9) :"), edPluUzunluk);
    form->addRow(QStringLiteral("Fiyat/Miktar Uzunluğu (1-9) :"), edFmUzunluk);
    form->addRow(QStringLiteral("Ondalık Uzunluğu (0-3) :"), edOndalikUzunluk);

    btnKaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    btnKaydet->setObjectName(QStringLiteral("btnKaydet"));
    btnIptal = new QPushButton(QStringLiteral("İptal"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(btnKaydet);
    bar->addWidget(btnIptal);
    for (QPushButton *b : {btnKaydet, btnIptal})
        b->setAutoDefault(false);

    // The tester: a code typed or scanned here is read by the definition as
    // it stands on the card, at once; nothing is written.
    auto *test = new QGroupBox(QStringLiteral("Barkod Dene"), this);
    edTest = new QLineEdit(test);
    edTest->setObjectName(QStringLiteral("edTest"));
    edTest->setPlaceholderText(QStringLiteral("Terazi barkodunu okutun"));
    lbTestSonuc = new QLabel(test);
    lbTestSonuc->setObjectName(QStringLiteral("lbTestSonuc"));
    lbTestSonuc->setWordWrap(true);
    lbTestSonuc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbTestSonuc->setMinimumHeight(96);
    auto *testLayout = new QVBoxLayout(test);
    testLayout->addWidget(edTest);
    testLayout->addWidget(lbTestSonuc, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(test, 1);
    layout->addLayout(bar);
    setFixedSize(340, 380);

    DataSet *ds = definitions();
    // Each widget writes its own field of the current record. The integer fields get the bounds
    // their labels show: 1-9, 1-9 and 0-3.
    FieldLink::choice(ds, QStringLiteral("ISARET_KODU"), cbIsaretKodu, flags);
    FieldLink::choice(ds, QStringLiteral("FIYAT_MIKTAR"), cbFiyatMiktar, {1, 2});
    FieldLink::integer(ds, QStringLiteral("PLU_UZUNLUK"), edPluUzunluk, 1, 9);
    FieldLink::integer(ds, QStringLiteral("FM_UZUNLUK"), edFmUzunluk, 1, 9);
    FieldLink::integer(ds, QStringLiteral("ONDALIK_UZUNLUK"), edOndalikUzunluk, 0, 3);

    EnterAsTab::install(this);
    // A scanner ends with Enter: the code stays for the next scan to replace.
    EnterAsTab::setOptOut(edTest);
    // After a scan's Enter the whole code is selected, so the next scan overwrites it instead of
    // adding to it.
    connect(edTest, &QLineEdit::returnPressed, edTest, &QLineEdit::selectAll);
    // A change to the test code or to any definition widget reads the code again, so the result
    // follows the card as shown.
    connect(edTest, &QLineEdit::textChanged, this, &TFrm_OzelBarkod_Kart::testCode);
    for (QComboBox *c : {cbIsaretKodu, cbFiyatMiktar})
        connect(c, &QComboBox::currentIndexChanged, this, &TFrm_OzelBarkod_Kart::testCode);
    for (QLineEdit *e : {edPluUzunluk, edFmUzunluk, edOndalikUzunluk})
        connect(e, &QLineEdit::textChanged, this, &TFrm_OzelBarkod_Kart::testCode);
    connect(btnKaydet, &QPushButton::clicked, this, &TFrm_OzelBarkod_Kart::kaydet);
    connect(btnIptal, &QPushButton::clicked, this, &TFrm_OzelBarkod_Kart::iptal);
    cbIsaretKodu->setFocus();
}

void TFrm_OzelBarkod_Kart::testCode()
{
    // A blank test code clears the result instead of showing a failed reading.
    if (edTest->text().trimmed().isEmpty()) {
        lbTestSonuc->clear();
        return;
    }
    // The definition as the card shows it now, saved or not.
    std::optional<int> flag;
    // With no flag selected, no value is passed rather than 0.
    if (cbIsaretKodu->currentIndex() >= 0)
        flag = cbIsaretKodu->currentText().toInt();
    SpecialBarcodeDef def;
    // The combo index becomes the stored code: index 0 gives 1 (Miktar), index 1 gives 2 (Fiyat);
    // no selection gives 0.
    def.fiyatMiktar = cbFiyatMiktar->currentIndex() >= 0 ? cbFiyatMiktar->currentIndex() + 1 : 0;
    // toInt() gives 0 for empty or non-numeric text, so a blank length reads as 0.
    def.pluLength = edPluUzunluk->text().trimmed().toInt();
    def.numberLength = edFmUzunluk->text().trimmed().toInt();
    def.decimals = edOndalikUzunluk->text().trimmed().toInt();
    // The product is looked up as the scan looks it up.
    const auto lookup = [](const QString &code) -> std::optional<ScaleBarcodeTest::Product> {
        std::optional<ScaleBarcodeTest::Product> found;
        ErrorDisplay::guard([&] {
            // Runs in Tr_Tmp, not Tr_Edit1, and matches the barcode exactly; only the first row is
            // used. A query error is caught by the guard and leaves found empty.
            Query q(Frm_DataModule->Tr_Tmp, QStringLiteral("SELECT * FROM STOK WHERE BARKOD=:P1"));
            q.setParam(QStringLiteral("P1"), code);
            q.exec();
            if (q.next())
                found = ScaleBarcodeTest::Product{
                    q.value(QStringLiteral("STOK_ADI")).toString(),
                    q.value(QStringLiteral("SATIS_FIYAT")).toDouble()};
            q.close();
        });
        return found;
    };
    const ScaleBarcodeTest::Reading r =
        ScaleBarcodeTest::read(edTest->text(), flag, def, lookup, moneyFormat().decimals());
    lbTestSonuc->setText(r.text());
    // Green when the code fits the definition, red otherwise.
    lbTestSonuc->setStyleSheet(r.fits ? QStringLiteral("color:#006000;")
                                      : QStringLiteral("color:#a00000;"));
}

TFrm_OzelBarkod_Kart::~TFrm_OzelBarkod_Kart()
{
    if (Frm_OzelBarkod_Kart == this)
        Frm_OzelBarkod_Kart = nullptr;
}

bool TFrm_OzelBarkod_Kart::kaydet()
{
    enum class Refusal { None, NoFlag, Duplicate } refusal = Refusal::None;
    const bool ok = ErrorDisplay::guard([&] {
        DataSet *ds = definitions();
        // A record that is not being edited is put into edit state so post() can run. Posting
        // comes before the checks so the count below sees this record.
        if (!ds->isEditing())
            ds->edit();
        ds->post();
        const QVariant flag = ds->value(QStringLiteral("ISARET_KODU"));
        // A missing flag is refused after the post: the card stays open with the record posted but
        // not committed.
        if (flag.isNull()) {
            refusal = Refusal::NoFlag;
            return;
        }
        Tbl_Sorgu.close();
        Tbl_Sorgu.setSql(QStringLiteral("select * from ozel_barkod where ISARET_KODU=:p1"));
        Tbl_Sorgu.setParam(QStringLiteral("p1"), flag);
        // Counted by the server in Tr_Edit1, so the row just posted counts too.
        if (Tbl_Sorgu.countRows() >= 2) {
            refusal = Refusal::Duplicate;
            return;
        }
        Tbl_Sorgu.close();
        // The commit happens only after both checks pass. commitRetaining commits while keeping
        // the transaction open, and fullRefresh reloads the list.
        Frm_DataModule->Tr_Edit1->commitRetaining();
        ds->fullRefresh();
    });
    // Closed here too, so the query is not left open after a refusal or an error inside the guard.
    Tbl_Sorgu.close();
    // When the guard fails, the card stays open with no further message here.
    if (!ok)
        return false;
    if (refusal != Refusal::None) {
        // Both refusals put the cursor on the flag, the field to change.
        Msg::info(refusal == Refusal::NoFlag ? QStringLiteral("İşaret kodu seçiniz.")
                                             : QStringLiteral("Aynı işaret kodlu kayıt mevcut."));
        cbIsaretKodu->setFocus();
        return false;
    }
    // Set just before accept() so closeEvent lets this close through.
    m_leaving = true;
    accept();
    return true;
}

void TFrm_OzelBarkod_Kart::iptal()
{
    const bool ok = ErrorDisplay::guard([] {
        // Drops the current record's unsaved changes; if that fails, the card stays open.
        definitions()->cancelChanges();
    });
    if (!ok)
        return;
    m_leaving = true;
    reject();
}

void TFrm_OzelBarkod_Kart::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // left through "Kaydet" or "İptal" only
    QDialog::keyPressEvent(event);
}

void TFrm_OzelBarkod_Kart::closeEvent(QCloseEvent *event)
{
    // Closes from the window system are ignored until kaydet() or iptal() has set m_leaving.
    if (!m_leaving)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
