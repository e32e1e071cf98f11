// The login window, the remembered login and the login code, over a real
// company database.
#include "datamodul_firma.h"
#include "dialoganswerer.h"
#include "firststartdialog.h"
#include "giris.h"
#include "inifile.h"
#include "logincode.h"
#include "loginthrottle.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "passwordhash.h"
#include "appfixture.h"
#include "appname.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// A new AppFixture is made before every test and dropped after it. The tests only talk to the
// login window, the settings file it writes and the fixture's company database.
class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void companyListInTableOrder();
    void refusedLogins_data();
    void refusedLogins();
    void successfulLoginOpensMainWindow();
    void companyCodeTypedExactly_data();
    void companyCodeTypedExactly();
    void captionsAreTheWindowsOwn();
    void rememberedLoginNeedsOneEnter();
    void forgettingClearsTheFile();
    void undecryptableRememberedPasswordIsEmpty();
    void plainPasswordIsReplacedByHash();
    void wrongPasswordsSlowTheNameDown_data();
    void wrongPasswordsSlowTheNameDown();
    void missingShopDatabaseKeepsWindowOpen();
    void missingSettingsShowsError();
    void settingsWithoutDataFolderNamesTheKey();
    void scramble_data();
    void scramble();
    void unscrambleStopsAtForeignCharacter();
    void scrambleRoundTrip();

private:
    // init creates it and cleanup releases it. QtTest calls both around every data row as well, so
    // each row of a data-driven test starts from its own fixture.
    std::unique_ptr<AppFixture> m_fx;
};

void TestLogin::init() { m_fx = std::make_unique<AppFixture>(); }

void TestLogin::cleanup()
{
    // Several tests log in and never delete the main window they get. It is deleted here, while
    // the fixture still exists.
    delete Frm_Ana_Form;
    m_fx.reset();
}

void TestLogin::companyListInTableOrder()
{
    auto w = m_fx->loginWindow();
    // The test compares positions, so a different ordering of the two company codes fails it even
    // with the same entries.
    QCOMPARE(w->cxComboBox1->count(), 2);
    QCOMPARE(w->cxComboBox1->itemText(0), QStringLiteral("MAGAZA"));
    QCOMPARE(w->cxComboBox1->itemText(1), QStringLiteral("YOK"));
    // An editable combo box hands focus to its inner line edit. That is why a focused child of the
    // combo also counts.
    QCOMPARE(QApplication::focusWidget() == w->cxComboBox1
                 || w->cxComboBox1->isAncestorOf(QApplication::focusWidget()),
             true);
}

void TestLogin::refusedLogins_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    // An empty message means the click must stay silent, with no box at all. Only the user-name
    // case and the wrong password raise the error box.
    QTest::newRow("unknown company does nothing") << "MAGAZAX" << "ADMIN" << "1234" << "";
    QTest::newRow("empty user does nothing") << "MAGAZA" << "" << "1234" << "";
    QTest::newRow("empty password does nothing") << "MAGAZA" << "BOS" << "" << "";
    QTest::newRow("user name case matters") << "MAGAZA" << "admin" << "1234" << "Yanlış Kullanıcı Adı";
    QTest::newRow("wrong password") << "MAGAZA" << "ADMIN" << "4321" << "Yanlış Şifre";
}

void TestLogin::refusedLogins()
{
    QFETCH(QString, company);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    MessageAnswerer answers;
    auto w = m_fx->loginWindow();
    // setEditText writes the code as typed text. This lets an unknown code such as MAGAZAX be
    // tried even though the list does not hold it.
    w->cxComboBox1->setEditText(company);
    w->cxTextEdit1->setText(user);
    w->cxTextEdit2->setText(password);
    w->cxButton1->click();
    // Whatever message it shows, every row must leave the window open and without a main window.
    QVERIFY(!w->mainWindow());
    QVERIFY(w->isVisible());
    if (message.isEmpty()) {
        QCOMPARE(answers.count(), 0);
    } else {
        // texts() holding exactly one entry proves that a single box was shown, not several.
        QCOMPARE(answers.texts(), QStringList{message});
        QCOMPARE(answers.last().caption, QStringLiteral("Uyarı"));
        QCOMPARE(answers.last().icon, Msg::Icon::Error);
    }
    // The typed values stay.
    QCOMPARE(w->cxTextEdit1->text(), user);
}

void TestLogin::successfulLoginOpensMainWindow()
{
    // The third argument turns remembering on, which is what fills the ACILIS section read below.
    TFrm_Ana_Form *main = m_fx->login(QStringLiteral("KASIYER"), QStringLiteral("1111"), true);
    QVERIFY(main);
    QCOMPARE(main->lb_kullanici->text(), QStringLiteral("KASIYER"));
    QCOMPARE(m_fx->firma()->Tbl_Firmalar->value(QStringLiteral("FIRMA_KODU")).toString(),
             QStringLiteral("MAGAZA"));
    // The path comes from the window's own static helper, so the test reads the same file the
    // window writes.
    const QString ini = TFrm_Giris::acilisIniPath();
    QCOMPARE(IniFile::read(ini, "ACILIS", "ANIMSA"), QStringLiteral("True"));
    QCOMPARE(IniFile::read(ini, "ACILIS", "FIRMA"), QStringLiteral("MAGAZA"));
    QCOMPARE(IniFile::read(ini, "ACILIS", "KULLANICI"), QStringLiteral("KASIYER"));
    const QString stored = IniFile::read(ini, "ACILIS", "SIFRE");
    QVERIFY(!stored.isEmpty());
    // Neither the password nor its plain scramble is in the file.
    QVERIFY(!stored.contains(QStringLiteral("1111")));
    // Differing from the plain scramble shows a further step beyond LoginCode::scramble. The loop
    // below shows the result still uses only that alphabet.
    QVERIFY(stored != LoginCode::scramble(QStringLiteral("1111")));
    // Only characters of the login code alphabet.
    for (const QChar c : stored)
        QVERIFY(LoginCode::alphabet().contains(c));
}

void TestLogin::companyCodeTypedExactly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("loggedIn");
    // Only the listed spelling logs in. The other casings are refused silently and the typed text
    // is left in the combo.
    QTest::newRow("as listed") << "MAGAZA" << true;
    QTest::newRow("lower case") << "magaza" << false;
    QTest::newRow("mixed case") << "Magaza" << false;
}

void TestLogin::companyCodeTypedExactly()
{
    QFETCH(QString, typed);
    QFETCH(bool, loggedIn);
    MessageAnswerer answers;
    auto w = m_fx->loginWindow();
    QWidget *company = w->cxComboBox1->lineEdit();
    QTest::keyClicks(company, typed);
    QTest::keyClick(company, Qt::Key_Return);
    // Enter in the company field must move focus to the user field, so the key clicks that follow
    // land where a cashier's would.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->cxTextEdit1));
    QTest::keyClicks(w->cxTextEdit1, QStringLiteral("ADMIN"));
    QTest::keyClick(w->cxTextEdit1, Qt::Key_Return);
    QTest::keyClicks(w->cxTextEdit2, QStringLiteral("1234"));
    QTest::keyClick(w->cxTextEdit2, Qt::Key_Return);
    QCOMPARE(w->mainWindow() != nullptr, loggedIn);
    // Every row expects zero boxes: a wrongly cased company is refused without a word, like the
    // unknown company in refusedLogins.
    QCOMPARE(answers.count(), 0);
    if (!loggedIn)
        QCOMPARE(w->cxComboBox1->currentText(), typed);
}

void TestLogin::captionsAreTheWindowsOwn()
{
    // The name is set, checked, overwritten and set again. The middle step shows the display name
    // follows whatever name is set, and the second call restores the program's name before the
    // window is built.
    nameApplication();
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Kovisa Nolvar 1.0.1"));
    // A display name set by the program would be put behind every caption by
    // the window system integration; the one Qt derives follows the name.
    QCoreApplication::setApplicationName(QStringLiteral("yoklama"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("yoklama"));
    nameApplication();
    auto w = m_fx->loginWindow();
    // The title has its own wording and a four-part version, not the application name checked
    // above.
    QCOMPARE(w->windowTitle(), QStringLiteral("Kovisa Yazılım - Nolvar 1.0.1.3"));
    TFrm_Ana_Form *main = m_fx->login(QStringLiteral("ADMIN"), QStringLiteral("1234"), false);
    QVERIFY(main);
    QCOMPARE(main->windowTitle(),
             QStringLiteral("Kovisa Yazılım - Nolvar (Barkodlu Satış) 1.0.1.3"));
}

void TestLogin::rememberedLoginNeedsOneEnter()
{
    // Only the settings the first login remembered are needed, so its main window is deleted at
    // once.
    delete m_fx->login(QStringLiteral("ADMIN"), QStringLiteral("1234"), true);
    auto w = m_fx->loginWindow();
    QVERIFY(w->cb1->isChecked());
    QCOMPARE(w->cxComboBox1->currentText(), QStringLiteral("MAGAZA"));
    QCOMPARE(w->cxTextEdit1->text(), QStringLiteral("ADMIN"));
    QCOMPARE(w->cxTextEdit2->text(), QStringLiteral("1234"));
    // QTRY_COMPARE retries while events are processed, so focus that reaches the button only after
    // the window shows still passes.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->cxButton1));
    // One Enter on the focused button is the whole login: company, user and password all came from
    // the file.
    QTest::keyClick(w->cxButton1, Qt::Key_Return);
    QVERIFY(w->mainWindow());
}

void TestLogin::forgettingClearsTheFile()
{
    delete m_fx->login(QStringLiteral("ADMIN"), QStringLiteral("1234"), true);
    // The second login has remembering off. It overwrites the first, turning ANIMSA to False and
    // emptying SIFRE.
    delete m_fx->login(QStringLiteral("ADMIN"), QStringLiteral("1234"), false);
    const QString ini = TFrm_Giris::acilisIniPath();
    QCOMPARE(IniFile::read(ini, "ACILIS", "ANIMSA"), QStringLiteral("False"));
    QCOMPARE(IniFile::read(ini, "ACILIS", "SIFRE"), QString());
    auto w = m_fx->loginWindow();
    QVERIFY(!w->cb1->isChecked());
    QVERIFY(w->cxTextEdit1->text().isEmpty());
    QVERIFY(w->cxTextEdit2->text().isEmpty());
}

void TestLogin::undecryptableRememberedPasswordIsEmpty()
{
    const QString ini = TFrm_Giris::acilisIniPath();
    // The file is written before the window is built, so the window reads these values while it
    // starts.
    IniFile::write(ini, "ACILIS", "ANIMSA", "True");
    IniFile::write(ini, "ACILIS", "KULLANICI", "ADMIN");
    // Written by another installation: the plain scramble of the password.
    IniFile::write(ini, "ACILIS", "SIFRE", LoginCode::scramble(QStringLiteral("1234")));
    auto w = m_fx->loginWindow();
    QVERIFY(w->cb1->isChecked());
    // The checkbox still follows ANIMSA, but a SIFRE the window cannot decode leaves the password
    // field empty rather than filled with the scramble.
    QCOMPARE(w->cxTextEdit2->text(), QString());
}

// Types a password into the login window's password field and presses Enter.
static void tryPassword(TFrm_Giris *w, const QString &password)
{
    w->cxTextEdit2->setFocus();
    // Ctrl+A selects the previous try, so the new password replaces it instead of joining it.
    QTest::keyClick(w->cxTextEdit2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->cxTextEdit2, password);
    QTest::keyClick(w->cxTextEdit2, Qt::Key_Return);
}

void TestLogin::wrongPasswordsSlowTheNameDown_data()
{
    // Wrong tries for ADMIN before the right password; the wait that is
    // then shown (0: none), and the login after that wait has passed.
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("wrongTries");
    QTest::addColumn<int>("waitSeconds");
    // Per these rows there is no wait after four wrong tries, then 1, 2 and 4 seconds after five,
    // six and seven. The KIMSE row shows that a name with no account is counted the same way.
    QTest::newRow("four wrong, no wait") << "ADMIN" << 4 << 0;
    QTest::newRow("five wrong, one second") << "ADMIN" << 5 << 1;
    QTest::newRow("six wrong, two seconds") << "ADMIN" << 6 << 2;
    QTest::newRow("seven wrong, four seconds") << "ADMIN" << 7 << 4;
    QTest::newRow("unknown name waits too") << "KIMSE" << 5 << 1;
}

void TestLogin::wrongPasswordsSlowTheNameDown()
{
    QFETCH(QString, user);
    QFETCH(int, wrongTries);
    QFETCH(int, waitSeconds);
    MessageAnswerer answers;
    auto w = m_fx->loginWindow();
    // The throttle reads time through this lambda, which captures now by reference. Adding to now
    // moves time forward without sleeping; it starts at 0 ms.
    qint64 now = 0;
    w->throttle().setClock([&now] { return now; });
    QTest::keyClicks(w->cxComboBox1->lineEdit(), QStringLiteral("MAGAZA"));
    QTest::keyClick(w->cxComboBox1->lineEdit(), Qt::Key_Return);
    QTest::keyClicks(w->cxTextEdit1, user);
    for (int i = 0; i < wrongTries; ++i) {
        now += 60000; // any wait from the try before has passed
        tryPassword(w.get(), QStringLiteral("9999"));
    }
    // Each try comes 60000 ms after the one before, so no wait is in force and every wrong try
    // raises its own box.
    QCOMPARE(answers.count(), wrongTries);
    QVERIFY(!w->mainWindow());
    // waitText turns milliseconds into the label's text. The expected text is built with it too,
    // so its wording is not fixed here.
    const QString waitText = LoginThrottle::waitText(waitSeconds * 1000);
    QCOMPARE(w->lbBekle->isVisible(), waitSeconds > 0);
    if (waitSeconds > 0)
        QCOMPARE(w->lbBekle->text(), waitText);

    // Another name is not held up.
    w->cxTextEdit1->setFocus();
    QTest::keyClick(w->cxTextEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->cxTextEdit1, QStringLiteral("KASIYER"));
    // KASIYER has no failed tries, so just typing that name hides the wait label.
    QVERIFY(!w->lbBekle->isVisible());
    QTest::keyClick(w->cxTextEdit1, Qt::Key_A, Qt::ControlModifier);
    // For the KIMSE row the field ends as ADMIN, which has no failures, so the final login goes
    // through at once.
    QTest::keyClicks(w->cxTextEdit1, user == QLatin1String("ADMIN") ? user : QStringLiteral("ADMIN"));

    if (user == QLatin1String("ADMIN") && waitSeconds > 0) {
        // While the name waits, even the right password is not looked at;
        // the window stays usable and says how long is left.
        now += waitSeconds * 1000 - 1;
        tryPassword(w.get(), QStringLiteral("1234"));
        QVERIFY(!w->mainWindow());
        QCOMPARE(answers.count(), wrongTries);
        QCOMPARE(w->lbBekle->text(), LoginThrottle::waitText(1));
        QVERIFY(w->cxTextEdit2->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->cxTextEdit2));
        now += 1;
    }
    // In the rows without a wait, this try follows immediately with no time added and still
    // succeeds.
    tryPassword(w.get(), QStringLiteral("1234"));
    QVERIFY(w->mainWindow());
    QVERIFY(!w->lbBekle->isVisible());
    // The count is unchanged: neither the ignored try during the wait nor the successful login
    // adds a box.
    QCOMPARE(answers.count(), wrongTries);
}

void TestLogin::plainPasswordIsReplacedByHash()
{
    // Per the test name, ESKI starts with a plain password. After this login the stored value,
    // read back with a separate query, must be a hash that verifies eski1.
    QVERIFY(m_fx->login(QStringLiteral("ESKI"), QStringLiteral("eski1")));
    const QString stored =
        m_fx->companyScalar(QStringLiteral("select sifre from kullanici where kullanici_adi = 'ESKI'"))
            .toString();
    QVERIFY(PasswordHash::isHash(stored));
    QVERIFY(PasswordHash::verify(stored, QStringLiteral("eski1")));
    // A second login after deleting the window proves that the stored hash still admits the same
    // password.
    delete Frm_Ana_Form;
    QVERIFY(m_fx->login(QStringLiteral("ESKI"), QStringLiteral("eski1")));
}

void TestLogin::missingShopDatabaseKeepsWindowOpen()
{
    MessageAnswerer answers;
    auto w = m_fx->loginWindow();
    // YOK is the second listed company. The test expects its shop database to be missing, which
    // gives an error box instead of a main window.
    w->cxComboBox1->setEditText(QStringLiteral("YOK"));
    w->cxTextEdit1->setText(QStringLiteral("ADMIN"));
    w->cxTextEdit2->setText(QStringLiteral("1234"));
    w->cxButton1->click();
    QVERIFY(!w->mainWindow());
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.last().caption, QStringLiteral("Hata"));
    // QVERIFY2 prints the full box text when the word is not found.
    QVERIFY2(answers.last().text.contains(QStringLiteral("BULUNMAYAN")), qPrintable(answers.last().text));
}

// The first-start dialog offered for a missing data folder, turned down.
static void declineFirstStart()
{
    // The handler applies only to the next FirstStartDialog, and Escape closes it unaccepted.
    // Callers register it before the login window is built.
    DialogAnswerer::onNext<FirstStartDialog>(
        [](FirstStartDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
}

void TestLogin::missingSettingsShowsError()
{
    // The file is removed before the window exists, so the window meets the missing file while
    // loading its company list.
    QFile::remove(m_fx->programDir() + QStringLiteral("/Ayarlar/Db_Ayar.ini"));
    MessageAnswerer answers;
    // This must come before loginWindow(), which is where the first-start dialog would appear.
    declineFirstStart();
    auto w = m_fx->loginWindow();
    QCOMPARE(answers.count(), 1);
    // The box names the missing file and what to write into it.
    const QString text = answers.last().text;
    QVERIFY2(text.contains(QStringLiteral("Ayarlar/Db_Ayar.ini")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("[DB_YOL]")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Veri Tabani Yol=<veri klasörü>")), qPrintable(text));
    QCOMPARE(answers.last().caption, QStringLiteral("Hata"));
    // No company can be listed without settings, yet the window stays open.
    QCOMPARE(w->cxComboBox1->count(), 0);
    QVERIFY(w->isVisible());
}

void TestLogin::settingsWithoutDataFolderNamesTheKey()
{
    const QString ini = m_fx->programDir() + QStringLiteral("/Ayarlar/Db_Ayar.ini");
    // Here the file exists and only the key is empty. The box must still name the file, the
    // section and the key.
    IniFile::write(ini, QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol"), QString());
    MessageAnswerer answers;
    declineFirstStart();
    auto w = m_fx->loginWindow();
    QCOMPARE(answers.count(), 1);
    const QString text = answers.last().text;
    QVERIFY2(text.contains(QStringLiteral("Db_Ayar.ini")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("[DB_YOL]")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Veri Tabani Yol=")), qPrintable(text));
    QVERIFY(w->isVisible());
}

void TestLogin::scramble_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    // Lengths 0, 2, 3, 4 and 10 for 0, 1, 2, 3 and 7 characters: four code characters per three
    // text characters, rounded up, with no padding, so 7 gives 28/3, that is 10.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("one") << "a" << 2;
    QTest::newRow("two") << "ab" << 3;
    QTest::newRow("three") << "abc" << 4;
    QTest::newRow("seven") << "parola7" << 10;
}

void TestLogin::scramble()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    const QString s = LoginCode::scramble(text);
    QCOMPARE(s.size(), length);
    // Every row also comes back unchanged through unscramble.
    QCOMPARE(LoginCode::unscramble(s), text);
}

void TestLogin::unscrambleStopsAtForeignCharacter()
{
    const QString s = LoginCode::scramble(QStringLiteral("abcdef"));
    // "abcdef" scrambles to eight characters. With "*" inserted after the fourth, only the three
    // text characters those four carry come back, and the rest is dropped without an error.
    QCOMPARE(LoginCode::unscramble(s.left(4) + QStringLiteral("*") + s.mid(4)), QStringLiteral("abc"));
}

void TestLogin::scrambleRoundTrip()
{
    QString all;
    // All code points from 0 to 255, control characters included, must survive the round trip.
    for (int c = 0; c < 256; ++c)
        all += QChar(c);
    QCOMPARE(LoginCode::unscramble(LoginCode::scramble(all)), all);
    QCOMPARE(LoginCode::alphabet().size(), 64);
    const QString a = RememberedPassword::encode(QStringLiteral("gizli"));
    const QString b = RememberedPassword::encode(QStringLiteral("gizli"));
    // Two encodings of the same text differ, yet each decodes back.
    QVERIFY(a != b); // a fresh nonce each time
    QCOMPARE(RememberedPassword::decode(a), QStringLiteral("gizli"));
    // A short string that is not an encoding decodes to an empty string rather than failing.
    QCOMPARE(RememberedPassword::decode(QStringLiteral("Q8Y2")), QString());
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
