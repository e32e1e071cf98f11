// Completing a sale of 50 lines over a shop database that already holds
// 1,000,000 movements: from F2 on the payment screen until the main window
// shows the next receipt number, against the raw database time of the same
// statements (store the receipt number, book the basket, empty it, commit).
#include "tillfixture.h"
#include "timing.h"

#include "datamodul.h"
#include "dataset.h"
#include "globals.h"
#include "mainform.h"
#include "messageanswerer.h"
#include "numberedit.h"
#include "query.h"
#include "salebooking.h"
#include "satis_onay.h"
#include "transaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int Lines = 50;
constexpr int Movements = 1000000;
constexpr int Repetitions = 30;

TillFixture *till = nullptr;
std::vector<double> screenTimes;
std::vector<double> rawTimes;

void fillMovements()
{
    // In slices, each its own transaction, like days of trading.
    const int slice = 100000;
    for (int from = 0; from < Movements; from += slice) {
        till->execute(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = %1; BEGIN "
            "WHILE (I < %2) DO BEGIN "
            "INSERT INTO STOK_HAREKET (STOK_ID, MIKTAR, GIRIS_CIKIS, TARIH, SAAT, FIYAT, "
            "EVRAK_NO, ISLEM_YERI, KULLANICI) VALUES (MOD(:I, %3) + 1, 1 + MOD(:I, 3), 2, "
            "DATEADD(-MOD(:I, 730) DAY TO CURRENT_DATE), CURRENT_TIME, 4.5, "
            "LPAD(CAST(:I / 20 AS VARCHAR(10)), 6, '0'), 2, 'Ayşe Yılmaz'); "
            "I = I + 1; END END")
                          .arg(from)
                          .arg(from + slice)
                          .arg(Lines));
    }
}

// A basket of 50 committed lines, open in the main window, as after scanning.
void fillBasket()
{
    till->execute(QStringLiteral(
        "INSERT INTO TMP_SATIS (STOK_ID, TARIH, SAAT, MIKTAR, FIYAT, EVRAK_NO, GIRIS_CIKIS, "
        "KULLANICI, KASA) SELECT ID, CURRENT_DATE, CURRENT_TIME, 2, SATIS_FIYAT, '%1', 2, "
        "'Ayşe Yılmaz', '%2' FROM STOK")
                      .arg(Aktif_Fis_No, Kasa_Adi));
    TFrm_Ana_Form *main = till->main();
    main->Tbl_TmpSatis->close();
    main->Tbl_TmpSatis->open();
    main->Toplam();
}

void BM_CompleteOnScreen(benchmark::State &state)
{
    MessageAnswerer messages;
    for (auto _ : state) {
        fillBasket();
        const QString before = till->main()->lb_fisno->text();
        double seconds = 0;
        const bool opened = till->withPayment([&](TFrm_Satis_Onay *payment) {
            QElapsedTimer clock;
            clock.start();
            QTest::keyClick(payment->Ed_Alinan, Qt::Key_F2);
            if (till->main()->lb_fisno->text() != before)
                seconds = clock.nsecsElapsed() / 1e9;
        });
        if (!opened || seconds == 0 || messages.count() > 0 || till->basketLines() != 0) {
            state.SkipWithError("the sale was not completed");
            return;
        }
        state.SetIterationTime(seconds);
        screenTimes.push_back(seconds);
    }
}

void BM_CompleteRaw(benchmark::State &state)
{
    Database *db = Frm_DataModule->IBDatabase;
    for (auto _ : state) {
        fillBasket();
        QElapsedTimer clock;
        clock.start();
        {
            Transaction tr(db);
            Query number(&tr, QStringLiteral("UPDATE TANIMLAR SET FIS_NO = :F"));
            number.setParam(QStringLiteral("F"), Aktif_Fis_No);
            number.exec();
            Query transfer(&tr, SaleBooking::transferSql());
            transfer.exec();
            Query empty(&tr, SaleBooking::emptySql());
            empty.exec();
            tr.commit();
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        rawTimes.push_back(seconds);
        // The screens read the settings again, as the next sale would.
        Frm_DataModule->Tbl_Tanimlar->fullRefresh();
        till->main()->lb_fisno->setText(Frm_DataModule->Fis_No());
    }
}


} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    TillFixture fixture;
    till = &fixture;
    if (!fixture.start()) {
        std::fprintf(stderr, "could not create the test databases\n");
        return 1;
    }
    MessageAnswerer quiet;
    fixture.reset();
    for (int i = 1; i <= Lines; ++i)
        fixture.addProduct(QStringLiteral("86900%1").arg(i, 8, 10, QLatin1Char('0')),
                           QStringLiteral("Ürün %1").arg(i), 1.25 * i);
    QElapsedTimer fill;
    fill.start();
    fillMovements();
    std::printf("%d movements laid in %.1f s\n", fixture.movements(), fill.elapsed() / 1000.0);
    std::fflush(stdout);

    // Alternating runs, so both see the same table as it grows.
    for (int round = 0; round < 2; ++round) {
        benchmark::RegisterBenchmark("CompleteSale50/screen", BM_CompleteOnScreen)
            ->UseManualTime()->Iterations(1)->Repetitions(Repetitions / 2)
            ->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark("CompleteSale50/raw", BM_CompleteRaw)
            ->UseManualTime()->Iterations(1)->Repetitions(Repetitions / 2)
            ->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double screen = medianOf(screenTimes);
    const double raw = medianOf(rawTimes);
    std::printf("\nsale of %d lines over %d movements, %zu + %zu runs\n", Lines, Movements,
                screenTimes.size(), rawTimes.size());
    std::printf("median from F2 to the next receipt number: %8.2f ms\n", screen * 1000);
    std::printf("median of the same statements, raw:        %8.2f ms\n", raw * 1000);
    std::printf("ratio: %.2f (target at most 1.50)\n", raw > 0 ? screen / raw : 0.0);
    std::fflush(stdout);
    till = nullptr;
    return 0;
}
