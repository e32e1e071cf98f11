#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Database;
class Transaction;

// Running tills as processes (nolvar_tilldriver) and checking what they left
// in the shop database.
namespace TillRounds {

// The label a till's n-th line carries in KULLANICI: "<till>#<n>".
QString tag(const QString &till, int n);
// The highest n of a till's lines, in the basket or booked; 0 when none.
int lastTag(Transaction *tr, const QString &till);

// What the database holds, and every broken rule found.
struct State
{
    int receipts = 0;     // distinct receipt numbers booked
    int bookedLines = 0;  // movements
    int waitingLines = 0; // basket lines
    QStringList faults;   // empty when every rule holds
};

// Checks the rules a till must keep whatever happens to it: each receipt
// number booked fully (linesPerSale lines, of one till) or not at all;
// receipt numbers taken one after the other from the first and stored as the
// last one used, so none is used twice; each till's lines numbered 1..n with
// none missing (lost) and none twice (duplicated), in the basket or booked;
// no basket holding more than one sale.
State check(Database &db, int linesPerSale);

// Checks what one driver run reported against the database: every line and
// sale it was told were committed must be there.
QStringList checkReported(Database &db, const QString &output);

// The figures of a series of crash rounds.
struct Counts
{
    int rounds = 0;
    int killed = 0;     // runs ended by SIGKILL
    int finished = 0;   // runs that ended by themselves first (each one a fault)
    int receipts = 0;   // at the end
    int bookedLines = 0;
    int waitingLines = 0;
    int faultyRounds = 0;
    QStringList faults; // the first few
};

// Runs the driver rounds times on the shop database dataName in folder: each
// run is killed with SIGKILL at a random point (seeded) of its work, mostly
// after it says it has logged in, now and then during the log-in itself; then
// the driver, started again with --check, checks the database. A run that
// ends by itself is counted as finished and as a fault.
//
// Between rounds no process has the database engine loaded, as on a till
// that is started again after a crash: the engine's shared files of a killed
// process may hold a lock that only a fresh start clears. The drivers keep
// those files in a folder of their own (FIREBIRD_LOCK), so a kill never
// holds up other programs on the computer that use the engine. afterRound,
// when given, sees the counts after every round and stops the series by
// returning false.
Counts crashRounds(const QString &driver, const QString &folder, const QString &dataName,
                   int rounds, unsigned seed, int linesPerSale,
                   const std::function<bool(const Counts &)> &afterRound = {});

} // namespace TillRounds
