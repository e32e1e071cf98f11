// One scan at the till, three ways, over a shop's product table and a basket
// filled up to 100 lines:
//   raw    - the scan's statements through Firebird's OO API directly
//   layer  - the same work through Query, DataSet and the basket sums, as the
//            main window does it
//   screen - Enter in the barcode field of the real main window until the
//            line is in the grid and the total shows it
// Each side is its own till (KASA), so each sees only its own basket lines.
//
//   bench_scan [products] [scans] [sides]
// products: the size of STOK (default 100000); scans: per side (default 400);
// sides: any of "raw,layer,screen" (default all three; one alone for profiling).
// The databases go to the temporary folder (TMPDIR): on a disk every commit
// waits for the disk, on tmpfs the program's own work shows.
// Prints median and 99th percentile per side, then the ratios.
#include "appfixture.h"
#include "baskettotals.h"
#include "database.h"
#include "dataset.h"
#include "fbapi.h"
#include "mainform.h"
#include "query.h"
#include "rawstatement.h"
#include "testdb.h"
#include "timing.h"
#include "transaction.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <cstring>

using namespace Firebird;

// Largest basket a round builds. main splits each side's scans into rounds of at most this many,
// and every round starts from an empty basket, so no basket grows past this size.
static const int kBasketMax = 100;

// Pads n to ten digits behind "869", the same form fillProducts builds in SQL, so 123 gives
// "8690000000123". Callers add 100 to a random index below the product count, which lands on a
// barcode the fill created.
static QString barcodeOf(int n) { return QStringLiteral("869%1").arg(n, 10, 10, QLatin1Char('0')); }

// Sixteen parameters in column order. RawScan::round fills them by position, from 0 for ID up to
// 15 for KASA, so this list and those indexes must change together.
static const char *kInsert =
    "insert into TMP_SATIS (\"ID\", \"STOK_ID\", \"TARIH\", \"SAAT\", \"MIKTAR\", \"TUTAR\", "
    "\"FIYAT\", \"EVRAK_NO\", \"GIRIS_CIKIS\", \"ISLEM_YERI\", \"KULLANICI\", \"ISK_ORAN\", "
    "\"ISKONTO\", \"SATIR_FIYAT\", \"SATIR_TUTAR\", \"KASA\") "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// Reads one basket line back by its ID, together with the product's barcode, unit and name. It is
// the same join that LayerScan uses as its refresh statement.
static const char *kRefresh =
    "SELECT tmp_satis.*, stok.barkod, stok.birim, stok.stok_adi from tmp_satis "
    "LEFT join stok on (tmp_satis.stok_id = stok.id) where tmp_satis.id = ?";

static void fillProducts(AppFixture &fx, int products)
{
    // A PSQL block names its variables with ":", so it runs as it stands.
    Database db;
    TestDataFolder::open(db, fx.data().path(QStringLiteral("MAGAZA.FDB")));
    // The loop runs i from 100 up to products + 99. With the default of 100000 it inserts IDs 100
    // to 100099, which are exactly the barcodes the scan sides can ask for.
    db.executeImmediate(QStringLiteral(
        "execute block as declare i int = 100; begin "
        "while (i < %1) do begin "
        "insert into stok (id, stok_adi, barkod, birim, satis_fiyat, alis_fiyat) values "
        "(:i, 'Ürün ' || :i, '869' || lpad(:i, 10, '0'), 'ADET', 10 + mod(:i, 90), 5); "
        "i = i + 1; end end").arg(products + 100));
}

static void emptyBasket(AppFixture &fx, const QString &till)
{
    // The till name is placed into the SQL text as it stands. It is called only with the fixed
    // till names of the raw and layer sides.
    fx.shopExec(QStringLiteral("delete from tmp_satis where kasa = '%1'").arg(till));
}

// The raw path: one attachment and its prepared statements. The totals are
// kept as the program keeps them, from the lines read back, without a query.
class RawScan
{
public:
    // The status wrapper is created before the attachment and disposed of last in the destructor.
    // Every call in this class reports its failure through it by throwing.
    RawScan(AppFixture &fx, int products)
        : m_fx(fx), m_products(products), m_st(fbapi::master()->getStatus())
    {
        const QByteArray path = fx.data().path(QStringLiteral("MAGAZA.FDB")).toUtf8();
        IXpbBuilder *dpb = fbapi::util()->getXpbBuilder(&m_st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&m_st, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&m_st, isc_dpb_password, "qzpwlrtvn");
        // UTF8 as the connection character set, so the UTF-8 bytes set into the text parameters
        // are read as UTF-8.
        dpb->insertString(&m_st, isc_dpb_lc_ctype, "UTF8");
        m_att = fbapi::provider()->attachDatabase(&m_st, path.constData(), dpb->getBufferLength(&m_st),
                                                  dpb->getBuffer(&m_st));
        dpb->dispose();
        // With no wait, a lock conflict fails at once instead of waiting.
        static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                            isc_tpb_rec_version, isc_tpb_nowait};
        // One transaction serves the object's whole life. Each scan ends with commitRetaining,
        // which commits and keeps this transaction and the statements prepared in it usable.
        m_tra = m_att->startTransaction(&m_st, sizeof tpb, tpb);
        m_lookup.prepare(m_st, m_att, m_tra, "SELECT * FROM STOK WHERE BARKOD=?");
        // The new line's ID is taken from the generator before the insert, so the re-read below
        // can find the line by that ID.
        m_gen.prepare(m_st, m_att, m_tra, "select gen_id(GEN_TMP_SATIS_ID, 1) from rdb$database");
        m_ins.prepare(m_st, m_att, m_tra, kInsert);
        m_refresh.prepare(m_st, m_att, m_tra, kRefresh);
        // The re-read's columns are looked up by name once, so each scan reads the sums by index
        // only.
        m_grossField = m_refresh.outField(m_st, "TUTAR");
        m_discountField = m_refresh.outField(m_st, "ISKONTO");
        m_toPayField = m_refresh.outField(m_st, "SATIR_TUTAR");
    }
    ~RawScan()
    {
        // The statements are released before the transaction is committed and the attachment
        // detached.
        for (RawStatement *s : {&m_lookup, &m_gen, &m_ins, &m_refresh})
            s->release();
        m_tra->commit(&m_st);
        m_att->detach(&m_st);
        m_st.dispose();
    }

    void round(Timings &t, int scans)
    {
        // Each round starts from an empty basket for this till.
        emptyBasket(m_fx, QLatin1String(kTill));
        const QByteArray user = QStringLiteral("Ayşe Yılmaz").toUtf8();
        auto *rng = QRandomGenerator::global();
        ISC_INT64 sums[3] = {0, 0, 0};
        for (int i = 0; i < scans; ++i) {
            // The barcode is built before start(), so choosing it is not timed.
            const QByteArray code = barcodeOf(100 + int(rng->bounded(m_products))).toUtf8();
            t.start();
            m_lookup.setText(m_st, 0, code);
            IResultSet *rs = m_lookup.stmt->openCursor(&m_st, m_tra, m_lookup.in, m_lookup.inBuf.data(),
                                                       m_lookup.out, 0);
            // Only the first row is fetched. The values at column offsets 0 and 5 of SELECT * are
            // read as the product's ID and price.
            rs->fetchNext(&m_st, m_lookup.outBuf.data());
            const ISC_LONG stokId =
                *reinterpret_cast<ISC_LONG *>(&m_lookup.outBuf[m_lookup.out->getOffset(&m_st, 0)]);
            const ISC_INT64 price =
                *reinterpret_cast<ISC_INT64 *>(&m_lookup.outBuf[m_lookup.out->getOffset(&m_st, 5)]);
            rs->close(&m_st);
            IResultSet *g = m_gen.stmt->openCursor(&m_st, m_tra, m_gen.in, nullptr, m_gen.out, 0);
            g->fetchNext(&m_st, m_gen.outBuf.data());
            const ISC_INT64 id = *reinterpret_cast<ISC_INT64 *>(&m_gen.outBuf[m_gen.out->getOffset(&m_st, 0)]);
            g->close(&m_st);
            *reinterpret_cast<ISC_LONG *>(m_ins.field(m_st, 0)) = ISC_LONG(id);
            *reinterpret_cast<ISC_LONG *>(m_ins.field(m_st, 1)) = stokId;
            *reinterpret_cast<ISC_DATE *>(m_ins.field(m_st, 2)) = fbapi::util()->encodeDate(2026, 12, 13);
            *reinterpret_cast<ISC_TIME *>(m_ins.field(m_st, 3)) = fbapi::util()->encodeTime(12, 0, 0, 0);
            m_ins.setScaled(m_st, 4, 1.0);
            m_ins.setNull(m_st, 5);
            // The price, read as a 64-bit integer, is passed on divided by 1e6, so 12500000
            // becomes 12.5.
            m_ins.setScaled(m_st, 6, double(price) / 1e6);
            m_ins.setText(m_st, 7, "000001");
            *reinterpret_cast<ISC_LONG *>(m_ins.field(m_st, 8)) = 2;
            m_ins.setNull(m_st, 9);
            m_ins.setText(m_st, 10, user);
            // Parameters 11 to 14 (ISK_ORAN, ISKONTO, SATIR_FIYAT, SATIR_TUTAR) are set to null.
            for (unsigned k = 11; k < 15; ++k)
                m_ins.setNull(m_st, k);
            m_ins.setText(m_st, 15, kTill);
            m_ins.stmt->execute(&m_st, m_tra, m_ins.in, m_ins.inBuf.data(), nullptr, nullptr);
            *reinterpret_cast<ISC_LONG *>(m_refresh.field(m_st, 0)) = ISC_LONG(id);
            // The line is read back after the insert, as the program does with a posted line. The
            // values read back are what the sums below add up.
            IResultSet *r = m_refresh.stmt->openCursor(&m_st, m_tra, m_refresh.in, m_refresh.inBuf.data(),
                                                       m_refresh.out, 0);
            r->fetchNext(&m_st, m_refresh.outBuf.data());
            r->close(&m_st);
            // Each line is committed on its own. The sums are then read from the re-read's output
            // buffer, which the commit leaves in place.
            m_tra->commitRetaining(&m_st);
            sums[0] += m_refresh.outInt64(m_st, m_grossField);
            sums[1] += m_refresh.outInt64(m_st, m_discountField);
            sums[2] += m_refresh.outInt64(m_st, m_toPayField);
            t.stop();
        }
        // Only the gross sum is kept, as a double: a summed 250000000 becomes 250.0.
        m_gross = double(sums[0]) / 1e6;
    }

private:
    // Each side writes under its own till name, so one side's emptyBasket never removes another
    // side's lines.
    static constexpr char kTill[] = "BENCH-RAW";
    AppFixture &m_fx;
    int m_products;
    ThrowStatusWrapper m_st;
    IAttachment *m_att = nullptr;
    ITransaction *m_tra = nullptr;
    RawStatement m_lookup, m_gen, m_ins, m_refresh;
    unsigned m_grossField = 0, m_discountField = 0, m_toPayField = 0;
    double m_gross = 0; // the basket's gross total after the last scan
};

// The same work through Query, DataSet and the basket sums, as the main
// window does it: the basket is this till's lines, each new line is read back
// and the totals are summed from the lines held.
class LayerScan
{
public:
    // m_db is declared before the two transactions, and m_satis before m_basket. So each object
    // exists before its address is handed on in this initialiser list.
    LayerScan(AppFixture &fx, int products)
        : m_fx(fx), m_products(products), m_satis(&m_db), m_tmp(&m_db), m_basket(&m_satis)
    {
        TestDataFolder::open(m_db, fx.data().path(QStringLiteral("MAGAZA.FDB")));
        // Product lookups run in their own transaction, m_tmp. The basket uses m_satis, which is
        // the one committed after each post.
        m_stok.setTransaction(&m_tmp);
        m_stok.setSql(QStringLiteral("SELECT * FROM STOK WHERE BARKOD=:P1"));
        const QString join = QStringLiteral(
            "SELECT tmp_satis.*, stok.barkod, stok.birim, stok.stok_adi from tmp_satis "
            "LEFT join stok on (tmp_satis.stok_id = stok.id) ");
        // Opening selects only this till's lines, in ID order. The refresh statement re-reads a
        // single posted line by its ID.
        m_basket.setSelectSql(join + QStringLiteral("where tmp_satis.kasa = :KASA order by tmp_satis.id"));
        m_basket.setParam(QStringLiteral("KASA"), QLatin1String(kTill));
        m_basket.setRefreshSql(join + QStringLiteral("where tmp_satis.id = :ID"));
        // The table, the generator and the columns written on post. BARKOD, which round also sets,
        // comes from the join and is not in this list.
        m_basket.setTable(QStringLiteral("TMP_SATIS"), QStringLiteral("GEN_TMP_SATIS_ID"),
                          {"STOK_ID", "TARIH", "SAAT", "MIKTAR", "TUTAR", "FIYAT", "EVRAK_NO",
                           "GIRIS_CIKIS", "ISLEM_YERI", "KULLANICI", "ISK_ORAN", "ISKONTO",
                           "SATIR_FIYAT", "SATIR_TUTAR", "KASA"});
    }

    void round(Timings &t, int scans)
    {
        emptyBasket(m_fx, QLatin1String(kTill));
        // The basket is reopened after the delete, which ran through another connection, so the
        // DataSet holds none of the previous round's lines.
        m_basket.close();
        m_basket.open();
        auto *rng = QRandomGenerator::global();
        for (int i = 0; i < scans; ++i) {
            const QString code = barcodeOf(100 + int(rng->bounded(m_products)));
            t.start();
            m_stok.close();
            m_stok.setParam(QStringLiteral("P1"), code);
            m_stok.exec();
            // Only the first row is read. Its ID and sale price are copied before the query is
            // closed.
            m_stok.next();
            const QVariant id = m_stok.value(QStringLiteral("ID"));
            const QVariant price = m_stok.value(QStringLiteral("SATIS_FIYAT"));
            m_stok.close();
            m_basket.append();
            m_basket.setValue(QStringLiteral("TARIH"), QDate(2026, 12, 13));
            m_basket.setValue(QStringLiteral("SAAT"), QTime(12, 0));
            m_basket.setValue(QStringLiteral("EVRAK_NO"), QStringLiteral("000001"));
            m_basket.setValue(QStringLiteral("BARKOD"), code);
            m_basket.setValue(QStringLiteral("STOK_ID"), id);
            m_basket.setValue(QStringLiteral("MIKTAR"), 1.0);
            m_basket.setValue(QStringLiteral("FIYAT"), price);
            m_basket.setValue(QStringLiteral("GIRIS_CIKIS"), 2);
            m_basket.setValue(QStringLiteral("KASA"), QLatin1String(kTill));
            m_basket.setValue(QStringLiteral("KULLANICI"), QStringLiteral("Ayşe Yılmaz"));
            // post writes the line, and commitRetaining then commits it while keeping the basket
            // open.
            m_basket.post();
            m_satis.commitRetaining();
            // The totals are summed from every line the DataSet holds. An empty result gives
            // default totals.
            m_totals = BasketTotals::ofLines(m_basket).value_or(BasketTotals());
            t.stop();
        }
    }

private:
    static constexpr char kTill[] = "BENCH-LAYER";
    AppFixture &m_fx;
    int m_products;
    Database m_db;
    Transaction m_satis, m_tmp;
    Query m_stok;
    DataSet m_basket;
    BasketTotals m_totals;
};

// Enter in the real main window's barcode field, until the grid and the total
// have repainted.
class ScreenScan
{
public:
    // The main window comes from the fixture's login and is deleted in the destructor.
    ScreenScan(AppFixture &fx, int products) : m_main(fx.login()), m_products(products) {}
    ~ScreenScan() { delete m_main; }

    void round(Timings &t, int scans)
    {
        // Clears the previous round's basket when the window's basket table is open.
        if (m_main->Tbl_TmpSatis->isOpen())
            m_main->emptyBasket();
        auto *rng = QRandomGenerator::global();
        for (int i = 0; i < scans; ++i) {
            // The barcode is typed and its events handled before the timer starts, so only the
            // handling of Enter is measured.
            m_main->Ed_Barkod->setText(barcodeOf(100 + int(rng->bounded(m_products))));
            QCoreApplication::processEvents();
            t.start();
            QTest::keyClick(m_main->Ed_Barkod, Qt::Key_Return);
            // The grid's footer follows a turn of the event loop later: wait for it too.
            for (int k = 0; k < 3; ++k)
                QCoreApplication::processEvents();
            t.stop();
        }
    }

private:
    TFrm_Ana_Form *m_main;
    int m_products;
};

// A missing argument gives an empty string, which fails toInt. Zero or negative values also fall
// back, so a scans argument of "0" runs the default 400.
static int argInt(const QStringList &args, int i, int fallback)
{
    bool ok = false;
    const int v = args.value(i).toInt(&ok);
    return ok && v > 0 ? v : fallback;
}

static void printSide(QTextStream &out, const QString &name, const Timings &t)
{
    // The label is left-aligned in 58 columns, followed by the median and 99th percentile, each 9
    // wide with one decimal.
    out << qSetFieldWidth(58) << Qt::left << name << qSetFieldWidth(0)
        << QStringLiteral("median %1 us   p99 %2 us")
               .arg(t.median(), 9, 'f', 1)
               .arg(t.percentile(0.99), 9, 'f', 1)
        << Qt::endl;
}

static void printRatio(QTextStream &out, const QString &name, const Timings &a, const Timings &b,
                       const QString &target)
{
    // Ratios of a over b for both the median and the 99th percentile, with two decimals, then the
    // target text.
    out << qSetFieldWidth(16) << Qt::left << name << qSetFieldWidth(0)
        << QStringLiteral("median %1   p99 %2   %3")
               .arg(a.median() / b.median(), 0, 'f', 2)
               .arg(a.percentile(0.99) / b.percentile(0.99), 0, 'f', 2)
               .arg(target)
        << Qt::endl;
}

int main(int argc, char **argv)
{
    // The program runs without a display unless a platform has already been chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int products = argInt(args, 1, 100000);
    const int scans = argInt(args, 2, 400);
    // Side names must match exactly, so the list is written without spaces. A side not named is
    // not measured.
    const QStringList sides = args.value(3, QStringLiteral("raw,layer,screen")).split(QLatin1Char(','));
    QTextStream out(stdout);
    AppFixture fx;
    fillProducts(fx, products);
    out << "Shop with " << products << " products; " << scans << " scans per side, in rounds "
        << "that fill the basket up to " << kBasketMax << " lines, the sides taking turns; "
        << "databases in " << QDir::tempPath() << Qt::endl;
    Timings raw(QStringLiteral("raw"));
    Timings layer(QStringLiteral("layer"));
    Timings screen(QStringLiteral("screen"));
    {
        // All three sides are built even when only some are measured. The block ends them before
        // printing: the raw attachment is committed and detached, and the window is deleted.
        RawScan rawScan(fx, products);
        LayerScan layerScan(fx, products);
        ScreenScan screenScan(fx, products);
        // Rounds of kBasketMax scans, with the sides taking turns, so all of them see the database
        // grow alike. 250 scans give rounds of 100, 100 and 50.
        for (int done = 0; done < scans; done += kBasketMax) {
            const int n = qMin(kBasketMax, scans - done);
            if (sides.contains(QLatin1String("raw")))
                rawScan.round(raw, n);
            if (sides.contains(QLatin1String("layer")))
                layerScan.round(layer, n);
            if (sides.contains(QLatin1String("screen")))
                screenScan.round(screen, n);
        }
    }
    printSide(out, QStringLiteral("raw    (OO API: lookup, insert, re-read, commit)"), raw);
    printSide(out, QStringLiteral("layer  (Query + DataSet + basket sums, same work)"), layer);
    printSide(out, QStringLiteral("screen (Enter until the grid and total show it)"), screen);
    // The ratios are printed only when every median is non-zero, which keeps the divisions in
    // printRatio defined.
    if (!raw.median() || !layer.median() || !screen.median())
        return 0;
    printRatio(out, QStringLiteral("layer / raw"), layer, raw, QString());
    printRatio(out, QStringLiteral("screen / layer"), screen, layer, QStringLiteral("(target <= 1.5)"));
    return 0;
}
