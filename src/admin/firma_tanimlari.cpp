/*
 * Keeps the companies through a list tab and a card tab from ListCardDialog, and gives each
 * company added here a shop database in the data folder, whose name is written into the row's
 * DATA_YOL column. The constructor builds both tabs, wires the buttons, reads all rows and starts
 * on the list. firmaEkle or firmaDegistir opens the card. kaydet checks the code, makes the
 * database once per add, then stores and saves the row. vazgec, and the destructor when a card is
 * still open, cancel the row and drop a database that was made but not yet saved with it.
 */
#include "firma_tanimlari.h"

#include "datagrid.h"
#include "datamodul_firma.h"
#include "dataset.h"
#include "dberror.h"
#include "enterastab.h"
#include "errordisplay.h"
#include "globals.h"
#include "gridcolumn.h"
#include "msg.h"
#include "shopdatabasemaker.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only while it still points at this window.
TFrm_Firma_Tanimlari *Frm_Firma_Tanimlari = nullptr;

// Uses the user and password of the company data module's connection, so make and remove run with
// the same credentials as the rest of the data module.
static ShopDatabaseMaker maker(const QString &folder)
{
    const Database *db = Frm_DataModule_Firma->IBDatabase;
    return ShopDatabaseMaker(folder, db->user(), db->password());
}

TFrm_Firma_Tanimlari::TFrm_Firma_Tanimlari(QWidget *parent)
    : ListCardDialog(QStringLiteral("Frm_Firma_Tanimlari"), QStringLiteral("Firma Bilgisi"),
                     Frm_DataModule_Firma->Tbl_Firma_Tanim, parent)
{
    Frm_Firma_Tanimlari = this;
    // m_rows was set by the base constructor to Tbl_Firma_Tanim; m_companies names that same
    // dataset.
    m_companies = m_rows;
    // Both pages must exist before setPages, which connects to Grid (made by listPage), and before
    // setEditing, which enables btnKaydet and btnVazgec (made by saveRow in buildCard).
    QWidget *list = buildList();
    QWidget *card = buildCard();
    setPages(list, QStringLiteral("Firma Listesi"), card, QStringLiteral("Firma Tanımları"),
             QSize(440, 470));
    // The notes take Enter for their own lines.
    EnterAsTab::setOptOut(edNotlar);

    connect(btnEkle, &QPushButton::clicked, this, &TFrm_Firma_Tanimlari::firmaEkle);
    connect(btnDegistir, &QPushButton::clicked, this, &TFrm_Firma_Tanimlari::firmaDegistir);
    connect(btnKaydet, &QPushButton::clicked, this, &TFrm_Firma_Tanimlari::kaydet);
    connect(btnVazgec, &QPushButton::clicked, this, &TFrm_Firma_Tanimlari::vazgec);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::accept);
    // Reads all rows, then shows the list tab with every editor disabled and the list buttons
    // enabled.
    reopenRows();
    setEditing(false);
}

TFrm_Firma_Tanimlari::~TFrm_Firma_Tanimlari()
{
    // A window destroyed with an open card neither keeps the pending row nor an orphan database;
    // each step has its own guard, so a failing cancel still lets the drop run.
    if (m_editing) {
        ErrorDisplay::guard([this] { m_companies->cancelChanges(); });
        ErrorDisplay::guard([this] { dropMadeDatabase(); });
    }
    m_companies->close();
    if (Frm_Firma_Tanimlari == this)
        Frm_Firma_Tanimlari = nullptr;
}

QWidget *TFrm_Firma_Tanimlari::buildList()
{
    // Only two captions, so no delete button is made and m_listButtons holds two; true puts the
    // buttons at the left.
    return listPage({{.field = QStringLiteral("FIRMA_KODU"),
                      .caption = QStringLiteral("Firma Kodu"), .width = 87},
                     {.field = QStringLiteral("UNVANI"),
                      .caption = QStringLiteral("Firma Ünvanı"), .width = 140},
                     {.field = QStringLiteral("DATA_YOL"),
                      .caption = QStringLiteral("Veri Tabanı Adı"), .width = 111}},
                    m_companies,
                    {QStringLiteral("Firma Ekle"), QStringLiteral("Firma Değiştir")}, true);
}

QWidget *TFrm_Firma_Tanimlari::buildCard()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout;
    auto label = [&](const QString &caption, const char *color) {
        return cardLabel(caption, 110, color, page);
    };
    // A maxLength of 0 keeps the editor's default limit; an empty field leaves the editor unbound,
    // so the caller can bind it another way.
    auto edit = [&](const QString &caption, const QString &name, const QString &field,
                    int maxLength, bool required = false) {
        auto *e = new QLineEdit(page);
        e->setObjectName(name);
        e->setStyleSheet(QStringLiteral("color: blue;"));
        if (maxLength)
            e->setMaxLength(maxLength);
        form->addRow(label(caption, required ? "red" : nullptr), e);
        if (!field.isEmpty())
            m_card.addText(field, e);
        return e;
    };
    edFirmaKodu = edit(QStringLiteral("Firma Kodu"), QStringLiteral("edFirmaKodu"),
                       QStringLiteral("FIRMA_KODU"), 50, true);
    edUnvani = edit(QStringLiteral("Firma Ünvanı"), QStringLiteral("edUnvani"),
                    QStringLiteral("UNVANI"), 250);
    edAdres1 = edit(QStringLiteral("Adresi"), QStringLiteral("edAdres1"),
                    QStringLiteral("ADRES_1"), 250);
    edAdres2 = edit(QStringLiteral("Adres Devamı"), QStringLiteral("edAdres2"),
                    QStringLiteral("ADRES_2"), 250);
    edTelefon1 = edit(QStringLiteral("Telefon No"), QStringLiteral("edTelefon1"),
                      QStringLiteral("TELEFON_1"), 50);
    edFaks = edit(QStringLiteral("Faks No"), QStringLiteral("edFaks"), QStringLiteral("FAKS"), 50);
    // Made unbound so it can be bound below as a phone field rather than as plain text.
    edGsm = edit(QStringLiteral("Gsm No"), QStringLiteral("edGsm"), QString(), 0);
    m_card.addPhone(QStringLiteral("GSM"), edGsm);
    edVergiDairesi = edit(QStringLiteral("Vergi Dairesi"), QStringLiteral("edVergiDairesi"),
                          QStringLiteral("VERGI_DAIRESI"), 100);
    edVergiNo = edit(QStringLiteral("Vergi No"), QStringLiteral("edVergiNo"),
                     QStringLiteral("VERGI_NO"), 50);
    edWebAdresi = edit(QStringLiteral("Web Adresi"), QStringLiteral("edWebAdresi"),
                       QStringLiteral("WEB_ADRESI"), 250);
    edEmailAdresi = edit(QStringLiteral("E-Mail Adresi"), QStringLiteral("edEmailAdresi"),
                         QStringLiteral("EMAIL_ADRESI"), 250);
    edNotlar = new QPlainTextEdit(page);
    edNotlar->setObjectName(QStringLiteral("edNotlar"));
    // Tab then moves to the next field instead of typing a tab character into the notes.
    edNotlar->setTabChangesFocus(true);
    edNotlar->setMaximumHeight(60);
    form->addRow(label(QStringLiteral("Notlar"), nullptr), edNotlar);
    m_card.addMemo(QStringLiteral("NOTLAR"), edNotlar);
    // Not bound to m_card, so load, store and clear never touch it: firmaDegistir fills it,
    // firmaEkle clears it, and DATA_YOL is written only by kaydet on an add.
    lbDataYol = new QLabel(page);
    lbDataYol->setObjectName(QStringLiteral("lbDataYol"));
    form->addRow(label(QStringLiteral("Veri Tabanı Adı"), "grey"), lbDataYol);

    auto *v = new QVBoxLayout(page);
    v->addLayout(form);
    v->addStretch();
    v->addLayout(saveRow(
        page, new QLabel(QStringLiteral("Uyarı : Firma Kodunu boş bırakmayınız."), page)));
    return page;
}

void TFrm_Firma_Tanimlari::showEvent(QShowEvent *event)
{
    // Taken on every show, so a data folder changed between showings is used; make and
    // dropMadeDatabase both read it, so a drop goes to the folder the database was made in.
    m_dataFolder = Veri_Yolu;
    ListCardDialog::showEvent(event);
}

void TFrm_Firma_Tanimlari::setEditing(bool on)
{
    // lbDataYol is not in the list: it stays read-only text.
    showEditing(on,
                {edFirmaKodu, edUnvani, edAdres1, edAdres2, edTelefon1, edFaks, edGsm,
                 edVergiDairesi, edVergiNo, edWebAdresi, edEmailAdresi, edNotlar});
}

void TFrm_Firma_Tanimlari::firmaEkle()
{
    // The card opens only when the dataset accepted a new row; the name is cleared so this add
    // starts without a database of its own.
    if (!ErrorDisplay::guard([this] { m_companies->append(); }))
        return;
    m_mode = Mode::Add;
    m_madeDatabase.clear();
    m_card.clear();
    lbDataYol->clear();
    setEditing(true);
}

void TFrm_Firma_Tanimlari::firmaDegistir()
{
    // Needs a current row to edit; an empty list or no selection gives a message instead.
    if (m_companies->isEmpty() || m_companies->currentRow() < 0) {
        Msg::info(QStringLiteral("Değiştirilecek firma kaydı bulunamadı !"));
        return;
    }
    if (!ErrorDisplay::guard([this] { m_companies->edit(); }))
        return;
    m_mode = Mode::Change;
    m_card.load(m_companies);
    lbDataYol->setText(m_companies->value(QStringLiteral("DATA_YOL")).toString());
    setEditing(true);
}

void TFrm_Firma_Tanimlari::kaydet()
{
    // Does nothing unless a card is open.
    if (!m_editing)
        return;
    // The code first: a refused save makes no database.
    if (edFirmaKodu->text().trimmed().isEmpty()) {
        Msg::info(QStringLiteral("Firma kodu boş bırakılamaz. Lütfen firma kodu giriniz."));
        edFirmaKodu->setFocus();
        return;
    }
    // The database is made only once per add: when the save below fails, m_madeDatabase keeps the
    // name and a second kaydet reuses it instead of making another one.
    if (m_mode == Mode::Add && m_madeDatabase.isEmpty()) {
        try {
            // On a DbError the warning is shown and nothing is stored; m_madeDatabase stays empty,
            // so the next kaydet tries to make it again.
            m_madeDatabase = maker(m_dataFolder).make(clock());
        } catch (const DbError &e) {
            Msg::warning(e.message());
            return;
        }
    }
    bool saved = false;
    // saved turns true only after save returns, so a failing store or save keeps the card open
    // with the made database kept. The name is cleared right after the save, so a later vazgec or
    // destructor no longer drops a database that now belongs to a row; a failing fullRefresh still
    // closes the card.
    ErrorDisplay::guard([this, &saved] {
        m_card.store(m_companies);
        if (m_mode == Mode::Add)
            m_companies->setValue(QStringLiteral("DATA_YOL"), m_madeDatabase);
        m_companies->save();
        saved = true;
        m_madeDatabase.clear();
        m_companies->fullRefresh();
    });
    if (saved)
        setEditing(false);
}

void TFrm_Firma_Tanimlari::vazgec()
{
    if (!m_editing)
        return;
    ErrorDisplay::guard([this] { m_companies->cancelChanges(); });
    // Separate guards: the database is dropped even when cancelling the row fails.
    ErrorDisplay::guard([this] { dropMadeDatabase(); });
    setEditing(false);
}

// The name is cleared before removing, so when remove throws, no later vazgec or destructor tries
// it again. With an empty name, as in Change mode or after a save, ShopDatabaseMaker::remove does
// nothing.
void TFrm_Firma_Tanimlari::dropMadeDatabase()
{
    const QString name = m_madeDatabase;
    m_madeDatabase.clear();
    maker(m_dataFolder).remove(name);
}

// Empty, so Esc and any reject() call keep the window open; btnKapat closes it through accept.
void TFrm_Firma_Tanimlari::reject()
{
    // Left only by "Kapat".
}
