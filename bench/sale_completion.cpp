// Completing a sale over a shop database that already holds many movements:
//   program - from F2 on the payment screen until the main window shows the
//             next receipt number
//   raw     - the same work through Firebird's OO API, statements prepared
//             once: one transaction with the program's settings (read
//             committed, waiting 5 s for a lock), the settings row locked and
//             its receipt number read, the next number stored, the basket
//             booked into STOK_HAREKET, the till's basket emptied, commit
// Each is measured with the engine's synchronous writes on and then off.
//
//   bench_sale_completion [movements] [lines] [runs]
//
// Defaults: 1,000,000 movements, 50 lines, 30 runs of each side per mode.
// Prints medians per mode and the ratios program/raw last.
#include "rawstatement.h"
#include "tillfixture.h"
#include "timing.h"

#include "database.h"
#include "datamodul.h"
#include "dberror.h"
#include "dataset.h"
#include "fbapi.h"
#include "globals.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "numberedit.h"
#include "receiptno.h"
#include "salebooking.h"
#include "satis_onay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

using namespace Firebird;

namespace {

int argInt(int argc, char **argv, int i, int fallback)
{
    if (argc <= i)
        return fallback;
    bool ok = false;
    const int v = QString::fromLocal8Bit(argv[i]).toInt(&ok);
    return ok && v > 0 ? v : fallback;
}

// The movements of earlier trading, in slices of a million rows, each one
// EXECUTE BLOCK committed on its own. The secondary indexes are switched off
// meanwhile and built once at the end, by sorting, instead of growing row by row.
void fillMovements(TillFixture &till, int movements, int products)
{
    const QStringList indexes = {QStringLiteral("IX_HAREKET_STOK"),
                                 QStringLiteral("IX_HAREKET_TARIH"),
                                 QStringLiteral("IX_HAREKET_EVRAK")};
    for (const QString &index : indexes)
        till.execute(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(index));
    const int slice = 1000000;
    for (int from = 0; from < movements; from += slice) {
        till.execute(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = %1; BEGIN "
            "WHILE (I < %2) DO BEGIN "
            "INSERT INTO STOK_HAREKET (STOK_ID, MIKTAR, GIRIS_CIKIS, TARIH, SAAT, FIYAT, "
            "EVRAK_NO, ISLEM_YERI, KULLANICI) VALUES (MOD(:I, %3) + 1, 1 + MOD(:I, 3), 2, "
            "DATEADD(-MOD(:I, 730) DAY TO CURRENT_DATE), CURRENT_TIME, 4.5, "
            "LPAD(CAST(:I / 20 AS VARCHAR(10)), 6, '0'), 2, 'Ayşe Yılmaz'); "
            "I = I + 1; END END")
                         .arg(from)
                         .arg(qMin(from + slice, movements))
                         .arg(products));
    }
    for (const QString &index : indexes)
        till.execute(QStringLiteral("ALTER INDEX %1 ACTIVE").arg(index));
}

// Turns the engine's synchronous writes of the shop database on or off
// through an attachment of its own; the setting is kept in the database.
void setForcedWrites(const QString &path, bool on)
{
    const QByteArray name = path.toUtf8();
    fbapi::call([&](ThrowStatusWrapper &st) {
        fbapi::Ref<IXpbBuilder> dpb(
            fbapi::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&st, isc_dpb_password, "qzpwlrtvn");
        dpb->insertInt(&st, isc_dpb_force_write, on ? 1 : 0);
        IAttachment *att = fbapi::provider()->attachDatabase(
            &st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        att->detach(&st);
    });
}

// The raw side over the program's own attachment.
class RawCompletion
{
public:
    explicit RawCompletion(IAttachment *att) : m_att(att)
    {
        const unsigned wait = SaleBooking::kLockWaitSeconds;
        m_tpb = {isc_tpb_version3,
                 isc_tpb_write,
                 isc_tpb_read_committed,
                 isc_tpb_rec_version,
                 isc_tpb_wait,
                 isc_tpb_lock_timeout,
                 4,
                 static_cast<unsigned char>(wait & 0xff),
                 static_cast<unsigned char>((wait >> 8) & 0xff),
                 static_cast<unsigned char>((wait >> 16) & 0xff),
                 static_cast<unsigned char>((wait >> 24) & 0xff)};
        const QByteArray transfer = SaleBooking::transferSql()
                                        .replace(QStringLiteral(":N"), QStringLiteral("?"))
                                        .replace(QStringLiteral(":K"), QStringLiteral("?"))
                                        .toUtf8();
        const QByteArray empty =
            SaleBooking::emptySql().replace(QStringLiteral(":K"), QStringLiteral("?")).toUtf8();
        fbapi::call([&](ThrowStatusWrapper &st) {
            ITransaction *tra = m_att->startTransaction(&st, unsigned(m_tpb.size()), m_tpb.data());
            m_take.prepare(st, m_att, tra,
                           "update tanimlar set fis_no = fis_no "
                           "where id = (select min(id) from tanimlar) returning id, fis_no");
            m_store.prepare(st, m_att, tra, "update tanimlar set fis_no = ? where id = ?");
            m_transfer.prepare(st, m_att, tra, transfer.constData());
            m_empty.prepare(st, m_att, tra, empty.constData());
            tra->commit(&st);
        });
        m_till = Kasa_Adi.toUtf8();
    }
    ~RawCompletion()
    {
        fbapi::call([&](ThrowStatusWrapper &st) {
            for (RawStatement *s : {&m_take, &m_store, &m_transfer, &m_empty})
                s->release(st);
        });
    }

    // Books the till's basket; returns the number of lines booked.
    int complete()
    {
        int lines = 0;
        fbapi::call([&](ThrowStatusWrapper &st) {
            ITransaction *tra = m_att->startTransaction(&st, unsigned(m_tpb.size()), m_tpb.data());
            m_take.execute(st, tra);
            if (m_take.isNull(st, 0))
                throw std::runtime_error("no settings row");
            const QString stored = QString::fromUtf8(m_take.textOut(st, 1));
            const QByteArray taken = (stored.isEmpty() ? firstReceiptNumber()
                                                       : nextReceiptNumber(stored))
                                         .toUtf8();
            m_store.setText(st, 0, taken);
            m_store.setInt(st, 1, m_take.intOut(st, 0));
            m_store.execute(st, tra);
            m_transfer.setText(st, 0, taken);
            m_transfer.setText(st, 1, m_till);
            m_transfer.execute(st, tra);
            lines = int(m_transfer.stmt->getAffectedRecords(&st));
            m_empty.setText(st, 0, m_till);
            m_empty.execute(st, tra);
            tra->commit(&st);
        });
        return lines;
    }

private:
    IAttachment *m_att;
    std::vector<unsigned char> m_tpb;
    QByteArray m_till;
    RawStatement m_take, m_store, m_transfer, m_empty;
};

// A basket of committed lines, open in the main window, as after scanning.
void fillBasket(TillFixture &till)
{
    till.execute(QStringLiteral(
        "INSERT INTO TMP_SATIS (STOK_ID, TARIH, SAAT, MIKTAR, FIYAT, EVRAK_NO, GIRIS_CIKIS, "
        "KULLANICI, KASA) SELECT ID, CURRENT_DATE, CURRENT_TIME, 2, SATIS_FIYAT, '%1', 2, "
        "'Ayşe Yılmaz', '%2' FROM STOK")
                     .arg(Aktif_Fis_No, Kasa_Adi));
    TFrm_Ana_Form *main = till.main();
    main->Tbl_TmpSatis->close();
    main->Tbl_TmpSatis->open();
    main->Toplam();
}

// Wall time and this thread's processor time of one completion, in seconds.
// The embedded engine works in the calling thread, so the second leaves out
// the time other programs on a busy machine take from this one.
struct Sample
{
    double wall = 0;
    double cpu = 0;
};

double threadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

class Clock
{
public:
    Clock() : m_cpu(threadSeconds()) { m_wall.start(); }
    Sample elapsed() const
    {
        return {double(m_wall.nsecsElapsed()) / 1e9, threadSeconds() - m_cpu};
    }

private:
    QElapsedTimer m_wall;
    double m_cpu;
};

// F2 on the payment screen until the next receipt number shows; empty on failure.
Sample completeOnScreen(TillFixture &till, int lines)
{
    MessageAnswerer messages;
    fillBasket(till);
    if (till.main()->Tbl_TmpSatis->recordCount() != lines)
        return {};
    const QString before = till.main()->lb_fisno->text();
    Sample taken;
    const bool opened = till.withPayment([&](TFrm_Satis_Onay *payment) {
        const Clock clock;
        QTest::keyClick(payment->Ed_Alinan, Qt::Key_F2);
        if (till.main()->lb_fisno->text() != before)
            taken = clock.elapsed();
    });
    if (!opened || messages.count() > 0 || till.basketLines() != 0
        || till.main()->lb_fisno->text() != nextReceiptNumber(before))
        return {};
    return taken;
}

Sample completeRaw(TillFixture &till, RawCompletion &raw, int lines)
{
    fillBasket(till);
    const Clock clock;
    const int booked = raw.complete();
    const Sample taken = clock.elapsed();
    if (booked != lines || till.basketLines() != 0)
        return {};
    // The screens read the settings again, as the next sale would.
    Frm_DataModule->Tbl_Tanimlar->fullRefresh();
    till.main()->lb_fisno->setText(Frm_DataModule->Fis_No());
    return taken;
}

struct Figures
{
    Sample program; // medians
    Sample raw;
};

Sample mediansOf(const std::vector<Sample> &samples)
{
    std::vector<double> wall, cpu;
    for (const Sample &s : samples) {
        wall.push_back(s.wall);
        cpu.push_back(s.cpu);
    }
    return {medianOf(wall), medianOf(cpu)};
}

bool measure(TillFixture &till, RawCompletion &raw, int lines, int runs, Figures *out)
{
    std::vector<Sample> program, direct;
    // Alternating, so both see the same table as it grows.
    for (int i = 0; i < runs; ++i) {
        const Sample r = completeRaw(till, raw, lines);
        const Sample p = completeOnScreen(till, lines);
        if (r.wall == 0 || p.wall == 0) {
            std::fprintf(stderr, "run %d: the sale was not completed\n", i + 1);
            return false;
        }
        direct.push_back(r);
        program.push_back(p);
    }
    out->program = mediansOf(program);
    out->raw = mediansOf(direct);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int movements = argInt(argc, argv, 1, 1000000);
    const int lines = argInt(argc, argv, 2, 50);
    const int runs = argInt(argc, argv, 3, 30);

    TillFixture till;
    if (!till.start()) {
        std::fprintf(stderr, "could not create the test databases\n");
        return 1;
    }
    MessageAnswerer quiet;
    till.reset();
    for (int i = 1; i <= lines; ++i)
        till.addProduct(QStringLiteral("86900%1").arg(i, 8, 10, QLatin1Char('0')),
                        QStringLiteral("Ürün %1").arg(i), 1.25 * i);
    const QString path = Frm_DataModule->IBDatabase->databaseName();
    try {
        setForcedWrites(path, false);
        QElapsedTimer fill;
        fill.start();
        fillMovements(till, movements, lines);
        std::printf("%d movements laid in %.1f s\n", till.movements(), fill.elapsed() / 1000.0);
        std::fflush(stdout);

        RawCompletion raw(Frm_DataModule->IBDatabase->attachment());
        Figures modes[2];
        for (int mode = 0; mode < 2; ++mode) {
            const bool sync = mode == 0;
            setForcedWrites(path, sync);
            const int forced = till.scalar(QStringLiteral(
                                               "SELECT MON$FORCED_WRITES FROM MON$DATABASE"))
                                   .toInt();
            if (forced != (sync ? 1 : 0)) {
                std::fprintf(stderr, "synchronous writes could not be switched\n");
                return 1;
            }
            if (!measure(till, raw, lines, runs, &modes[mode]))
                return 1;
            const Figures &f = modes[mode];
            std::printf("synchronous writes %-3s  program %8.2f ms   raw %8.2f ms   "
                        "(processor time %6.2f / %6.2f ms; %d runs each)\n",
                        sync ? "on" : "off", f.program.wall * 1000, f.raw.wall * 1000,
                        f.program.cpu * 1000, f.raw.cpu * 1000, runs);
            std::fflush(stdout);
        }
        std::printf("\nsale of %d lines over %d movements, medians\n", lines, movements);
        auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        for (int mode = 0; mode < 2; ++mode) {
            const Figures &f = modes[mode];
            std::printf("ratio program/raw, synchronous writes %-3s: %.2f "
                        "(processor time %.2f; target at most 1.50)\n",
                        mode == 0 ? "on" : "off", ratio(f.program.wall, f.raw.wall),
                        ratio(f.program.cpu, f.raw.cpu));
        }
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    return 0;
}
