// A till whose disk fills up: the shop database sits on a small filesystem of
// its own (a tmpfs mounted here, so the test needs root; with the test server
// on this computer, the server writes there), a filler file takes
// the free space, and the cashier goes on scanning and completing. What fails
// says so in Turkish, the screen stays usable, nothing committed is lost, and
// once the filler is gone a retry books the sale exactly once.
#include "dataset.h"
#include "dberror.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "numberedit.h"
#include "satis_onay.h"
#include "tillfixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <unistd.h>

// A small filesystem mounted for the test's data and unmounted when the test
// ends, even after a failure.
class SmallDisk
{
public:
    bool mount(const QString &size)
    {
        if (!m_dir.isValid())
            return false;
        m_error = runMount({"-t", "tmpfs", "-o", "size=" + size, "tmpfs", m_dir.path()});
        m_mounted = m_error.isEmpty();
        return m_mounted;
    }
    ~SmallDisk() { unmount(); }
    void unmount()
    {
        if (m_mounted && runUmount(m_dir.path()).isEmpty())
            m_mounted = false;
    }
    QString path() const { return m_dir.path(); }
    QString error() const { return m_error; }

    // Fills the free space with a file; true when the disk is full.
    bool fill()
    {
        QFile f(filler());
        if (!f.open(QIODevice::WriteOnly))
            return false;
        for (const qint64 chunk : {qint64(1) << 20, qint64(4096), qint64(1)}) {
            const QByteArray zeros(chunk, '\0');
            while (f.write(zeros) == chunk && f.flush()) {
            }
        }
        return true;
    }
    void empty() { QFile::remove(filler()); }

private:
    QString filler() const { return m_dir.path() + QStringLiteral("/filler"); }
    static QString runMount(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral("mount"), args);
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            return QString::fromLocal8Bit(p.readAllStandardError()).trimmed() + " ";
        return QString();
    }
    static QString runUmount(const QString &dir)
    {
        QProcess p;
        p.start(QStringLiteral("umount"), {dir});
        if (p.waitForFinished(10000) && p.exitCode() == 0)
            return QString();
        // Still busy: detach it now, it goes when the last file closes.
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), dir});
        return QString();
    }

    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_error;
};

class TestDiskFull : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fullDiskThenRetry();

private:
    void scan(const QString &code);

    std::unique_ptr<SmallDisk> m_disk;
    std::unique_ptr<TillFixture> m_till;
    QByteArray m_oldTmp;
};

void TestDiskFull::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("mounting a small filesystem needs root");
    m_disk = std::make_unique<SmallDisk>();
    if (!m_disk->mount(QStringLiteral("64m")))
        QSKIP(qPrintable("a small filesystem cannot be mounted here: " + m_disk->error()));
    // The fixture's folders, the shop database among them, go on the small disk.
    m_oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", m_disk->path().toLocal8Bit());
    m_till = std::make_unique<TillFixture>();
    QVERIFY(m_till->start());
    m_till->addProduct(QStringLiteral("8690000000017"), QStringLiteral("Süt"), 5);
}

void TestDiskFull::cleanupTestCase()
{
    m_till.reset();
    if (m_oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_oldTmp);
    if (m_disk) {
        m_disk->empty();
        m_disk->unmount();
    }
}

void TestDiskFull::scan(const QString &code)
{
    QLineEdit *field = m_till->main()->Ed_Barkod;
    field->setFocus();
    QTest::keyClicks(field, code);
    QTest::keyClick(field, Qt::Key_Return);
}

// The engine answers a write that finds no space with an I/O error, leaves the
// database and the connection sound, and writes again once there is space: no
// reconnect is needed, only a transaction ended for good after the failure.
void TestDiskFull::fullDiskThenRetry()
{
    MessageAnswerer messages;
    scan(QStringLiteral("8690000000017"));
    scan(QStringLiteral("8690000000017"));
    QCOMPARE(m_till->basketLines(), 2);
    const QString receiptNo = m_till->storedReceiptNo();
    QVERIFY(m_disk->fill());

    // The database file has room inside it for a while; the scan that needs
    // a new page finds the disk full.
    int scans = 0;
    while (messages.count() == 0 && scans < 5000) {
        scan(QStringLiteral("8690000000017"));
        ++scans;
    }
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, DbError::kindText(DbError::Kind::DiskFull));
    // Every scan before the failed one is kept, the failed one is not, and
    // the screen shows what the database holds.
    const int kept = m_till->basketLines();
    QCOMPARE(kept, 2 + scans - 1);
    m_till->main()->Tbl_TmpSatis->fetchAll();
    QCOMPARE(m_till->main()->Tbl_TmpSatis->recordCount(), kept);

    // Completing on the full disk books nothing and says why.
    messages.clear();
    QVERIFY(m_till->withPayment(
        [](TFrm_Satis_Onay *d) { QTest::keyClick(d->Ed_Alinan, Qt::Key_F2); }));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, DbError::kindText(DbError::Kind::DiskFull));
    QCOMPARE(m_till->movements(), 0);
    QCOMPARE(m_till->basketLines(), kept);
    QCOMPARE(m_till->storedReceiptNo(), receiptNo);

    // Space again: the same screen scans and a retry books the sale once.
    m_disk->empty();
    messages.clear();
    scan(QStringLiteral("8690000000017"));
    QCOMPARE(m_till->basketLines(), kept + 1);
    QVERIFY(m_till->withPayment(
        [](TFrm_Satis_Onay *d) { QTest::keyClick(d->Ed_Alinan, Qt::Key_F2); }));
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(m_till->movements(), kept + 1);
    QCOMPARE(m_till->basketLines(), 0);
    QCOMPARE(m_till->scalar(QStringLiteral("select count(distinct evrak_no) from stok_hareket"))
                 .toInt(),
             1);
    QVERIFY(m_till->storedReceiptNo() != receiptNo);
}

QTEST_MAIN(TestDiskFull)
#include "tst_diskfull.moc"
