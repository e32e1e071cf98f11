// Backup and restore of a shop database through the engine's service, as
// "Yedekle" and "Geri Yükle" run them, against copying the database file
// itself (the least a backup can cost). Sizes from the command line:
// bench_backup [products] [movements]; 20,000 and 200,000 by default (or
// NOLVAR_BENCH_MOVES). Prints medians, and the ratios last.
#include "benchargs.h"
#include "database.h"
#include "dbservice.h"
#include "testdb.h"
#include "timing.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

// Returns the variable's value only when it parses as a whole number above zero. An unset
// variable, non-numeric text, zero or a negative value all give fallback, so NOLVAR_BENCH_MOVES=0
// keeps 200,000.
static int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchArgs args(app.arguments(), "bench_backup [products] [movements]");
    const int products = int(args.size(1, 20000));
    // The movement count may be 0 (least 0), while the product count must be at least 1. A second
    // argument on the command line takes precedence over the environment variable, which in turn
    // takes precedence over 200,000.
    const int moves = int(args.size(2, envInt("NOLVAR_BENCH_MOVES", 200000), 0));
    // ok() has already printed the usage line when it returns false.
    if (!args.ok())
        return 2;
    TestDataFolder data;
    const QString shop = data.createShopDatabase(QStringLiteral("MAGAZA"));
    {
        // The braces end db's lifetime here, before the service is created and any timing starts.
        Database db;
        TestDataFolder::open(db, shop);
        // A single server-side block inserts the products. The barcode is '869' followed by the
        // counter padded to ten digits, so i = 42 gives 8690000000042, which differs for each
        // product.
        db.executeImmediate(QStringLiteral(
            "execute block as declare i integer = 0; begin "
            "while (i < %1) do begin "
            "insert into stok (stok_adi, barkod, birim, satis_fiyat) "
            "values ('Ürün ' || :i, '869' || lpad(:i, 10, '0'), 'ADET', 10); i = i + 1; end end")
                                .arg(products));
        // stok_id cycles through 1 to products by mod(i, products) + 1. With 20,000 products,
        // movement 20,000 is booked on stok_id 1 again. With moves = 0 the loop body never runs.
        db.executeImmediate(QStringLiteral(
            "execute block as declare i integer = 0; begin "
            "while (i < %1) do begin "
            "insert into stok_hareket "
            "(stok_id, miktar, giris_cikis, tarih, saat, fiyat, evrak_no) "
            "values (mod(:i, %2) + 1, 1, 2, current_date, current_time, 10, 'B'); "
            "i = i + 1; end end").arg(moves).arg(products));
    }
    const DbService service(TestDataFolder::user(), TestDataFolder::password());
    Timings backup(QStringLiteral("backup (gbak service)"));
    Timings restore(QStringLiteral("restore into a new file"));
    Timings copy(QStringLiteral("copy of the database file"));
    const QString file = data.localFolder() + QStringLiteral("/b.fbk");
    // The shop database as a file in the local folder: the file that is copied and whose size is
    // printed. The service works on shop as createShopDatabase returned it.
    const QString local = data.localFolder() + QStringLiteral("/MAGAZA.FDB");
    const QString copied = data.localFolder() + QStringLiteral("/kopya.fdb");
    // Three rounds, each timing one backup, one restore and one copy, so each median is taken over
    // three samples.
    for (int run = 0; run < 3; ++run) {
        // The old backup file is removed so that each round's backup writes a fresh file.
        QFile::remove(file);
        backup.start();
        service.backup(shop, file);
        backup.stop();
        // Each round restores into a file of its own, R0.FDB to R2.FDB, so no restore meets a
        // database an earlier round created.
        const QString target = data.path(QStringLiteral("R%1.FDB").arg(run));
        restore.start();
        service.restore(file, target);
        restore.stop();
        // QFile::copy does not overwrite an existing file, so the previous round's copy is removed
        // first. Otherwise the copy would fail at once and the timing would measure nothing.
        QFile::remove(copied);
        copy.start();
        QFile::copy(local, copied);
        copy.stop();
    }
    QTextStream out(stdout);
    // Sizes are whole KiB from integer division. The backup file's size is the one from the last
    // round.
    out << "shop with " << products << " products, " << moves << " movements; database "
        << QFileInfo(local).size() / 1024 << " KiB, backup file "
        << QFileInfo(file).size() / 1024 << " KiB" << Qt::endl;
    backup.print(out);
    restore.print(out);
    copy.print(out);
    // Each median is divided by the copy's median and printed to two decimals. For example, a 1.8
    // s backup against a 0.3 s copy prints 6.00.
    out << QStringLiteral("ratios to copying the file: backup %1, restore %2")
               .arg(backup.median() / copy.median(), 0, 'f', 2)
               .arg(restore.median() / copy.median(), 0, 'f', 2)
        << Qt::endl;
    return 0;
}
