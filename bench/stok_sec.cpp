// The product picker on a catalogue of the size given (default 100,000
// products): from F5 until the grid has painted its first rows, for name
// fragments that match many products and one that matches none, in both
// orders. "old" runs the statement that reads every match, folding every
// name, and sorts it, with the list reading 256 rows at once, as the picker
// did before it walked the Turkish-order indexes; "new" is the picker as it
// is. "decide ms" is the short walk that chooses the way.
// The products are laid as before the name pairs and the one-off upgrade
// adds them, timed; NOLVAR_BENCH_TRIGGERS=1 lays them with the pairs instead.
//
//   bench_stok_sec [products] [runs]
#include "datagrid.h"
#include "datamodul.h"
#include "dataset.h"
#include "filterqueries.h"
#include "gridtableview.h"
#include "optiongroup.h"
#include "paramrecord.h"
#include "picksearch.h"
#include "query.h"
#include "schema.h"
#include "stok_sec.h"
#include "testdb.h"
#include "timing.h"
#include "transaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <cstdio>
#include <vector>

namespace {

constexpr int OldFetch = 256; // rows the list read at once before

void fillProducts(Database *db, int products)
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
                              .arg(products));
}

struct Case
{
    const char *label;
    QString typed;
    int order; // 1 barcode, 2 name
    bool manyMatches;
    std::vector<double> oldRuns, newRuns, decideRuns;
    QString way;
    long long matches = 0;
};

// Types the fragment and chooses the order, as the cashier does.
void setUp(TFrm_Stok_Sec &picker, const Case &c)
{
    picker.ed2->clear();
    QTest::keyClicks(picker.ed2, c.typed);
    QTest::mouseClick(picker.rgSirala->button(c.order), Qt::LeftButton);
}

// Milliseconds until the grid has painted what run() opened.
double painted(TFrm_Stok_Sec &picker, const std::function<void()> &run)
{
    QWidget *rows = picker.Grid->view()->viewport();
    QElapsedTimer clock;
    clock.start();
    run();
    QCoreApplication::processEvents();
    rows->repaint();
    return clock.nsecsElapsed() / 1e6;
}

double oldWay(TFrm_Stok_Sec &picker)
{
    picker.Tbl_Stok_Liste->setFetchBlock(OldFetch);
    const double ms = painted(picker, [&] {
        FilterQueries::productPick().run(*picker.Tbl_Sorgu, *picker.Tbl_Stok_Liste);
    });
    picker.Tbl_Stok_Liste->setFetchBlock(PickSearch::kFetchRows);
    return ms;
}

double newWay(TFrm_Stok_Sec &picker)
{
    return painted(picker, [&] { QTest::keyClick(picker.ed2, Qt::Key_F5); });
}

QString wayName(PickSearch::Way way)
{
    switch (way) {
    case PickSearch::Way::Walk: return QStringLiteral("walk");
    case PickSearch::Way::Sort: return QStringLiteral("sort");
    case PickSearch::Way::PairWalk: return QStringLiteral("pairwalk");
    case PickSearch::Way::PairSort: return QStringLiteral("pairsort");
    case PickSearch::Way::Unordered: break;
    }
    return QStringLiteral("table");
}

double fileMegabytes(const TestDataFolder &folder)
{
    return QFileInfo(folder.localFolder() + QStringLiteral("/MAGAZA.FDB")).size() / 1048576.0;
}

// Lays the products. By default as a database laid before the products' name
// pairs, which the one-off upgrade then lays and fills (both timed, the file
// measured before and after); with NOLVAR_BENCH_TRIGGERS set, with the pairs
// written by the triggers product by product.
void layProducts(TestDataFolder &folder, int products)
{
    const bool triggers = qEnvironmentVariableIsSet("NOLVAR_BENCH_TRIGGERS");
    folder.createShopDatabase(QStringLiteral("MAGAZA"));
    Database db;
    TestDataFolder::open(db, folder.path(QStringLiteral("MAGAZA.FDB")));
    if (!triggers) {
        db.executeImmediate(QStringLiteral("DROP TRIGGER STOK_PARCA_AIUD"));
        db.executeImmediate(QStringLiteral("DROP PROCEDURE STOK_PARCA_YAZ"));
        db.executeImmediate(QStringLiteral("DROP TABLE STOK_PARCA"));
        db.executeImmediate(QStringLiteral("UPDATE SEMA_SURUM SET SURUM = 3"));
    }
    QElapsedTimer clock;
    clock.start();
    fillProducts(&db, products);
    std::printf("%d products laid in %.1f s%s\n", products, clock.elapsed() / 1000.0,
                triggers ? ", with their name pairs" : "");
    std::printf("database file %.1f MB\n", fileMegabytes(folder));
    if (!triggers) {
        clock.restart();
        Schema::upgradeShopDatabase(db, QStringLiteral("KASA-1"));
        std::printf("upgrade laying and filling the name pairs: %.1f s\n",
                    clock.elapsed() / 1000.0);
        std::printf("database file %.1f MB\n", fileMegabytes(folder));
    }
    Transaction tr(&db);
    const qlonglong pairs =
        Query(&tr, QStringLiteral("select count(*) from stok_parca")).scalar().toLongLong();
    tr.rollback();
    db.close();
    std::printf("%lld name pairs\n", pairs);
}

// Lays the products and times the picker.
int pickerRuns(TestDataFolder &folder, int products, int runs)
{
    layProducts(folder, products);
    TFrm_DataModule shop;
    shop.setCredentials(TestDataFolder::user(), TestDataFolder::password());
    shop.openShopDatabase(folder.folder(), QStringLiteral("MAGAZA"));
    shop.startTransactions();

    TFrm_Stok_Sec picker;
    picker.show();
    if (!QTest::qWaitForWindowExposed(&picker))
        return 1;

    std::vector<Case> cases = {
        {"\"ka\" by name", QStringLiteral("ka"), 2, true, {}, {}, {}},
        {"\"ka\" by barcode", QStringLiteral("ka"), 1, true, {}, {}, {}},
        {"\"7\" by name", QStringLiteral("7"), 2, true, {}, {}, {}},
        {"\"qq\" by name (none)", QStringLiteral("qq"), 2, false, {}, {}, {}},
        {"\"qq\" by barcode (none)", QStringLiteral("qq"), 1, false, {}, {}, {}},
    };
    for (Case &c : cases) {
        setUp(picker, c);
        const BuiltStatement old = FilterQueries::productPick().build(picker.Tbl_Sorgu->values());
        const auto choice = PickSearch::choose(shop.Tr_List, picker.Tbl_Sorgu->values());
        c.way = wayName(choice.way);
        Query count(shop.Tr_List, QStringLiteral("select count(*) from (%1)").arg(old.sql));
        for (const auto &p : old.params)
            count.setParam(p.first, p.second);
        c.matches = count.scalar().toLongLong();
        // One run each to warm the caches, then old and new in turn.
        oldWay(picker);
        newWay(picker);
        for (int r = 0; r < runs; ++r) {
            c.oldRuns.push_back(oldWay(picker));
            c.newRuns.push_back(newWay(picker));
            QElapsedTimer decide;
            decide.start();
            PickSearch::choose(shop.Tr_List, picker.Tbl_Sorgu->values());
            c.decideRuns.push_back(decide.nsecsElapsed() / 1e6);
            if (picker.Grid->rowCount() == 0 && c.manyMatches) {
                std::fprintf(stderr, "the grid shows no rows for %s\n", c.label);
                return 1;
            }
        }
    }

    std::printf("\npicker, F5 to first rows painted, %d products, median of %d runs\n",
                products, runs);
    std::printf("%-26s %9s %8s %10s %10s %10s %8s\n", "fragment", "matches", "way",
                "old ms", "new ms", "decide ms", "new/old");
    double worstMany = 0, worstNone = 0;
    for (const Case &c : cases) {
        const double o = medianOf(c.oldRuns), n = medianOf(c.newRuns);
        std::printf("%-26s %9lld %8s %10.1f %10.1f %10.1f %8.3f\n", c.label, c.matches,
                    qPrintable(c.way), o, n, medianOf(c.decideRuns), o > 0 ? n / o : 0.0);
        double &worst = c.manyMatches ? worstMany : worstNone;
        worst = std::max(worst, o > 0 ? n / o : 0.0);
    }
    std::printf("ratio new/old, worst case: many matches %.3f, no match %.3f\n", worstMany,
                worstNone);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int products = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int runs = args.size() > 2 ? args.at(2).toInt() : 7;
    if (products <= 0 || runs <= 0) {
        std::fprintf(stderr, "usage: bench_stok_sec [products] [runs]\n");
        return 2;
    }

    TestDataFolder folder;
    if (!folder.isValid())
        return 1;
    return pickerRuns(folder, products, runs);
}
