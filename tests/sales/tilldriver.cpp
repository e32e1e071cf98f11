// A till without a window, for tests and benchmarks that run tills as
// processes: it logs in to a shop database as the program does (schema
// check, next receipt number), then rings up sales of a fixed number of
// lines and books each one with the program's own booking. Every line is
// committed on its own, as the basket commits each posted line. It writes
// one line to standard output for each piece of work the database has
// acknowledged:
//   R                    logged in, about to work
//   L <tag>              a basket line committed (tag: "<till>#<n>")
//   S <receipt> <lines>  a sale booked
// Lines left in the till's basket by an earlier run are kept and the sale
// they belong to is finished first, as a restarted till does.
//
//   nolvar_tilldriver <data folder> <data name> <till> <lines per sale> <sales>
//
// With --check it checks the shop database instead (TillRounds::check, and
// TillRounds::checkReported against a driver's output read from standard
// input) and writes "C <receipts> <booked lines> <waiting lines>", then one
// "F <fault>" line for each broken rule:
//
//   nolvar_tilldriver --check <data folder> <data name> <lines per sale>
#include "database.h"
#include "datamodul.h"
#include "dberror.h"
#include "globals.h"
#include "query.h"
#include "salebooking.h"
#include "tillrounds.h"
#include "transaction.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

static void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

static int waitingLines(Transaction *tr)
{
    Query q(tr, QStringLiteral("select count(*) from tmp_satis where kasa = :K"));
    q.setParam(QStringLiteral("K"), Kasa_Adi);
    return q.scalar().toInt();
}

static void scanLine(Transaction *tr, int tag)
{
    Query q(tr, QStringLiteral("insert into tmp_satis (stok_id, tarih, saat, miktar, fiyat, "
                               "giris_cikis, kasa, kullanici, evrak_no) values (1, current_date, "
                               "current_time, 1, 1, 2, :K, :U, :N)"));
    q.setParam(QStringLiteral("K"), Kasa_Adi);
    q.setParam(QStringLiteral("U"), TillRounds::tag(Kasa_Adi, tag));
    q.setParam(QStringLiteral("N"), Aktif_Fis_No);
    q.exec();
    tr->commitRetaining();
}

static int checkShop(const QStringList &args)
{
    try {
        Database db;
        db.setDatabaseName(args.at(2) + QLatin1Char('/') + args.at(3) + QStringLiteral(".FDB"));
        db.setCredentials(QStringLiteral("SYSDBA"), QStringLiteral("qzpwlrtvn"));
        db.open();
        const TillRounds::State s = TillRounds::check(db, args.at(4).toInt());
        QFile in;
        in.open(stdin, QIODevice::ReadOnly);
        const QStringList faults =
            s.faults + TillRounds::checkReported(db, QString::fromUtf8(in.readAll()));
        db.close();
        say(QStringLiteral("C %1 %2 %3").arg(s.receipts).arg(s.bookedLines).arg(s.waitingLines));
        for (const QString &f : faults)
            say(QStringLiteral("F ") + f);
    } catch (const DbError &e) {
        say(QStringLiteral("F the shop database cannot be read: ") + e.message());
    }
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("--check"))
        return checkShop(args);
    if (args.size() != 6) {
        std::fputs("usage: nolvar_tilldriver <folder> <data name> <till> <lines> <sales>\n", stderr);
        return 2;
    }
    Kasa_Adi = args.at(3);
    const int linesPerSale = args.at(4).toInt();
    const int sales = args.at(5).toInt();
    try {
        TFrm_DataModule shop;
        shop.setCredentials(QStringLiteral("SYSDBA"), QStringLiteral("qzpwlrtvn"));
        shop.openShopDatabase(args.at(1), args.at(2));
        shop.startTransactions();
        shop.Fis_No();
        Transaction *tr = shop.Tr_Satis;
        int next = TillRounds::lastTag(tr, Kasa_Adi) + 1;
        say(QStringLiteral("R"));
        for (int sale = 0; sale < sales; ++sale) {
            for (int waiting = waitingLines(tr); waiting < linesPerSale; ++waiting) {
                scanLine(tr, next);
                say(QStringLiteral("L %1").arg(TillRounds::tag(Kasa_Adi, next)));
                ++next;
            }
            const SaleBooking::Result r = SaleBooking::book(shop.IBDatabase, Kasa_Adi);
            say(QStringLiteral("S %1 %2").arg(r.receiptNo).arg(r.lines));
            shop.Tbl_Tanimlar->fullRefresh();
            shop.Fis_No();
        }
    } catch (const DbError &e) {
        std::fputs(qPrintable(e.message() + QLatin1Char('\n')), stderr);
        return 1;
    }
    return 0;
}
