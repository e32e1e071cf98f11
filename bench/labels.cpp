// Label printing: 100 products with 10 copies each (sizes from the command
// line) printed through label template 1 into a PDF file, the way the label
// screen prints: the print list re-read and bound, the template loaded, then
// the report engine's PDF export. Prints the time and the page count.
#include "datamodul.h"
#include "dataset.h"
#include "labelprintlist.h"
#include "reportengine.h"
#include "reportpaths.h"
#include "testdb.h"
#include "timing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int products = args.size() > 1 ? args.at(1).toInt() : 100;
    const int copies = args.size() > 2 ? args.at(2).toInt() : 10;
    if (products <= 0 || copies <= 0) {
        std::fprintf(stderr, "usage: bench_labels [products] [copies]\n");
        return 2;
    }

    QTemporaryDir program;
    ReportPaths::setProgramFolder(program.path());
    QDir().mkpath(ReportPaths::labelFolder());
    QFile::copy(QStringLiteral(NOLVAR_SOURCE_DIR "/installation/Rapor/Barkod/1.fr3"),
                ReportPaths::labelFile(1));

    TestDataFolder folder;
    if (!folder.isValid())
        return 1;
    folder.createShopDatabase(QStringLiteral("MAGAZA"));
    TFrm_DataModule shop;
    shop.setCredentials(TestDataFolder::user(), TestDataFolder::password());
    shop.openShopDatabase(folder.folder(), QStringLiteral("MAGAZA"));
    shop.IBDatabase->executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
        "WHILE (I < %1) DO BEGIN "
        "INSERT INTO STOK (ID, STOK_ADI, BARKOD, BIRIM, SATIS_FIYAT) VALUES (:I + 1, "
        "'ÜRÜN ' || :I, '869' || LPAD(CAST(:I AS VARCHAR(10)), 10, '0'), 'ADET', 2.5); "
        "INSERT INTO BARKOD (ID, STOK_KART_ID, BASIM_ADEDI) VALUES (:I + 1, :I + 1, %2); "
        "I = I + 1; END END")
                                              .arg(products)
                                              .arg(copies));
    shop.startTransactions();
    shop.Para_Ondalik();

    ReportEngine engine;
    const QString pdf = program.filePath(QStringLiteral("labels.pdf"));
    std::vector<double> times;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        LabelPrintList::prepare(engine, 1);
        if (!engine.exportPdf(pdf)) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(engine.lastError()));
            return 1;
        }
        times.push_back(clock.nsecsElapsed() / 1e9);
    }
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(60000);
    const QString pages = QString::fromUtf8(info.readAllStandardOutput())
                              .section(QStringLiteral("Pages:"), 1)
                              .section(QLatin1Char('\n'), 0, 0)
                              .trimmed();
    std::printf("%d labels (%d products x %d copies) on template 1 to PDF, 3 runs\n",
                products * copies, products, copies);
    std::printf("pages in the PDF: %s, file %lld bytes\n", qPrintable(pages),
                QFileInfo(pdf).size());
    std::printf("median time: %.1f ms\n", medianOf(times) * 1000);
    return 0;
}
