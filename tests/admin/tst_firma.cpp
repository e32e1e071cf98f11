// The companies screen on a logged-in till: a company added by keyboard gets
// its own shop database under a free name, a refused or failed save makes
// none, "Vazgeç" removes what was made, and a change keeps the database.
#include "appfixture.h"
#include "database.h"
#include "datagrid.h"
#include "gridtableview.h"
#include "datamodul_firma.h"
#include "dataset.h"
#include "firma_tanimlari.h"
#include "giris.h"
#include "globals.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "query.h"
#include "transaction.h"
#include "typing.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// init builds a fresh fixture with a template shop database and logs in, so each test starts from
// the same companies and files; cleanup releases the form, the main window and the fixture in that
// order.
class TestFirma : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void addedCompanyGetsItsDatabase();
    void takenNameGetsTheNextFreeOne();
    void missingCodeMakesNoDatabase();
    void failedCopyIsReportedAndNothingSaved_data();
    void failedCopyIsReportedAndNothingSaved();
    void cancelRemovesTheDatabaseMade();
    void changeKeepsTheDatabase();

private:
    void openScreen();
    // A real mouse click, so a disabled button ignores it as it would for a user.
    static void press(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void typeAndTab(const QString &text);
    QStringList databaseFiles() const;
    int companyCount() { return m_fx->companyScalar(QStringLiteral(
                                 "select count(*) from firma_tanim")).toInt(); }

    std::unique_ptr<AppFixture> m_fx;
    TFrm_Ana_Form *m_main = nullptr;
    std::unique_ptr<TFrm_Firma_Tanimlari> m_form;
    // The screen's clock returns this moment, so the database name a new company gets is the same
    // on every run.
    const QDateTime m_moment{QDate(2008, 10, 29), QTime(10, 29, 22)};
};

void TestFirma::init()
{
    m_fx = std::make_unique<AppFixture>();
    // This is the template that adding a company copies; one row of the failed-copy test deletes
    // it.
    QDir().mkpath(m_fx->data().localFolder() + QStringLiteral("/Bos_Data"));
    m_fx->data().createShopDatabase(QStringLiteral("Bos_Data/DATA"));
    m_main = m_fx->login();
    QVERIFY(m_main);
}

void TestFirma::cleanup()
{
    // The form was created with m_main, so it goes first; the fixture, whose login made m_main,
    // goes last.
    m_form.reset();
    delete m_main;
    m_main = nullptr;
    m_fx.reset();
}

void TestFirma::openScreen()
{
    m_form = std::make_unique<TFrm_Firma_Tanimlari>(m_main);
    m_form->clock = [this] { return m_moment; };
    m_form->show();
    // typeAndTab types into whatever has focus, so the form must be the active window before any
    // keys are sent.
    QApplication::setActiveWindow(m_form.get());
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestFirma::typeAndTab(const QString &text)
{
    QWidget *w = QApplication::focusWidget();
    // QVERIFY in a helper returns only from the helper; the test goes on, and its later checks
    // fail instead.
    QVERIFY(w);
    typeText(w, text);
    QTest::keyClick(w, Qt::Key_Tab);
}

QStringList TestFirma::databaseFiles() const
{
    // Counts only files directly in the local folder, so the template in Bos_Data is never
    // counted.
    return QDir(m_fx->data().localFolder()).entryList({QStringLiteral("*.FDB")}, QDir::Files);
}

void TestFirma::addedCompanyGetsItsDatabase()
{
    openScreen();
    press(m_form->btnEkle);
    QVERIFY(m_form->edFirmaKodu->hasFocus());
    QVERIFY(!m_form->btnKapat->isEnabled());
    // Each call fills the focused field and tabs to the next; empty texts pass over fields left
    // blank.
    typeAndTab(QStringLiteral("ŞUBE2"));
    typeAndTab(QStringLiteral("Örnek Şube Ltd."));
    typeAndTab(QStringLiteral("Atatürk Cad. 5"));
    typeAndTab(QString());
    typeAndTab(QStringLiteral("3124440000"));
    typeAndTab(QString());
    typeAndTab(QStringLiteral("5059998877"));
    press(m_form->btnKaydet);
    QVERIFY(!m_form->isEditing());

    // The GSM typed as bare digits comes back in the field's (505)999-8877 form, and data_yol
    // holds the name made from m_moment.
    QCOMPARE(m_fx->companyScalar(QStringLiteral(
                 "select data_yol || '|' || unvani || '|' || gsm from firma_tanim "
                 "where firma_kodu = 'ŞUBE2'")).toString(),
             QStringLiteral("2008_10_29_22|Örnek Şube Ltd.|(505)999-8877"));
    QVERIFY(databaseFiles().contains(QStringLiteral("2008_10_29_22.FDB")));
    // The new database is a shop database the login can open.
    Database shop;
    // A zero count from tmp_satis shows that the file opens as a shop database with its tables.
    TestDataFolder::open(shop, m_fx->data().path(QStringLiteral("2008_10_29_22.FDB")));
    Transaction tr(&shop);
    QCOMPARE(Query(&tr, QStringLiteral("select count(*) from tmp_satis")).scalar().toInt(), 0);
    tr.commit();
    shop.close();
    // Listed at the next login.
    auto login = m_fx->loginWindow();
    QVERIFY(login->cxComboBox1->findText(QStringLiteral("ŞUBE2")) >= 0);
}

void TestFirma::takenNameGetsTheNextFreeOne()
{
    const QString taken = m_fx->data().localFolder() + QStringLiteral("/2008_10_29_22.FDB");
    {
        // A file already holding the first name makes the screen pick the next one, with _2; the
        // old file's bytes must stay as they were.
        QFile f(taken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("eski dosya");
    }
    openScreen();
    press(m_form->btnEkle);
    typeAndTab(QStringLiteral("YENI"));
    press(m_form->btnKaydet);
    QCOMPARE(m_fx->companyScalar(QStringLiteral(
                 "select data_yol from firma_tanim where firma_kodu = 'YENI'")).toString(),
             QStringLiteral("2008_10_29_22_2"));
    QFile f(taken);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("eski dosya"));
}

void TestFirma::missingCodeMakesNoDatabase()
{
    const QStringList before = databaseFiles();
    openScreen();
    press(m_form->btnEkle);
    // Tab leaves the code empty, so the save must refuse before any copy is made.
    QTest::keyClick(m_form->edFirmaKodu, Qt::Key_Tab);
    typeAndTab(QStringLiteral("Ünvan"));
    // Created before the press so the message box shown during the save is caught and answered.
    MessageAnswerer answers;
    press(m_form->btnKaydet);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral(
                                  "Firma kodu boş bırakılamaz. Lütfen firma kodu giriniz.")});
    QVERIFY(m_form->isEditing());
    QVERIFY(m_form->edFirmaKodu->hasFocus());
    QCOMPARE(databaseFiles(), before);
    // With the code the one save makes one database.
    typeAndTab(QStringLiteral("KOD"));
    press(m_form->btnKaydet);
    QCOMPARE(databaseFiles().size(), before.size() + 1);
    QCOMPARE(m_fx->companyScalar(QStringLiteral(
                 "select unvani from firma_tanim where firma_kodu = 'KOD'")).toString(),
             QStringLiteral("Ünvan"));
}

void TestFirma::failedCopyIsReportedAndNothingSaved_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("message");
    QTest::newRow("template missing") << "template" << "Boş şablon veritabanı bulunamadı";
    // Both breakages give the same message, since with the data folder gone the template is not
    // found either.
    QTest::newRow("data folder gone") << "folder" << "Boş şablon veritabanı bulunamadı";
}

void TestFirma::failedCopyIsReportedAndNothingSaved()
{
    if (TestDataFolder::usesServer())
        QSKIP("the server creates the database; there is no copy");
    QFETCH(QString, breakage);
    QFETCH(QString, message);
    // The template row deletes the copy source; the other row sets the global Veri_Yolu, before
    // openScreen, to a folder that does not exist.
    if (breakage == QLatin1String("template"))
        QVERIFY(QFile::remove(m_fx->data().localFolder() + QStringLiteral("/Bos_Data/DATA.FDB")));
    else
        Veri_Yolu = m_fx->data().folder() + QStringLiteral("/yok");
    openScreen();
    const int companies = companyCount();
    const QStringList before = databaseFiles();
    press(m_form->btnEkle);
    typeAndTab(QStringLiteral("KOPYASIZ"));
    MessageAnswerer answers;
    press(m_form->btnKaydet);
    QCOMPARE(answers.count(), 1);
    // startsWith lets the message carry more after its fixed opening; the full text is printed on
    // failure.
    QVERIFY2(answers.last().text.startsWith(message), qPrintable(answers.last().text));
    QVERIFY(m_form->isEditing());
    QCOMPARE(companyCount(), companies);
    QCOMPARE(databaseFiles(), before);
    // Vazgeç after a refused save still adds no company.
    press(m_form->btnVazgec);
    QCOMPARE(companyCount(), companies);
}

void TestFirma::cancelRemovesTheDatabaseMade()
{
    // A rule of the company database refuses one code after the copy is made.
    m_fx->companyExec(QStringLiteral("create exception e_red 'Bu kod kullanılamaz'"));
    m_fx->companyExec(QStringLiteral(
        "create trigger firma_red for firma_tanim before insert as begin "
        "if (new.firma_kodu = 'RED') then exception e_red; end"));
    const QStringList before = databaseFiles();
    openScreen();
    press(m_form->btnEkle);
    typeAndTab(QStringLiteral("RED"));
    MessageAnswerer answers;
    press(m_form->btnKaydet);
    QCOMPARE(answers.count(), 1);
    QVERIFY(m_form->isEditing());
    // The insert failed after the copy, so the file exists until the edit is cancelled.
    QCOMPARE(databaseFiles().size(), before.size() + 1);
    press(m_form->btnVazgec);
    // Vazgeç deletes the file that the failed save made.
    QCOMPARE(databaseFiles(), before);
    QCOMPARE(m_fx->companyScalar(QStringLiteral(
                 "select count(*) from firma_tanim where firma_kodu = 'RED'")).toInt(), 0);
}

void TestFirma::changeKeepsTheDatabase()
{
    const QStringList before = databaseFiles();
    openScreen();
    QTableView *view = m_form->Grid->view();
    view->setFocus();
    // Ctrl+Home moves to the first row, the fixture's MAGAZA company.
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(Frm_DataModule_Firma->Tbl_Firma_Tanim->value(QStringLiteral("FIRMA_KODU")).toString(),
             QStringLiteral("MAGAZA"));
    press(m_form->btnDegistir);
    // The label shows the existing database path, which the save must keep.
    QCOMPARE(m_form->lbDataYol->text(), QStringLiteral("MAGAZA"));
    QTest::keyClick(m_form->edFirmaKodu, Qt::Key_Tab);
    // Select all so that typing replaces the old title instead of adding to it.
    m_form->edUnvani->selectAll();
    typeAndTab(QStringLiteral("Yeni Ünvan"));
    press(m_form->btnKaydet);
    QCOMPARE(m_fx->companyScalar(QStringLiteral(
                 "select unvani || '|' || data_yol from firma_tanim where firma_kodu = 'MAGAZA'"))
                 .toString(),
             QStringLiteral("Yeni Ünvan|MAGAZA"));
    // Changing a company neither makes nor removes a database.
    QCOMPARE(databaseFiles(), before);
}

QTEST_MAIN(TestFirma)
#include "tst_firma.moc"
