// Backup and restore of a shop database through the engine's service, as
// "Yedekle" and "Geri Yükle" run them, over a shop with 20,000 products and
// 200,000 movements. Prints medians; NOLVAR_BENCH_MOVES makes a smaller run.
#include "database.h"
#include "dbservice.h"
#include "testdb.h"
#include "timing.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

static int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int moves = envInt("NOLVAR_BENCH_MOVES", 200000);
    TestDataFolder data;
    const QString shop = data.createShopDatabase(QStringLiteral("MAGAZA"));
    {
        Database db;
        TestDataFolder::open(db, shop);
        db.executeImmediate(QStringLiteral(
            "execute block as declare i integer = 0; begin "
            "while (i < 20000) do begin "
            "insert into stok (stok_adi, barkod, birim, satis_fiyat) "
            "values ('Ürün ' || :i, '869' || lpad(:i, 10, '0'), 'ADET', 10); i = i + 1; end end"));
        db.executeImmediate(QStringLiteral(
            "execute block as declare i integer = 0; begin "
            "while (i < %1) do begin "
            "insert into stok_hareket "
            "(stok_id, miktar, giris_cikis, tarih, saat, fiyat, evrak_no) "
            "values (mod(:i, 20000) + 1, 1, 2, current_date, current_time, 10, 'B'); "
            "i = i + 1; end end").arg(moves));
    }
    const DbService service(TestDataFolder::user(), TestDataFolder::password());
    Timings backup(QStringLiteral("backup (gbak service)"));
    Timings restore(QStringLiteral("restore into a new file"));
    const QString file = data.localFolder() + QStringLiteral("/b.fbk");
    for (int run = 0; run < 3; ++run) {
        QFile::remove(file);
        backup.start();
        service.backup(shop, file);
        backup.stop();
        const QString target = data.path(QStringLiteral("R%1.FDB").arg(run));
        restore.start();
        service.restore(file, target);
        restore.stop();
    }
    QTextStream out(stdout);
    out << "shop with 20000 products, " << moves << " movements; backup file "
        << QFileInfo(file).size() / 1024 << " KiB" << Qt::endl;
    backup.print(out);
    restore.print(out);
    return 0;
}
