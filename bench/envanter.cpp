// Stock on hand over many products and movements (sizes from the command
// line: products, then movements; 100,000 and 1,000,000 by default): from
// "Sorgula" until the grid has painted its first rows, against the raw
// database time of the same statement (prepare, run, fetch the rows the list
// reads first), alternating in one run. Prints the statement's plan.
#include "benchargs.h"
#include "datagrid.h"
#include "datamodul.h"
#include "dataset.h"
#include "envanter.h"
#include "filterqueries.h"
#include "gridtableview.h"
#include "paramrecord.h"
#include "query.h"
#include "testdb.h"
#include "timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Rounds = 10;       // each round: one screen run and one raw run
// The raw side stops after this many rows to match the list's first read. Fetching every row would
// make it do work the screen does not do before painting.
constexpr int FirstFetch = 256;  // rows the list reads when it opens

// The three movement indexes that are switched off during the bulk load and rebuilt after it.
const QStringList MovementIndexes = {QStringLiteral("IX_HAREKET_STOK"),
                                     QStringLiteral("IX_HAREKET_TARIH"),
                                     QStringLiteral("IX_HAREKET_EVRAK")};

void fillShop(Database *db, int products, int movements)
{
    // Twenty categories with ids 1 to 20 are inserted first, because each product points at one of
    // them through MOD(I, 20) + 1.
    db->executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
        "WHILE (I < 20) DO BEGIN "
        "INSERT INTO KATEGORI (ID, KATEGORI) VALUES (:I + 1, 'KATEGORİ ' || :I); "
        "I = I + 1; END END"));
    // Names cycle through five prefixes by MOD(I, 5), each followed by I * 7919 mod 100003, so I =
    // 1 gives 'ŞEKER 7919'. Every product gets minimum 5 and maximum 500. MINIMUM is quoted as an
    // identifier.
    db->executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
        "WHILE (I < %1) DO BEGIN "
        "INSERT INTO STOK (ID, STOK_ADI, BARKOD, BIRIM, ALIS_FIYAT, SATIS_FIYAT, KATEGORI_ID, "
        "\"MINIMUM\", MAKSIMUM) VALUES (:I + 1, DECODE(MOD(:I, 5), 0, 'ÇAY ', 1, 'ŞEKER ', "
        "2, 'PİRİNÇ ', 3, 'UN ', 'SÜT ') || MOD(:I * 7919, 100003), "
        "'869' || LPAD(CAST(MOD(:I * 7919, 1000003) AS VARCHAR(10)), 10, '0'), 'ADET', "
        "MOD(:I, 500) + 0.25, MOD(:I, 500) + 0.75, MOD(:I, 20) + 1, 5, 500); "
        "I = I + 1; END END")
                             .arg(products));
    // Movements in one server-side block, with the indexes built once afterwards.
    for (const QString &ix : MovementIndexes)
        db->executeImmediate(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(ix));
    // Each movement's product is (I * 7) mod products + 1. With 100,000 products, movement 0 goes
    // to product 1 and movement 1 to product 8. One movement in three has GIRIS_CIKIS 1. Dates
    // spread over the 365 days up to the fixed date, and receipt numbers repeat every 100,000.
    db->executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
        "WHILE (I < %1) DO BEGIN "
        "INSERT INTO STOK_HAREKET (ID, STOK_ID, MIKTAR, GIRIS_CIKIS, TARIH, SAAT, FIYAT, "
        "EVRAK_NO, ISLEM_YERI) VALUES (:I + 1, MOD(:I * 7, %2) + 1, MOD(:I, 9) + 1, "
        "IIF(MOD(:I, 3) = 0, 1, 2), DATEADD(-MOD(:I, 365) DAY TO DATE '2026-12-01'), "
        "'12:00:00', MOD(:I, 50) + 0.5, LPAD(MOD(:I, 100000), 6, '0'), "
        "IIF(MOD(:I, 3) = 0, 1, 2)); "
        "I = I + 1; END END")
                             .arg(movements)
                             .arg(products));
    // ACTIVE must follow the load. Each index is then built over all the loaded rows; without this
    // step, later statements would run with these indexes still inactive.
    for (const QString &ix : MovementIndexes)
        db->executeImmediate(QStringLiteral("ALTER INDEX %1 ACTIVE").arg(ix));
    // Recomputes the selectivity of IX_HAREKET_STOK on the filled table. The optimizer, and the
    // plan printed below, then work from figures for the loaded rows rather than the empty table.
    db->executeImmediate(QStringLiteral("SET STATISTICS INDEX IX_HAREKET_STOK"));
}

// Times from the click on Sorgula to a synchronous repaint of the grid's rows. An empty grid ends
// the process with 1, since the timing would then have painted nothing.
double screenRun(TFrm_Envanter &screen)
{
    QWidget *rows = screen.Grid->view()->viewport();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(screen.btnSorgula, Qt::LeftButton);
    QCoreApplication::processEvents();
    rows->repaint();
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (screen.Grid->rowCount() == 0) {
        std::fprintf(stderr, "the grid shows no rows\n");
        std::exit(1);
    }
    return seconds;
}

// Prepares the statement, binds the same parameters the screen's filter produced, runs it and
// fetches up to FirstFetch rows. Close and destruction of the Query happen inside the braces, so
// they are timed as well.
double rawRun(Transaction *tr, const BuiltStatement &st)
{
    QElapsedTimer clock;
    clock.start();
    int fetched = 0;
    {
        Query q(tr, st.sql);
        for (const auto &p : st.params)
            q.setParam(p.first, p.second);
        q.exec();
        // The count is tested before next(), so no row past the 256th is fetched.
        while (fetched < FirstFetch && q.next())
            ++fetched;
        q.close();
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    // Zero rows means the filter matched nothing, which would leave the comparison without
    // meaning, so the process ends with 1.
    if (fetched == 0) {
        std::fprintf(stderr, "the statement gives no rows\n");
        std::exit(1);
    }
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchArgs args(app.arguments(), "bench_envanter [products] [movements]");
    const int products = int(args.size(1, 100000));
    const int movements = int(args.size(2, 1000000, 0));
    if (!args.ok())
        return 2;

    TestDataFolder folder;
    if (!folder.isValid())
        return 1;
    folder.createShopDatabase(QStringLiteral("MAGAZA"));
    TFrm_DataModule shop;
    shop.setCredentials(TestDataFolder::user(), TestDataFolder::password());
    shop.openShopDatabase(folder.folder(), QStringLiteral("MAGAZA"));
    QElapsedTimer fill;
    fill.start();
    fillShop(shop.IBDatabase, products, movements);
    shop.startTransactions();
    shop.Para_Ondalik();
    shop.Miktar_Ondalik();
    std::printf("%d products and %d movements laid in %.1f s\n", products, movements,
                fill.elapsed() / 1000.0);

    TFrm_Envanter screen;
    screen.show();
    if (!QTest::qWaitForWindowExposed(&screen))
        return 1;
    // The statement is built from the filter values the screen currently holds, so both sides run
    // with the same conditions.
    const BuiltStatement st = FilterQueries::stockOnHand().build(screen.Tbl_Sorgu->values());
    {
        // This Query only reads the plan. It is destroyed at the closing brace, before any timing
        // starts.
        Query q(shop.Tr_List, st.sql);
        std::printf("statement: %s\n", qPrintable(st.sql.simplified()));
        std::printf("plan: %s\n", qPrintable(q.plan().simplified()));
    }
    std::fflush(stdout);

    // One warm-up of each, then alternating runs so both meet the same caches.
    screenRun(screen);
    // The raw side runs in shop.Tr_List, the same transaction used for the plan, in every round.
    rawRun(shop.Tr_List, st);
    std::vector<double> screenTimes, rawTimes;
    for (int round = 0; round < Rounds; ++round) {
        screenTimes.push_back(screenRun(screen));
        rawTimes.push_back(rawRun(shop.Tr_List, st));
    }
    const double onScreen = medianOf(screenTimes);
    const double raw = medianOf(rawTimes);
    std::printf("\nstock on hand, all products, %d + %d runs\n", Rounds, Rounds);
    std::printf("median from Sorgula to the painted grid:  %9.1f ms\n", onScreen * 1000);
    std::printf("median of the same statement, raw:        %9.1f ms\n", raw * 1000);
    // Prints 0 when the raw median is 0. For example, 130 ms on screen against 100 ms raw prints
    // 1.30, exactly at the target.
    std::printf("ratio: %.2f (target at most 1.30)\n", raw > 0 ? onScreen / raw : 0.0);
    return 0;
}
