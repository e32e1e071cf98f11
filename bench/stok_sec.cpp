// The product picker's query over 100,000 products, filtered by a part of a
// name and ordered by name with "collate pxw_turk": from F5 until the grid
// has painted its first rows, against the raw database time of the same
// statement (prepare, run, fetch the rows the list reads first).
#include "datagrid.h"
#include "datamodul.h"
#include "dataset.h"
#include "filterqueries.h"
#include "gridtableview.h"
#include "optiongroup.h"
#include "paramrecord.h"
#include "query.h"
#include "stok_sec.h"
#include "testdb.h"
#include "timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int Products = 100000;
constexpr int Repetitions = 30;
constexpr int FirstFetch = 256; // rows the list reads when it opens
const QString Typed = QStringLiteral("ka");

TFrm_Stok_Sec *picker = nullptr;
std::vector<double> screenTimes;
std::vector<double> rawTimes;

void fillProducts(Database *db)
{
    db->executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
        "WHILE (I < 20) DO BEGIN "
        "INSERT INTO KATEGORI (ID, KATEGORI) VALUES (:I + 1, 'KATEGORİ ' || :I); "
        "I = I + 1; END END"));
    db->executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE W VARCHAR(40); "
        "DECLARE V VARCHAR(20); BEGIN "
        "WHILE (I < %1) DO BEGIN "
        "W = DECODE(MOD(:I, 20), 0, 'KAŞAR PEYNİRİ', 1, 'BEYAZ PEYNİR', 2, 'ÇAY', "
        "3, 'TÜRK KAHVESİ', 4, 'MAKARNA', 5, 'PİRİNÇ', 6, 'ŞEKER', 7, 'UN', "
        "8, 'ZEYTİNYAĞI', 9, 'AYÇİÇEK YAĞI', 10, 'SÜT', 11, 'YOĞURT', 12, 'KAKAO', "
        "13, 'BİSKÜVİ', 14, 'ÇİKOLATA', 15, 'DETERJAN', 16, 'ŞAMPUAN', 17, 'SABUN', "
        "18, 'MADEN SUYU', 'KETÇAP'); "
        "V = DECODE(MOD(:I / 20, 6), 0, '250 GR', 1, '500 GR', 2, '1 KG', 3, '2 KG', "
        "4, 'KUTU', 'PAKET'); "
        "INSERT INTO STOK (ID, STOK_ADI, BARKOD, BIRIM, ALIS_FIYAT, SATIS_FIYAT, KATEGORI_ID) "
        "VALUES (:I + 1, :W || ' ' || :V || ' ' || MOD(:I * 7919, 100003), "
        "'869' || LPAD(CAST(MOD(:I * 7919, 1000003) AS VARCHAR(10)), 10, '0'), 'ADET', "
        "MOD(:I, 500) + 0.25, MOD(:I, 500) + 0.75, MOD(:I, 20) + 1); "
        "I = I + 1; END END")
                              .arg(Products));
}

void BM_PickerOnScreen(benchmark::State &state)
{
    QWidget *rows = picker->Grid->view()->viewport();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(picker->ed2, Qt::Key_F5);
        QCoreApplication::processEvents();
        rows->repaint();
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (picker->Grid->rowCount() == 0 || !picker->Tbl_Stok_Liste->isOpen()) {
            state.SkipWithError("the grid shows no rows");
            return;
        }
        state.SetIterationTime(seconds);
        screenTimes.push_back(seconds);
    }
}

void BM_PickerRaw(benchmark::State &state)
{
    const BuiltStatement st = FilterQueries::productPick().build(picker->Tbl_Sorgu->values());
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        int fetched = 0;
        {
            Query q(Frm_DataModule->Tr_List, st.sql);
            for (const auto &p : st.params)
                q.setParam(p.first, p.second);
            q.exec();
            while (fetched < FirstFetch && q.next())
                ++fetched;
            q.close();
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (fetched == 0) {
            state.SkipWithError("the statement gives no rows");
            return;
        }
        state.SetIterationTime(seconds);
        rawTimes.push_back(seconds);
    }
}


} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    TestDataFolder folder;
    if (!folder.isValid())
        return 1;
    folder.createShopDatabase(QStringLiteral("MAGAZA"));
    TFrm_DataModule shop;
    shop.setCredentials(TestDataFolder::user(), TestDataFolder::password());
    shop.openShopDatabase(folder.folder(), QStringLiteral("MAGAZA"));
    QElapsedTimer fill;
    fill.start();
    fillProducts(shop.IBDatabase);
    shop.startTransactions();
    std::printf("%d products laid in %.1f s\n", Products, fill.elapsed() / 1000.0);

    TFrm_Stok_Sec dialog;
    picker = &dialog;
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return 1;
    // A part of a name, ordered by name.
    QTest::keyClicks(dialog.ed2, Typed);
    QTest::mouseClick(dialog.rgSirala->button(2), Qt::LeftButton);
    QTest::keyClick(dialog.ed2, Qt::Key_F5);
    std::printf("statement: %s\n", qPrintable(dialog.lastStatement().sql));
    Query count(shop.Tr_List, QStringLiteral("select count(*) from stok where "
                                             "upper(stok_adi) like '%KA%'"));
    std::printf("rows matching \"%s\": %lld\n", qPrintable(Typed), count.scalar().toLongLong());
    std::fflush(stdout);

    // Alternating runs, so both meet the same caches.
    for (int round = 0; round < 2; ++round) {
        benchmark::RegisterBenchmark("PickerQuery100k/screen", BM_PickerOnScreen)
            ->UseManualTime()->Iterations(1)->Repetitions(Repetitions / 2)
            ->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark("PickerQuery100k/raw", BM_PickerRaw)
            ->UseManualTime()->Iterations(1)->Repetitions(Repetitions / 2)
            ->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double screen = medianOf(screenTimes);
    const double raw = medianOf(rawTimes);
    std::printf("\npicker query over %d products, %zu + %zu runs\n", Products,
                screenTimes.size(), rawTimes.size());
    std::printf("median from F5 to the painted grid:   %8.2f ms\n", screen * 1000);
    std::printf("median of the same statement, raw:    %8.2f ms\n", raw * 1000);
    std::printf("ratio: %.2f (target at most 1.30)\n", raw > 0 ? screen / raw : 0.0);
    std::fflush(stdout);
    picker = nullptr;
    return 0;
}
