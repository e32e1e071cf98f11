// The quick price change over many products (size from the command line,
// 100,000 by default): from "Fiyat Değiştir" until the grid has painted the
// new prices, against one set-based UPDATE of the same rows through
// Firebird's OO API directly, alternating in one run. The ratio comes last.
#include "benchargs.h"
#include "datagrid.h"
#include "datamodul.h"
#include "dataset.h"
#include "fbapi.h"
#include "fiyat_guncelle.h"
#include "gridtableview.h"
#include "numberedit.h"
#include "testdb.h"
#include "timing.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>

using namespace Firebird;

namespace {

// Five timed rounds follow one untimed warm-up of each kind.
constexpr int Rounds = 5; // each round: one screen run and one raw run

void fillShop(Database *db, int products)
{
    // Ids run from 1 to products. Each barcode comes from i * 7919 mod 1000003 padded to ten
    // digits, so i = 2 gives 8690000015838 and neighbouring products get far-apart barcodes.
    // Prices repeat every 500 products, with the sale price always 0.5 above the purchase price.
    db->executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
        "WHILE (I < %1) DO BEGIN "
        "INSERT INTO STOK (ID, STOK_ADI, BARKOD, BIRIM, ALIS_FIYAT, SATIS_FIYAT) "
        "VALUES (:I + 1, 'ÜRÜN ' || :I, "
        "'869' || LPAD(CAST(MOD(:I * 7919, 1000003) AS VARCHAR(10)), 10, '0'), 'ADET', "
        "MOD(:I, 500) + 0.25, MOD(:I, 500) + 0.75); "
        "I = I + 1; END END")
                             .arg(products));
}

// The sale price in the grid's first row: the value every screen run checks before and after.
double firstPrice(TFrm_Fiyat_Guncelle &screen)
{
    return screen.Grid->value(0, QStringLiteral("SATIS_FIYAT")).toDouble();
}

// Times from the click on "Fiyat Değiştir" to a forced repaint of the grid's viewport, so painting
// falls inside the measured span. The check runs after the clock is read, so it is not timed.
double screenRun(TFrm_Fiyat_Guncelle &screen)
{
    const double before = firstPrice(screen);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(screen.btnFiyatDegistir, Qt::LeftButton);
    // processEvents handles the events already queued. repaint() then paints at once instead of
    // waiting for a later paint event.
    QCoreApplication::processEvents();
    screen.Grid->view()->viewport()->repaint();
    const double seconds = clock.nsecsElapsed() / 1e9;
    // The price must have risen by the step. Because the raw run also adds 0.01, the next screen
    // run's before value already includes that rise. A grid showing old prices ends the process
    // with 1.
    if (firstPrice(screen) <= before) {
        std::fprintf(stderr, "the grid does not show the new prices\n");
        std::exit(1);
    }
    return seconds;
}

// The same rows, the same formula, one statement and one transaction.
double rawRun(Database *db)
{
    // Uses the screen's own attachment. The UPDATE runs in a transaction of its own with default
    // parameters and is committed before the clock is read. The length 0 marks a null-terminated
    // statement, and 3 is the SQL dialect.
    IAttachment *att = db->attachment();
    QElapsedTimer clock;
    clock.start();
    fbapi::call([&](ThrowStatusWrapper &st) {
        ITransaction *tra = att->startTransaction(&st, 0, nullptr);
        att->execute(&st, tra, 0,
                     "update stok set satis_fiyat = "
                     "cast(coalesce(satis_fiyat, 0) as double precision) + "
                     "cast(0.01 as double precision)",
                     3, nullptr, nullptr, nullptr, nullptr);
        tra->commit(&st);
    });
    return clock.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    // Unless a platform was chosen, Qt runs offscreen, so the benchmark needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchArgs args(app.arguments(), "bench_bulk_price [products]");
    const int products = int(args.size(1, 100000));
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
    fillShop(shop.IBDatabase, products);
    shop.startTransactions();
    shop.Para_Ondalik();
    shop.Miktar_Ondalik();
    std::printf("%d products laid in %.1f s\n", products, fill.elapsed() / 1000.0);

    TFrm_Fiyat_Guncelle screen;
    screen.show();
    if (!QTest::qWaitForWindowExposed(&screen))
        return 1;
    // Sorgula first fills the grid, giving firstPrice a row to read and the price change rows to
    // act on.
    QTest::mouseClick(screen.btnSorgula, Qt::LeftButton);
    // Sale price plus 0,01 on every listed product.
    screen.cbFiyat->setCurrentIndex(0);
    screen.cbIslem->setCurrentIndex(2);
    screen.edDeger->setValue(0.01);
    // Flushed so the fill line appears before the long timed part, even when output is piped.
    std::fflush(stdout);

    // One untimed warm-up of each kind, so whatever only the first run pays stays out of the
    // medians.
    screenRun(screen);
    rawRun(shop.IBDatabase);
    std::vector<double> screenTimes, rawTimes;
    for (int round = 0; round < Rounds; ++round) {
        screenTimes.push_back(screenRun(screen));
        rawTimes.push_back(rawRun(shop.IBDatabase));
    }
    const double onScreen = medianOf(screenTimes);
    const double raw = medianOf(rawTimes);
    std::printf("\nbulk price change, %d products, %d + %d runs\n", products, Rounds, Rounds);
    std::printf("median from Fiyat Değiştir to the painted grid: %9.1f ms\n", onScreen * 1000);
    std::printf("median of one raw UPDATE of the same rows:       %9.1f ms\n", raw * 1000);
    // Prints 0 when the raw median is 0, avoiding a division by zero.
    std::printf("ratio: %.2f (target at most 3)\n", raw > 0 ? onScreen / raw : 0.0);
    return 0;
}
