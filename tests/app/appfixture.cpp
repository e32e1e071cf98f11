/*
 * Builds a complete throwaway installation so tests can drive the real login and main window. It
 * points the program folder and the remembered-password key file at a temporary directory, writes
 * the data folder into Ayarlar/Db_Ayar.ini, then creates and fills a company database and a MAGAZA
 * shop database before constructing the data modules. Each SQL helper runs one statement in its
 * own connection and committed transaction. login fills the real login window, clicks it and
 * returns whatever main window it built.
 */
#include "appfixture.h"

#include "database.h"
#include "datamodul.h"
#include "datamodul_firma.h"
#include "giris.h"
#include "inifile.h"
#include "logincode.h"
#include "mainform.h"
#include "passwordhash.h"
#include "programpaths.h"
#include "screens.h"
#include "query.h"
#include "transaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

AppFixture::AppFixture()
{
    // The overrides come first, so that everything below which resolves program paths or the key
    // file already uses the temporary directory.
    ProgramPaths::setProgramDirForTests(m_programDir.path());
    RememberedPassword::setKeyFileForTests(m_programDir.path() + QStringLiteral("/key/acilis.key"));
    QDir().mkpath(m_programDir.path() + QStringLiteral("/Ayarlar"));
    IniFile::write(m_programDir.path() + QStringLiteral("/Ayarlar/Db_Ayar.ini"), QStringLiteral("DB_YOL"),
                   QStringLiteral("Veri Tabani Yol"), m_data.folder());

    m_data.createCompanyDatabase();
    m_data.createShopDatabase(QStringLiteral("MAGAZA"));
    // Company YOK points at a data folder for which no database is created.
    companyExec(QStringLiteral("insert into firma_tanim (firma_kodu, unvani, data_yol) "
                               "values ('MAGAZA', 'Deneme Market', 'MAGAZA')"));
    companyExec(QStringLiteral("insert into firma_tanim (firma_kodu, unvani, data_yol) "
                               "values ('YOK', 'Veritabanı olmayan', 'BULUNMAYAN')"));
    // Passwords are stored as hashes, except for the old plain-text row and the one with an empty
    // password.
    const QString hash1 = PasswordHash::hash(QStringLiteral("1234"));
    const QString hash2 = PasswordHash::hash(QStringLiteral("1111"));
    companyExec(QStringLiteral("insert into kullanici (kullanici_adi, sifre, yonetici, adi_soyadi) "
                               "values ('ADMIN', '%1', 'True', 'Ayşe Yılmaz')").arg(hash1));
    companyExec(QStringLiteral("insert into kullanici (kullanici_adi, sifre, yonetici, adi_soyadi) "
                               "values ('KASIYER', '%1', 'False', 'Mehmet Öztürk')").arg(hash2));
    // An older database kept this one as typed.
    companyExec(QStringLiteral("insert into kullanici (kullanici_adi, sifre, yonetici, adi_soyadi) "
                               "values ('ESKI', 'eski1', 'False', 'Eski Kullanıcı')"));
    companyExec(QStringLiteral("insert into kullanici (kullanici_adi, sifre, yonetici, adi_soyadi) "
                               "values ('BOS', '', 'True', 'Şifresiz')"));

    // The products cover plain barcodes, a barcode with leading zeros, a 12-digit code starting
    // with a scale prefix, and one with letters, alongside the scale barcode definitions for
    // prefixes 27, 22 and 28.
    shopExec(QStringLiteral("insert into stok (id, stok_adi, barkod, birim, satis_fiyat) values "
                            "(1, 'Süt 1 L', '8690000000017', 'ADET', 5)"));
    shopExec(QStringLiteral("insert into stok (id, stok_adi, barkod, birim, satis_fiyat) values "
                            "(2, 'Ekmek', '8690000000024', 'ADET', 3)"));
    shopExec(QStringLiteral("insert into stok (id, stok_adi, barkod, birim, satis_fiyat) values "
                            "(3, 'Domates', '12345', 'KG', 10)"));
    shopExec(QStringLiteral("insert into stok (id, stok_adi, barkod, birim, satis_fiyat) values "
                            "(4, 'Zeytin', '00123', 'KG', 7)"));
    shopExec(QStringLiteral("insert into stok (id, stok_adi, barkod, birim, satis_fiyat) values "
                            "(5, 'Tuzaklı', '271234501234', 'ADET', 99)"));
    shopExec(QStringLiteral("insert into stok (id, stok_adi, barkod, birim, satis_fiyat) values "
                            "(6, 'Harfli', 'AB123', 'ADET', 1)"));
    shopExec(QStringLiteral("insert into ozel_barkod (isaret_kodu, fiyat_miktar, plu_uzunluk, "
                            "fm_uzunluk, ondalik_uzunluk) values (27, 1, 5, 5, 3)"));
    shopExec(QStringLiteral("insert into ozel_barkod (isaret_kodu, fiyat_miktar, plu_uzunluk, "
                            "fm_uzunluk, ondalik_uzunluk) values (22, 2, 5, 5, 2)"));
    shopExec(QStringLiteral("insert into ozel_barkod (isaret_kodu, fiyat_miktar, plu_uzunluk, "
                            "fm_uzunluk, ondalik_uzunluk) values (28, 1, 5, 3, 3)"));
    // These are the decimals the tests expect at login: 2 for money and 3 for quantity.
    shopExec(QStringLiteral("update tanimlar set para_ondalik = 2, miktar_ondalik = 3"));

    // The data modules are created only after the settings file and both databases exist.
    m_firma = std::make_unique<TFrm_DataModule_Firma>();
    m_shop = std::make_unique<TFrm_DataModule>();
    m_reports = std::make_unique<QObject>();
    createReportModule(m_reports.get());
    // The program's command map, as main() sets it up.
    static const bool registered = (registerScreens(), true);
    Q_UNUSED(registered);
}

AppFixture::~AppFixture()
{
    // Teardown runs in reverse order of construction, and the program folder override is cleared
    // last.
    m_reports.reset();
    m_shop.reset();
    m_firma.reset();
    ProgramPaths::setProgramDirForTests(QString());
}

// With out set, the statement's single value is read back; without it, the statement is only
// executed. Either way, the work is committed before the connection closes.
static void run(const QString &conn, const QString &sql, QVariant *out)
{
    Database db;
    TestDataFolder::open(db, conn);
    Transaction tr(&db);
    Query q(&tr, sql);
    if (out)
        *out = q.scalar();
    else
        q.exec();
    tr.commit();
}

void AppFixture::shopExec(const QString &sql)
{
    run(m_data.path(QStringLiteral("MAGAZA.FDB")), sql, nullptr);
}

QVariant AppFixture::shopScalar(const QString &sql)
{
    QVariant v;
    run(m_data.path(QStringLiteral("MAGAZA.FDB")), sql, &v);
    return v;
}

void AppFixture::companyExec(const QString &sql)
{
    run(m_data.path(QStringLiteral("FIRMA.FDB")), sql, nullptr);
}

QVariant AppFixture::companyScalar(const QString &sql)
{
    QVariant v;
    run(m_data.path(QStringLiteral("FIRMA.FDB")), sql, &v);
    return v;
}

std::unique_ptr<TFrm_Giris> AppFixture::loginWindow()
{
    auto w = std::make_unique<TFrm_Giris>();
    // The factory creates the main window without a parent and shows it, so the caller owns it and
    // must delete it.
    w->setMainWindowFactory([] {
        auto *main = new TFrm_Ana_Form;
        main->show();
        return static_cast<QWidget *>(main);
    });
    w->show();
    // Processing events lets the startup work queued after show, such as the first-start dialog,
    // run before the window is handed back.
    QCoreApplication::processEvents();
    return w;
}

TFrm_Ana_Form *AppFixture::login(const QString &user, const QString &password, bool remember)
{
    auto w = loginWindow();
    // The company is always MAGAZA. Whoever is being logged in comes from the arguments, and
    // remember sets the checkbox.
    w->cxComboBox1->setEditText(QStringLiteral("MAGAZA"));
    w->cxTextEdit1->setText(user);
    w->cxTextEdit2->setText(password);
    w->cb1->setChecked(remember);
    w->cxButton1->click();
    // qobject_cast gives null when no main window was built, which is how a refused login shows;
    // only a real window is waited for until exposed.
    auto *main = qobject_cast<TFrm_Ana_Form *>(w->mainWindow());
    if (main)
        QTest::qWaitForWindowExposed(main);
    return main;
}
