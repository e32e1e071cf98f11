// Label printing: 100 products with 10 copies each (sizes from the command
// line) printed through label template 1 into a PDF file, the way the label
// screen prints: the print list re-read and bound, the template loaded, then
// the report engine's PDF export; against the same rows read with one plain
// statement and drawn straight with QPainter, alternating. Prints the times,
// the page count and, last, the ratio.
#include "benchargs.h"
#include "datamodul.h"
#include "dataset.h"
#include "directlabels.h"
#include "labelprintlist.h"
#include "query.h"
#include "reportengine.h"
#include "reportpaths.h"
#include "testdb.h"
#include "timing.h"
#include "transaction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <cstdio>

// The print list's rows read with one statement and drawn by hand.
static void directRun(Transaction *tr, const QString &pdf)
{
    // One row per print-list entry, carrying its product's name, barcode, price and unit plus the
    // copy count. The columns come in the order directLabels reads them, and rows follow the
    // list's id.
    Query q(tr, QStringLiteral("select s.stok_adi, s.barkod, s.satis_fiyat, s.birim, "
                               "b.basim_adedi from barkod b join stok s on s.id = b.stok_kart_id "
                               "order by b.id"));
    q.exec();
    // Starts with five columns and no rows. appendRow hands the items to the model, which owns
    // them.
    QStandardItemModel rows(0, 5);
    while (q.next()) {
        QList<QStandardItem *> items;
        for (int c = 0; c < 5; ++c) {
            auto *item = new QStandardItem;
            // Values go in under EditRole, the role directLabels reads back.
            item->setData(q.value(c), Qt::EditRole);
            items << item;
        }
        rows.appendRow(items);
    }
    // directLabels writes one page per copy, so 100 products with 10 copies each give 1,000 pages.
    // The file is rewritten every round.
    directLabels(pdf, &rows);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchArgs args(app.arguments(), "bench_labels [products] [copies]");
    const int products = int(args.size(1, 100));
    const int copies = int(args.size(2, 10));
    if (!args.ok())
        return 2;

    // The report paths point into a temporary folder that is removed when program goes out of
    // scope. Label template 1 is copied there from the source tree, so ReportPaths::labelFile(1)
    // names an existing file.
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
    // A single block inserts each product together with a print-list row of the same id asking for
    // copies labels. Every price is 2.5, and barcodes are '869' plus the counter padded to ten
    // digits.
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
    const QString directPdf = program.filePath(QStringLiteral("direct.pdf"));
    std::vector<double> times, directTimes;
    // Three rounds. In each, the engine path runs first and the direct path follows, so both meet
    // similar caches.
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        // The measured span covers re-reading and binding the list, loading the template and the
        // whole PDF export.
        LabelPrintList::prepare(engine, 1);
        // A failed export ends the process with 1 and the engine's message, before any figure is
        // printed.
        if (!engine.exportPdf(pdf)) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(engine.lastError()));
            return 1;
        }
        times.push_back(clock.nsecsElapsed() / 1e9);
        clock.restart();
        directRun(shop.Tr_List, directPdf);
        directTimes.push_back(clock.nsecsElapsed() / 1e9);
    }
    // The page count is read from pdfinfo's "Pages:" line. An output line such as "Pages:
    // 1000" gives the text after "Pages:", cut at the newline and trimmed to "1000". If pdfinfo
    // prints nothing, the count prints empty.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    // Waits up to 60 seconds for pdfinfo.
    info.waitForFinished(60000);
    const QString pages = QString::fromUtf8(info.readAllStandardOutput())
                              .section(QStringLiteral("Pages:"), 1)
                              .section(QLatin1Char('\n'), 0, 0)
                              .trimmed();
    std::printf("%d labels (%d products x %d copies) on template 1 to PDF, 3 runs\n",
                products * copies, products, copies);
    std::printf("pages in the PDF: %s, file %lld bytes\n", qPrintable(pages),
                QFileInfo(pdf).size());
    const double screen = medianOf(times), direct = medianOf(directTimes);
    std::printf("median time through the label screen's path: %9.1f ms\n", screen * 1000);
    std::printf("median time, plain statement and QPainter:    %9.1f ms\n", direct * 1000);
    // Prints 0 when the direct median is 0, avoiding a division by zero.
    std::printf("ratio: %.2f\n", direct > 0 ? screen / direct : 0.0);
    return 0;
}
