// Backups through the database engine's service on a logged-in till: taken
// while a sale is open in the basket and restored with the same rows, into
// a new file only; the company pointed at the restored database opens it at
// the next login; old runs are pruned; the daily backup runs once a day.
#include "appfixture.h"
#include "backupplan.h"
#include "database.h"
#include "datamodul.h"
#include "datamodul_firma.h"
#include "dberror.h"
#include "dbservice.h"
#include "globals.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "query.h"
#include "transaction.h"
#include "yedekle.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

// Every backup and restore window gets a fixed clock, so the file and database names the tests
// expect do not depend on when the tests run.
class TestYedek : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void backupDuringSaleRestoresTheSameRows_data();
    void backupDuringSaleRestoresTheSameRows();
    void restoreNeverReplacesADatabase();
    void oldRunsArePruned();
    void dailyBackupRunsOncePerDay();
    void unwritableFolderIsReported();

private:
    // Runs a backup through the window, the folder and count typed in.
    bool backUp(const QDateTime &moment, int keep = 14);
    QStringList backupFiles() const;
    static QString rowCounts(const QString &connection);
    void scan(const QString &code);

    std::unique_ptr<AppFixture> m_fx;
    TFrm_Ana_Form *m_main = nullptr;
    QString m_folder;
    // A backup run formats this moment into the prefix of every file it writes, as the names
    // expected below show: the date, then the time with dashes, then the database name.
    const QDateTime m_moment{QDate(2026, 3, 14), QTime(9, 30, 5)};
};

void TestYedek::init()
{
    m_fx = std::make_unique<AppFixture>();
    m_main = m_fx->login();
    QVERIFY(m_main);
    // The folder is only named here. It does not exist yet and is left for the backup window to
    // create, which is why an uncreatable folder is reported as an error.
    m_folder = m_fx->data().localFolder() + QStringLiteral("/yedekler");
}

void TestYedek::cleanup()
{
    delete m_main;
    m_main = nullptr;
    m_fx.reset();
}

void TestYedek::scan(const QString &code)
{
    // F5 followed by a barcode and Return adds one basket line. Three scans leave three rows in
    // tmp_satis.
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_F5);
    QTest::keyClicks(m_main->Ed_Barkod, code);
    QTest::keyClick(m_main->Ed_Barkod, Qt::Key_Return);
}

bool TestYedek::backUp(const QDateTime &moment, int keep)
{
    // The window is a stack object, so it closes when backUp returns. The clock override makes the
    // file names follow the moment passed in.
    TFrm_Yedekle window(m_main);
    window.clock = [moment] { return moment; };
    window.show();
    window.edKlasor->setFocus();
    window.edKlasor->selectAll();
    QTest::keyClicks(window.edKlasor, m_folder);
    QTest::keyClick(window.edKlasor, Qt::Key_Tab);
    window.spSaklanacak->selectAll();
    QTest::keyClicks(window.spSaklanacak, QString::number(keep));
    QTest::keyClick(window.spSaklanacak, Qt::Key_Tab);
    MessageAnswerer answers;
    QTest::mouseClick(window.btnYedekle, Qt::LeftButton);
    // Success means both that no message box appeared and that the status label starts with
    // "Yedekleme tamamlandı". An error message alone would also leave the label unchanged.
    return answers.count() == 0
           && window.lbDurum->text().startsWith(QStringLiteral("Yedekleme tamamlandı"));
}

QStringList TestYedek::backupFiles() const
{
    // Sorting by name puts the runs in time order and, within one run, the FIRMA file before the
    // MAGAZA file.
    return QDir(m_folder).entryList({QStringLiteral("*.fbk")}, QDir::Files, QDir::Name);
}

QString TestYedek::rowCounts(const QString &connection)
{
    Database db;
    TestDataFolder::open(db, connection);
    Transaction tr(&db);
    QStringList out;
    // Five row counts are taken, with tmp_satis second, followed by the sum of satir_tutar from
    // tmp_satis, all joined by '|'. Equal strings therefore mean equal rows for every table listed
    // and the same basket total.
    for (const char *table : {"stok", "tmp_satis", "ozel_barkod", "tanimlar", "stok_hareket"})
        out << Query(&tr, QStringLiteral("select count(*) from %1").arg(QLatin1String(table)))
                   .scalar()
                   .toString();
    out << Query(&tr, QStringLiteral("select coalesce(sum(satir_tutar), 0) from tmp_satis"))
               .scalar()
               .toString();
    tr.commit();
    return out.join(QLatin1Char('|'));
}

void TestYedek::backupDuringSaleRestoresTheSameRows_data()
{
    QTest::addColumn<bool>("pointCompany");
    QTest::newRow("kept apart") << false;
    QTest::newRow("company pointed at it") << true;
}

void TestYedek::backupDuringSaleRestoresTheSameRows()
{
    QFETCH(bool, pointCompany);
    // A sale in progress: its lines are in TMP_SATIS, the shop keeps working.
    scan(QStringLiteral("8690000000017"));
    scan(QStringLiteral("8690000000024"));
    const QString live = m_fx->data().path(QStringLiteral("MAGAZA.FDB"));
    const QString before = rowCounts(live);
    QVERIFY(before.contains(QStringLiteral("|2|")));

    QVERIFY(backUp(m_moment));
    // One run writes two files, one for the company database and one for the shop database, under
    // the same time prefix.
    QCOMPARE(backupFiles(), (QStringList{QStringLiteral("2026-03-14_09-30-05_FIRMA.fbk"),
                                         QStringLiteral("2026-03-14_09-30-05_MAGAZA.fbk")}));
    // The till goes on after the backup.
    scan(QStringLiteral("8690000000017"));

    auto restore = std::make_unique<TFrm_Geri_Yukle>(m_main);
    // The restore clock decides the new database name: the shop name, then the date and time in
    // compact form.
    restore->clock = [] { return QDateTime(QDate(2026, 3, 15), QTime(8, 0)); };
    restore->show();
    QApplication::setActiveWindow(restore.get());
    QVERIFY(QTest::qWaitForWindowActive(restore.get()));
    QCOMPARE(restore->lstYedekler->count(), 1);
    QVERIFY(restore->lstYedekler->hasFocus());
    MessageAnswerer answers;
    // Whether the company is pointed at the restored database is decided by the answer queued to
    // the question the restore asks.
    answers.queue(pointCompany ? QMessageBox::Yes : QMessageBox::No);
    // Return on the list restores its only entry, the MAGAZA backup.
    QTest::keyClick(restore->lstYedekler, Qt::Key_Return);
    const QString name = QStringLiteral("MAGAZA_20260315_080000");
    QVERIFY2(restore->lbDurum->text().endsWith(name), qPrintable(restore->lbDurum->text()));
    // The window is closed before the restored file is counted.
    restore.reset();
    QCOMPARE(rowCounts(m_fx->data().path(name + QStringLiteral(".FDB"))), before);
    // The live database kept its own rows, the third line included.
    QCOMPARE(m_fx->shopScalar(QStringLiteral("select count(*) from tmp_satis")).toInt(), 3);

    const QString pointed = m_fx->companyScalar(QStringLiteral(
        "select data_yol from firma_tanim where firma_kodu = 'MAGAZA'")).toString();
    // data_yol holds the new name only when the question was answered Yes; otherwise it stays
    // "MAGAZA".
    QCOMPARE(pointed, pointCompany ? name : QStringLiteral("MAGAZA"));
    if (!pointCompany)
        return;
    // The next login opens the restored database, with the sale as it was.
    delete m_main;
    m_main = m_fx->login();
    QVERIFY(m_main);
    QVERIFY(Frm_DataModule->IBDatabase->databaseName().endsWith(name + QStringLiteral(".FDB")));
    QCOMPARE(m_main->totalToPay(), 8.0);
}

void TestYedek::restoreNeverReplacesADatabase()
{
    QVERIFY(backUp(m_moment));
    const QString live = m_fx->data().path(QStringLiteral("MAGAZA.FDB"));
    const QString before = rowCounts(live);
    const DbService service(TestDataFolder::user(), TestDataFolder::password());
    const QString backup = m_folder + QStringLiteral("/2026-03-14_09-30-05_MAGAZA.fbk");
    // Straight onto the file in use: the service refuses.
    QVERIFY_THROWS_EXCEPTION(DbError, service.restore(backup, live));
    QCOMPARE(rowCounts(live), before);
    // Through the window a taken name gets the next free one.
    const QString taken =
        m_fx->data().localFolder() + QStringLiteral("/MAGAZA_20260315_080000.FDB");
    {
        // A plain file already holds the name the restore would pick; its bytes must survive byte
        // for byte.
        QFile f(taken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("dokunma");
    }
    TFrm_Geri_Yukle restore(m_main);
    restore.clock = [] { return QDateTime(QDate(2026, 3, 15), QTime(8, 0)); };
    restore.show();
    MessageAnswerer answers;
    // The No answers the question about pointing the company at the restored database. geriYukle
    // returns the name it used, which is the taken name with "_2".
    answers.queueNo();
    QCOMPARE(restore.geriYukle(), QStringLiteral("MAGAZA_20260315_080000_2"));
    QFile f(taken);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("dokunma"));
    QCOMPARE(rowCounts(live), before);
}

void TestYedek::oldRunsArePruned()
{
    // Three runs a minute apart with keep 2 leave only the last two runs, so four files remain. A
    // fourth run in the same second as the third, with keep 5, gets "_2" after its time and
    // pruning keeps all three runs, six files in all.
    for (int minute = 0; minute < 3; ++minute)
        QVERIFY(backUp(m_moment.addSecs(60 * minute), 2));
    QCOMPARE(backupFiles(), (QStringList{QStringLiteral("2026-03-14_09-31-05_FIRMA.fbk"),
                                         QStringLiteral("2026-03-14_09-31-05_MAGAZA.fbk"),
                                         QStringLiteral("2026-03-14_09-32-05_FIRMA.fbk"),
                                         QStringLiteral("2026-03-14_09-32-05_MAGAZA.fbk")}));
    // A second run in the same second keeps the first one's files.
    QVERIFY(backUp(m_moment.addSecs(120), 5));
    QCOMPARE(backupFiles().size(), 6);
    QVERIFY(backupFiles().contains(QStringLiteral("2026-03-14_09-32-05_2_MAGAZA.fbk")));
}

void TestYedek::dailyBackupRunsOncePerDay()
{
    // The settings saved next to the data folder start with keep 14. lastAutomatic is set to the
    // day before "today", so runDaily has a backup due.
    BackupSettings settings = BackupSettings::load(Veri_Yolu);
    QCOMPARE(settings.keep, 14);
    settings.folder = m_folder;
    settings.lastAutomatic = QDate(2026, 3, 13);
    QVERIFY(settings.save());
    const QDate today(2026, 3, 14);
    // runDaily returns true only when it took a backup, and it records today as lastAutomatic; the
    // second call on the same day finds that date and does nothing.
    QVERIFY(TFrm_Yedekle::runDaily(m_main, today));
    QCOMPARE(backupFiles().size(), 2);
    QCOMPARE(BackupSettings::load(Veri_Yolu).lastAutomatic, today);
    // The next start of the same day does nothing.
    QVERIFY(!TFrm_Yedekle::runDaily(m_main, today));
    QCOMPARE(backupFiles().size(), 2);
}

void TestYedek::unwritableFolderIsReported()
{
    // /dev/null is a device file, so no folder can be created beneath it on a Unix system.
    m_folder = QStringLiteral("/dev/null/yedek");
    TFrm_Yedekle window(m_main);
    window.show();
    window.edKlasor->selectAll();
    QTest::keyClicks(window.edKlasor, m_folder);
    MessageAnswerer answers;
    QTest::mouseClick(window.btnYedekle, Qt::LeftButton);
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.last().text.startsWith(QStringLiteral("Yedekleme yapılamadı: Yedek klasörü "
                                                           "oluşturulamadı")),
             qPrintable(answers.last().text));
    // After the failure the button is enabled again, so the user can pick another folder and
    // retry.
    QVERIFY(window.btnYedekle->isEnabled());
}

QTEST_MAIN(TestYedek)
#include "tst_yedek.moc"
