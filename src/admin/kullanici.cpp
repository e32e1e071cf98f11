/*
 * Keeps the user rows with the shared list and card tabs, plus a delete button and rules that keep
 * user names unique and keep at least one administrator. Passwords never reach the card: the list
 * shows SIFRE through a mask, the password editor starts empty, and only a typed password is
 * hashed and stored. kaydet runs checkCard, then writes the bound fields, YONETICI as the text
 * "True" or "False" and the hash, saves, and refreshes this dataset and Tbl_Kullanicilar. A
 * deletion is committed at once, and the window closes only when at least one user exists.
 */
#include "kullanici.h"

#include "datagrid.h"
#include "datamodul_firma.h"
#include "dataset.h"
#include "errordisplay.h"
#include "gridcolumn.h"
#include "msg.h"
#include "passwordhash.h"
#include "userrules.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only while it still points at this window.
TFrm_Kullanici *Frm_Kullanici = nullptr;

TFrm_Kullanici::TFrm_Kullanici(QWidget *parent)
    : ListCardDialog(QStringLiteral("Frm_Kullanici"), QStringLiteral("Kullanıcı Bilgisi"),
                     Frm_DataModule_Firma->Tbl_Kullanici, parent)
{
    Frm_Kullanici = this;
    // m_rows was set by the base constructor to Tbl_Kullanici; m_users names that same dataset.
    m_users = m_rows;
    QWidget *list = buildList();
    QWidget *card = buildCard();
    setPages(list, QStringLiteral("Kullanıcı Listesi"), card,
             QStringLiteral("Kullanıcı Tanımları"), QSize(438, 430));

    connect(btnEkle, &QPushButton::clicked, this, &TFrm_Kullanici::kullaniciEkle);
    connect(btnDegistir, &QPushButton::clicked, this, &TFrm_Kullanici::kullaniciDegistir);
    connect(btnSil, &QPushButton::clicked, this, &TFrm_Kullanici::kullaniciSil);
    connect(btnKaydet, &QPushButton::clicked, this, &TFrm_Kullanici::kaydet);
    connect(btnVazgec, &QPushButton::clicked, this, &TFrm_Kullanici::vazgec);
    connect(btnKapat, &QPushButton::clicked, this, &TFrm_Kullanici::kapat);
    reopenRows();
    setEditing(false);
}

TFrm_Kullanici::~TFrm_Kullanici()
{
    // A card still open when the window is destroyed loses its pending row.
    if (m_editing)
        ErrorDisplay::guard([this] { m_users->cancelChanges(); });
    m_users->close();
    if (Frm_Kullanici == this)
        Frm_Kullanici = nullptr;
}

QWidget *TFrm_Kullanici::buildList()
{
    // The stored value is a hash: the list shows only that there is a password.
    QWidget *page = listPage(
        {{.field = QStringLiteral("KULLANICI_ADI"), .caption = QStringLiteral("Kullanıcı Adı"),
          .width = 206},
         {.field = QStringLiteral("SIFRE"), .caption = QStringLiteral("Şifre"), .width = 135}},
        new MaskedColumnModel(m_users, QStringLiteral("SIFRE"), this),
        {QStringLiteral("Kullanıcı Ekle"), QStringLiteral("Kullanıcı Değiştir"),
         QStringLiteral("Kullanıcı Sil")},
        false);
    // The third button made by listPage; value returns null when fewer than three captions are
    // given.
    btnSil = m_listButtons.value(2);
    return page;
}

QWidget *TFrm_Kullanici::buildCard()
{
    auto *page = new QWidget(this);
    auto *note = new QLabel(
        QStringLiteral("Uyarı : Tam erişim için \"Yönetici\" seçeneğini işaretleyiniz."), page);
    note->setWordWrap(true);
    auto *form = new QFormLayout;
    // Unlike the company card, the lambda binds nothing: length limits and bindings follow each
    // editor.
    auto edit = [&](const QString &caption, const QString &name, bool required) {
        auto *e = new QLineEdit(page);
        e->setObjectName(name);
        e->setStyleSheet(QStringLiteral("color: blue;"));
        form->addRow(cardLabel(caption, 106, required ? "red" : nullptr, page), e);
        return e;
    };
    edKullaniciAdi = edit(QStringLiteral("Kullanıcı Adı"), QStringLiteral("edKullaniciAdi"), true);
    edKullaniciAdi->setMaxLength(100);
    // Never added to m_card, so load, clear and store leave it alone; kullaniciEkle,
    // kullaniciDegistir, setEditing and kaydet handle it themselves.
    edSifre = edit(QStringLiteral("Şifre"), QStringLiteral("edSifre"), true);
    edSifre->setEchoMode(QLineEdit::Password);
    edSifre->setPlaceholderText(QStringLiteral("(değişmeyecekse boş bırakın)"));
    edAdiSoyadi = edit(QStringLiteral("Adı Soyadı"), QStringLiteral("edAdiSoyadi"), true);
    edAdiSoyadi->setMaxLength(100);
    edGorevi = edit(QStringLiteral("Görevi"), QStringLiteral("edGorevi"), false);
    edGorevi->setMaxLength(100);
    edDahiliNo = edit(QStringLiteral("Dahili No"), QStringLiteral("edDahiliNo"), false);
    edDahiliNo->setMaxLength(20);
    edTel = edit(QStringLiteral("Telefon"), QStringLiteral("edTel"), false);
    edTel->setMaxLength(50);
    edFaks = edit(QStringLiteral("Faks"), QStringLiteral("edFaks"), false);
    edFaks->setMaxLength(50);
    // No length limit set here; it is bound below as a phone field.
    edGsmNo = edit(QStringLiteral("Gsm No"), QStringLiteral("edGsmNo"), false);
    edEposta = edit(QStringLiteral("E-Posta Adresi"), QStringLiteral("edEposta"), false);
    edEposta->setMaxLength(250);
    // Not in m_card either: it maps to the YONETICI text by hand in kullaniciDegistir and kaydet.
    cbYonetici = new QCheckBox(page);
    cbYonetici->setObjectName(QStringLiteral("cbYonetici"));
    auto *adminLabel = new QLabel(QStringLiteral("Yönetici"), page);
    adminLabel->setStyleSheet(QStringLiteral("color: red;"));
    form->addRow(adminLabel, cbYonetici);

    m_card.addText(QStringLiteral("KULLANICI_ADI"), edKullaniciAdi);
    m_card.addText(QStringLiteral("ADI_SOYADI"), edAdiSoyadi);
    m_card.addText(QStringLiteral("GOREVI"), edGorevi);
    m_card.addText(QStringLiteral("DAHILI_NO"), edDahiliNo);
    m_card.addText(QStringLiteral("TEL"), edTel);
    m_card.addText(QStringLiteral("FAKS"), edFaks);
    m_card.addPhone(QStringLiteral("GSM_NO"), edGsmNo);
    m_card.addText(QStringLiteral("EPOSTA"), edEposta);

    auto *v = new QVBoxLayout(page);
    v->addWidget(note);
    v->addLayout(form);
    v->addStretch();
    v->addLayout(saveRow(page, nullptr));
    return page;
}

void TFrm_Kullanici::setEditing(bool on)
{
    showEditing(on, {edKullaniciAdi, edSifre, edAdiSoyadi, edGorevi, edDahiliNo, edTel, edFaks,
                     edGsmNo, edEposta, cbYonetici});
    // Closing the card drops any typed password, so none is left in the hidden editor.
    if (!on)
        edSifre->clear();
}

void TFrm_Kullanici::kullaniciEkle()
{
    // A new row starts as a non-administrator; the card opens only when both the append and this
    // value succeeded.
    const bool ok = ErrorDisplay::guard([this] {
        m_users->append();
        m_users->setValue(QStringLiteral("YONETICI"), QStringLiteral("False"));
    });
    if (!ok)
        return;
    m_card.clear();
    edSifre->clear();
    cbYonetici->setChecked(false);
    setEditing(true);
}

void TFrm_Kullanici::kullaniciDegistir()
{
    if (m_users->isEmpty() || m_users->currentRow() < 0) {
        Msg::info(QStringLiteral("Değiştirilecek kullanici kaydı bulunamadı !"));
        return;
    }
    if (!ErrorDisplay::guard([this] { m_users->edit(); }))
        return;
    m_card.load(m_users);
    edSifre->clear();
    // Only the exact text "True" checks the box; anything else, including an empty value, leaves
    // it unchecked.
    cbYonetici->setChecked(m_users->value(QStringLiteral("YONETICI")).toString()
                           == QLatin1String("True"));
    setEditing(true);
}

// Three checks in order, the first failing one showing its message, focusing its editor and
// returning false: a name and a password, a free name, and that the last administrator keeps the
// flag.
bool TFrm_Kullanici::checkCard()
{
    Transaction *tr = m_users->transaction();
    const QVariant id = m_users->value(QStringLiteral("ID"));
    const QString name = edKullaniciAdi->text();
    // A new row has no stored hash, so a password must be typed; a changed user with a stored hash
    // passes with the editor empty.
    const bool hasPassword = !edSifre->text().isEmpty()
                             || !m_users->value(QStringLiteral("SIFRE")).toString().isEmpty();
    if (name.isEmpty() || !hasPassword) {
        Msg::info(QStringLiteral("Kullanıcı Adı ve Şifre  Boş Bırakılamaz !"));
        edKullaniciAdi->setFocus();
        return false;
    }
    if (UserRules::nameTaken(tr, name, id)) {
        Msg::info(QStringLiteral("\"%1\" kullanıcı adı başka bir kullanıcıda var. "
                                 "Lütfen başka bir kullanıcı adı giriniz.")
                      .arg(name));
        edKullaniciAdi->setFocus();
        return false;
    }
    // Example: users A (administrator) and B; unchecking A's box while saving A is refused, since
    // no other administrator exists. Making B an administrator first and saving lets A's flag be
    // removed afterwards.
    if (!cbYonetici->isChecked() && UserRules::isAdmin(tr, id)
        && !UserRules::otherAdminExists(tr, id)) {
        Msg::info(QStringLiteral("Son yönetici kullanıcının yönetici yetkisi kaldırılamaz: "
                                 "önce başka bir kullanıcıyı yönetici yapınız."));
        cbYonetici->setFocus();
        return false;
    }
    return true;
}

void TFrm_Kullanici::kaydet()
{
    if (!m_editing)
        return;
    bool accepted = false;
    // checkCard runs inside the guard since its rule queries can fail. accepted turns true only
    // after the save, so a failed check or save keeps the card open; a failing refresh afterwards
    // still closes it.
    ErrorDisplay::guard([this, &accepted] {
        if (!checkCard())
            return;
        m_card.store(m_users);
        m_users->setValue(QStringLiteral("YONETICI"), cbYonetici->isChecked()
                                                          ? QStringLiteral("True")
                                                          : QStringLiteral("False"));
        // A password left empty while changing a user keeps the stored one.
        if (!edSifre->text().isEmpty())
            m_users->setValue(QStringLiteral("SIFRE"), PasswordHash::hash(edSifre->text()));
        m_users->save();
        accepted = true;
        m_users->fullRefresh();
        // The other users dataset of the data module is reread as well, so it sees the saved
        // change.
        Frm_DataModule_Firma->Tbl_Kullanicilar->fullRefresh();
    });
    if (accepted)
        setEditing(false);
}

void TFrm_Kullanici::vazgec()
{
    if (!m_editing)
        return;
    ErrorDisplay::guard([this] { m_users->cancelChanges(); });
    setEditing(false);
}

void TFrm_Kullanici::kullaniciSil()
{
    // No deletion while a card is open.
    if (m_editing)
        return;
    // A single remaining user, or none, cannot be deleted.
    if (m_users->recordCount() < 2) {
        Msg::info(QStringLiteral("Tek Kullanıcıda Silme İşlemi Yapılamaz !"));
        return;
    }
    // The last-administrator rule is checked before asking, so no confirmation is asked for a
    // deletion that would be refused; nothing is removed unless the question is answered yes.
    ErrorDisplay::guard([this] {
        const QVariant id = m_users->value(QStringLiteral("ID"));
        Transaction *tr = m_users->transaction();
        if (UserRules::isAdmin(tr, id) && !UserRules::otherAdminExists(tr, id)) {
            Msg::info(QStringLiteral("Son yönetici kullanıcı silinemez: önce başka bir "
                                     "kullanıcıyı yönetici yapınız."));
            return;
        }
        if (!Msg::ask(QStringLiteral("Kullanıcı kaydını silmek istiyor musunuz ?"),
                      QStringLiteral("Bilgi"), Msg::Icon::Warning))
            return;
        m_users->remove();
        // A confirmed deletion is made durable at once.
        tr->commitRetaining();
    });
}

void TFrm_Kullanici::kapat()
{
    if (m_editing)
        return;
    // The window cannot be closed while the table has no user, so it is never left empty by this
    // screen.
    if (m_users->isEmpty()) {
        Msg::info(QStringLiteral("Kullanıcı ekleyiniz"));
        return;
    }
    accept();
}

void TFrm_Kullanici::reject()
{
    // Esc is not a way out: the card is left by "Kaydet" or "Vazgeç", the
    // screen by "Kapat".
}
