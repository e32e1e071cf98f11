/*
 * Builds a logged-in till over real databases for tests. start() points both program-folder
 * settings at a temporary directory, creates the company and shop databases, adds one company row
 * and two users, opens the data modules and shows the main window. The query helpers read through
 * a fresh transaction that is rolled back, while execute() runs directly on the shop database.
 * scan(), reset() and withPayment() drive the main window's fields, so they need start() to have
 * returned true.
 */
#include "tillfixture.h"

#include "database.h"
#include "datamodul.h"
#include "datamodul_firma.h"
#include "dataset.h"
#include "dialoganswerer.h"
#include "globals.h"
#include "mainform.h"
#include "numberedit.h"
#include "programpaths.h"
#include "query.h"
#include "reportpaths.h"
#include "satis_onay.h"
#include "screens.h"
#include "transaction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

TillFixture::TillFixture() = default;

TillFixture::~TillFixture()
{
    // Objects are deleted in the reverse of their creation order in start(), main window first.
    delete m_main;
    delete m_reports;
    delete m_shop;
    delete m_firma;
    // Empty paths clear the settings, so nothing later points at this fixture's temporary
    // directory, which is removed once the members are destroyed.
    ProgramPaths::setProgramDirForTests(QString());
    ReportPaths::setProgramFolder(QString());
}

QString TillFixture::cashierName(bool administrator)
{
    return administrator ? QStringLiteral("Ayşe Yılmaz") : QStringLiteral("Mehmet Çelik");
}

bool TillFixture::start()
{
    // If either temporary folder could not be made, start() returns false before any setting or
    // database is touched.
    if (!m_folder.isValid() || !m_programDir.isValid())
        return false;
    const QString dir = m_programDir.path();
    ProgramPaths::setProgramDirForTests(dir);
    ReportPaths::setProgramFolder(dir);
    QDir(dir).mkpath(QStringLiteral("Ayarlar"));
    QDir(dir).mkpath(QStringLiteral("Rapor"));
    // QFile::copy returns false when the variable is unset or the template is absent. That result
    // is ignored here, and Rapor then stays empty.
    const QString source = qEnvironmentVariable("NOLVAR_SOURCE_DIR");
    QFile::copy(source + QStringLiteral("/installation/Rapor/Satis_Fisi.fr3"),
                dir + QStringLiteral("/Rapor/Satis_Fisi.fr3"));

    m_folder.createCompanyDatabase();
    m_folder.createShopDatabase(QStringLiteral("MAGAZA"));
    Veri_Yolu = m_folder.folder();
    registerScreens();

    m_firma = new TFrm_DataModule_Firma;
    m_firma->setCredentials(TestDataFolder::user(), TestDataFolder::password());
    m_firma->openCompanyDatabase(m_folder.folder());
    Database *company = m_firma->IBDatabase;
    // DATA_YOL names MAGAZA, the shop database created above.
    company->executeImmediate(QStringLiteral(
        "INSERT INTO FIRMA_TANIM (FIRMA_KODU, UNVANI, ADRES_1, ILCE, IL, TELEFON_1, "
        "VERGI_DAIRESI, VERGI_NO, DATA_YOL) VALUES ('MERKEZ', 'Deneme Gıda Market', "
        "'Çarşı Caddesi No: 5', 'Kadıköy', 'İstanbul', '0216 555 11 22', 'Kadıköy', "
        "'1234567890', 'MAGAZA')"));
    // true gives user YONETICI with YONETICI 'True', and false gives KASIYER with 'False'. Both
    // get password '1' and the full name from cashierName.
    for (bool admin : {true, false})
        company->executeImmediate(
            QStringLiteral("INSERT INTO KULLANICI (KULLANICI_ADI, SIFRE, YONETICI, ADI_SOYADI) "
                           "VALUES ('%1', '1', '%2', '%3')")
                .arg(admin ? QStringLiteral("YONETICI") : QStringLiteral("KASIYER"),
                     admin ? QStringLiteral("True") : QStringLiteral("False"),
                     cashierName(admin)));

    m_shop = new TFrm_DataModule;
    m_shop->setCredentials(TestDataFolder::user(), TestDataFolder::password());
    m_reports = new QObject;
    createReportModule(m_reports);

    // The administrator is the current user before the shop database opens and the main window is
    // built.
    loginAs(true);
    m_shop->openShopDatabase(m_folder.folder(), QStringLiteral("MAGAZA"));
    m_main = new TFrm_Ana_Form;
    m_main->show();
    // true only once the main window is exposed on screen.
    return QTest::qWaitForWindowExposed(m_main);
}

void TillFixture::loginAs(bool administrator)
{
    // Closing and reopening each table reloads its rows before locate moves the current row to the
    // wanted code.
    DataSet *companies = m_firma->Tbl_Firmalar;
    companies->close();
    companies->open();
    companies->locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("MERKEZ"));
    DataSet *users = m_firma->Tbl_Kullanicilar;
    users->close();
    users->open();
    users->locate(QStringLiteral("KULLANICI_ADI"),
                  administrator ? QStringLiteral("YONETICI") : QStringLiteral("KASIYER"));
}

int TillFixture::addProduct(const QString &barcode, const QString &name, double price,
                            const QString &unit)
{
    // The product gets its own transaction, committed before returning.
    Transaction t(m_shop->IBDatabase);
    Query q(&t, QStringLiteral("INSERT INTO STOK (STOK_ADI, BARKOD, BIRIM, SATIS_FIYAT) "
                               "VALUES (:N, :B, :U, :P) RETURNING ID"));
    q.setParam(QStringLiteral("N"), name);
    q.setParam(QStringLiteral("B"), barcode);
    q.setParam(QStringLiteral("U"), unit);
    q.setParam(QStringLiteral("P"), price);
    q.exec();
    // RETURNING ID yields one row; next() moves onto it before the ID is read.
    q.next();
    const int id = q.value(0).toInt();
    q.close();
    t.commit();
    return id;
}

void TillFixture::scan(const QString &barcode, double quantity)
{
    // The quantity is filled in before the barcode, and Return in the barcode field posts the scan
    // as a cashier's Enter would.
    m_main->Ed_Miktar->setValue(quantity);
    m_main->Ed_Barkod->setText(barcode);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_Return);
}

void TillFixture::execute(const QString &sql) const
{
    m_shop->IBDatabase->executeImmediate(sql);
}

void TillFixture::reset()
{
    // Pending settings (the first receipt number) must not block the update.
    m_shop->Tr_Tanim->commitRetaining();
    // Both tables are emptied and the stored number set to 000041. The settings table is then
    // refreshed, so that Fis_No reads the new value that is shown on the main window's label.
    execute(QStringLiteral("DELETE FROM TMP_SATIS"));
    execute(QStringLiteral("DELETE FROM STOK_HAREKET"));
    execute(QStringLiteral("UPDATE TANIMLAR SET FIS_NO = '000041'"));
    m_shop->Tbl_Tanimlar->fullRefresh();
    m_main->emptyBasket();
    m_main->lb_fisno->setText(m_shop->Fis_No());
    Kur_Cagiran = 0;
}

QVariant TillFixture::scalar(const QString &sql) const
{
    // The transaction is rolled back after the read, so nothing stays behind and the read sees
    // only committed data.
    Transaction t(m_shop->IBDatabase);
    Query q(&t, sql);
    const QVariant v = q.scalar();
    q.close();
    t.rollback();
    return v;
}

int TillFixture::basketLines() const
{
    return scalar(QStringLiteral("SELECT COUNT(*) FROM TMP_SATIS")).toInt();
}

int TillFixture::movements() const
{
    return scalar(QStringLiteral("SELECT COUNT(*) FROM STOK_HAREKET")).toInt();
}

QString TillFixture::storedReceiptNo() const
{
    return scalar(QStringLiteral("SELECT FIS_NO FROM TANIMLAR")).toString();
}

bool TillFixture::onNextDialogOf(const QByteArray &className, const std::function<void()> &trigger,
                                 const std::function<void(QDialog *)> &work)
{
    bool answered = false;
    // The answerer exists before trigger runs, so a modal dialog opened inside trigger is caught
    // by its class name. answered tells whether work ran at all.
    DialogAnswerer answerer(
        [&](QDialog *d) {
            answered = true;
            work(d);
            // A dialog that work left open is rejected, so the modal loop inside trigger ends and
            // trigger can return.
            if (d->isVisible())
                d->reject();
        },
        className);
    trigger();
    return answered;
}

bool TillFixture::withPayment(const std::function<void(TFrm_Satis_Onay *)> &work)
{
    // F2 in the barcode field is the key expected to open the payment screen.
    return onNextDialog<TFrm_Satis_Onay>(
        [this] { QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F2); }, work);
}
