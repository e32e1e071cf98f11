// The users screen on a logged-in till: adding, changing and deleting users
// by keyboard, with the stored password hash, the masked list, the login
// name check and the protected last administrator; and the administration
// commands of the main window with their rights check.
#include "appfixture.h"
#include "datagrid.h"
#include "datamodul_firma.h"
#include "dataset.h"
#include "dialoganswerer.h"
#include "firma_tanimlari.h"
#include "gridtableview.h"
#include "kullanici.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "passwordhash.h"
#include "tanimlar.h"
#include "typing.h"
#include "yedekle.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

// Each test logs in on a fresh fixture; the fixture holds four users, ADMIN, KASIYER, ESKI and
// BOS, and KASIYER's password is 1111.
class TestKullanici : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void addedUserIsStoredWithHash();
    void listNeverShowsTheHash();
    void refusedSaves_data();
    void refusedSaves();
    void changeKeepsOrReplacesPassword_data();
    void changeKeepsOrReplacesPassword();
    void lastAdministratorIsKept_data();
    void lastAdministratorIsKept();
    void deleteAsksAndCommits_data();
    void deleteAsksAndCommits();
    void lastUserCannotBeDeleted();
    void cancelAfterAddLeavesNoRow();
    void commandsCheckRights_data();
    void commandsCheckRights();

private:
    void openScreen();
    void selectUser(const QString &name);
    static void press(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Types into the focused card field and leaves it with Tab.
    static void typeAndTab(const QString &text);
    int userCount(const QString &name);

    std::unique_ptr<AppFixture> m_fx;
    TFrm_Ana_Form *m_main = nullptr;
    std::unique_ptr<TFrm_Kullanici> m_form;
};

void TestKullanici::init()
{
    m_fx = std::make_unique<AppFixture>();
    // The default login has administrator rights, which the first half of commandsCheckRights
    // relies on.
    m_main = m_fx->login();
    QVERIFY(m_main);
}

void TestKullanici::cleanup()
{
    // The form, made with m_main, is released first; commandsCheckRights replaces m_main, so the
    // window deleted here is the last one logged in.
    m_form.reset();
    delete m_main;
    m_main = nullptr;
    m_fx.reset();
}

void TestKullanici::openScreen()
{
    m_form = std::make_unique<TFrm_Kullanici>(m_main);
    m_form->show();
    QApplication::setActiveWindow(m_form.get());
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestKullanici::selectUser(const QString &name)
{
    // Walks the grid from the top with Down keys, reading the data set's current row at each step.
    // recordCount bounds the walk, and QFAIL ends only this helper, so the test's own checks then
    // fail.
    QTableView *view = m_form->Grid->view();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    DataSet *users = Frm_DataModule_Firma->Tbl_Kullanici;
    for (int i = 0; i < users->recordCount(); ++i) {
        if (users->value(QStringLiteral("KULLANICI_ADI")).toString() == name)
            return;
        QTest::keyClick(view, Qt::Key_Down);
    }
    QFAIL(qPrintable(QStringLiteral("user not in the list: ") + name));
}

void TestKullanici::typeAndTab(const QString &text)
{
    QWidget *w = QApplication::focusWidget();
    QVERIFY(w);
    typeText(w, text);
    QTest::keyClick(w, Qt::Key_Tab);
}

// Appending | to both sides puts a non-blank after any trailing space, because = on strings pads
// the shorter side with blanks: 'KASIYER ' becomes 'KASIYER |', which no longer equals 'KASIYER|'.
int TestKullanici::userCount(const QString &name)
{
    // Exact, trailing blanks included, as the login compares.
    return m_fx->companyScalar(QStringLiteral("select count(*) from kullanici "
                                              "where kullanici_adi || '|' = '%1|'")
                                   .arg(name))
        .toInt();
}

void TestKullanici::addedUserIsStoredWithHash()
{
    openScreen();
    // Ekle opens the card on an empty record, with focus in the name and Kapat disabled until the
    // edit is saved or cancelled.
    press(m_form->btnEkle);
    // Page 1 of Sayfa is the card; page 0 is the list it returns to after a save.
    QCOMPARE(m_form->Sayfa->currentIndex(), 1);
    QVERIFY(m_form->edKullaniciAdi->hasFocus());
    QVERIFY(!m_form->btnKapat->isEnabled());
    // A new user starts without the administrator flag.
    QVERIFY(!m_form->cbYonetici->isChecked());
    typeAndTab(QStringLiteral("AYŞE"));
    typeAndTab(QStringLiteral("gizli9"));
    typeAndTab(QStringLiteral("Ayşe Kaya"));
    typeAndTab(QStringLiteral("Kasiyer"));
    typeAndTab(QStringLiteral("12"));
    typeAndTab(QStringLiteral("3125550000"));
    // The blank leaves the fax empty, which the check below sees as '-' through coalesce, so it is
    // stored null.
    typeAndTab(QString());
    typeAndTab(QStringLiteral("5321234567"));
    typeAndTab(QStringLiteral("ayse@ornek.com"));
    // Nine fields in tab order lead to the administrator box.
    QVERIFY(m_form->cbYonetici->hasFocus());
    press(m_form->btnKaydet);
    QVERIFY(!m_form->isEditing());
    QCOMPARE(m_form->Sayfa->currentIndex(), 0);

    const QString sifre = m_fx->companyScalar(
        QStringLiteral("select sifre from kullanici where kullanici_adi = 'AYŞE'")).toString();
    // Stored as a hash of the typed password, never as the text itself.
    QVERIFY(PasswordHash::isHash(sifre));
    QVERIFY(PasswordHash::verify(sifre, QStringLiteral("gizli9")));
    // yonetici holds the text False, and the GSM typed as digits is stored formatted.
    QCOMPARE(m_fx->companyScalar(QStringLiteral(
                 "select adi_soyadi || '|' || yonetici || '|' || gsm_no || '|' || "
                 "coalesce(faks, '-') from kullanici where kullanici_adi = 'AYŞE'")).toString(),
             QStringLiteral("Ayşe Kaya|False|(532)123-4567|-"));
    // The new user takes the shared sequence's next number.
    QVERIFY(m_fx->companyScalar(QStringLiteral(
                "select max(k.id) - max(f.id) from kullanici k, firma_tanim f")).toInt() > 0);
}

void TestKullanici::listNeverShowsTheHash()
{
    openScreen();
    QAbstractItemModel *model = m_form->Grid->model();
    int column = -1;
    // Finds the SIFRE column by its header text rather than by position.
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QLatin1String("SIFRE"))
            column = c;
    QVERIFY(column >= 0);
    // Every non-empty value is masked, hashed or not; only an empty value shows empty.
    QStringList shown;
    for (int r = 0; r < model->rowCount(); ++r)
        shown << model->index(r, column).data().toString();
    // ADMIN and KASIYER keep hashes, ESKI a password as typed, BOS none.
    QCOMPARE(shown, (QStringList{MaskedColumnModel::mask(), MaskedColumnModel::mask(),
                                 MaskedColumnModel::mask(), QString()}));
}

void TestKullanici::refusedSaves_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message"); // empty: saved
    // The double blank is part of the exact text compared.
    const QString empty = QStringLiteral("Kullanıcı Adı ve Şifre  Boş Bırakılamaz !");
    QTest::newRow("no name") << "" << "abc" << empty;
    QTest::newRow("no password") << "YENI" << "" << empty;
    QTest::newRow("name of another user")
        << "KASIYER" << "abc"
        << "\"KASIYER\" kullanıcı adı başka bir kullanıcıda var. "
           "Lütfen başka bir kullanıcı adı giriniz.";
    // The login tells these apart, so they are other names.
    QTest::newRow("other letter case") << "kasiyer" << "abc" << "";
    QTest::newRow("trailing blank") << "KASIYER " << "abc" << "";
}

void TestKullanici::refusedSaves()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, message);
    openScreen();
    press(m_form->btnEkle);
    // Rows with an empty name or password type nothing and only tab on.
    typeAndTab(name);
    typeAndTab(password);
    MessageAnswerer answers;
    press(m_form->btnKaydet);
    // An accepted name gives no message, a closed card and exactly one row with that name, blanks
    // included.
    if (message.isEmpty()) {
        QCOMPARE(answers.count(), 0);
        QVERIFY(!m_form->isEditing());
        QCOMPARE(userCount(name), 1);
        return;
    }
    QCOMPARE(answers.texts(), QStringList{message});
    // Refusals come in a box captioned Bilgi, with focus back on the name.
    QCOMPARE(answers.last().caption, QStringLiteral("Bilgi"));
    QVERIFY(m_form->isEditing());
    QVERIFY(m_form->edKullaniciAdi->hasFocus());
    // Nothing reached the database, and "Vazgeç" leaves it so.
    press(m_form->btnVazgec);
    // Four is the fixture's user count, so neither the save nor Vazgeç left a row.
    QCOMPARE(m_fx->companyScalar(QStringLiteral("select count(*) from kullanici")).toInt(), 4);
}

void TestKullanici::changeKeepsOrReplacesPassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("valid"); // the password that logs in afterwards
    // When the field is left empty, the old password 1111 stays valid.
    QTest::newRow("left empty") << "" << "1111";
    QTest::newRow("new one") << "yeni5" << "yeni5";
}

void TestKullanici::changeKeepsOrReplacesPassword()
{
    QFETCH(QString, typed);
    QFETCH(QString, valid);
    const QString before = m_fx->companyScalar(
        QStringLiteral("select sifre from kullanici where kullanici_adi = 'KASIYER'")).toString();
    openScreen();
    selectUser(QStringLiteral("KASIYER"));
    // Degistir loads the selected user into the card.
    press(m_form->btnDegistir);
    QCOMPARE(m_form->edKullaniciAdi->text(), QStringLiteral("KASIYER"));
    // The card never shows the stored password, so an empty field means keep it.
    QVERIFY(m_form->edSifre->text().isEmpty());
    // Tab moves from the name to the password field.
    QTest::keyClick(m_form->edKullaniciAdi, Qt::Key_Tab);
    typeAndTab(typed);
    m_form->edAdiSoyadi->selectAll();
    typeAndTab(QStringLiteral("Mehmet Öz"));
    press(m_form->btnKaydet);
    QVERIFY(!m_form->isEditing());
    const QString after = m_fx->companyScalar(
        QStringLiteral("select sifre from kullanici where kullanici_adi = 'KASIYER'")).toString();
    QVERIFY(PasswordHash::verify(after, valid));
    // The hash changes exactly when a new password was typed.
    QCOMPARE(after == before, typed.isEmpty());
    QCOMPARE(m_fx->companyScalar(QStringLiteral(
                 "select adi_soyadi from kullanici where kullanici_adi = 'KASIYER'")).toString(),
             QStringLiteral("Mehmet Öz"));
}

void TestKullanici::lastAdministratorIsKept_data()
{
    QTest::addColumn<bool>("otherAdmin");
    QTest::addColumn<bool>("viaDelete");
    QTest::newRow("flag, another admin") << true << false;
    QTest::newRow("flag, last admin") << false << false;
    QTest::newRow("delete, another admin") << true << true;
    QTest::newRow("delete, last admin") << false << true;
}

void TestKullanici::lastAdministratorIsKept()
{
    QFETCH(bool, otherAdmin);
    QFETCH(bool, viaDelete);
    // Without another administrator, every other user is demoted so that ADMIN is the last.
    if (!otherAdmin)
        m_fx->companyExec(QStringLiteral("update kullanici set yonetici = 'False' "
                                         "where kullanici_adi <> 'ADMIN'"));
    openScreen();
    selectUser(QStringLiteral("ADMIN"));
    MessageAnswerer answers;
    if (viaDelete) {
        press(m_form->btnSil);
    } else {
        press(m_form->btnDegistir);
        m_form->cbYonetici->setFocus();
        // Space toggles the box off, as a user would.
        QTest::keyClick(m_form->cbYonetici, Qt::Key_Space);
        QVERIFY(!m_form->cbYonetici->isChecked());
        press(m_form->btnKaydet);
    }
    // max over no rows is null, so coalesce gives yok once ADMIN is deleted.
    const QString flag = m_fx->companyScalar(QStringLiteral(
        "select coalesce(max(yonetici), 'yok') from kullanici where kullanici_adi = 'ADMIN'"))
                             .toString();
    if (otherAdmin) {
        // With another administrator, both actions go through.
        QCOMPARE(flag, viaDelete ? QStringLiteral("yok") : QStringLiteral("False"));
        return;
    }
    QCOMPARE(flag, QStringLiteral("True"));
    // Only the refusal is shown, as a single message.
    QCOMPARE(answers.count(), 1);
    const QString refusal = viaDelete ? QStringLiteral("Son yönetici kullanıcı silinemez")
                                      : QStringLiteral("Son yönetici kullanıcının");
    QVERIFY(answers.last().text.startsWith(refusal));
    // A refused flag change leaves the card open for editing; a refused delete never opened it.
    QCOMPARE(m_form->isEditing(), !viaDelete);
}

void TestKullanici::deleteAsksAndCommits_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestKullanici::deleteAsksAndCommits()
{
    QFETCH(bool, yes);
    openScreen();
    selectUser(QStringLiteral("KASIYER"));
    MessageAnswerer answers;
    // The answer is queued before the press so the question box gets it.
    answers.queue(yes ? QMessageBox::Yes : QMessageBox::No);
    press(m_form->btnSil);
    // One question, captioned Bilgi; the queued answer decides whether the row goes.
    QCOMPARE(answers.texts(),
             QStringList{QStringLiteral("Kullanıcı kaydını silmek istiyor musunuz ?")});
    QCOMPARE(answers.last().caption, QStringLiteral("Bilgi"));
    // Read from another connection: the deletion is durable at once.
    QCOMPARE(userCount(QStringLiteral("KASIYER")), yes ? 0 : 1);
    // A later "Vazgeç" of another change does not bring it back.
    selectUser(QStringLiteral("ESKI"));
    press(m_form->btnDegistir);
    press(m_form->btnVazgec);
    QCOMPARE(userCount(QStringLiteral("KASIYER")), yes ? 0 : 1);
}

void TestKullanici::lastUserCannotBeDeleted()
{
    // Only ADMIN remains, already the current row, so no selectUser is needed.
    m_fx->companyExec(QStringLiteral("delete from kullanici where kullanici_adi <> 'ADMIN'"));
    openScreen();
    MessageAnswerer answers;
    press(m_form->btnSil);
    QCOMPARE(answers.texts(),
             QStringList{QStringLiteral("Tek Kullanıcıda Silme İşlemi Yapılamaz !")});
    QCOMPARE(userCount(QStringLiteral("ADMIN")), 1);
}

void TestKullanici::cancelAfterAddLeavesNoRow()
{
    openScreen();
    press(m_form->btnEkle);
    typeAndTab(QStringLiteral("GECICI"));
    typeAndTab(QStringLiteral("x"));
    // Vazgeç right after adding must leave no stored row.
    press(m_form->btnVazgec);
    QVERIFY(!m_form->isEditing());
    // Kapat is enabled again once editing ends.
    QVERIFY(m_form->btnKapat->isEnabled());
    QCOMPARE(userCount(QStringLiteral("GECICI")), 0);
    // Four rows in the data set means the appended row is gone, not just unsaved.
    QCOMPARE(Frm_DataModule_Firma->Tbl_Kullanici->recordCount(), 4);
}

void TestKullanici::commandsCheckRights_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("screen");
    QTest::newRow("users") << "Kullanıcı Tanımları" << QByteArray("TFrm_Kullanici");
    QTest::newRow("companies") << "Şirketim" << QByteArray("TFrm_Firma_Tanimlari");
    QTest::newRow("settings") << "Ayarlar" << QByteArray("TFrm_Tanimlar");
    QTest::newRow("backup") << "Yedekle" << QByteArray("TFrm_Yedekle");
    QTest::newRow("restore") << "Geri Yükle" << QByteArray("TFrm_Geri_Yukle");
}

void TestKullanici::commandsCheckRights()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, screen);
    // The main window's command is found by its menu text.
    QAction *action = m_main->menuAction(command);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    // An administrator gets the screen.
    bool opened = false;
    // Answers only a dialog of the class named in screen, accepting it so that trigger returns;
    // opened proves one appeared.
    DialogAnswerer answerer([&](QDialog *d) {
        opened = true;
        d->accept();
    }, screen);
    // The check after trigger works because the dialog is answered while trigger runs.
    action->trigger();
    QVERIFY(opened);

    // m_main is replaced with a window logged in as KASIYER, who is not an administrator; cleanup
    // deletes this one.
    delete m_main;
    m_main = m_fx->login(QStringLiteral("KASIYER"), QStringLiteral("1111"));
    QVERIFY(m_main);
    MessageAnswerer answers;
    // menuAction is fetched again from the new window.
    m_main->menuAction(command)->trigger();
    // This is the same refusal text that Yetki::check shows.
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Yetkiniz Yok !")});
}

QTEST_MAIN(TestKullanici)
#include "tst_kullanici.moc"
