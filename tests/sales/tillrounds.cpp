/*
 * Checks a shop database against the rules a killed till must keep, and runs the series of kills
 * that tests them. Each basket or movement line carries a label "<till>#<n>" in kullanici, and
 * lastTag, check and checkReported read those labels back. crashRounds starts the driver as a
 * child process, kills it with SIGKILL at a random moment, then runs the driver again in --check
 * mode and parses its C and F lines. Both checks run in one transaction that is rolled back.
 */
#include "tillrounds.h"

#include "database.h"
#include "query.h"
#include "receiptno.h"
#include "transaction.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

namespace TillRounds {

// tag("KASA-1", 7) gives "KASA-1#7".
QString tag(const QString &till, int n)
{
    return till + QLatin1Char('#') + QString::number(n);
}

static int tagNumber(const QString &label)
{
    // Only the text after the last '#' is taken. A label with no '#' passes whole to toInt, which
    // gives 0 unless it is a number.
    return label.mid(label.lastIndexOf(QLatin1Char('#')) + 1).toInt();
}

static QString tagTill(const QString &label)
{
    // "KASA-1#7" gives "KASA-1"; with no '#', left(-1) returns the whole label.
    return label.left(label.lastIndexOf(QLatin1Char('#')));
}

int lastTag(Transaction *tr, const QString &till)
{
    // Basket lines are found by their kasa column and movements by label prefix. The prefix
    // "KASA-1#" does not match "KASA-10#3".
    Query q(tr, QStringLiteral("select kullanici from tmp_satis where kasa = :K "
                               "union all select kullanici from stok_hareket "
                               "where kullanici starting with :P"));
    q.setParam(QStringLiteral("K"), till);
    q.setParam(QStringLiteral("P"), till + QLatin1Char('#'));
    q.exec();
    int last = 0;
    while (q.next())
        if (tagTill(q.value(0).toString()) == till)
            last = qMax(last, tagNumber(q.value(0).toString()));
    // 0 when the till has no lines, so the driver starts numbering at 1.
    return last;
}

State check(Database &db, int linesPerSale)
{
    State s;
    Transaction tr(&db);
    // tags collects every label number per till from both tables. receiptTills collects the till
    // of each booked line, per receipt number.
    QHash<QString, QList<int>> tags; // per till
    QHash<QString, QStringList> receiptTills;
    Query moves(&tr, QStringLiteral("select evrak_no, kullanici from stok_hareket"));
    moves.exec();
    while (moves.next()) {
        const QString label = moves.value(1).toString();
        tags[tagTill(label)] << tagNumber(label);
        receiptTills[moves.value(0).toString()] << tagTill(label);
        ++s.bookedLines;
    }
    QHash<QString, int> waiting;
    Query basket(&tr, QStringLiteral("select kasa, kullanici from tmp_satis"));
    basket.exec();
    while (basket.next()) {
        const QString label = basket.value(1).toString();
        // A line waiting in the basket of a till its label does not name is a fault.
        if (tagTill(label) != basket.value(0).toString())
            s.faults << QStringLiteral("line %1 waits in the basket of %2")
                            .arg(label, basket.value(0).toString());
        tags[tagTill(label)] << tagNumber(label);
        ++waiting[basket.value(0).toString()];
        ++s.waitingLines;
    }
    // No till may have more than one sale's worth of lines waiting.
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it)
        if (it.value() > linesPerSale)
            s.faults << QStringLiteral("%1 lines wait at %2").arg(it.value()).arg(it.key());
    for (auto it = tags.cbegin(); it != tags.cend(); ++it) {
        // Numbers must be 1 to last, each once. {1,2,2} gives 2 distinct of 3 listed, so a line is
        // there twice. {1,2,4} gives 3 distinct with last 4, so 3 of 4 lines are there.
        const QSet<int> distinct(it.value().cbegin(), it.value().cend());
        int last = 0;
        for (int n : it.value())
            last = qMax(last, n);
        if (distinct.size() != it.value().size())
            s.faults << QStringLiteral("%1: a line is there twice").arg(it.key());
        if (distinct.size() != last)
            s.faults << QStringLiteral("%1: %2 of %3 lines are there")
                            .arg(it.key())
                            .arg(distinct.size())
                            .arg(last);
    }
    s.receipts = int(receiptTills.size());
    // Receipts must run without a gap from the successor of 000000. For n receipts, each of the
    // first n numbers must exist with exactly linesPerSale lines from a single till, and expected
    // ends as the n-th number.
    QString expected = QStringLiteral("000000");
    for (int i = 0; i < s.receipts; ++i) {
        expected = nextReceiptNumber(expected);
        const QStringList tills = receiptTills.value(expected);
        if (tills.isEmpty())
            s.faults << QStringLiteral("receipt %1 is missing").arg(expected);
        else if (tills.size() != linesPerSale || QSet<QString>(tills.cbegin(), tills.cend()).size() != 1)
            s.faults << QStringLiteral("receipt %1 has %2 lines").arg(expected).arg(tills.size());
    }
    const QVariant stored = Query(&tr, QStringLiteral("select fis_no from tanimlar")).scalar();
    // With no receipts the stored number is not compared. Otherwise it must equal the last number
    // walked.
    if (s.receipts > 0 && stored.toString() != expected)
        s.faults << QStringLiteral("stored receipt number %1, last booked %2")
                        .arg(stored.toString(), expected);
    tr.rollback();
    return s;
}

QStringList checkReported(Database &db, const QString &output)
{
    QStringList faults;
    Transaction tr(&db);
    // Only L and S lines are checked, so R lines are skipped. An L tag must appear once across
    // both tables; a line that is lost, or both waiting and booked, fails.
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.value(0) == QLatin1String("L")) {
            Query q(&tr, QStringLiteral("select (select count(*) from tmp_satis where kullanici "
                                        "= :T) + (select count(*) from stok_hareket where "
                                        "kullanici = :T) from rdb$database"));
            q.setParam(QStringLiteral("T"), parts.value(1));
            if (q.scalar().toInt() != 1)
                faults << QStringLiteral("committed line %1 is not there once").arg(parts.value(1));
        } else if (parts.value(0) == QLatin1String("S") && !parts.value(1).isEmpty()) {
            // A reported sale must have exactly as many movement rows as the S line says.
            Query q(&tr, QStringLiteral("select count(*) from stok_hareket where evrak_no = :N"));
            q.setParam(QStringLiteral("N"), parts.value(1));
            if (q.scalar().toInt() != parts.value(2).toInt())
                faults << QStringLiteral("booked receipt %1 is not there whole").arg(parts.value(1));
        }
    }
    tr.rollback();
    return faults;
}

// The longest a till may take to log in before its round counts as a fault;
// only a guard against a till that hangs.
static constexpr int startGuardMs = 60000;
// Kills come within this time after the log-in: several sales of scanning and
// booking, so that every step of a sale is hit, while the database, which is
// read whole after every round, grows slowly.
static constexpr int workSpanMs = 250;
// One round in this many kills during the log-in instead.
static constexpr unsigned startKillShare = 8;

// Waits until the till says it has logged in ("R"); false if it ended first or
// hung.
static bool waitReady(QProcess &p, QByteArray &output)
{
    QElapsedTimer guard;
    guard.start();
    // R counts only as a whole line, at the start or after a newline. The output is polled in
    // steps of up to 100 ms.
    while (!output.startsWith("R\n") && !output.contains("\nR\n")) {
        if (p.state() != QProcess::Running || guard.elapsed() > startGuardMs)
            return false;
        p.waitForReadyRead(100);
        // output keeps everything read so far, including any lines after R; the caller adds the
        // rest later.
        output += p.readAllStandardOutput();
    }
    return true;
}

// Checks the database with the driver's --check mode; adds what it finds to c
// and returns the faults.
static QStringList checkInProcess(QProcess &checker, const QByteArray &output, Counts &c)
{
    // The driver's output goes in on standard input. Closing the channel gives the checker's
    // readAll its end of input.
    checker.start();
    checker.write(output);
    checker.closeWriteChannel();
    // A checker still running after startGuardMs is killed, and that counts as one fault.
    if (!checker.waitForFinished(startGuardMs)) {
        checker.kill();
        checker.waitForFinished();
        return {QStringLiteral("the check did not end")};
    }
    QStringList faults;
    bool counted = false;
    const QStringList lines = QString::fromUtf8(checker.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Each "F " line becomes a fault. A "C " line sets c's receipts, bookedLines and
        // waitingLines to the checker's values.
        if (line.startsWith(QLatin1String("F ")))
            faults << line.mid(2);
        if (!line.startsWith(QLatin1String("C ")))
            continue;
        const QStringList n = line.split(QLatin1Char(' '));
        c.receipts = n.value(1).toInt();
        c.bookedLines = n.value(2).toInt();
        c.waitingLines = n.value(3).toInt();
        counted = true;
    }
    // When there is neither a C line nor an F line, as when the checker could not run, its
    // standard error becomes the fault.
    if (!counted && faults.isEmpty())
        faults << QStringLiteral("the check failed: %1")
                      .arg(QString::fromUtf8(checker.readAllStandardError()).trimmed());
    return faults;
}

Counts crashRounds(const QString &driver, const QString &folder, const QString &dataName,
                   int rounds, unsigned seed, int linesPerSale,
                   const std::function<bool(const Counts &)> &afterRound)
{
    Counts c;
    // The seed fixes the random draws; the start-kill waits also depend on measured log-in times.
    QRandomGenerator random(seed);
    QTemporaryDir lockDir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The driver and the checker get the same environment, so both use this one private lock
    // folder.
    env.insert(QStringLiteral("FIREBIRD_LOCK"), lockDir.path());
    // A first guess of 200 ms, used until a log-in has been timed.
    qint64 startMs = 200; // the last log-in's length, for kills during a log-in
    for (int round = 0; round < rounds; ++round) {
        QStringList faults;
        QProcess p;
        p.setProcessEnvironment(env);
        // A Ctrl-C at the terminal stops the series after this round, not the till.
        p.setChildProcessModifier([] { ::setpgid(0, 0); });
        p.setProgram(driver);
        // A million sales keeps the till working until it is killed, so a till that ends by itself
        // counts as a fault.
        p.setArguments({folder, dataName, QStringLiteral("KASA-1"),
                        QString::number(linesPerSale), QStringLiteral("1000000")});
        QElapsedTimer sinceStart;
        sinceStart.start();
        p.start();
        p.waitForStarted();
        QByteArray output;
        bool ended = false;
        // In one round of startKillShare the kill lands during the log-in, after 0 to startMs ms
        // inclusive. Otherwise the log-in time is recorded after R, and the kill follows within
        // workSpanMs.
        if (random.bounded(startKillShare) == 0) {
            ended = p.waitForFinished(int(random.bounded(quint32(startMs) + 1)));
        } else if (waitReady(p, output)) {
            startMs = sinceStart.elapsed();
            ended = p.waitForFinished(int(random.bounded(quint32(workSpanMs))));
        } else {
            // waitReady failed: either the till ended, which is counted below, or it hung past the
            // guard.
            ended = p.state() != QProcess::Running;
            if (!ended)
                faults << QStringLiteral("the till did not log in");
        }
        if (ended) {
            ++c.finished;
            faults << QStringLiteral("the till stopped by itself: %1")
                          .arg(QString::fromUtf8(p.readAllStandardError()).trimmed());
        } else {
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished();
            ++c.killed;
        }
        // Output written after R and before the kill is read now, so checkReported sees every line
        // the till wrote.
        output += p.readAllStandardOutput();
        QProcess checker;
        checker.setProcessEnvironment(env);
        checker.setChildProcessModifier([] { ::setpgid(0, 0); });
        checker.setProgram(driver);
        checker.setArguments({QStringLiteral("--check"), folder, dataName,
                              QString::number(linesPerSale)});
        faults += checkInProcess(checker, output, c);
        ++c.rounds;
        if (!faults.isEmpty()) {
            ++c.faultyRounds;
            // Only the first ten faulty rounds keep their text; faultyRounds counts them all.
            if (c.faults.size() < 10)
                c.faults << QStringLiteral("round %1: %2").arg(round + 1).arg(faults.join(QStringLiteral("; ")));
        }
        // afterRound returning false ends the series after this round.
        if (afterRound && !afterRound(c))
            break;
    }
    return c;
}

} // namespace TillRounds
