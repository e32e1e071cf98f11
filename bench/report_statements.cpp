// The end of day and the two date-range statements over many movements
// (sizes from the command line: movements, 1,000,000 by default, laid over a
// year of days, two cashiers, and products, 10,000 by default). Each is timed
// from "Sorgula" / "Raporla" until the grids are filled / the report is
// prepared, and the same statement is timed on Firebird's OO API directly
// (prepare, bind, fetch every row), alternating in one run. Prints each
// statement's plan, then the ratios. A statement given last is run after the
// fill, e.g. to try an index; NOLVAR_BENCH_PLANS_ONLY stops after the plans.
// Usage: bench_report_statements [movements] [products] [statement]
#include "benchargs.h"
#include "database.h"
#include "datagrid.h"
#include "datamodul.h"
#include "datamodul_firma.h"
#include "dataset.h"
#include "datetimeedit.h"
#include "fbapi.h"
#include "formats.h"
#include "globals.h"
#include "gridtableview.h"
#include "gunsonu.h"
#include "nolvar_rapor1.h"
#include "paramrecord.h"
#include "query.h"
#include "reportengine.h"
#include "reportpaths.h"
#include "reportqueries.h"
#include "rtarih.h"
#include "testdb.h"
#include "timing.h"
#include "transaction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>

using namespace Firebird;

namespace {

// Number of counted rounds; the loop below runs one more, round 0, only to warm the caches, so
// each median is taken over five values.
constexpr int Rounds = 5;
// Last day of the laid movements and the day every one-day case asks for; the 30-day ranges end on
// it as well.
const QDate LastDay(2026, 12, 1);

// Lays 20 categories, the products and the movements with EXECUTE BLOCK loops on the server,
// keeping the movement indexes switched off while the rows go in and rebuilding them afterwards.
void fillShop(Database *db, int movements, int products)
{
    // Category IDs run from 1 to 20, the range that the products' KATEGORI_ID values below fall
    // into.
    db->executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
        "WHILE (I < 20) DO BEGIN "
        "INSERT INTO KATEGORI (ID, KATEGORI) VALUES (:I + 1, 'KATEGORİ ' || :I); "
        "I = I + 1; END END"));
    db->executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
        "WHILE (I < %1) DO BEGIN "
        "INSERT INTO STOK (ID, STOK_ADI, BARKOD, BIRIM, ALIS_FIYAT, SATIS_FIYAT, KATEGORI_ID) "
        "VALUES (:I + 1, 'ÜRÜN ' || :I, '869' || LPAD(:I, 10, '0'), 'ADET', "
        "MOD(:I, 500) + 0.333, MOD(:I, 500) + 0.75, IIF(MOD(:I, 7) = 0, NULL, MOD(:I, 20) + 1)); "
        "I = I + 1; END END").arg(products));
    const QStringList indexes = {"IX_HAREKET_STOK", "IX_HAREKET_TARIH", "IX_HAREKET_EVRAK"};
    for (const QString &ix : indexes)
        db->executeImmediate(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(ix));
    // Movements in the order a shop books them, day after day over a year;
    // two of three are the till's, one in ten a return, times spread over
    // the day.
    db->executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
        "WHILE (I < %1) DO BEGIN "
        "INSERT INTO STOK_HAREKET (ID, STOK_ID, MIKTAR, GIRIS_CIKIS, TARIH, SAAT, FIYAT, "
        "EVRAK_NO, ISLEM_YERI, KULLANICI) VALUES (:I + 1, MOD(:I * 7, %3) + 1, "
        "MOD(:I, 9) + 1, IIF(MOD(:I, 10) = 0, 1, 2), "
        "DATEADD(CAST(:I AS BIGINT) * 365 / %1 - 364 DAY TO DATE '%2'), "
        "DATEADD(MOD(:I * 13, 86400) SECOND TO TIME '00:00:00'), MOD(:I, 50) + 0.5, "
        "LPAD(MOD(:I, 100000), 6, '0'), IIF(MOD(:I, 3) = 0, 1, 2), "
        "IIF(MOD(:I, 2) = 0, 'Ayşe Yılmaz', 'Mehmet Çelik')); "
        "I = I + 1; END END")
                             .arg(movements)
                             .arg(LastDay.toString(Qt::ISODate))
                             .arg(products));
    // Switching each index back on rebuilds it once over all the rows, instead of keeping it up to
    // date for each insert.
    for (const QString &ix : indexes)
        db->executeImmediate(QStringLiteral("ALTER INDEX %1 ACTIVE").arg(ix));
    // Recomputes the date index's selectivity after the rebuild, so the plans printed later are
    // made with figures that match the laid rows.
    db->executeImmediate(QStringLiteral("SET STATISTICS INDEX IX_HAREKET_TARIH"));
}

// One statement with its parameters by name, run on the OO API alone.
struct RawRun
{
    // Text with :NAME placeholders, in the form the data layer's Query accepts.
    QString sql;
    // Each placeholder is looked up here by its upper-cased name; a name that is not present
    // yields a default QVariant.
    QVariantMap params; // upper-case names

    // Prepares, binds, opens and fetches every row; returns the row count.
    int run(IAttachment *att, ITransaction *tra) const
    {
        // Static, so the pattern is compiled once for every run of every case.
        static const QRegularExpression named(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
        // The names in the order they appear in the text, which is the order of the positional
        // markers after the replacement below; a name used twice is listed twice.
        QStringList order;
        QString text = sql;
        auto it = named.globalMatch(sql);
        while (it.hasNext())
            order << it.next().captured(1).toUpper();
        // The OO API takes positional parameters only, so each :NAME becomes a ? before the text
        // is prepared.
        text.replace(named, QStringLiteral("?"));
        const QByteArray utf8 = text.toUtf8();
        int rows = 0;
        ThrowStatusWrapper st(fbapi::master()->getStatus());
        // Prepared in dialect 3, inside the given transaction; prefetching the metadata lets the
        // input and output layouts be read without further requests.
        IStatement *stmt = att->prepare(&st, tra, 0, utf8.constData(), 3,
                                        IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *in = stmt->getInputMetadata(&st);
        IMessageMetadata *out = stmt->getOutputMetadata(&st);
        // Both buffers are laid out by the metadata: each parameter's value and null indicator sit
        // at the offsets that getOffset and getNullOffset report.
        std::vector<unsigned char> inBuf(in->getMessageLength(&st));
        std::vector<unsigned char> outBuf(out->getMessageLength(&st));
        // Parameter i takes the value of the i-th placeholder name in order.
        for (unsigned i = 0; i < in->getCount(&st); ++i) {
            const QVariant v = params.value(order.at(int(i)));
            *reinterpret_cast<short *>(&inBuf[in->getNullOffset(&st, i)]) = 0;
            // The null indicator has already been cleared, so every parameter is sent as not null.
            unsigned char *p = &inBuf[in->getOffset(&st, i)];
            IUtil *util = fbapi::util();
            // The lowest bit of an SQL type is its nullable flag; masking it off lets nullable and
            // non-null parameters reach the same case.
            switch (in->getType(&st, i) & ~1u) {
            // Dates are encoded with IUtil into the server's own date form.
            case SQL_TYPE_DATE: {
                const QDate d = v.toDate();
                *reinterpret_cast<ISC_DATE *>(p) = util->encodeDate(d.year(), d.month(), d.day());
                break;
            }
            // Timestamps are encoded to whole seconds; the fraction is always zero.
            case SQL_TIMESTAMP: {
                const QDateTime t = v.toDateTime();
                auto *ts = reinterpret_cast<ISC_TIMESTAMP *>(p);
                ts->timestamp_date = util->encodeDate(t.date().year(), t.date().month(),
                                                      t.date().day());
                ts->timestamp_time = util->encodeTime(t.time().hour(), t.time().minute(),
                                                      t.time().second(), 0);
                break;
            }
            // Any other type is written as a VARCHAR value: a two-byte length followed by the
            // UTF-8 bytes.
            default: {
                const QByteArray s = v.toString().toUtf8();
                // The length counts bytes, not characters: 'Mehmet Çelik' has 12 characters but 13
                // bytes, because Ç takes two.
                const auto len = static_cast<unsigned short>(s.size());
                std::memcpy(p, &len, 2);
                std::memcpy(p + 2, s.constData(), size_t(s.size()));
            }
            }
        }
        // The cursor reads each row into outBuf, overwriting the previous one; the rows are only
        // counted, but every one is still fetched.
        IResultSet *rs = stmt->openCursor(&st, tra, in, inBuf.data(), out, 0);
        while (rs->fetchNext(&st, outBuf.data()) == IStatus::RESULT_OK)
            ++rows;
        // The cursor is closed before its statement is freed, and the metadata and status are
        // released last.
        rs->close(&st);
        stmt->free(&st);
        in->release();
        out->release();
        st.dispose();
        return rows;
    }
};

// Instead of the preview: the report laid out, every page prepared.
class PreparingEngine : public ReportEngine
{
public:
    // Page count of the last report prepared, read by reportRun after the click.
    int pages = 0;
    // Replaces the preview, so showing a report lays out and prepares every page and opens no
    // window.
    void show(QWidget *) override { pages = int(prepare().pageCount()); }
};

// Per-round seconds for one statement, on the screen path and on the OO API, compared by their
// medians.
struct Figures
{
    QString name;
    std::vector<double> screen, raw;
};

// Prints both medians in milliseconds with the ratio screen / raw. For example, 130 ms against 100
// ms prints 1.30; a raw median of 0 prints a ratio of 0.
void printFigures(const Figures &f)
{
    const double s = medianOf(f.screen), r = medianOf(f.raw);
    std::printf("%-44s screen %9.1f ms   raw %9.1f ms   ratio %.2f\n", qPrintable(f.name),
                s * 1000, r * 1000, r > 0 ? s / r : 0.0);
}

// Sets the two dates in the form's query record and clicks Sorgula. main passes null dates for the
// every-day case.
double endOfDayRun(TFrm_GunSonu &form, const QDate &first, const QDate &last)
{
    form.Tbl_Sorgu->setValue(QStringLiteral("ILK_TRH"), first);
    form.Tbl_Sorgu->setValue(QStringLiteral("SON_TRH"), last);
    QElapsedTimer clock;
    clock.start();
    // The events still queued after the click are run, and both grids are then repainted at once
    // rather than on a later update, so the time includes the painting.
    QTest::mouseClick(form.btnSorgula, Qt::LeftButton);
    QCoreApplication::processEvents();
    form.GridKullanici->view()->viewport()->repaint();
    form.GridGenel->view()->viewport()->repaint();
    return clock.nsecsElapsed() / 1e9;
}

// The same two lists through the data layer alone, without the form.
double endOfDayLayerRun(Transaction *tr, const QDate &first, const QDate &last)
{
    // Both data sets run on the same transaction, one after the other, like the form's two lists.
    DataSet byCashier(tr), daily(tr);
    QElapsedTimer clock;
    clock.start();
    ReportQueries::prepareEndOfDay(byCashier, true, first, last);
    byCashier.open();
    // Fetching every row matches RawRun, which also reads every row before it stops.
    byCashier.fetchAll();
    ReportQueries::prepareEndOfDay(daily, false, first, last);
    daily.open();
    daily.fetchAll();
    return clock.nsecsElapsed() / 1e9;
}

// The form's query with its chart, without the click and the painting.
double endOfDayQueryRun(TFrm_GunSonu &form, const QDate &first, const QDate &last)
{
    form.Tbl_Sorgu->setValue(QStringLiteral("ILK_TRH"), first);
    form.Tbl_Sorgu->setValue(QStringLiteral("SON_TRH"), last);
    QElapsedTimer clock;
    clock.start();
    // Calls the form's query directly, without the click and without painting the grids.
    form.sorgula();
    return clock.nsecsElapsed() / 1e9;
}

// Opens either the detailed dialog or the date dialog, enters the range and times the click on
// Raporla. If the window is never exposed it returns 0 and leaves *pages unchanged, and that zero
// still goes into the medians.
double reportRun(bool detailed, int choice, const ReportQueries::SalesRange &range, int *pages)
{
    PreparingEngine engine;
    std::unique_ptr<SalesRangeDialog> dialog;
    if (detailed) {
        // The selection globals are set before the dialog is constructed.
        Detay_Rapor_Secim = 2;
        dialog = std::make_unique<TFrm_Nolvar_Rapor1>(nullptr, &engine);
    } else {
        Rapor_Secim = choice;
        dialog = std::make_unique<TFrm_Tarih>(nullptr, &engine);
    }
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return 0;
    // Only the start and end of the range reach the dialog; the range's cashier is not set here.
    dialog->edFTarih->setDateTime(range.start);
    dialog->edETarih->setDateTime(range.end);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(dialog->btnRaporla, Qt::LeftButton);
    // The time is taken before the page count is read, so reading it is not counted.
    const double seconds = clock.nsecsElapsed() / 1e9;
    *pages = engine.pages;
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    // Uses the offscreen platform unless the caller chose one, so the bench runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchArgs args(app.arguments(),
                   "bench_report_statements [movements] [products] [statement]");
    // First argument: the movement count, 1,000,000 when it is not given.
    const int movements = int(args.size(1, 1000000));
    // A statement run after the fill, to try an index: "CREATE INDEX ...";
    // it may follow the movements directly.
    bool productsGiven = false;
    // The second argument counts as the product count only if it parses as a whole number. With
    // `200000 "CREATE INDEX ..."`, the text does not parse, so products stays 10,000 and that
    // argument becomes the extra statement.
    args.text(2).toInt(&productsGiven);
    const int products = productsGiven ? int(args.size(2, 10000)) : 10000;
    const QString extra = args.text(productsGiven ? 3 : 2);
    // Exits with 2 when BenchArgs rejected an argument.
    if (!args.ok())
        return 2;

    // A program folder of its own, with a Rapor subfolder holding the three report files copied
    // from the sources; ReportPaths is pointed at it. QTemporaryDir removes it when main returns.
    QTemporaryDir programDir;
    QDir(programDir.path()).mkpath(QStringLiteral("Rapor"));
    for (const char *file : {"RpNolvar2.fr3", "Rp1.fr3", "Rp2.fr3"}) {
        QFile::copy(QStringLiteral(NOLVAR_SOURCE_DIR "/installation/Rapor/") + file,
                    programDir.path() + QStringLiteral("/Rapor/") + file);
    }
    ReportPaths::setProgramFolder(programDir.path());
    TestDataFolder folder;
    if (!folder.isValid())
        return 1;
    // The shop database is created and then opened through the data module, as the program opens
    // it.
    folder.createShopDatabase(QStringLiteral("MAGAZA"));
    TFrm_DataModule shop;
    shop.setCredentials(TestDataFolder::user(), TestDataFolder::password());
    shop.openShopDatabase(folder.folder(), QStringLiteral("MAGAZA"));
    // The fill time covers the movements and products only; the extra statement runs after it is
    // taken into account.
    QElapsedTimer fill;
    fill.start();
    fillShop(shop.IBDatabase, movements, products);
    if (!extra.isEmpty()) {
        shop.IBDatabase->executeImmediate(extra);
        std::printf("after the fill: %s\n", qPrintable(extra));
    }
    // The module's transactions start only after the fill and the extra statement.
    shop.startTransactions();
    shop.Para_Ondalik();
    std::printf("%d movements over %d products laid in %.1f s\n", movements, products,
                fill.elapsed() / 1000.0);

    // The raw runs share the data module's connection but use a transaction of their own.
    IAttachment *att = shop.IBDatabase->attachment();
    ThrowStatusWrapper st(fbapi::master()->getStatus());
    // A read-only, read-committed transaction that reads the latest committed record versions and
    // does not wait on locks.
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
    ITransaction *rawTr = att->startTransaction(&st, sizeof tpb, tpb);

    // The statements as the screens run them, with their plans.
    const QDate day = LastDay;
    // 29 days back gives 30 days with both ends counted: 2026-11-02 up to 2026-12-01.
    const QDate monthStart = LastDay.addDays(-29);
    // The ranges end at 23:59 on their last day; an empty cashier means all cashiers.
    ReportQueries::SalesRange oneDay{QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59)),
                                     QString()};
    ReportQueries::SalesRange month{QDateTime(monthStart, QTime(0, 0)),
                                    QDateTime(day, QTime(23, 59)), QString()};
    ReportQueries::SalesRange monthOne = month;
    // One of the two cashiers that fillShop writes, so this range sees about half of the
    // movements.
    monthOne.cashier = QStringLiteral("Mehmet Çelik");
    // GUN1 and GUN2 carry the dates and P1 and P2 the full timestamps. KULLANICI is added only
    // when a cashier is set; RawRun looks up only the names that appear in a statement, so names a
    // statement does not use are ignored.
    auto salesParams = [](const ReportQueries::SalesRange &r) {
        QVariantMap p{{"GUN1", r.start.date()}, {"GUN2", r.end.date()},
                      {"P1", r.start},          {"P2", r.end}};
        if (!r.cashier.isEmpty())
            p.insert(QStringLiteral("KULLANICI"), r.cashier);
        return p;
    };
    // Decimal places of the money format, passed to the per-day and per-category statements.
    const int d = moneyFormat().decimals();
    struct Case
    {
        QString name;
        RawRun raw;
    };
    // main uses cases[0] to cases[6] by their position; the tried statement stays last and only
    // has its plan and first run printed.
    const QList<Case> cases = {
        {"end of day per cashier, one day",
         {ReportQueries::endOfDayByCashierSql(true), {{"ILK_TRH", day}, {"SON_TRH", day}}}},
        {"end of day per day, one day",
         {ReportQueries::endOfDayDailySql(true), {{"ILK_TRH", day}, {"SON_TRH", day}}}},
        {"end of day per cashier, every day", {ReportQueries::endOfDayByCashierSql(false), {}}},
        {"end of day per day, every day", {ReportQueries::endOfDayDailySql(false), {}}},
        {"detailed, one day", {ReportQueries::detailedSql(false), salesParams(oneDay)}},
        {"per day, 30 days", {ReportQueries::dailySql(false, d), salesParams(month)}},
        {"per category, 30 days, one cashier",
         {ReportQueries::categorySql(true, d), salesParams(monthOne)}},
        // Tried beside them: the per-cashier list grouped by day first.
        {"(tried) end of day per cashier, every day, grouped by day first",
         {QStringLiteral("select tarih, kullanici, sum(giris_tutar) as giris_tutar,"
                         " sum(cikis_tutar) as cikis_tutar from stok_hareket"
                         " where islem_yeri = 2 group by tarih, kullanici"
                         " order by kullanici, tarih"),
          {}}},
    };
    // Each case is prepared once through the data layer to read its plan, and the clock starts
    // after that, so the printed time covers only the first OO API run, prepare included.
    for (const Case &c : cases) {
        Query q(shop.Tr_List, c.raw.sql);
        QElapsedTimer clock;
        clock.start();
        const int rows = c.raw.run(att, rawTr);
        std::printf("%s\n  plan: %s\n  rows: %d, first run on the OO API %.1f ms\n",
                    qPrintable(c.name), qPrintable(q.plan().simplified()), rows,
                    clock.nsecsElapsed() / 1e6);
    }
    // Flushed so the plans show before the long timed part, and before the early return when only
    // the plans are wanted.
    std::fflush(stdout);
    if (qEnvironmentVariableIsSet("NOLVAR_BENCH_PLANS_ONLY"))
        return 0;

    // The form must be shown and exposed for the clicks and repaints in endOfDayRun to act on a
    // real window.
    TFrm_GunSonu form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    Figures eodDay{"end of day, one day (both grids)", {}, {}};
    Figures eodAll{"end of day, every day (both grids)", {}, {}};
    Figures eodDayLayer{"  one day: data layer only", {}, {}};
    Figures eodDayQuery{"  one day: sorgula() with the chart", {}, {}};
    Figures eodAllLayer{"  every day: data layer only", {}, {}};
    Figures eodAllQuery{"  every day: sorgula() with the chart", {}, {}};
    Figures detailed{"detailed report, one day", {}, {}};
    Figures daily{"per day report, 30 days", {}, {}};
    Figures category{"per category report, 30 days, one cashier", {}, {}};
    int pages = 0;
    // Rounds + 1 rounds, and each round alternates between screen and raw for every statement, so
    // changing load on the machine falls on both sides.
    for (int round = 0; round <= Rounds; ++round) {
        // Round 0 warms the caches and is not counted.
        const bool count = round > 0;
        // The two end-of-day statements are timed together, because one click fills both grids.
        auto rawPair = [&](const Case &a, const Case &b) {
            QElapsedTimer clock;
            clock.start();
            a.raw.run(att, rawTr);
            b.raw.run(att, rawTr);
            return clock.nsecsElapsed() / 1e9;
        };
        auto rawOne = [&](const Case &a) {
            QElapsedTimer clock;
            clock.start();
            a.raw.run(att, rawTr);
            return clock.nsecsElapsed() / 1e9;
        };
        const double s1 = endOfDayRun(form, day, day);
        const double r1 = rawPair(cases[0], cases[1]);
        // Null dates ask the form for every day.
        const double s2 = endOfDayRun(form, QDate(), QDate());
        const double r2 = rawPair(cases[2], cases[3]);
        const double s3 = reportRun(true, 0, oneDay, &pages);
        const double r3 = rawOne(cases[4]);
        const double s4 = reportRun(false, 1, month, &pages);
        const double r4 = rawOne(cases[5]);
        const double s5 = reportRun(false, 2, monthOne, &pages);
        const double r5 = rawOne(cases[6]);
        // The data-layer-only and query-only variants have no raw runs of their own; they are
        // compared with the same raw times, r1 and r2.
        const double l1 = endOfDayLayerRun(shop.Tr_List, day, day);
        const double q1 = endOfDayQueryRun(form, day, day);
        const double l2 = endOfDayLayerRun(shop.Tr_List, QDate(), QDate());
        const double q2 = endOfDayQueryRun(form, QDate(), QDate());
        // Round 0 runs everything but stores nothing.
        if (!count)
            continue;
        // The comma operator pushes both values in one statement.
        eodDayLayer.screen.push_back(l1), eodDayLayer.raw.push_back(r1);
        eodDayQuery.screen.push_back(q1), eodDayQuery.raw.push_back(r1);
        eodAllLayer.screen.push_back(l2), eodAllLayer.raw.push_back(r2);
        eodAllQuery.screen.push_back(q2), eodAllQuery.raw.push_back(r2);
        eodDay.screen.push_back(s1), eodDay.raw.push_back(r1);
        eodAll.screen.push_back(s2), eodAll.raw.push_back(r2);
        detailed.screen.push_back(s3), detailed.raw.push_back(r3);
        daily.screen.push_back(s4), daily.raw.push_back(r4);
        category.screen.push_back(s5), category.raw.push_back(r5);
    }
    std::printf("\nmedians of %d runs each (screen: from the button until the grids are "
                "filled or the report is prepared)\n", Rounds);
    // pages is overwritten by each report run; the last run in a round is the category report.
    std::printf("report pages of the last category report: %d\n", pages);
    for (const Figures *f : {&detailed, &daily, &category, &eodDay, &eodDayLayer, &eodDayQuery,
                             &eodAll, &eodAllLayer, &eodAllQuery})
        printFigures(*f);
    // The raw transaction is committed only after all raw runs.
    rawTr->commit(&st);
    st.dispose();
    std::printf("report ratios: detailed %.2f, daily %.2f, category %.2f\n",
                medianOf(detailed.screen) / medianOf(detailed.raw),
                medianOf(daily.screen) / medianOf(daily.raw),
                medianOf(category.screen) / medianOf(category.raw));
    // Ratios are screen / raw medians; 1.30 allows the screen path to take up to 30% longer than
    // the raw statement.
    std::printf("end of day ratios (target at most 1.30): one day %.2f, every day %.2f\n",
                medianOf(eodDay.screen) / medianOf(eodDay.raw),
                medianOf(eodAll.screen) / medianOf(eodAll.raw));
    return 0;
}
