// A start without a data folder: the first-start dialog, what each choice
// writes into "Db_Ayar.ini", and the login that follows.
#include "appfixture.h"
#include "dbsettings.h"
#include "dialoganswerer.h"
#include "firststart.h"
#include "firststartdialog.h"
#include "giris.h"
#include "globals.h"
#include "inifile.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "programpaths.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// init builds a fresh fixture but does not log in; each test decides whether and how the login
// happens.
class TestFirstStart : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void needed_data();
    void needed();
    void refusedChoices_data();
    void refusedChoices();
    void existingFolderIsWritten();
    void serverPasswordReadableByOwnerOnly();
    void rewrittenFileWithPassword_data();
    void rewrittenFileWithPassword();
    void demoFolderByKeyboardThenLogin();
    void cancelLeavesTheOldMessage();

private:
    QString iniPath() const { return m_fx->programDir() + QStringLiteral("/Ayarlar/Db_Ayar.ini"); }
    std::unique_ptr<AppFixture> m_fx;
};

void TestFirstStart::init()
{
    m_fx = std::make_unique<AppFixture>();
}

void TestFirstStart::cleanup()
{
    // A login builds the main window through the factory without a parent, so cleanup deletes it
    // through the global pointer; deleting a null pointer does nothing.
    delete Frm_Ana_Form;
    m_fx.reset();
}

void TestFirstStart::needed_data()
{
    // "*" stands for the fixture's real data folder, which has FIRMA.FDB. A folder with a host
    // prefix is a server address and is not looked for on disk.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("needed");
    QTest::newRow("no folder") << "" << true;
    QTest::newRow("blank folder") << "   " << true;
    QTest::newRow("folder without FIRMA.FDB") << "/nonexistent/veri" << true;
    QTest::newRow("server is not looked into") << "sunucu:/veri" << false;
    QTest::newRow("folder with FIRMA.FDB") << "*" << false;
}

void TestFirstStart::needed()
{
    QFETCH(QString, folder);
    QFETCH(bool, needed);
    DbSettings s;
    s.dataFolder = folder == QLatin1String("*") ? m_fx->data().folder() : folder;
    QCOMPARE(FirstStart::needed(s), needed);
}

void TestFirstStart::refusedChoices_data()
{
    // The choice is carried as an int and cast back. message is only a fragment that the returned
    // refusal text must contain.
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("message");
    const int existing = int(FirstStart::Choice::Existing);
    const int server = int(FirstStart::Choice::Server);
    const int demo = int(FirstStart::Choice::Demo);
    QTest::newRow("existing folder without FIRMA.FDB") << existing << "*" << "" << "FIRMA.FDB yok";
    QTest::newRow("no folder") << demo << " " << "" << "Veri klasörünü yazın";
    QTest::newRow("server address without a path") << server << "sunucu" << "SYSDBA"
                                                    << "sunucu:/klasör";
    QTest::newRow("server without a user") << server << "sunucu:/veri" << " "
                                           << "kullanıcı adını";
    QTest::newRow("server address as a folder") << demo << "sunucu:/veri" << ""
                                                << "Firebird sunucusu";
}

void TestFirstStart::refusedChoices()
{
    QFETCH(int, choice);
    QFETCH(QString, folder);
    QFETCH(QString, user);
    QFETCH(QString, message);
    QTemporaryDir empty;
    // The settings file is removed first, so its absence afterwards proves a refused choice wrote
    // nothing. Here "*" is an empty temporary folder without FIRMA.FDB.
    QFile::remove(iniPath());
    const QString text = FirstStart::apply(FirstStart::Choice(choice),
                                           folder == QLatin1String("*") ? empty.path() : folder,
                                           user, QStringLiteral("gizli"));
    QVERIFY2(text.contains(message), qPrintable(text));
    QVERIFY(!QFile::exists(iniPath()));
}

void TestFirstStart::existingFolderIsWritten()
{
    QFile::remove(iniPath());
    // The trailing slash checks that the folder is saved cleaned. The default user and password
    // read back, yet no Sifre key is written.
    const QString folder = m_fx->data().folder() + QStringLiteral("/");
    QCOMPARE(FirstStart::apply(FirstStart::Choice::Existing, folder, {}, {}), QString());
    const DbSettings s = DbSettings::load();
    QCOMPARE(s.dataFolder, QDir::cleanPath(m_fx->data().folder()));
    QCOMPARE(s.user, DbSettings::defaultUser());
    QCOMPARE(s.password, DbSettings::defaultPassword());
    // The defaults are not written out.
    QVERIFY(!IniFile(iniPath()).contains(QStringLiteral("DB_YOL"), QStringLiteral("Sifre")));
}

void TestFirstStart::serverPasswordReadableByOwnerOnly()
{
    DbSettings s;
    s.dataFolder = QStringLiteral("sunucu/3050:/veri");
    s.user = QStringLiteral("KASA");
    s.password = QStringLiteral("gizli");
    QVERIFY(s.save());
    // On Unix, Qt derives the ReadUser and WriteUser bits from the current user's access, so they
    // are masked out. What remains must be exactly the owner's read and write bits, leaving
    // nothing for group or others.
    QCOMPARE(QFileInfo(iniPath()).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
    const DbSettings read = DbSettings::load();
    QCOMPARE(read.dataFolder, s.dataFolder);
    QCOMPARE(read.user, QStringLiteral("KASA"));
    QCOMPARE(read.password, QStringLiteral("gizli"));
}

void TestFirstStart::rewrittenFileWithPassword_data()
{
    // Each row starts from a given file text. bySetupTool picks writeFolder over the first-start
    // apply. ownerOnly says whether group and others lose access afterwards.
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("bySetupTool");
    QTest::addColumn<bool>("ownerOnly");
    QTest::newRow("setup tool keeps a password written by hand")
        << "[DB_YOL]\r\nKullanici=KASA\r\nSifre=gizli\r\n" << true << true;
    QTest::newRow("setup tool, no password in the file")
        << "[DB_YOL]\r\nKullanici=KASA\r\n" << true << false;
    QTest::newRow("first start resets a password line left from before")
        << "[DB_YOL]\r\nSifre=gizli\r\n" << false << true;
}

void TestFirstStart::rewrittenFileWithPassword()
{
    QFETCH(QString, before);
    QFETCH(bool, bySetupTool);
    QFETCH(bool, ownerOnly);
    // The file starts out readable by group and others, so narrowed permissions can only come from
    // the rewrite.
    const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                          | QFile::ReadOther;
    {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(before.toUtf8());
    }
    QVERIFY(QFile::setPermissions(iniPath(), readable));
    const QString folder = m_fx->data().folder();
    if (bySetupTool) {
        QVERIFY(DbSettings::writeFolder(iniPath(), folder));
    } else {
        QCOMPARE(FirstStart::apply(FirstStart::Choice::Existing, folder, {}, {}), QString());
    }
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                        | QFile::WriteOther;
    // Group and other bits must be gone exactly when ownerOnly is set, and the folder must be
    // written in every case.
    QCOMPARE(bool(QFileInfo(iniPath()).permissions() & others), !ownerOnly);
    QCOMPARE(DbSettings::load().dataFolder, folder);
}

void TestFirstStart::demoFolderByKeyboardThenLogin()
{
    QFile::remove(iniPath());
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/veri");
    bool asked = false;
    QString offered;
    // The answerer runs the lambda when the next FirstStartDialog opens, waiting up to 60000 ms.
    // The dialog opens inside loginWindow, so the lambda has run by the time loginWindow returns.
    auto *answerer = DialogAnswerer::onNext<FirstStartDialog>(
        [&](FirstStartDialog *d) {
            asked = true;
            offered = d->edFolder->text();
            QVERIFY(QTest::qWaitForWindowActive(d));
            // Focus starts on the empty-folder choice. Down moves the radio selection to demo, Tab
            // reaches the folder field, Ctrl+A selects the offered text so typing replaces it, and
            // Return accepts the dialog.
            QCOMPARE(QApplication::focusWidget(), d->rbEmpty);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QVERIFY(d->rbDemo->isChecked());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), d->edFolder);
            QTest::keyClick(d->edFolder, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(d->edFolder, folder);
            QTest::keyClick(d->edFolder, Qt::Key_Return);
        },
        60000);
    Q_UNUSED(answerer);
    auto w = m_fx->loginWindow();
    QVERIFY(asked);
    // The offered folder is "data" under the program folder, in native separators. After
    // acceptance the typed folder is in the settings file and in Veri_Yolu, and the company list
    // holds only MERKEZ.
    QCOMPARE(offered, QDir::toNativeSeparators(m_fx->programDir() + QStringLiteral("/data")));
    QCOMPARE(IniFile::read(iniPath(), QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol")),
             folder);
    QCOMPARE(Veri_Yolu, folder);
    QCOMPARE(w->cxComboBox1->count(), 1);
    QCOMPARE(w->cxComboBox1->itemText(0), QStringLiteral("MERKEZ"));

    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Return moves focus from the company to the user field and then to the password. The last
    // Return logs in, and a main window proves it got through.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("MERKEZ"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->cxTextEdit1);
    QTest::keyClicks(w->cxTextEdit1, QStringLiteral("ADMIN"));
    QTest::keyClick(w->cxTextEdit1, Qt::Key_Return);
    QTest::keyClicks(w->cxTextEdit2, QStringLiteral("1234"));
    QTest::keyClick(w->cxTextEdit2, Qt::Key_Return);
    QVERIFY(w->mainWindow());
}

void TestFirstStart::cancelLeavesTheOldMessage()
{
    // A data folder that is gone: the dialog is offered; cancelling it ends
    // on the message about the company database, and the login stays open.
    IniFile::write(iniPath(), QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol"),
                   m_fx->programDir() + QStringLiteral("/gitti"));
    MessageAnswerer answers;
    bool asked = false;
    // Escape cancels the dialog, which leads to exactly one message mentioning FIRMA.FDB.
    DialogAnswerer::onNext<FirstStartDialog>([&](FirstStartDialog *d) {
        asked = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    auto w = m_fx->loginWindow();
    QVERIFY(asked);
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.last().text.contains(QStringLiteral("FIRMA.FDB")),
             qPrintable(answers.last().text));
    // The company list stays empty, yet the login window remains open.
    QCOMPARE(w->cxComboBox1->count(), 0);
    QVERIFY(w->isVisible());
}

QTEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"
